/*
 * Checks the conditions page and the declarant's name, identity document and address for missing
 * or inconsistent entries. Each check returns findings made of a message and a field position.
 * Each function fills a Findings, which keeps a message only when its condition holds, and hands
 * the list back in order with take(). CheckFor switches between the rules of the page check and
 * those of the whole-document check, which differ on when an empty INN and a short OKATO are
 * reported.
 */
#include "SectionChecks.h"

#include "CheckKit.h"
#include "PrimaryCheck.h"
#include "model/DeclClasses.h"
#include "refdata/CodeLists.h"
#include "storage/DateTime.h"

using CheckKit::Findings;

namespace {

// Documents issued from 14 must not be dated before the 14th birthday (29
// February counted as 28 February).
bool issuedTooYoung(const mTPersonInformation& p) {
    // Only document kinds issued from 14 are checked; an unreadable birth date passes.
    if (!IssuedFromFourteen(p.idDocKind))
        return false;
    const QDate birth = TDateTime::toDate(p.birthDate);
    if (!birth.isValid())
        return false;
    // A birth on 29 February 2000 gives the threshold 28 February 2014. An issue on 27 February
    // 2014 is too young, while an issue on 28 February passes because the test is strictly
    // greater.
    const int day = birth.month() == 2 && birth.day() == 29 ? 28 : birth.day();
    return TDateTime::fromDate(QDate(birth.year() + 14, birth.month(), day)) > p.idDocIssueDate;
}

} // namespace

CheckFindings CheckConditions(const mTDeclaration& d) {
    Findings f;
    // Any nonzero signerKind requires the representative's name and document; signerKind 2 also
    // requires the organisation name. The third argument of each finding is its field position on
    // the page.
    const bool represented = d.signerKind != 0;
    f.add(d.inspectionCode.isEmpty(), QStringLiteral("Не введен номер инспекции"), 1);
    f.add(represented && d.representativeName.trimmed().isEmpty(),
          QStringLiteral("Не указаны ФИО подписанта-представителя"), 3);
    f.add(represented && d.representativeDocument.trimmed().isEmpty(),
          QStringLiteral("Не указан документ, подтверждающий полномочия представителя"), 4);
    f.add(d.signerKind == 2 && d.representativeOrgName.trimmed().isEmpty(),
          QStringLiteral("Не указано наименование Юр.лица-представителя"), 5);
    return f.take();
}

CheckFindings CheckDeclarantName(const mTDeclaration& d, CheckFor who) {
    const mTPersonInformation& p = d.person;
    Findings f;
    f.add(p.surname.isEmpty(), QStringLiteral("Не введена фамилия"), 1);
    f.add(p.firstName.isEmpty(), QStringLiteral("Не введено имя"), 2);
    // Both INN format errors report at position 4; an empty INN is judged separately below.
    const InnOutcome inn = CheckInn(p.inn, InnKind::PersonInn);
    f.add(inn == InnOutcome::WrongLengthPerson,
          QStringLiteral("Длинна ИНН должна быть равна 12 цифрам"), 4);
    f.add(inn == InnOutcome::WrongDigits, QStringLiteral("Номер ИНН введен неверно"), 4);
    const bool fourNdfl = d.Form() == FormKind::Ndfl4;
    // The page check always reports an empty INN. The whole-document check reports it only with
    // business income, with taxpayerKind 0 or on the 4-NDFL form.
    if (who == CheckFor::Page) {
        f.add(inn == InnOutcome::Empty, QStringLiteral("Не указан ИНН"), 4);
    } else {
        const bool required =
            (d.incomeFlags() & mTDeclaration::kFlagBusiness) || d.taxpayerKind == 0 || fourNdfl;
        f.add(inn == InnOutcome::Empty && required,
              fourNdfl ? QStringLiteral("Не указан ИНН")
                       : QStringLiteral("Лицам имеющим доходы от предпринимательской "
                                        "деятельности необходимо ввести ИНН"),
              4);
    }
    // Without a valid INN the declarant is identified by birth place and document.
    const bool innValid = inn == InnOutcome::Valid;
    f.add(!innValid && p.birthPlace.trimmed().isEmpty(),
          QStringLiteral("Не указано место рождения"), 9);
    f.add(!innValid && p.idDocKind == 0,
          QStringLiteral("Не указан документ, удостоверяющий личность"), 5);
    const bool hasDoc = p.idDocKind != 0;
    f.add(hasDoc && p.idDocSeriesNumber.isEmpty(),
          QStringLiteral("Не указаны серия и номер документа, удостоверяющего личность"), 6);
    // An issue date before birth takes precedence, so at most one date finding is reported at
    // position 7.
    if (hasDoc && p.idDocIssueDate < p.birthDate)
        f.add(true, QStringLiteral("Дата выдачи документа не может быть меньше даты рождения"), 7);
    else
        f.add(hasDoc && issuedTooYoung(p),
              QStringLiteral("Дата выдачи документа должна быть больше даты рождения как "
                             "минимум на 14 лет"),
              7);
    f.add(hasDoc && p.idDocIssuer.isEmpty(),
          QStringLiteral("Не указано, кем выдан документ, удостоверяющий личность"), 8);
    // The length is counted after trimming, so eleven characters padded with spaces still fail if
    // fewer than eleven are left.
    f.add(fourNdfl && p.okato.trimmed().size() < 11,
          QStringLiteral("Не введен код ОКАТО (11 символов)"), 10);
    return f.take();
}

CheckFindings CheckDeclarantAddress(const mTDeclaration& d, CheckFor who) {
    const mTPersonInformation& p = d.person;
    Findings f;
    f.add(p.regionCode == 0, QStringLiteral("Не указан регион постоянного местожительства"), 2);
    f.add(p.locality.isEmpty() && p.street.isEmpty(),
          QStringLiteral("Не указан населенный пункт (село, поселок) или улица (проспект, "
                         "переулок)"),
          5);
    // Only the page check tests OKATO here, under the same rule as CheckResidenceOkato but with
    // its own message. 4-NDFL declarations are exempt because their OKATO is checked with the
    // name.
    if (who == CheckFor::Page)
        f.add(d.Form() != FormKind::Ndfl4 && p.okato.trimmed().size() < 11,
              QStringLiteral("Не введен код ОКАТО (11 символов)"), 4);
    return f.take();
}

CheckFindings CheckResidenceOkato(const mTDeclaration& d) {
    Findings f;
    // Applies whatever the caller, and skips the 4-NDFL form, whose OKATO is checked by
    // CheckDeclarantName.
    f.add(d.Form() != FormKind::Ndfl4 && d.person.okato.trimmed().size() < 11,
          QStringLiteral("Не введен код ОКАТО(11 симв.) по месту жительства"), 4);
    return f.take();
}
