#include "LoadSoun.h"

#include "Directories.h"
#include "RefXml.h"
#include "model/TextRule.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr qint64 kRecordSize = 1194;
constexpr qint64 kHeaderSize = 32;
constexpr char kEndOfFile = 0x1A;
// A whole SOUN table with its closed inspections is some tens of megabytes.
constexpr qint64 kMaxTableBytes = 512 * 1024 * 1024;

quint32 readLe(const QByteArray& bytes, int offset, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

bool isBlank(QByteArrayView field) {
    return field.trimmed().isEmpty();
}

bool isFourDigits(QByteArrayView code) {
    if (code.size() != 4)
        return false;
    for (const char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

SounImportResult failed(const QString& error) {
    SounImportResult result;
    result.error = error;
    return result;
}

} // namespace

SounImportResult ImportSounDbf(const QString& dbfPath, const QString& xmlPath,
                               const QString& version, const QString& date) {
    const QString readError = QStringLiteral("Error read file:%1").arg(dbfPath);
    QFile dbf;
    QString why;
    if (!QFileInfo::exists(dbfPath))
        return failed(readError);
    if (!RefXml::openRegular(dbf, dbfPath, kMaxTableBytes, &why))
        return failed(QStringLiteral("Таблица СОУН %1 не прочитана: %2").arg(dbfPath, why));

    RefXml::Writer xml;
    xml.begin(u"Inspections");
    xml.attribute(u"Version", version);
    xml.attribute(u"Date", date);

    const QByteArray header = dbf.read(kHeaderSize);
    if (header.size() < kHeaderSize)
        return failed(readError);
    // The whole 32-bit count: a table past 65535 records must not lose its tail.
    const quint32 count = readLe(header, 4, 4);
    const quint32 headerLength = readLe(header, 8, 2);
    const quint32 recordLength = readLe(header, 10, 2);
    // Another layout would be read as garbage and replace a good directory.
    if (recordLength != kRecordSize)
        return failed(QStringLiteral("Неизвестный формат файла %1").arg(dbfPath));
    if (headerLength < kHeaderSize || !dbf.seek(headerLength))
        return failed(readError);

    QStringDecoder oem("IBM866");
    SounImportResult result;
    for (quint32 n = 0; n < count && !dbf.atEnd(); ++n) {
        const QByteArray record = dbf.read(kRecordSize);
        if (record.size() < kRecordSize) {
            // dBASE ends the table with one end mark after the last record.
            if (record.size() == 1 && record.at(0) == kEndOfFile)
                break;
            return failed(readError);
        }
        const QByteArrayView r(record);
        const QByteArray code = r.sliced(1, 4).trimmed().toByteArray();
        if (code.mid(2, 2) == "00")
            continue;
        if (!isBlank(r.sliced(7, 30)) || r.sliced(411, 1).trimmed() != "1" ||
            !isBlank(r.sliced(934, 10)))
            continue;
        // What is written must be what the program can load and a declaration
        // can hold: a NUL padding or a stray control byte in a name is dropped,
        // anything else that does not fit refuses the whole table.
        const QString where =
            QStringLiteral("Таблица СОУН %1, запись %2: ").arg(dbfPath).arg(qulonglong(n) + 1);
        if (!isFourDigits(code))
            return failed(where + QStringLiteral("код инспекции «%1» не из четырех цифр")
                                      .arg(TextRule::shown(QString::fromLatin1(code))));
        const QString name = TextRule::cleanName(QString(oem.decode(r.sliced(161, 250))));
        oem.resetState();
        if (name.isEmpty())
            return failed(where + QStringLiteral("нет наименования инспекции"));
        const QStringList missing = TextRule::missingFromWindows1251(name);
        if (!missing.isEmpty())
            return failed(where +
                          QStringLiteral("в наименовании инспекции «%1» есть символы, которых нет "
                                         "в кодировке windows-1251: %2")
                              .arg(TextRule::shown(name), missing.join(QStringLiteral(", "))));
        xml.begin(u"Inspection");
        xml.attribute(u"Code", QString::fromLatin1(code));
        xml.text(name);
        xml.end();
        ++result.imported;
    }
    if (dbf.error() != QFileDevice::NoError)
        return failed(readError);
    // An empty result would wipe out the directory the user already has.
    if (result.imported == 0)
        return failed(QStringLiteral("В файле %1 не найдено ни одной инспекции").arg(dbfPath));
    QString saveError;
    if (!RefXml::writeFile(xmlPath, xml.finish(), &saveError))
        return failed(saveError);
    result.ok = true;
    return result;
}

SounImportResult ImportSounToFolder(const QString& dbfPath, const QString& folder) {
    return ImportSounDbf(
        dbfPath.trimmed(), QDir(folder).filePath(QString::fromUtf16(kInspectionsFile)),
        QStringLiteral("00"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}
