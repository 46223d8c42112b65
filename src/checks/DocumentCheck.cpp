#include "DocumentCheck.h"

#include "FieldPlaces.h"
#include "SectionChecks.h"
#include "model/DeclClasses.h"
#include "model/FieldRules.h"

#include <optional>
#include <vector>

namespace {

const QChar kDecimalComma = QLatin1Char(',');

class Pass {
public:
    Pass(const mTDeclaration& d, CheckAsker& asker) : d_(d), asker_(&asker) {}
    // Collects every finding instead of asking: each check runs as if every
    // earlier message had been skipped, and each list is walked to its end.
    explicit Pass(const mTDeclaration& d, std::vector<CheckResult>& findings)
        : d_(d), findings_(&findings) {}

    CheckResult Run() {
        conditions();
        const quint8 flags = d_.incomeFlags();
        const bool fourNdfl = d_.Form() == FormKind::Ndfl4;
        group(CheckPage::kDeclarantName, FieldArea::DeclarantName,
              CheckDeclarantName(d_, CheckFor::Document));
        if (!fourNdfl)
            group(CheckPage::kDeclarantAddress, FieldArea::DeclarantAddress,
                  CheckDeclarantAddress(d_, CheckFor::Document));
        if (clear() && (flags & mTDeclaration::kFlagAgents)) {
            // Both lists are asked: two messages can follow each other, and the
            // second answer decides.
            ask(CheckPage::kThirteen, FieldArea::Thirteen, CheckWithheldTax(d_));
            ask(CheckPage::kThirteen, FieldArea::Thirteen, CheckSourcesHaveIncome(d_));
        }
        if (flags & mTDeclaration::kFlagCurrency)
            group(CheckPage::kCurrency, FieldArea::Currency,
                  CheckCurrencyIncomes(d_, CheckFor::Document));
        if (flags & mTDeclaration::kFlagBusiness)
            group(CheckPage::kBusiness, FieldArea::Business,
                  CheckBusinessActivities(d_, CheckFor::Document, kDecimalComma));
        // No page shows private practice; "Исправить" still stops the command.
        if (flags & mTDeclaration::kFlagRepetit)
            group(CheckPage::kRepetit, FieldArea::Repetit, CheckRepetitIncomes(d_, kDecimalComma));
        if (flags != 0) {
            // The social finding lands on the standard code at position 1, which
            // the deductions page mends on the social sub-page.
            group(CheckPage::kStandard, FieldArea::Social, CheckSocialDeduction(d_));
            group(CheckPage::kStandard, FieldArea::Standard, CheckStandardDeduction(d_));
            group(CheckPage::kProperty, FieldArea::Property,
                  CheckPropertyDeduction(d_, CheckFor::Document));
        }
        group(CheckPage::kDeclarantAddress, FieldArea::DeclarantAddress, CheckResidenceOkato(d_));
        if (clear())
            fields();
        return result_;
    }

private:
    bool clear() const { return collecting() || result_.targetField == 0; }
    bool collecting() const { return findings_ != nullptr; }

    void show(quint16 page, const QString& caption, const QString& message, int position) {
        if (collecting()) {
            findings_->push_back({page, qint16(position), caption, message});
            return;
        }
        const CheckAnswer a = asker_->AskDocument(CheckTitle(caption), message);
        last_ = a;
        result_.targetPage = page;
        result_.targetField = a == CheckAnswer::Fix ? qint16(position) : qint16(-1);
        result_.caption = caption;
        result_.message = message;
    }

    // The first finding of a list, whatever was answered before.
    void ask(quint16 page, FieldArea section, const CheckFindings& found) {
        for (const CheckFinding& f : found) {
            show(page, SectionCaption(section), f.message, f.position);
            if (!collecting())
                return;
        }
    }

    // A group is entered only while no message has been shown in this pass.
    void group(quint16 page, FieldArea section, const CheckFindings& found) {
        if (clear())
            ask(page, section, found);
    }

    // Here an "Отмена" does not end the group: only "Исправить" does.
    void conditions() {
        for (const CheckFinding& f : CheckConditions(d_))
            if (collecting() || last_ != CheckAnswer::Fix)
                show(CheckPage::kConditions, SectionCaption(FieldArea::Conditions), f.message,
                     f.position);
    }

    // Last, what the export itself would refuse: a text it cannot write, an
    // amount or code outside its field, a date no calendar has. Only the parts
    // the export writes count; a list is written by its content, whatever the
    // kinds of income ticked.
    void fields() {
        for (const FieldFault& f : FieldFaults(d_, kDecimalComma)) {
            if (!clear())
                return;
            if (!exported(f.area))
                continue;
            const FieldPlace place = placeOf(f);
            show(place.page, place.caption, f.where + QStringLiteral(": ") + f.problem,
                 place.position);
        }
    }

    bool exported(FieldArea area) const {
        switch (area) {
        case FieldArea::Conditions:
        case FieldArea::DeclarantName:
            return true;
        default:
            break;
        }
        // 4-NDFL writes the declarant's name, numbers and expected income only.
        if (d_.Form() == FormKind::Ndfl4)
            return false;
        switch (area) {
        case FieldArea::DeclarantAddress:
            return true;
        case FieldArea::ThirteenNr:
            return d_.Form() == FormKind::NonResident;
        case FieldArea::ThirtyFive:
            return d_.Form() == FormKind::Resident;
        case FieldArea::Standard:
            return d_.standardDeduction.granted;
        case FieldArea::Social:
            return d_.socialDeduction.granted;
        case FieldArea::Property:
            return d_.propertyDeduction.granted;
        default:
            return true;
        }
    }

    const mTDeclaration& d_;
    CheckAsker* asker_ = nullptr;
    std::vector<CheckResult>* findings_ = nullptr;
    std::optional<CheckAnswer> last_;
    CheckResult result_;
};

} // namespace

CheckResult CheckWholeDocument(const mTDeclaration& declaration, CheckAsker& asker) {
    return Pass(declaration, asker).Run();
}

CheckResult FirstFinding(const mTDeclaration& declaration) {
    FixFirstAsker asker;
    return CheckWholeDocument(declaration, asker);
}

std::vector<CheckResult> AllFindings(const mTDeclaration& declaration) {
    std::vector<CheckResult> findings;
    Pass(declaration, findings).Run();
    return findings;
}
