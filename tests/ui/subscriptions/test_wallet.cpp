/*
 * Checks the wallet page from the bottom up: first the functions that format a card's number and
 * expiry and choose its badge, then the figures computed from a document, and last the WalletModel
 * that presents them. The model is given a VaultStore and takes its cards, subscriptions and
 * charges from the store's document, following navigation and updates made through the store. A
 * card's charges are not stored with it: they are found through the cardId of the subscriptions.
 * The clock is fixed at 2026-05-14, on which the expiry and twelve-month results depend.
 */
#include "../core/fakes_bridge.h"
#include "clock.h"
#include "money.h"
#include "schedule.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"
#include "wallet_figures.h"
#include "wallet_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace lonta {
namespace {

using lonta::testing::FakeClipboard;
using lonta::testing::FakeVault;

const QDate kToday(2026, 5, 14);

// The id doubles as the name. The default expiry of July 2027 is 14 months after the fixed date,
// well inside the valid range.
VaultItem card(const QString& id, const QString& month = "07", const QString& year = "2027")
{
    VaultItem item = newItem(QStringLiteral("card"));
    item.id = id;
    item.name = id;
    item.number = QStringLiteral("4111 1111 1111 1234");
    item.cvv = QStringLiteral("123");
    item.cardholder = QStringLiteral("Deniz Aydın");
    item.expMonth = month;
    item.expYear = year;
    return item;
}

Subscription sub(const QString& id, const QString& cardId, double price, const QString& status = "active")
{
    Subscription s = newSubscription(QStringLiteral("TRY"));
    s.id = id;
    s.name = id;
    s.cardId = cardId;
    s.price = price;
    s.status = status;
    s.nextBillingDate = QStringLiteral("2026-06-01");
    return s;
}

// Amounts are totalled in TRY, with 1 USD counted as 40 TRY.
VaultDocument documentOf(ItemList items, SubscriptionList subscriptions)
{
    Settings settings = defaultSettings();
    settings.baseCurrency = QStringLiteral("TRY");
    settings.rates = {{"TRY", 1}, {"USD", 40}};
    return defaultDocument()
        .withSettings(settings)
        .withItems(std::move(items))
        .withSubscriptions(std::move(subscriptions));
}

// Clock and language are members so that they stay in force for the whole test; the expected texts
// are English.
class WalletTest : public ::testing::Test {
protected:
    ScopedClock clock{QDateTime(kToday, QTime(9, 0))};
    ScopedLanguage language{QStringLiteral("en")};
};

TEST(WalletTexts, NumberAndExpiryShownAndCopied)
{
    // The dots are the same whatever the length of the number, so even an empty number shows them
    // when masked. Of the digits, at most the last four follow: "12" appears whole. Revealing
    // groups the digits in fours, however they were stored.
    const QString dots = QStringLiteral("\u2022\u2022\u2022\u2022 ");
    const struct {
        const char* number;
        const char* masked;
        const char* revealed;
    } numbers[] = {
        {"", "", ""},
        {"12", "12", "12"},
        {"4111 1111 1111 1234", "1234", "4111 1111 1111 1234"},
        {"4111111111111234", "1234", "4111 1111 1111 1234"},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(walletNumberText(n.number, false), dots + n.masked) << n.number;
        EXPECT_EQ(walletNumberText(n.number, true), n.revealed) << n.number;
    }

    // The shown and copied forms differ on purpose: showing pads the month and keeps the year as
    // stored, while copying keeps the month and cuts the year to two digits, so 7 and 2027 give
    // "07/2027" and "7/27". If either half is missing, a dash is shown and the copy is empty.
    const struct {
        const char* month;
        const char* year;
        const char* shown;
        const char* copied;
    } expiries[] = {
        {"7", "2027", "07/2027", "7/27"},
        {"07", "2027", "07/2027", "07/27"},
        {"12", "28", "12/28", "12/28"},
        {"", "2027", "\u2014", ""},
        {"07", "", "\u2014", ""},
    };
    for (const auto& e : expiries) {
        EXPECT_EQ(walletExpiryText(e.month, e.year), QString::fromUtf8(e.shown)) << e.month << "/" << e.year;
        EXPECT_EQ(walletExpiryCopy(e.month, e.year), QString::fromUtf8(e.copied)) << e.month << "/" << e.year;
    }
}

TEST(WalletTexts, BadgeByMonthsLeft)
{
    // The limits are 0 for the current month, 1 and 2 for soon, and 3 upwards for valid. No value
    // means that there is no badge.
    const struct {
        std::optional<int> months;
        ExpiryBadge badge;
    } cases[] = {
        {std::nullopt, ExpiryBadge::None},
        {-1, ExpiryBadge::Expired},
        {-14, ExpiryBadge::Expired},
        {0, ExpiryBadge::EndsThisMonth},
        {1, ExpiryBadge::Soon},
        {2, ExpiryBadge::Soon},
        {3, ExpiryBadge::Valid},
        {5, ExpiryBadge::Valid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expiryBadge(c.months), c.badge) << c.months.value_or(999);
}

TEST_F(WalletTest, FiguresOfOneCard)
{
    Subscription live = sub("live", "A", 100);
    live.payments = {
        newPayment("2025-05-14", 100, "TRY", true), // exactly a year ago: out
        newPayment("2025-05-15", 100, "TRY", true), // a day later: in
        newPayment("2026-05-01", 10, "USD", false),
    };
    Subscription cancelled = sub("cancelled", "A", 999, "cancelled");
    cancelled.payments = {newPayment("2026-02-01", 50, "TRY", false)};
    Subscription elsewhere = sub("elsewhere", "B", 30);
    elsewhere.payments = {newPayment("2026-04-01", 30, "TRY", true)};
    const auto document = documentOf({card("A", "7", "2026"), card("B")}, {live, cancelled, elsewhere});

    const auto figures = walletFigures(document, "A");
    EXPECT_EQ(figures.subscriptions, QList<qsizetype>({0, 1})); // the cancelled one is listed
    EXPECT_DOUBLE_EQ(figures.monthlyLoad, 100); // but adds no load
    // The three terms are the TRY payment of 2025-05-15, 10 USD at 40, and the cancelled
    // subscription's payment, 550 in all. The payment made exactly a year ago is left out.
    EXPECT_DOUBLE_EQ(figures.last12, 100 + 400 + 50);
    // The list of charges has no twelve-month limit: three from live and one from cancelled.
    ASSERT_EQ(figures.charges.size(), 4);
    // A WalletCharge pairs a subscription's position with a payment's position inside it, so {0,
    // 2} is the third payment of live. The newest charge comes first.
    EXPECT_EQ(figures.charges[0], (WalletCharge{0, 2})); // 2026-05-01
    EXPECT_EQ(figures.charges[1], (WalletCharge{1, 0})); // 2026-02-01
    EXPECT_EQ(figures.charges[3], (WalletCharge{0, 0})); // 2025-05-14
    // From May to July 2026; the day of the month plays no part.
    EXPECT_EQ(figures.monthsLeft, 2);
    EXPECT_EQ(liveSubscriptionCount(document.subscriptions(), "A"), 1);

    // Moving a subscription to card B takes its whole history along.
    SubscriptionList moved = document.subscriptions();
    moved[0].cardId = QStringLiteral("B");
    const auto movedDocument = document.withSubscriptions(moved);
    // Three payments of live join the one of elsewhere on B, and A keeps the one of cancelled.
    EXPECT_EQ(walletFigures(movedDocument, "B").charges.size(), 4);
    EXPECT_EQ(walletFigures(movedDocument, "A").charges.size(), 1);
}

TEST_F(WalletTest, TheSelectedCardFallsBackToTheFirst)
{
    VaultItem login = newItem(QStringLiteral("login"));
    login.id = QStringLiteral("L");
    // Positions count through the full item list, not just the cards. With the login at 0, card A
    // is at 1 and B at 2.
    const ItemList items{login, card("A"), card("B")};
    EXPECT_EQ(selectedCardPosition(items, "B"), 2);
    EXPECT_EQ(selectedCardPosition(items, ""), 1);
    EXPECT_EQ(selectedCardPosition(items, "gone"), 1);
    EXPECT_EQ(selectedCardPosition(items, "L"), 1); // not a card
    // Without a card there is nothing to fall back to, and -1 says so.
    EXPECT_EQ(selectedCardPosition({login}, "L"), -1);
}

class WalletModelTest : public WalletTest {
protected:
    void SetUp() override
    {
        testing::ensureApp();
        Subscription many = sub("many", "B", 10);
        // Twenty payments exceed the fifteen the model lists. Even days are automatic, so the
        // newest, 20 April, is too.
        for (int day = 1; day <= 20; ++day)
            many.payments.append(newPayment(
                QStringLiteral("2026-04-%1").arg(day, 2, 10, QLatin1Char('0')), 10, "TRY", day % 2 == 0));
        Subscription paused = sub("paused", "B", 99, "paused");
        store = std::make_unique<VaultStore>(
            bridge, documentOf({card("A"), card("B", "5", "2026")}, {many, paused}));
    }

    // The order of these members matters: each is built after the ones it uses and destroyed
    // before them. The timer source needs timers, the bridge needs the vault and the clipboard,
    // and the store needs the bridge.
    testing::ManualTimers timers;
    ScopedTimerSource timerSource{timers};
    FakeVault vault;
    FakeClipboard clipboard;
    NativeBridge bridge{PlatformServices{&clipboard, nullptr, nullptr, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
};

TEST_F(WalletModelTest, FollowsTheFocusAndShowsTheSelectedCard)
{
    // Navigating before the model exists checks that setStore picks up a focus already set.
    store->navigate(QStringLiteral("wallet"), QStringLiteral("B"));
    WalletModel model;
    // The testers are attached before setStore so that they also watch the first filling of the
    // lists. In Fatal mode an inconsistent signal or index aborts the run.
    QAbstractItemModelTester cards(model.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester subs(
        model.subscriptions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester charges(model.charges(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStore(store.get());

    EXPECT_EQ(model.selectedId(), QStringLiteral("B"));
    EXPECT_EQ(model.selectedIndex(), 1);
    // The paused subscription is not counted here, although the subscription list below still has
    // a row for it.
    EXPECT_EQ(model.cards()->rows()[1].subscriptions, QStringLiteral("1 subscription"));
    EXPECT_EQ(model.cards()->rows()[0].subscriptions, QStringLiteral("0 subscriptions"));
    EXPECT_TRUE(model.cards()->rows()[1].selected);
    EXPECT_EQ(model.cards()->rows()[1].kind, QStringLiteral("Credit card"));
    EXPECT_EQ(model.badge(), WalletModel::Badge::EndsThisMonth);
    EXPECT_EQ(model.badgeText(), QStringLiteral("Expires this month"));
    EXPECT_EQ(model.monthlyLoad(), formatMoney(10, QStringLiteral("TRY")));
    // All twenty payments of 10 are counted, not just the fifteen listed.
    EXPECT_EQ(model.last12(), formatMoney(200, QStringLiteral("TRY")));

    // Twenty charges: the newest fifteen are listed.
    ASSERT_EQ(model.charges()->rowCount(), 15);
    EXPECT_EQ(model.charges()->rows()[0].subtitle, Translator::formatDate(QStringLiteral("2026-04-20")));
    EXPECT_TRUE(model.charges()->rows()[0].automatic);
    ASSERT_EQ(model.subscriptions()->rowCount(), 2);
    EXPECT_EQ(model.subscriptions()->rows()[0].subtitle, QStringLiteral("Next: June 1, 2026"));
    EXPECT_EQ(model.subscriptions()->rows()[1].subtitle, QStringLiteral("Inactive"));
    EXPECT_FALSE(model.subscriptions()->rows()[1].active);

    // Revealing shows the secrets; another card hides them again.
    EXPECT_EQ(model.numberText(), QStringLiteral("\u2022\u2022\u2022\u2022 1234"));
    EXPECT_EQ(model.cvvText(), QStringLiteral("\u2022\u2022\u2022"));
    model.setReveal(true);
    EXPECT_EQ(model.numberText(), QStringLiteral("4111 1111 1111 1234"));
    EXPECT_EQ(model.cvvText(), QStringLiteral("123"));
    // Created only now, so that it counts the signals of the next selection change and not those
    // of loading.
    QSignalSpy cardChanged(model.cards(), &QAbstractItemModel::dataChanged);
    model.selectOffset(-1);
    EXPECT_EQ(model.selectedId(), QStringLiteral("A"));
    EXPECT_FALSE(model.reveal());
    EXPECT_EQ(cardChanged.size(), 2); // the old and the new selection
    EXPECT_EQ(model.badge(), WalletModel::Badge::Valid);
    // From May 2026 to July 2027.
    EXPECT_EQ(model.badgeText(), QStringLiteral("Valid for 14 more months"));
    // A is the first card, and stepping back from it stays there rather than wrapping round to B.
    model.selectOffset(-1);
    EXPECT_EQ(model.selectedId(), QStringLiteral("A"));

    // A later navigation with a focus id selects that card.
    store->navigate(QStringLiteral("wallet"), QStringLiteral("B"));
    EXPECT_EQ(model.selectedId(), QStringLiteral("B"));
}

TEST_F(WalletModelTest, CopiesWhatTheTableSays)
{
    WalletModel model;
    model.setStore(store.get());
    EXPECT_EQ(model.selectedId(), QStringLiteral("A")); // no focus: the first card
    // Copying works while the card is still hidden. The number loses its spaces, and the clipboard
    // keeps the writes in call order.
    model.copyNumber();
    model.copyExpiry();
    model.copyCvv();
    model.copyHolder();
    EXPECT_EQ(
        clipboard.writes, QStringList({"4111111111111234", "07/27", "123", QStringLiteral("Deniz Aydın")}));

    // An empty value copies nothing.
    store->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items[0].cvv.clear();
        items[0].expYear.clear();
        return d.withItems(items);
    });
    model.copyCvv();
    model.copyExpiry();
    // Still the four writes from before. The clipboard is left alone rather than overwritten with
    // an empty text.
    EXPECT_EQ(clipboard.writes.size(), 4);
    EXPECT_EQ(model.expiryText(), QStringLiteral("\u2014"));
}

TEST_F(WalletModelTest, NoCardsLeavesNothingSelected)
{
    // The cards are removed before the model sees the store, so it starts out empty.
    store->replaceData(documentOf({}, {}));
    WalletModel model;
    model.setStore(store.get());
    EXPECT_FALSE(model.hasCards());
    EXPECT_TRUE(model.selectedId().isEmpty());
    EXPECT_EQ(model.badge(), WalletModel::Badge::None);
    EXPECT_EQ(model.subscriptions()->rowCount(), 0);
}

} // namespace
} // namespace lonta
