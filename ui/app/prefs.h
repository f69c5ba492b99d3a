#pragma once

#include <QString>

namespace lonta {

// The display preferences that outlive a lock: a copy of the last open
// vault's theme, language and font, so that the lock and first-run screens
// look and speak like the vault did. Kept outside the vault as JSON text of
// one object under the key "lonta-prefs".
struct Prefs {
    QString theme = QStringLiteral("system"); // "light", "dark" or "system"
    QString language = QStringLiteral("system"); // "system", "tr" or "en"
    QString font = QStringLiteral("manrope");

    bool operator==(const Prefs&) const = default;
};

inline constexpr auto kPrefsKey = "lonta-prefs";

// The stored text's fields laid over the defaults. Text that is empty, not
// JSON or not an object gives the defaults; a field that is not text keeps
// its default. Values are not checked here: whoever applies them treats an
// unknown one as its default.
Prefs parsePrefs(const QString& text);
QString prefsToJson(const Prefs& prefs); // compact

// Where the Prefs text lives. The app keeps it in the user's QSettings; tests
// give their own.
class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;
    virtual QString read() = 0; // empty when nothing is stored
    virtual bool write(const QString& text) = 0; // false when it could not be written
};

// The application's QSettings (organisation and name from the app identity),
// or an INI file at a given path.
class SettingsPrefsStorage : public PrefsStorage {
public:
    SettingsPrefsStorage() = default;
    explicit SettingsPrefsStorage(QString iniPath);

    QString read() override;
    bool write(const QString& text) override;

private:
    QString m_iniPath;
};

// Keeps the text in memory only (tests, the screenshot tool).
class MemoryPrefsStorage : public PrefsStorage {
public:
    explicit MemoryPrefsStorage(QString text = {})
        : m_text(std::move(text))
    {
    }
    QString read() override { return m_text; }
    bool write(const QString& text) override
    {
        if (failWrites)
            return false;
        m_text = text;
        ++writes;
        return true;
    }

    bool failWrites = false;
    int writes = 0;

private:
    QString m_text;
};

// The storage the application root uses: the QSettings one unless a test or
// tool installed another (nullptr puts the default back). The installed
// storage must outlive every root that reads it.
PrefsStorage& prefsStorage();
void setPrefsStorage(PrefsStorage* storage);

Prefs readPrefs(PrefsStorage& storage);
// A failed write is reported to the caller, who ignores it.
bool writePrefs(PrefsStorage& storage, const Prefs& prefs);

} // namespace lonta
