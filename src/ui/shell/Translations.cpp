/*
 * Puts Russian texts into Qt's own widgets whatever the system language. A small translator that
 * answers the file dialogs' type column is installed first. The qtbase Russian catalogue is then
 * sought in Qt's translations folder and then in a "translations" folder beside the program,
 * stopping at the first one that loads and installs.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts Qt 6 moved to a context its Russian catalogue does not have yet: the
// file dialogs' "Type" column.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No file is loaded into this translator, so the base class would report it empty; it answers
    // texts of its own, so it reports otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QTranslator::translate(context, source, disambiguation, n);
        static const struct {
            const char* source;
            const char16_t* text;
        } texts[] = {{"Drive", u"Диск"},
                     {"Folder", u"Папка"},
                     {"File", u"Файл"},
                     {"Shortcut", u"Ярлык"},
                     {"Unknown", u"Неизвестно"}};
        for (const auto& t : texts)
            if (qstrcmp(source, t.source) == 0)
                return QString::fromUtf16(t.text);
        return QString();
    }
};

} // namespace

namespace Translations {

bool install(QCoreApplication& app) {
    // Qt asks the translator installed last first, so the catalogue installed below answers
    // whenever it has a text, and this one only fills its gaps.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QStringList folders = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
        // A catalogue that failed to load or install is deleted rather than left as a child of
        // app.
        delete translator;
    }
    return false;
}

} // namespace Translations
