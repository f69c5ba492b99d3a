// Display preferences: reading over the defaults, and the QSettings record.

#include "prefs.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace lonta;

namespace lonta {
void PrintTo(const Prefs& p, std::ostream* os)
{
    *os << "{" << p.theme.toStdString() << ", " << p.language.toStdString() << ", " << p.font.toStdString()
        << "}";
}
} // namespace lonta

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    Prefs expected;
};

class ParsePrefsTest : public ::testing::TestWithParam<ParseCase> { };

const ParseCase kParseCases[] = {
    {"absent", "", Prefs{}},
    {"not_json", "theme=dark", Prefs{}},
    {"cut_short", R"({"theme":"dark")", Prefs{}},
    {"array", R"(["dark","tr","inter"])", Prefs{}},
    {"string", R"("dark")", Prefs{}},
    {"empty_object", "{}", Prefs{}},
    {"one_field", R"({"theme":"dark"})", Prefs{"dark", "system", "manrope"}},
    {"all_fields", R"({"theme":"light","language":"tr","font":"inter"})", Prefs{"light", "tr", "inter"}},
    {"unknown_fields_ignored", R"({"font":"dmsans","zoom":2})", Prefs{"system", "system", "dmsans"}},
    {"wrong_types_keep_defaults", R"({"theme":1,"language":null,"font":["inter"]})", Prefs{}},
    // Unknown values are kept here; Theme, the Translator and the font
    // lookup each treat them as their default.
    {"unknown_values_kept", R"({"theme":"sepia","language":"de","font":"comic"})",
        Prefs{"sepia", "de", "comic"}},
};

TEST_P(ParsePrefsTest, LaysFieldsOverDefaults)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(parsePrefs(QString::fromUtf8(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParsePrefsTest, ::testing::ValuesIn(kParseCases),
    [](const auto& info) { return info.param.name; });

TEST(PrefsTest, JsonRoundTrip)
{
    const Prefs prefs{"dark", "en", "jakarta"};
    const QString text = prefsToJson(prefs);
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_EQ(parsePrefs(text), prefs);
}

TEST(PrefsTest, SettingsStorageKeepsJsonTextUnderItsKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("prefs.ini"));
    SettingsPrefsStorage storage(ini);
    EXPECT_EQ(readPrefs(storage), Prefs{});

    ASSERT_TRUE(writePrefs(storage, Prefs{"dark", "tr", "inter"}));
    EXPECT_EQ(readPrefs(storage), (Prefs{"dark", "tr", "inter"}));

    const QSettings raw(ini, QSettings::IniFormat);
    const QJsonObject stored = QJsonDocument::fromJson(raw.value("lonta-prefs").toString().toUtf8()).object();
    EXPECT_EQ(stored.value("theme").toString(), "dark");
    EXPECT_EQ(stored.value("language").toString(), "tr");
    EXPECT_EQ(stored.value("font").toString(), "inter");
}

TEST(PrefsTest, DamagedRecordGivesDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("prefs.ini"));
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.setValue("lonta-prefs", QStringLiteral("{\"theme\":\"dark\",,}"));
    }
    SettingsPrefsStorage storage(ini);
    EXPECT_EQ(readPrefs(storage), Prefs{});
}

TEST(PrefsTest, FailedWriteIsReported)
{
    QTemporaryDir dir;
    // The folder for the file is a file: nothing can be written there.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsPrefsStorage storage(dir.filePath(QStringLiteral("blocker/prefs.ini")));
    EXPECT_FALSE(writePrefs(storage, Prefs{"dark", "tr", "inter"}));
    EXPECT_EQ(readPrefs(storage), Prefs{});
}

} // namespace
