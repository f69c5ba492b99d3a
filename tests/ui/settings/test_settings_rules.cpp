// The settings page's rules on plain values.

#include "clock.h"
#include "schedule.h"
#include "settings_rules.h"
#include "translator.h"
#include "vault_document.h"

#include <gtest/gtest.h>

using namespace lonta;

namespace {

// The currency and category matter here because they decide which rates and categories are in use;
// a fixed id makes the records easy to find.
Subscription subscription(const QString& id, const QString& currency, const QString& category)
{
    Subscription s = newSubscription(currency, category);
    s.id = id;
    return s;
}

// Default texts that depend on the language come out in English. The language is switched only
// while the document is built and is restored on return.
VaultDocument documentWith(SubscriptionList subscriptions)
{
    ScopedLanguage english(QStringLiteral("en"));
    VaultDocument doc = defaultDocument().withSubscriptions(std::move(subscriptions));
    return doc;
}

TEST(SettingsRules, WhichRatesCanBeRemoved)
{
    const VaultDocument doc
        = documentWith({subscription("s", QStringLiteral("GBP"), QStringLiteral("Music"))});
    SettingsWorkingCopy copy = workingCopyOf(doc);
    // With TRY as the base and GBP in use by the subscription, each refusal has its own cause. USD
    // and EUR are neither the base nor in use, yet stay fixed. CHF and JPY were added by hand and
    // have nothing holding them.
    copy.settings.baseCurrency = QStringLiteral("TRY");
    copy.settings.rates.insert(QStringLiteral("CHF"), 1);
    copy.settings.rates.insert(QStringLiteral("JPY"), 0.3);

    struct Case {
        const char* code;
        bool removable;
    } cases[] = {{"USD", false}, {"EUR", false}, {"GBP", false}, {"CHF", true}, {"JPY", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(rateRemovable(QString::fromLatin1(c.code), copy, doc), c.removable);
    }

    // The working copy's base currency, not the document's.
    copy.settings.baseCurrency = QStringLiteral("CHF");
    EXPECT_FALSE(rateRemovable(QStringLiteral("CHF"), copy, doc));

    // TRY is no row; the rest in their stored order with their rule.
    const QList<RateRow> rows = rateRows(copy, doc);
    QStringList codes;
    for (const RateRow& row : rows)
        codes.append(row.code);
    EXPECT_EQ(codes, (QStringList{"USD", "EUR", "GBP", "CHF", "JPY"}));
    // The rows carry the same answer as rateRemovable gives: USD, first, is fixed, and JPY, last,
    // can go.
    EXPECT_FALSE(rows[0].removable);
    EXPECT_TRUE(rows[4].removable);
    EXPECT_DOUBLE_EQ(rows[4].rate, 0.3);
}

TEST(SettingsRules, TheCurrencyInput)
{
    // The input is only put in upper case and cut to three characters. A digit passes through, as
    // in "Ab1", and a short text stays as typed, so whether a code can be added is left to
    // canAddCurrency.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"chf", "CHF"}, {"chfx", "CHF"}, {"c", "C"}, {"", ""}, {"Ab1", "AB1"}};
    for (const auto& c : cases)
        EXPECT_EQ(currencyInput(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;

    Settings settings = defaultSettings();
    EXPECT_TRUE(canAddCurrency(QStringLiteral("CHF"), settings));
    EXPECT_FALSE(canAddCurrency(QStringLiteral("GBP"), settings)) << "already there";
    // Two letters are too few, although no such code exists yet.
    EXPECT_FALSE(canAddCurrency(QStringLiteral("CH"), settings));
}

TEST(SettingsRules, RateFieldText)
{
    // A comma works as the decimal sign, so "1,25" gives 1.25, and surrounding spaces are ignored.
    // Text that gives no usable rate becomes 0: not only empty or plain words, but also numbers
    // that do parse, such as -3 and infinity.
    const struct {
        const char* text;
        double rate;
    } cases[] = {{"41", 41}, {" 38.5 ", 38.5}, {"1,25", 1.25}, {"", 0}, {"abc", 0}, {"-3", 0}, {"inf", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rateFromText(QString::fromLatin1(c.text)), c.rate) << c.text;
}

TEST(SettingsRules, Categories)
{
    const VaultDocument doc
        = documentWith({subscription("s", QStringLiteral("USD"), QStringLiteral("Music"))});
    EXPECT_FALSE(categoryRemovable(QStringLiteral("Music"), doc));
    EXPECT_TRUE(categoryRemovable(QStringLiteral("Gaming"), doc));

    const QStringList list{QStringLiteral("Music"), QStringLiteral("Gaming")};
    EXPECT_FALSE(canAddCategory(QStringLiteral("  Music "), list)) << "padded duplicate";
    EXPECT_FALSE(canAddCategory(QStringLiteral("   "), list));
    EXPECT_TRUE(canAddCategory(QStringLiteral("music"), list)) << "exact comparison";
    EXPECT_TRUE(canAddCategory(QStringLiteral(" Books "), list));

    SettingsWorkingCopy copy = workingCopyOf(doc);
    // The rows come from the copy's list, in its order, while the document decides whether each
    // one is in use. Replacing the list leaves two rows, with Music held by the subscription.
    copy.categories = list;
    const QList<CategoryRow> rows = categoryRows(copy, doc);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].removable);
    EXPECT_TRUE(rows[1].removable);
}

TEST(SettingsRules, SavingKeepsTheSidebarAsItIsNow)
{
    const VaultDocument doc = documentWith({});
    SettingsWorkingCopy copy = workingCopyOf(doc);
    copy.settings.theme = QStringLiteral("dark");
    copy.categories.append(QStringLiteral("Books"));

    // The sidebar is folded in a newer document, after the copy was taken, as happens when the
    // user folds it while the settings page is open.
    Settings folded = doc.settings();
    folded.sidebarCollapsed = true;
    const VaultDocument now = doc.withSettings(folded);
    EXPECT_TRUE(hasUnsavedChanges(copy, now));

    // saveWorkingCopy gives back a function from document to document, so the edit is applied to
    // whatever is current at that moment. The theme and categories come from the copy and the fold
    // from the newer document.
    const VaultDocument saved = saveWorkingCopy(copy)(now);
    EXPECT_EQ(saved.settings().theme, QStringLiteral("dark"));
    EXPECT_TRUE(saved.settings().sidebarCollapsed);
    EXPECT_EQ(saved.categories().last(), QStringLiteral("Books"));
    EXPECT_FALSE(hasUnsavedChanges(workingCopyOf(saved), saved));

    // Nothing to save: the very same document.
    EXPECT_TRUE(saveWorkingCopy(workingCopyOf(now))(now).isSameAs(now));
}

TEST(SettingsRules, UnknownStoredSettingsCountAsValues)
{
    // The option futureOption is not one the rules know. It has to survive normalising and saving,
    // or its value would be lost from the stored settings.
    const VaultDocument doc
        = normaliseDocument(QJsonObject{{"settings", QJsonObject{{"theme", "dark"}, {"futureOption", 7}}}});
    SettingsWorkingCopy copy = workingCopyOf(doc);
    EXPECT_FALSE(hasUnsavedChanges(copy, doc));
    copy.settings.theme = QStringLiteral("light");
    EXPECT_TRUE(hasUnsavedChanges(copy, doc));
    // Putting the old theme back makes the copy clean again, because unsaved changes are found by
    // comparing values and not by remembering that something was edited.
    copy.settings.theme = QStringLiteral("dark");
    EXPECT_FALSE(hasUnsavedChanges(copy, doc));
    const VaultDocument saved = saveWorkingCopy(copy)(doc);
    EXPECT_EQ(saved.toJsonObject().value("settings").toObject().value("futureOption").toInt(), 7);
}

TEST(SettingsRules, ClearingThePaymentHistoryKeepsEverythingElse)
{
    Subscription paid = subscription("p", QStringLiteral("USD"), QStringLiteral("Music"));
    paid.nextBillingDate = QStringLiteral("2025-05-01");
    paid.payments = {newPayment(QStringLiteral("2025-04-01"), 10, QStringLiteral("USD"), true),
        newPayment(QStringLiteral("2025-03-01"), 10, QStringLiteral("USD"), false)};
    // The second subscription has no payments, so clearing must also cope with a record where
    // there is nothing to remove.
    const Subscription unpaid = subscription("u", QStringLiteral("USD"), QStringLiteral("Music"));
    const VaultDocument doc = documentWith({paid, unpaid}).withNotified({QStringLiteral("p:2025-05-01")});

    const VaultDocument cleared = clearPaymentHistory(doc);
    ASSERT_EQ(cleared.subscriptions().size(), 2);
    EXPECT_TRUE(cleared.subscriptions()[0].payments.isEmpty());
    EXPECT_EQ(cleared.subscriptions()[0].nextBillingDate, QStringLiteral("2025-05-01"));
    // Clearing does not count as an edit of the subscription, so updatedAt stays, and so do the
    // next billing date and the list of notified charges.
    EXPECT_EQ(cleared.subscriptions()[0].updatedAt, paid.updatedAt);
    EXPECT_EQ(cleared.notified(), doc.notified());
    // With no payments left, the same document comes back, so a repeated clearing is no change.
    EXPECT_TRUE(clearPaymentHistory(cleared).isSameAs(cleared));
}

TEST(SettingsRules, PasswordLengthInCodePoints)
{
    EXPECT_EQ(passwordCodePoints(QStringLiteral("abcdefg")), 7);
    // QString stores the emoji as a surrogate pair, so its size() is 8 for this text. The count
    // has to treat the pair as one, giving 6 + 1 = 7.
    EXPECT_EQ(passwordCodePoints(QString::fromUtf8("abcdef\xF0\x9F\x98\x80")), 7) << "an emoji is one";
    EXPECT_EQ(passwordCodePoints(QString::fromUtf8("\xC3\xA7\xC4\x9F\xC3\xBC")), 3);
    EXPECT_EQ(passwordCodePoints(QString()), 0);
}

} // namespace
