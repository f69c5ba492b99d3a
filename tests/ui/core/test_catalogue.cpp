// The two built-in catalogues: same keys, the namespaces and plural sets the
// screens rely on, and the texts that are fixed word for word.

#include "catalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace lonta {
namespace {

const Catalogue& catalogue(const QString& language)
{
    static const auto load = [](const QString& path) {
        QString error;
        auto loaded = Catalogue::fromFile(path, &error);
        EXPECT_TRUE(loaded.has_value()) << path.toStdString() << ": " << error.toStdString();
        return loaded.value_or(Catalogue());
    };
    static const Catalogue tr = load(QStringLiteral(":/i18n/tr.json"));
    static const Catalogue en = load(QStringLiteral(":/i18n/en.json"));
    return language == QLatin1String("en") ? en : tr;
}

QString text(const QString& language, const QString& key)
{
    return catalogue(language).find(key).value_or(QStringLiteral("<missing>"));
}

QSet<QString> keySet(const Catalogue& c)
{
    const QStringList keys = c.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{(\\w+)\\}"));
    QSet<QString> names;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

TEST(Catalogue, BothLanguagesHoldTheSame568Keys)
{
    EXPECT_EQ(catalogue("tr").size(), 568);
    EXPECT_EQ(catalogue("en").size(), 568);
    const QSet<QString> tr = keySet(catalogue("tr"));
    const QSet<QString> en = keySet(catalogue("en"));
    for (const QString& key : tr - en)
        ADD_FAILURE() << "only in Turkish: " << key.toStdString();
    for (const QString& key : en - tr)
        ADD_FAILURE() << "only in English: " << key.toStdString();
}

TEST(Catalogue, NamespacesAndTheirSizes)
{
    const QMap<QString, int> expected{
        {"cal", 13},
        {"cardKind", 4},
        {"categories", 1},
        {"common", 15},
        {"cycle", 6},
        {"cycleShort", 6},
        {"dash", 47},
        {"errors", 13},
        {"gen", 15},
        {"import", 59},
        {"item", 79},
        {"itemType", 4},
        {"lock", 14},
        {"nav", 21},
        {"notify", 4},
        {"palette", 9},
        {"sec", 30},
        {"settings", 88},
        {"status", 4},
        {"strength", 6},
        {"subs", 81},
        {"toast", 4},
        {"totp", 3},
        {"vault", 20},
        {"wallet", 22},
    };
    ASSERT_EQ(expected.size(), 25);
    for (const QString language : {"tr", "en"}) {
        QMap<QString, int> counted;
        for (const QString& key : catalogue(language).keys())
            ++counted[key.section(QLatin1Char('.'), 0, 0)];
        EXPECT_EQ(counted, expected) << language.toStdString();
    }
}

TEST(Catalogue, PluralSetsAndWhichKeepThePlainKey)
{
    struct PluralSet {
        const char* key;
        bool hasPlainKey;
    };
    const PluralSet sets[] = {
        {"cal.dayTotal", true},
        {"dash.activeSubs", false},
        {"dash.alert.weak", false},
        {"dash.cardSubs", false},
        {"dash.payments", false},
        {"import.cards", false},
        {"import.done", false},
        {"import.duplicates", false},
        {"import.folders", false},
        {"import.identities", false},
        {"import.logins", false},
        {"import.notes", false},
        {"import.skipped", false},
        {"sec.groups", false},
        {"sec.items", false},
        {"settings.security.minutes", false},
        {"settings.security.seconds", false},
        {"subs.daysBefore", true},
        {"wallet.subsCount", false},
        {"wallet.validFor", false},
    };
    for (const QString language : {"tr", "en"}) {
        const Catalogue& c = catalogue(language);
        QSet<QString> found;
        for (const QString& key : c.keys()) {
            if (key.endsWith(QLatin1String("_one")) || key.endsWith(QLatin1String("_other")))
                found.insert(key.left(key.lastIndexOf(QLatin1Char('_'))));
        }
        QSet<QString> expected;
        for (const PluralSet& set : sets) {
            const QString key = QString::fromLatin1(set.key);
            expected.insert(key);
            EXPECT_TRUE(c.contains(key + "_one")) << language.toStdString() << " " << set.key;
            EXPECT_TRUE(c.contains(key + "_other")) << language.toStdString() << " " << set.key;
            EXPECT_EQ(c.contains(key), set.hasPlainKey) << language.toStdString() << " " << set.key;
        }
        EXPECT_EQ(found, expected) << language.toStdString();
    }
}

// tests/data/i18n/fixed_texts.json lists every key; where a text is fixed
// word for word it gives it per language (an empty object leaves it free).
TEST(Catalogue, FixedTextsAreUsedExactly)
{
    QFile file(QStringLiteral(LONTA_TEST_DATA "/i18n/fixed_texts.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject fixed = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_EQ(fixed.size(), 502);

    int checked = 0;
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        const QJsonObject texts = it->toObject();
        for (auto language = texts.begin(); language != texts.end(); ++language) {
            EXPECT_EQ(text(language.key(), it.key()), language->toString())
                << language.key().toStdString() << " " << it.key().toStdString();
            ++checked;
        }
        EXPECT_TRUE(catalogue("tr").contains(it.key())) << it.key().toStdString();
    }
    EXPECT_EQ(checked, 2 * 292 + 1);
}

TEST(Catalogue, SpecialCharactersSurviveTheResource)
{
    struct Case {
        const char* language;
        const char* key;
        const char16_t* text;
    };
    const Case cases[] = {
        {"en", "subs.cancelledOn", u" · Cancelled: {date}"},
        {"tr", "subs.cancelledOn", u" · İptal: {date}"},
        {"en", "palette.navigate", u"↑↓ navigate"},
        {"tr", "palette.open", u"↵ aç"},
        {"en", "subs.approxMonthly", u"≈ {value}/mo"},
        {"en", "lock.opening", u"Unlocking…"},
        {"tr", "item.totpInvalid", u"Geçersiz anahtar — base32 veya otpauth:// bağlantısı gir"},
        {"tr", "subs.deleteBody",
            u"{name} ve tüm ödeme geçmişi silinecek. Sadece iptal ettiysen, silmek yerine \"İptal edildi\" "
            u"olarak işaretlemeyi düşün — harcama geçmişin korunur."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.language, c.key), QString::fromUtf16(c.text)) << c.language << " " << c.key;
}

TEST(Catalogue, NoEmptyTextButTheEnglishDefaultCountry)
{
    for (const QString language : {"tr", "en"}) {
        for (const QString& key : catalogue(language).keys()) {
            const bool mayBeEmpty
                = language == QLatin1String("en") && key == QLatin1String("item.defaultCountry");
            EXPECT_EQ(text(language, key).isEmpty(), mayBeEmpty)
                << language.toStdString() << " " << key.toStdString();
        }
    }
}

TEST(Catalogue, TextsAreSingleTrimmedLinesWithTheSamePlaceholdersInBothLanguages)
{
    for (const QString& key : catalogue("tr").keys()) {
        const QString tr = text("tr", key);
        const QString en = text("en", key);
        EXPECT_EQ(placeholders(tr), placeholders(en)) << key.toStdString();
        for (const QString& t : {tr, en}) {
            EXPECT_FALSE(t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'))
                || t.contains(QLatin1Char('\t')))
                << key.toStdString();
            EXPECT_FALSE(t.contains(QLatin1Char('<'))) << "markup in " << key.toStdString();
            EXPECT_FALSE(t.endsWith(QLatin1Char(' '))) << key.toStdString();
            // Only the suffix appended to another text starts with a space.
            EXPECT_EQ(t.startsWith(QLatin1Char(' ')), key == QLatin1String("subs.cancelledOn"))
                << key.toStdString();
        }
    }
}

TEST(Catalogue, DefaultCategoriesAreThirteenNamesInBothLanguages)
{
    for (const QString language : {"tr", "en"}) {
        const QStringList names = text(language, "categories.defaults").split(QLatin1Char('|'));
        EXPECT_EQ(names.size(), 13) << language.toStdString();
        for (const QString& name : names)
            EXPECT_EQ(name.trimmed(), name) << language.toStdString();
    }
}

TEST(Catalogue, ReadsFlatOrNestedJsonAndRejectsBrokenFiles)
{
    const auto flat = Catalogue::fromJson(R"({"nav.vault": "Vault", "nav.sub.x": "", "top": "T"})");
    const auto nested = Catalogue::fromJson(R"({"nav": {"vault": "Vault", "sub": {"x": ""}}, "top": "T"})");
    ASSERT_TRUE(flat && nested);
    EXPECT_EQ(flat->keys(), nested->keys());
    EXPECT_EQ(nested->find("nav.vault"), QStringLiteral("Vault"));
    EXPECT_EQ(nested->find("nav.sub.x"), QString()); // empty counts as found
    EXPECT_EQ(nested->find("nav"), std::nullopt); // a namespace is not a text
    EXPECT_EQ(nested->find("nav.vault.more"), std::nullopt);
    EXPECT_EQ(nested->find("top.x"), std::nullopt);

    const char* broken[] = {
        R"({"nav": {"vault": 3}})",
        R"({"nav": ["Vault"]})",
        R"(["nav"])",
        R"({"nav": "Vault")",
        R"({"nav.vault": "a", "nav": {"vault": "b"}})",
    };
    for (const char* json : broken) {
        QString error;
        EXPECT_FALSE(Catalogue::fromJson(json, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

} // namespace
} // namespace lonta
