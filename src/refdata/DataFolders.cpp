#include "DataFolders.h"

#include "Directories.h"
#include "RefXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef QARV_DATA_FROM_BIN
#define QARV_DATA_FROM_BIN "../share/qarv"
#endif

DataFolders DataFolders::forProgram(const QString& programFolder) {
    DataFolders f;
    f.user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    f.program = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    f.installed = QDir::cleanPath(QDir(f.program).filePath(QStringLiteral(QARV_DATA_FROM_BIN)));
    return f;
}

QStringList DataFolders::searchOrder() const {
    QStringList order;
    for (const QString& folder : {user, program, installed}) {
        if (!folder.isEmpty() && !order.contains(folder))
            order.append(folder);
    }
    return order;
}

QString DataFolders::find(const QString& name) const {
    for (const QString& folder : searchOrder()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString DataFolders::makeUserFolder(QString* error) const {
    if (user.isEmpty() || !QDir().mkpath(user)) {
        if (error)
            *error = QStringLiteral("Не удалось создать папку данных пользователя %1").arg(user);
        return {};
    }
    return user;
}

namespace {

// The rates the program reads when the user has none of his own.
QString shippedRates(const DataFolders& folders, const QString& name) {
    for (const QString& folder : folders.searchOrder()) {
        const QString path = QDir(folder).filePath(name);
        const QFileInfo info(path);
        if (folder != folders.user && (info.exists() || info.isSymLink()))
            return path;
    }
    return QString();
}

} // namespace

RateImportResult ImportRatesForUser(const QStringList& files, const DataFolders& folders,
                                    QString* target, const RateImportProgress& progress) {
    const QString name = QString::fromUtf16(kCurrencyRatesFile);
    const QString path = QDir(folders.user).filePath(name);
    if (target)
        *target = path;
    RateImportResult result;
    if (folders.makeUserFolder(&result.error).isEmpty())
        return result;
    const QFileInfo mine(path);
    // A user without rates of his own starts from those the program reads; they
    // are read there, never copied first, so a failure leaves no copy behind.
    if (!mine.exists() && !mine.isSymLink())
        return ImportRateFiles(files, shippedRates(folders, name), path, progress);
    result = ImportRateFiles(files, path, path, progress);
    if (result.ok || !result.directoryDamaged)
        return result;
    // A damaged directory of the user's would refuse every import until it was
    // deleted by hand. The import starts again from the shipped rates, and the
    // damaged file is kept beside, so that nothing in it is lost.
    const QString damage = result.error;
    const QString kept = path + QStringLiteral(".damaged");
    QString why;
    if (const std::optional<QByteArray> bytes = RefXml::readFile(path, &why)) {
        if (!RefXml::writeFile(kept, *bytes, &result.error))
            return result;
    }
    result = ImportRateFiles(files, shippedRates(folders, name), path, progress);
    if (result.ok)
        result.warning =
            (QStringLiteral("Справочник курсов %1 был поврежден (%2); курсы собраны заново из "
                            "справочника программы%3")
                 .arg(QDir::toNativeSeparators(path), damage,
                      QFileInfo::exists(kept)
                          ? QStringLiteral(", поврежденный файл сохранен как ") +
                                QDir::toNativeSeparators(kept)
                          : QString()));
    return result;
}

SounImportResult ImportSounForUser(const QString& dbfPath, const DataFolders& folders,
                                   QString* target) {
    if (target)
        *target = QDir(folders.user).filePath(QString::fromUtf16(kInspectionsFile));
    SounImportResult result;
    const QString folder = folders.makeUserFolder(&result.error);
    if (folder.isEmpty())
        return result;
    return ImportSounToFolder(dbfPath, folder);
}
