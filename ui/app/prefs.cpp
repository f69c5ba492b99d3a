#include "prefs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <memory>

namespace lonta {

namespace {

void takeText(const QJsonObject& object, const char* name, QString& field)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isString())
        field = value.toString();
}

std::unique_ptr<QSettings> openSettings(const QString& iniPath)
{
    if (iniPath.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

PrefsStorage* g_storage = nullptr;

} // namespace

Prefs parsePrefs(const QString& text)
{
    Prefs prefs;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return prefs;
    const QJsonObject object = document.object();
    takeText(object, "theme", prefs.theme);
    takeText(object, "language", prefs.language);
    takeText(object, "font", prefs.font);
    return prefs;
}

QString prefsToJson(const Prefs& prefs)
{
    const QJsonObject object{
        {QStringLiteral("theme"), prefs.theme},
        {QStringLiteral("language"), prefs.language},
        {QStringLiteral("font"), prefs.font},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

SettingsPrefsStorage::SettingsPrefsStorage(QString iniPath)
    : m_iniPath(std::move(iniPath))
{
}

QString SettingsPrefsStorage::read()
{
    return openSettings(m_iniPath)->value(QLatin1String(kPrefsKey)).toString();
}

bool SettingsPrefsStorage::write(const QString& text)
{
    const auto settings = openSettings(m_iniPath);
    settings->setValue(QLatin1String(kPrefsKey), text);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

PrefsStorage& prefsStorage()
{
    if (g_storage)
        return *g_storage;
    static SettingsPrefsStorage settings;
    return settings;
}

void setPrefsStorage(PrefsStorage* storage)
{
    g_storage = storage;
}

Prefs readPrefs(PrefsStorage& storage)
{
    return parsePrefs(storage.read());
}

bool writePrefs(PrefsStorage& storage, const Prefs& prefs)
{
    return storage.write(prefsToJson(prefs));
}

} // namespace lonta
