/*
 * Builds the tax authority's exchange document for a declaration and either returns its text or
 * writes it as a file. BuildDeclarationXml first runs the calculation, then fixes the date, GUID
 * and file identifier. In folder mode it checks that the identifier is made of digits before
 * building the tree. BuildDeclarationTree assembles the root, the document header, the taxpayer
 * part for the form, the signer and the body, in that order. Every failure on this path is caught
 * and turned into a shown message, an optional detail text and the "ERROR" result.
 */
#include "DOMXML_unit.h"

#include "XmlForms.h"
#include "XmlNdfl3.h"
#include "XmlTree.h"
#include "calc/BMLogik.h"
#include "model/DeclClasses.h"
#include "storage/SafeFile.h"

#include <QDir>

namespace {

const QString kVersProg = QStringLiteral("1.4.0");

bool isNdfl4(const mTDeclaration& d) {
    return d.Form() == FormKind::Ndfl4;
}

// Kinds 0-3 are the business taxpayers of both forms; 4-NDFL knows no others.
QString docPredst(const mTDeclaration& d) {
    // Indexed by taxpayerKind. 3-NDFL clamps the index at 5, so kind 5 and above all give "760".
    // For 4-NDFL, kind 4 gives "000" while 3-NDFL gives "750" for it.
    static const char* const kNdfl3[] = {"720", "770", "730", "740", "750", "760"};
    if (isNdfl4(d))
        return d.taxpayerKind <= 3 ? QLatin1String(kNdfl3[d.taxpayerKind]) : QStringLiteral("000");
    return QLatin1String(kNdfl3[qMin<int>(d.taxpayerKind, 5)]);
}

// СведФЛ1 when the INN is known, else СведФЛ2, which always carries the place of
// birth and the identity document.
void appendPersonDetails(XmlElement& parent, const mTPersonInformation& p) {
    // Two paths: with an INN, the place of birth is optional and the identity document is left out
    // when idDocKind is 0. Without one, both are always written, even when empty.
    const bool withInn = !IsBlank(p.inn);
    XmlElement& sved =
        AddXmlElement(parent, withInn ? QStringLiteral("СведФЛ1") : QStringLiteral("СведФЛ2"));
    if (withInn)
        SetXmlAttribute(sved, QStringLiteral("ИННФЛ"), p.inn);
    SetXmlAttribute(sved, QStringLiteral("ДатаРожд"), DateText(p.birthDate));
    if (withInn)
        SetXmlAttributeIfNotBlank(sved, QStringLiteral("МестоРожд"), p.birthPlace);
    else
        SetXmlAttribute(sved, QStringLiteral("МестоРожд"), p.birthPlace);
    SetXmlAttribute(sved, QStringLiteral("ПрГражд"), p.citizenshipKind);
    SetXmlAttribute(
        sved, QStringLiteral("ОКСМ"),
        PadCode(IsBlank(p.citizenshipCode) ? QStringLiteral("643") : p.citizenshipCode, 3));
    if (withInn && p.idDocKind == 0)
        return;
    XmlElement& doc = AddXmlElement(sved, QStringLiteral("УдЛичн"));
    SetXmlAttribute(doc, QStringLiteral("КодВидДок"), PadCode(p.idDocKind, 2));
    SetXmlAttribute(doc, QStringLiteral("СерНомДок"), p.idDocSeriesNumber);
    SetXmlAttribute(doc, QStringLiteral("ДатаДок"), DateText(p.idDocIssueDate));
    SetXmlAttribute(doc, QStringLiteral("ВыдДок"), p.idDocIssuer);
}

void appendTaxpayer4(XmlElement& svNp, const mTDeclaration& d) {
    const mTPersonInformation& p = d.person;
    XmlElement& np = AddXmlElement(svNp, QStringLiteral("НПФЛ"));
    SetXmlAttribute(np, QStringLiteral("ДокПредст"), docPredst(d));
    SetXmlAttribute(np, QStringLiteral("ИННФЛ"), p.inn);
    SetXmlAttribute(np, QStringLiteral("ОКАТО"), p.okato);
    SetXmlAttributeIfNotBlank(np, QStringLiteral("Тлф"), p.homePhone);
    XmlElement& fio = AddXmlElement(np, QStringLiteral("ФИО"));
    SetXmlAttribute(fio, QStringLiteral("Фамилия"), p.surname);
    SetXmlAttribute(fio, QStringLiteral("Имя"), p.firstName);
    SetXmlAttributeIfNotBlank(fio, QStringLiteral("Отчество"), p.patronymic);
}

void appendTaxpayer3(XmlElement& svNp, const mTDeclaration& d) {
    const mTPersonInformation& p = d.person;
    // Attribute order here differs from НПФЛ: ОКАТО and Тлф come before ДокПредст.
    XmlElement& np = AddXmlElement(svNp, QStringLiteral("НПФЛ3"));
    SetXmlAttribute(np, QStringLiteral("ОКАТО"), p.okato);
    // Tested with isEmpty rather than IsBlank, unlike the other optional attributes in this file.
    if (!p.homePhone.isEmpty())
        SetXmlAttribute(np, QStringLiteral("Тлф"), p.homePhone);
    SetXmlAttribute(np, QStringLiteral("ДокПредст"), docPredst(d));
    SetXmlAttribute(np, QStringLiteral("Статус"),
                    d.Form() == FormKind::Resident ? QStringLiteral("1") : QStringLiteral("2"));
    SetXmlAttributeIfNotBlank(np, QStringLiteral("АдрИно"), p.foreignAddress);
    XmlElement& fio = AddXmlElement(np, QStringLiteral("ФИОФЛ"));
    SetXmlAttribute(fio, QStringLiteral("Фамилия"), p.surname);
    SetXmlAttribute(fio, QStringLiteral("Имя"), p.firstName);
    SetXmlAttributeIfNotBlank(fio, QStringLiteral("Отчество"), p.patronymic);
    XmlElement& svAdr = AddXmlElement(np, QStringLiteral("СвАдрРФ"));
    // Any nonzero addressKind is written as "2".
    SetXmlAttribute(svAdr, QStringLiteral("ПрАдр"),
                    p.addressKind ? QStringLiteral("2") : QStringLiteral("1"));
    AppendAddress(svAdr, QStringLiteral("АдрРФ"),
                  {p.postIndex, QString::number(p.regionCode), p.district, p.city, p.locality,
                   p.street, p.house, p.building, p.flat});
    appendPersonDetails(np, p);
}

void appendSigner(XmlElement& document, const mTDeclaration& d) {
    XmlElement& signer = AddXmlElement(document, QStringLiteral("Подписант"));
    // Only signerKind 1 or 2 counts as a representative. Any other value, including 0, writes
    // ПрПодп "1" and returns with no name or document.
    const bool representative = d.signerKind == 1 || d.signerKind == 2;
    SetXmlAttribute(signer, QStringLiteral("ПрПодп"),
                    representative ? QStringLiteral("2") : QStringLiteral("1"));
    if (!representative)
        return;
    // SplitRepresentativeName fills an empty surname or first name with " ", so those attributes
    // are always written; the patronymic may be empty and is then left out.
    const RepresentativeName name = SplitRepresentativeName(d.representativeName);
    XmlElement& fio = AddXmlElement(signer, QStringLiteral("ФИО"));
    SetXmlAttribute(fio, QStringLiteral("Фамилия"), name.surname);
    SetXmlAttribute(fio, QStringLiteral("Имя"), name.firstName);
    if (!name.patronymic.isEmpty())
        SetXmlAttribute(fio, QStringLiteral("Отчество"), name.patronymic);
    XmlElement& svPred = AddXmlElement(signer, QStringLiteral("СвПред"));
    SetXmlAttribute(svPred, QStringLiteral("НаимДок"), d.representativeDocument);
    SetXmlAttributeIfNotBlank(svPred, QStringLiteral("НаимОрг"), d.representativeOrgName);
}

// The part before the first blank, at most limit characters; all of it without one.
QString upToBlank(const QString& s, int limit) {
    // "Иванов Иван" with limit 60 gives "Иванов", and a name with no blank comes back whole even
    // when it is longer than 60. A blank at position 70 cuts the result to the first 60
    // characters.
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    return blank < 0 ? s : s.left(qMin<qsizetype>(blank, limit));
}

// The file could not be written: the user is told which and why, not asked to
// call the developers.
class EXmlWrite : public EXmlExport {
public:
    using EXmlExport::EXmlExport;
};

void writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    // Written beside the target, synced and renamed when complete: no half file is left.
    const QString failure = SafeFile::Write(QDir(folder).filePath(fileName), bytes);
    if (!failure.isEmpty())
        throw EXmlWrite(failure);
}

// The identifier becomes the file name: every part taken from the document must be
// digits, so no name can leave the chosen folder.
void requireSafeIdentifier(const mTDeclaration& d) {
    // Checked only in SaveToFolder mode, because only there does the identifier become a path.
    if (!IsDigitsOnly(d.inspectionCode))
        throw EXmlExport(
            QStringLiteral("the inspection code \"%1\" is not digits only").arg(d.inspectionCode));
    if (!IsDigitsOnly(d.person.inn))
        throw EXmlExport(QStringLiteral("the INN \"%1\" is not digits only").arg(d.person.inn));
}

} // namespace

QString FileIdentifier(const mTDeclaration& d, QDate today, const QString& guidText) {
    const QString& code = d.inspectionCode;
    // Twelve zeros replace the INN only for 3-NDFL with an empty INN; 4-NDFL always uses the INN
    // as it is.
    const QString inn =
        isNdfl4(d) || !d.person.inn.isEmpty() ? d.person.inn : QStringLiteral("000000000000");
    // With inspection "1234" and INN "123456789012", a 3-NDFL identifier reads
    // "NO_NDFL3_1234_1234_123456789012_" followed by today as yyyyMMdd, "_" and the GUID text.
    return (isNdfl4(d) ? QStringLiteral("NO_NDFL4_") : QStringLiteral("NO_NDFL3_")) + code +
           QLatin1Char('_') + code + QLatin1Char('_') + inn + QLatin1Char('_') +
           today.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + guidText;
}

RepresentativeName SplitRepresentativeName(const QString& fullName) {
    const QString s = fullName.trimmed();
    // The surname is the first word, cut to 60 characters. rest is everything after that many
    // characters, trimmed. The first name is rest's first word, and the patronymic is the next 60
    // characters after it. "Иванов Иван Иванович" splits into "Иванов", "Иван" and "Иванович".
    const QString surname = upToBlank(s, 60).trimmed();
    const QString rest = s.mid(surname.size(), 1000).trimmed();
    const QString firstName = upToBlank(rest, 60).trimmed();
    const QString patronymic = rest.mid(firstName.size(), 60).trimmed();
    const QString blank = QStringLiteral(" ");
    return {surname.isEmpty() ? blank : surname, firstName.isEmpty() ? blank : firstName,
            patronymic};
}

std::unique_ptr<XmlElement> BuildDeclarationTree(const mTDeclaration& d, const kTSvodSum& sum,
                                                 const QString& identifier, QDate today) {
    const bool four = isNdfl4(d);
    auto file = std::make_unique<XmlElement>(QStringLiteral("Файл"));
    file->setAttribute(QStringLiteral("ИдФайл"), identifier);
    file->setAttribute(QStringLiteral("ВерсПрог"), kVersProg);
    // The form version and, below, the КНД code are the only header values that differ by form,
    // apart from Период and ОтчетГод.
    file->setAttribute(QStringLiteral("ВерсФорм"),
                       four ? QStringLiteral("5.01") : QStringLiteral("5.07"));

    XmlElement& document = AddXmlElement(*file, QStringLiteral("Документ"));
    SetXmlAttribute(document, QStringLiteral("КНД"),
                    four ? QStringLiteral("1151021") : QStringLiteral("1151020"));
    SetXmlAttribute(document, QStringLiteral("ДатаДок"),
                    today.toString(QStringLiteral("dd.MM.yyyy")));
    if (!four)
        SetXmlAttribute(document, QStringLiteral("Период"), QStringLiteral("34"));
    // 4-NDFL gives the income expected in the year after.
    SetXmlAttribute(document, QStringLiteral("ОтчетГод"),
                    QString::number(four ? kTaxYear + 1 : kTaxYear));
    SetXmlAttribute(document, QStringLiteral("КодНО"), d.inspectionCode);
    SetXmlAttribute(document, QStringLiteral("НомКорр"), QString::number(d.correctionNumber));

    XmlElement& svNp = AddXmlElement(document, QStringLiteral("СвНП"));
    // The taxpayer part must come before Подписант and the body, because elements are written in
    // the order they are added.
    if (four)
        appendTaxpayer4(svNp, d);
    else
        appendTaxpayer3(svNp, d);
    appendSigner(document, d);

    if (four) {
        XmlElement& body = AddXmlElement(document, QStringLiteral("НДФЛ4"));
        SetXmlAttribute(body, QStringLiteral("ПредДоход"), RubText(d.expectedIncome));
    } else {
        // AppendNdfl3 reads the finished calculation in sum; BuildDeclarationTree does not
        // recalculate.
        AppendNdfl3(document, d, sum);
    }
    return file;
}

QString BuildDeclarationXml(const QString& folder, const mTDeclaration& declaration, int mode,
                            const XmlExportOptions& options) {
    const auto show = [&](const QString& message) {
        if (options.showMessage)
            options.showMessage(message);
    };
    kTSvodSum sum;
    try {
        // A throwing calculation does not stop the export: the message is shown and the tree is
        // built from whatever sum holds at that point. No failure detail is recorded for it.
        sum.Calculate(declaration);
    } catch (...) {
        // The export goes on with what the calculation got to.
        show(XmlExport::kCalcFailed);
    }

    QString failure;
    // The default user message for any failure below; only an EXmlWrite replaces it with its own
    // detail.
    QString message = XmlExport::kExportFailed;
    try {
        // An invalid options.today and a null options.guid both mean that the clock and a new GUID
        // are used.
        const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
        const QString guid = options.guid.isNull() ? NewFileGuid() : FileGuidText(options.guid);
        const QString identifier = FileIdentifier(declaration, today, guid);
        // Validation runs before the tree is built, so an identifier with a non-digit part fails
        // without building anything.
        if (mode == SaveToFolder)
            requireSafeIdentifier(declaration);
        const std::unique_ptr<XmlElement> tree =
            BuildDeclarationTree(declaration, sum, identifier, today);
        // Any mode other than SaveToFolder returns the document text, and nothing is written.
        if (mode != SaveToFolder)
            return XmlDocumentText(*tree);
        const QString fileName = identifier + QStringLiteral(".xml");
        writeFile(folder, fileName, XmlFileBytes(*tree));
        return fileName;
    } catch (const EXmlWrite& e) {
        failure = e.detail();
        message = failure;
    } catch (const EXmlExport& e) {
        failure = e.detail();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    // The detail is set on every failure path, including unknown exceptions; the caller owns the
    // string the pointer refers to.
    if (options.failureDetail)
        *options.failureDetail = failure;
    show(message);
    return XmlExport::kErrorResult;
}

QString ExportResultMessage(const QString& result) {
    // Only the exact "ERROR" text counts as failure; any other result is taken as the written
    // file's name.
    return result == XmlExport::kErrorResult ? XmlExport::kWriteFailed
                                             : XmlExport::kFileWritten + result;
}
