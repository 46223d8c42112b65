/*
 * Wraps QSettings, either the user's native store or an INI file given by path. Every read and
 * write first maps the name to a key already stored under another case, so "textlabels" and
 * "TextLabels" are one value; reads return nullopt when the key is missing or its text is not
 * understood.
 */
#include "ProgramSettings.h"

#include <QSettings>

TProgramSettings::TProgramSettings()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Ортикс"),
                                            QStringLiteral("Qarv 2011"))) {}

TProgramSettings::TProgramSettings(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

TProgramSettings::~TProgramSettings() = default;

bool TProgramSettings::exists() const {
    return !settings_->childKeys().isEmpty();
}

// Linear scan of the current group's keys; the first case-insensitive match wins, and an empty
// string means none.
QString TProgramSettings::storedName(const QString& name) const {
    const QStringList keys = settings_->childKeys();
    for (const QString& k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

std::optional<bool> TProgramSettings::readBool(const QString& name) const {
    const QString key = storedName(name);
    if (key.isEmpty())
        return std::nullopt;
    const QVariant v = settings_->value(key);
    // Trimmed and in any case, only "true"/"1" and "false"/"0" are read: " TRUE " gives true,
    // "yes" gives nullopt and leaves the caller its default.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<int> TProgramSettings::readInt(const QString& name) const {
    const QString key = storedName(name);
    if (key.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Read through its text, so "12 " gives 12 and "abc" gives nullopt.
    const int n = settings_->value(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void TProgramSettings::write(const QString& name, const QVariant& value) {
    const QString key = storedName(name);
    // An existing key keeps its spelling, so writing never adds a second key differing only in
    // case.
    settings_->setValue(key.isEmpty() ? name : key, value);
}

void TProgramSettings::sync() {
    settings_->sync();
}
