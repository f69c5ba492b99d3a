/*
 * Checks how the dashboard turns a vault document into figures, list rows and a spending chart.
 * Small builders make subscriptions, payments, logins and cards, and documentOf joins them into
 * one document; the figure tests pass it through figuresOf and compare plain values. The fixtures
 * hold the clock at noon on 10 March 2025 unless a test picks another day, so expected months and
 * day counts are fixed. The model tests put a document in a store, attach a DashboardModel with
 * setStore, then read its texts, rows and change signals, sometimes before the store or its
 * analysis is there.
 */
#include "../core/fakes_bridge.h"
#include "clock.h"
#include "dashboard_chart.h"
#include "dashboard_figures.h"
#include "dashboard_model.h"
#include "early_subscriptions.h"
#include "schedule.h"
#include "security_report.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lonta {
namespace {

using lonta::testing::FakeVault;

// The first date and the next billing date are the same, so a subscription has no past of its own:
// earlier months stay at zero unless a test adds payments. The id doubles as the name, which lets
// row titles be compared with ids.
Subscription sub(const QString& id, double price, const QString& next, const QString& cycle = "monthly",
    const QString& status = "active")
{
    Subscription s = newSubscription(QStringLiteral("TRY"), QStringLiteral("Video"));
    s.id = id;
    s.name = id;
    s.price = price;
    s.cycle = cycle;
    s.startDate = next;
    s.nextBillingDate = next;
    s.status = status;
    return s;
}

Payment paid(const QString& day, double amount, const QString& currency = "TRY")
{
    return newPayment(day, amount, currency, false);
}

// Only the password matters to the security report in these tests: "abc" on two logins makes both
// weak and reused.
VaultItem login(const QString& id, const QString& password)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.id = id;
    item.name = id;
    item.password = password;
    return item;
}

// The default expiry, December 2030, lies far enough beyond the fixed clock to raise no alert;
// tests that want a card alert pass an earlier month. The number ends in 1234, which the card rows
// show after the dots.
VaultItem card(const QString& id, const QString& month = "12", const QString& year = "2030")
{
    VaultItem item = newItem(QStringLiteral("card"));
    item.id = id;
    item.name = id;
    item.number = QStringLiteral("4111 1111 1111 1234");
    item.expMonth = month;
    item.expYear = year;
    return item;
}

// Pins the base currency and the rates so that converted totals can be worked out by hand: 20 USD
// at 40 counts as 800 TRY. A test that changes a rate must start from these settings.
VaultDocument documentOf(SubscriptionList subscriptions, ItemList items = {})
{
    Settings settings = defaultSettings();
    settings.baseCurrency = QStringLiteral("TRY");
    settings.rates = {{"TRY", 1}, {"USD", 40}};
    return defaultDocument()
        .withSettings(settings)
        .withSubscriptions(std::move(subscriptions))
        .withItems(std::move(items));
}

// The alerts about weak and reused passwords come from the report, so it is made from the same
// document as the figures.
DashboardFigures figuresOf(const VaultDocument& document)
{
    return dashboardFigures(document, analyseVault(document));
}

// Drops the month keys and the projected flags, so that twelve totals can be compared in one
// expectation.
QList<double> totalsOf(const QList<MonthTotal>& series)
{
    QList<double> totals;
    for (const MonthTotal& m : series)
        totals.append(m.total);
    return totals;
}

class DashboardTest : public ::testing::Test {
protected:
    // The old clock is destroyed before the new one is built. Assigning directly would build the
    // new one first and run the old one's destructor after it, so the two scopes would overlap in
    // the wrong order.
    void setToday(QDate day, QTime time = QTime(12, 0))
    {
        m_clock.reset();
        m_clock = std::make_unique<ScopedClock>(QDateTime(day, time));
    }

    // Held for the whole test, because many expectations compare complete English texts.
    ScopedLanguage language{QStringLiteral("en")};

private:
    // A Monday, ten days into the month: there is room for payments due later in March and for
    // some already made. Being a member initialiser, it is in force before a derived fixture's
    // SetUp builds its store.
    std::unique_ptr<ScopedClock> m_clock
        = std::make_unique<ScopedClock>(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
};

TEST(DashboardGreeting, ByTheLocalHour)
{
    // Holds the first and last hour of each band, so a limit moved by one hour fails: 5 is still
    // night and 6 is morning, 11 is morning and 12 is day, 17 is day and 18 is evening.
    const struct {
        int hour;
        const char* key;
    } cases[] = {
        {0, "dash.greeting.night"},
        {5, "dash.greeting.night"},
        {6, "dash.greeting.morning"},
        {11, "dash.greeting.morning"},
        {12, "dash.greeting.day"},
        {17, "dash.greeting.day"},
        {18, "dash.greeting.evening"},
        {23, "dash.greeting.evening"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(greetingKey(c.hour), QString::fromLatin1(c.key)) << c.hour;
}

TEST_F(DashboardTest, OnTheFirstOfA31DayMonthEveryUpcomingPaymentIsLeftThisMonth)
{
    // The list of upcoming payments looks 30 days ahead with both ends included. From 1 March it
    // ends exactly on the 31st, so the list and the rest of the month cover the same days.
    setToday(QDate(2025, 3, 1));
    const auto figures = figuresOf(documentOf({
        sub("monthly", 100, "2025-03-31"),
        sub("weekly", 10, "2025-03-03", "weekly"),
        sub("today", 5, "2025-03-01"),
    }));
    // One monthly payment, five weekly ones and today's make seven. The subscription due today
    // would come round again on 1 April; an eighth entry would mean that the range runs a day too
    // far.
    ASSERT_EQ(figures.upcoming.size(), 1 + 5 + 1); // weekly: 3, 10, 17, 24, 31
    EXPECT_EQ(figures.upcoming.last().date, QDate(2025, 3, 31));
    EXPECT_EQ(figures.paymentsThisMonth, figures.upcoming.size());
    // A payment due today still counts as left to pay: 100 for the 31st, 5 x 10 for the weekly
    // dates and 5 for today.
    EXPECT_DOUBLE_EQ(figures.leftThisMonth, 100 + 50 + 5);
}

TEST_F(DashboardTest, ADueMonthlyPaymentFillsTheCurrentAndEveryProjectedMonth)
{
    const auto figures = figuresOf(documentOf({sub("rent", 100, "2025-03-20")}));
    EXPECT_DOUBLE_EQ(figures.leftThisMonth, 100);
    EXPECT_EQ(figures.paymentsThisMonth, 1);
    // The series runs from five months back to six months ahead, so the current month sits at
    // index 5: October 2024 is 0, March 2025 is 5 and September 2025 is 11.
    ASSERT_EQ(figures.series.size(), 12);
    EXPECT_EQ(figures.series[5].key, QStringLiteral("2025-03"));
    // The current month is not marked as projected although its 100 is still due; the mark begins
    // with the month after it.
    EXPECT_FALSE(figures.series[5].projected);
    // The five past months are zero because the subscription has no recorded payments; past totals
    // are not worked out backwards from the price.
    EXPECT_EQ(totalsOf(figures.series), QList<double>({0, 0, 0, 0, 0, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(figures.series[6].key, QStringLiteral("2025-04"));
    EXPECT_EQ(figures.series[11].key, QStringLiteral("2025-09"));
    EXPECT_TRUE(figures.series[11].projected);
}

TEST_F(DashboardTest, AWeeklyPriceCountsEachDateInTheProjectedMonth)
{
    // Fridays: four in April 2025, five in May.
    const auto figures = figuresOf(documentOf({sub("weekly", 10, "2025-03-14", "weekly")}));
    // Index 6 is April with 4 x 10 and index 7 is May with 5 x 10. An averaged monthly price would
    // give both months the same total.
    EXPECT_DOUBLE_EQ(figures.series[6].total, 40);
    EXPECT_DOUBLE_EQ(figures.series[7].total, 50);
}

TEST_F(DashboardTest, APausedSubscriptionKeepsOnlyItsPastPayments)
{
    // Its next date, 20 March, falls inside the range ahead, so only the status keeps it out of
    // the upcoming list and the projected months.
    Subscription paused = sub("paused", 449, "2025-03-20", "monthly", "paused");
    paused.category = QStringLiteral("Games");
    // January and February land at indexes 3 and 4 of the series. The payment of June 2024 is
    // older than the first month shown, October 2024, and must not be added to any bar.
    paused.payments = {paid("2025-01-20", 449), paid("2025-02-20", 449), paid("2024-06-20", 449)};
    Subscription live = sub("live", 100, "2025-04-02");
    // March already has its payment and the next one is due on 2 April, so March shows 100 once,
    // from the record, and the projection starts at index 6.
    live.payments = {paid("2025-03-02", 100)};
    const auto figures = figuresOf(documentOf({paused, live}));

    EXPECT_EQ(figures.liveCount, 1);
    EXPECT_DOUBLE_EQ(figures.monthlySpend, 100);
    // The paused subscription was put in another category on purpose: a single entry shows that
    // its category is left out altogether, not listed with a zero.
    ASSERT_EQ(figures.byCategory.size(), 1);
    EXPECT_EQ(figures.byCategory[0].category, QStringLiteral("Video"));
    EXPECT_EQ(figures.upcoming.size(), 1);
    EXPECT_EQ(
        totalsOf(figures.series), QList<double>({0, 0, 0, 449, 449, 100, 100, 100, 100, 100, 100, 100}));
}

TEST_F(DashboardTest, TrialsEndingWithinAWeekComeFirstThenCardsThenPasswords)
{
    // Each group has entries that must stay out: a trial ending in eight days, an active
    // subscription due in two, a login with a strong password and a card good until 2030. What
    // remains is two trials, two cards and one alert each for weak and reused passwords.
    const auto document = documentOf(
        {
            sub("in8", 10, "2025-03-18", "monthly", "trial"),
            sub("in5", 10, "2025-03-15", "monthly", "trial"),
            sub("active", 10, "2025-03-12"),
            sub("today", 10, "2025-03-10", "monthly", "trial"),
        },
        {
            login("a", "abc"),
            login("b", "abc"),
            login("c", "Vx!82kd-Lm0q"),
            card("expired", "01", "2025"),
            card("fine"),
            card("soon", "05", "2025"),
        });
    const auto alerts = figuresOf(document).alerts;
    ASSERT_EQ(alerts.size(), 6);
    EXPECT_EQ(alerts[0].kind, DashboardAlert::Kind::Trial);
    // The trial ending in five days comes before the one ending today, as in the document; the
    // alerts are not sorted by the days left.
    EXPECT_EQ(alerts[0].focusId, QStringLiteral("in5"));
    EXPECT_EQ(alerts[0].days, 5);
    EXPECT_EQ(alerts[1].focusId, QStringLiteral("today"));
    EXPECT_EQ(alerts[2].kind, DashboardAlert::Kind::Card);
    EXPECT_EQ(alerts[2].focusId, QStringLiteral("expired"));
    EXPECT_EQ(alerts[2].page, QStringLiteral("wallet"));
    EXPECT_EQ(alerts[3].focusId, QStringLiteral("soon"));
    EXPECT_EQ(alerts[4].kind, DashboardAlert::Kind::Weak);
    // Weak and reused passwords give one alert per kind with a count of logins, while trials and
    // cards give one alert for each entry. The two logins with "abc" are counted under both kinds.
    EXPECT_EQ(alerts[4].count, 2);
    EXPECT_EQ(alerts[5].kind, DashboardAlert::Kind::Reused);
    EXPECT_EQ(alerts[5].count, 2);
    EXPECT_TRUE(alerts[5].danger());
    EXPECT_FALSE(alerts[1].danger());
}

TEST_F(DashboardTest, CategoriesAndCardsLargestFirstInTheBaseCurrency)
{
    // Music holds 100 a month plus 1200 a year, which is 100 a month, so 200 in all. Tools holds
    // 20 USD, which is 800 TRY. Sorting by the raw prices would put Music first, so the order
    // proves that conversion comes before sorting.
    Subscription music = sub("music", 100, "2025-03-20");
    music.category = QStringLiteral("Music");
    music.cardId = QStringLiteral("cardB");
    Subscription ai = sub("ai", 20, "2025-03-22");
    ai.currency = QStringLiteral("USD");
    ai.category = QStringLiteral("Tools");
    ai.cardId = QStringLiteral("cardA");
    Subscription yearly = sub("yearly", 1200, "2025-09-01", "yearly");
    yearly.category = QStringLiteral("Music");
    yearly.cardId = QStringLiteral("cardB");
    // Its price of 999 would top both lists, and its card is in the vault, so it would show at
    // once if cancelled subscriptions were counted.
    Subscription cancelled = sub("cancelled", 999, "2025-03-25", "monthly", "cancelled");
    cancelled.cardId = QStringLiteral("cardC");
    const auto figures = figuresOf(documentOf(
        {music, ai, yearly, cancelled}, {card("cardC"), card("cardB"), card("cardA"), card("unused")}));

    ASSERT_EQ(figures.byCategory.size(), 2);
    EXPECT_EQ(figures.byCategory[0].category, QStringLiteral("Tools"));
    EXPECT_DOUBLE_EQ(figures.byCategory[0].total, 800);
    EXPECT_EQ(figures.byCategory[1].category, QStringLiteral("Music"));
    EXPECT_DOUBLE_EQ(figures.byCategory[1].total, 200);
    EXPECT_DOUBLE_EQ(figures.monthlySpend, 1000);

    ASSERT_EQ(figures.byCard.size(), 2); // the cancelled one's card and the unused card drop out
    // The card field is an index into the document's items, not an id. The items stand as cardC 0,
    // cardB 1, cardA 2, so the dearer cardA comes first although it stands later in the document.
    EXPECT_EQ(figures.byCard[0].card, 2); // cardA
    EXPECT_EQ(figures.byCard[0].count, 1);
    EXPECT_EQ(figures.byCard[1].card, 1); // cardB
    EXPECT_EQ(figures.byCard[1].count, 2);
    EXPECT_DOUBLE_EQ(figures.byCard[1].total, 200);
}

TEST_F(DashboardTest, UpcomingIsByDateThenDocumentOrder)
{
    // The result refers to subscriptions by their index in the list passed in. On 20 March both 0
    // and 2 are due and keep their list order. The last day is 9 April, so the monthly repeat of
    // the earliest one, on 11 April, falls outside.
    const auto upcoming = upcomingPayments(
        {sub("late", 1, "2025-03-20"), sub("early", 1, "2025-03-11"), sub("tie", 1, "2025-03-20"),
            sub("paused", 1, "2025-03-12", "monthly", "paused")},
        QDate(2025, 3, 10), QDate(2025, 4, 9));
    QStringList order;
    for (const auto& u : upcoming)
        order.append(QString::number(u.subscription));
    EXPECT_EQ(order, QStringList({"1", "0", "2"}));
}

TEST(SpendingChartLayoutTest, ScaleBarsAndSlots)
{
    // With nothing spent the scale stays at 1, which keeps the bar heights from being divided by
    // zero, and months with a zero total get a null rectangle.
    QList<MonthTotal> zeros(12, MonthTotal{QStringLiteral("2025-01"), 0, false});
    const auto empty = spendingChartLayout(zeros);
    EXPECT_EQ(empty.scale, 1);
    EXPECT_TRUE(
        std::all_of(empty.bars.begin(), empty.bars.end(), [](const QRectF& r) { return r.isNull(); }));

    const auto small = spendingChartLayout({{"2025-01", 0.4, false}, {"2025-02", 0.2, true}});
    EXPECT_EQ(small.scale, 1); // totals below 1 keep the scale at 1
    // Of the 180 px height, 1 px at the bottom and a 12 px margin at the top are not used by bars,
    // which leaves 167. A total of 0.4 on a scale of 1 is thus 66.8 px high, not stretched to the
    // full height.
    EXPECT_DOUBLE_EQ(small.bars[0].height(), 0.4 * (180 - 1 - 12));

    // Totals rise from 10 to 120 with a gap at index 3, so the largest total sets the scale, and
    // the empty month keeps its slot without moving its neighbours.
    QList<MonthTotal> year;
    for (int i = 0; i < 12; ++i)
        year.append({QStringLiteral("2025-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
            i == 3 ? 0.0 : 10.0 * (i + 1), i > 5});
    const auto layout = spendingChartLayout(year);
    EXPECT_EQ(layout.scale, 120);
    EXPECT_TRUE(layout.bars[3].isNull());
    EXPECT_DOUBLE_EQ(layout.bars[11].top(), 12); // the largest reaches the top margin
    EXPECT_DOUBLE_EQ(layout.bars[11].bottom(), 179);
    // The width is 600 with 8 px kept free on each side, so 584 px are shared by the slots. Twelve
    // slots are about 48.7 px each and a bar takes 0.55 of that, about 26.8 px.
    EXPECT_NEAR(layout.bars[0].width(), 0.55 * 584 / 12, 1e-9); // narrower than 28 here
    EXPECT_NEAR(layout.bars[0].center().x(), 8 + 584 / 24.0, 1e-9);
    // The slots cover x from 8 up to but not including 592; the side margins belong to no month
    // and give -1. At 592 the division would yield 12, one past the last index.
    EXPECT_EQ(layout.slotAt(7), -1);
    EXPECT_EQ(layout.slotAt(8), 0);
    EXPECT_EQ(layout.slotAt(591), 11);
    EXPECT_EQ(layout.slotAt(592), -1);

    // With three months a slot is about 194.7 px and 0.55 of it would be 107 px, so the 28 px
    // limit applies.
    const auto wide = spendingChartLayout(year.mid(0, 3));
    EXPECT_DOUBLE_EQ(wide.bars[0].width(), 28);
}

// A recorded bar is solid; a projected one is a pale fill crossed by
// diagonal strokes that stay inside it; nothing is drawn between them.
TEST(SpendingChartPlotTest, ProjectedBarsAreHatchedInsideTheirOutline)
{
    testing::ensureApp();
    SpendingChartPlot plot;
    plot.setWidth(600);
    plot.setHeight(180);
    plot.setBarColor(QColor(0, 0, 255));
    // The grid is made invisible so that any colour found in the image comes from a bar.
    plot.setGridColor(Qt::transparent);
    // Both totals are equal, so both bars reach the top margin and one row of pixels crosses the
    // two at the same height.
    plot.setSeries({QVariantMap{{"key", "2020-01"}, {"total", 100.0}, {"projected", false}},
        QVariantMap{{"key", "2020-02"}, {"total", 100.0}, {"projected", true}}});
    QImage image(600, 180, QImage::Format_ARGB32_Premultiplied);
    // A clear background lets the alpha of a pixel tell how strongly the bar was painted there;
    // zero means untouched.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        plot.paint(&painter);
    }
    const int y = 120; // well inside both bars, above the month names
    // Two slots share 584 px, so their centres lie a quarter and three quarters of the way along:
    // 154 and 446.
    const int solidX = int(8 + 584 / 4.0); // the centre of the first slot
    const int hatchedX = int(8 + 3 * 584 / 4.0);
    EXPECT_EQ(image.pixelColor(solidX, y), QColor(0, 0, 255));

    // Across the hatched bar the blue's strength rises and falls with the
    // strokes, every 5 px, and never reaches past the bar's edges.
    const int halfBar = 28 / 2 - 2;
    int strong = 0;
    int pale = 0;
    // The scan covers 25 pixels, five periods of 5 px. Asking for only four strong and four pale
    // ones, and leaving alpha from 60 to 150 uncounted, allows for smoothed stroke edges.
    for (int x = hatchedX - halfBar; x <= hatchedX + halfBar; ++x) {
        const QColor c = image.pixelColor(x, y);
        EXPECT_EQ(c.red(), 0);
        EXPECT_GT(c.alpha(), 0) << "x " << x;
        if (c.alpha() > 150)
            ++strong;
        else if (c.alpha() < 60)
            ++pale;
    }
    EXPECT_GE(strong, 4);
    EXPECT_GE(pale, 4);
    // Each x lies outside the bars, which end 14 px from their centres: two beside the hatched bar
    // and one, 300, halfway between the two. Strokes not clipped to the bar would show here.
    for (const int x : {hatchedX - 28, hatchedX + 28, (solidX + hatchedX) / 2})
        EXPECT_EQ(image.pixelColor(x, y).alpha(), 0) << "x " << x;
    // Nor above the bar's top.
    EXPECT_EQ(image.pixelColor(hatchedX, 8).alpha(), 0);
}

// The dashboard and its chart over an open vault.
class DashboardModelTest : public DashboardTest {
protected:
    void SetUp() override
    {
        testing::ensureApp();
        // The three fall due on 15, 11 and 25 March, so the upcoming rows stand in another order
        // than the document: music, trial, video. Together they come to 160 in March, and the only
        // recorded payment gives February its 50.
        Subscription trial = sub("trial", 10, "2025-03-15", "monthly", "trial");
        Subscription music = sub("music", 100, "2025-03-11");
        music.cardId = QStringLiteral("card1");
        Subscription video = sub("video", 50, "2025-03-25");
        video.payments = {paid("2025-02-25", 50)};
        // Built here and not in a member initialiser because it needs the document, but no model
        // is attached yet: a test may replace the data first or look at a model without a store.
        store = std::make_unique<VaultStore>(bridge,
            documentOf({trial, music, video},
                {login("a", "abc"), login("b", "abc"), card("card1"), card("old1", "01", "2025"),
                    card("old2", "02", "2025")}));
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // store goes before the bridge it was built with, the bridge before the vault whose runner it
    // uses, and the timer source before the timers.
    testing::ManualTimers timers;
    ScopedTimerSource timerSource{timers};
    FakeVault vault;
    NativeBridge bridge{PlatformServices{}, vault.runner()};
    std::unique_ptr<VaultStore> store;
};

TEST_F(DashboardModelTest, TextsListsAndNavigation)
{
    DashboardModel model;
    // The testers are attached before the store, so the step from blank rows to real ones is
    // checked too; in this mode a broken rule of the item model aborts the test run.
    QAbstractItemModelTester alerts(model.alerts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester upcoming(
        model.upcoming(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester categories(
        model.categories(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester cards(model.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStore(store.get());

    EXPECT_EQ(model.greeting(), QStringLiteral("Good afternoon"));
    EXPECT_EQ(model.summary(), QStringLiteral("March 2025 · 5 vault items · 3 active subscriptions"));
    EXPECT_EQ(model.activeSubs(), QStringLiteral("3 active subscriptions"));
    // Both logins are weak and reused, so no login counts as healthy. The three cards count as
    // vault items but not towards this figure.
    EXPECT_EQ(model.health(), QStringLiteral("0%"));
    EXPECT_EQ(model.healthSub(), QStringLiteral("2 weak · 2 reused"));
    EXPECT_FALSE(model.isReady());

    // Five alerts, four shown: the trial and the two cards first.
    EXPECT_EQ(model.figures().alerts.size(), 5);
    // The order is trial, old1, old2, weak, reused; the list stops after four, so the reused
    // passwords are left to the figures.
    ASSERT_EQ(model.alerts()->rowCount(), 4);
    EXPECT_EQ(model.alerts()->rows()[0].title, QStringLiteral("trial trial ends · In 5 days"));
    EXPECT_EQ(model.alerts()->rows()[1].focusId, QStringLiteral("old1"));
    EXPECT_TRUE(model.alerts()->rows()[3].emphasis);

    ASSERT_EQ(model.upcoming()->rowCount(), 3);
    // Row 0 is due tomorrow and is emphasised, while row 2, fifteen days off, is not.
    const DashboardRow& first = model.upcoming()->rows()[0];
    EXPECT_EQ(first.title, QStringLiteral("music"));
    EXPECT_EQ(first.subtitle, QStringLiteral("Mar 11 · Tomorrow"));
    EXPECT_TRUE(first.emphasis);
    EXPECT_FALSE(model.upcoming()->rows()[2].emphasis);
    EXPECT_EQ(model.cards()->rowCount(), 1);
    EXPECT_EQ(model.cards()->rows()[0].subtitle, QStringLiteral("•••• 1234 · 1 subscription"));
    EXPECT_EQ(model.categories()->rows()[0].share, QStringLiteral("100%"));

    // Renaming one subscription changes its row alone.
    QSignalSpy changed(model.upcoming(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.upcoming(), &QAbstractItemModel::modelReset);
    store->update([](const VaultDocument& d) {
        SubscriptionList subs = d.subscriptions();
        subs[2].name = QStringLiteral("Films");
        return d.withSubscriptions(subs);
    });
    // One signal without a reset shows that the refresh compares rows and touches only what
    // differs, so views keep their delegates and scroll position. Video is both the third
    // subscription and the last row by date, hence row 2.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(reset.size(), 0);

    // Opening a page does not act on the model itself; the page and the item to focus are handed
    // to the store.
    model.open(QStringLiteral("wallet"), QStringLiteral("card1"));
    EXPECT_EQ(store->page(), QStringLiteral("wallet"));
    EXPECT_EQ(store->focusId(), QStringLiteral("card1"));
}

// A dashboard made before its vault opens holds blank rows, so that the
// views of its first rows are made meanwhile: the store's rows then take
// their places one for one, and only what is left over is removed or added.
TEST_F(DashboardModelTest, RowsStandByForTheStoreAndTakeItsRowsInPlace)
{
    struct Case {
        int subscriptions;
        bool brief;
        int shown;
    };
    for (const Case c :
        {Case{3, false, 3}, Case{9, false, 9}, Case{9, true, DashboardModel::kBriefUpcoming}}) {
        SCOPED_TRACE(c.subscriptions);
        SubscriptionList subscriptions;
        // The dates run from 11 to 19 March at most. Their next monthly dates start on 11 April,
        // after the range ends on 9 April, so each subscription gives exactly one row, in list
        // order.
        for (int i = 0; i < c.subscriptions; ++i)
            subscriptions.append(
                sub(QStringLiteral("s%1").arg(i), 10 + i, QStringLiteral("2025-03-%1").arg(11 + i)));
        store->replaceData(documentOf(subscriptions, {login("a", "abc"), login("b", "abc")}));

        // A new model for each case, since the blank rows stand only until a store is set.
        DashboardModel model;
        model.setBrief(c.brief);
        QAbstractItemModelTester tester(
            model.upcoming(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(model.upcoming()->rowCount(), DashboardModel::kBriefUpcoming);
        ASSERT_EQ(model.alerts()->rowCount(), DashboardModel::kShownAlerts);
        EXPECT_EQ(model.upcoming()->rows()[0].title, QString());
        // The spies are made after the blank rows exist and before the store is set, so they
        // record just the change from one to the other.
        QSignalSpy inserted(model.upcoming(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.upcoming(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.upcoming(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model.upcoming(), &QAbstractItemModel::modelReset);
        QSignalSpy alertsRemoved(model.alerts(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy alertsReset(model.alerts(), &QAbstractItemModel::modelReset);

        model.setStore(store.get());
        ASSERT_EQ(model.upcoming()->rowCount(), c.shown);
        for (int i = 0; i < c.shown; ++i)
            EXPECT_EQ(model.upcoming()->rows()[i].title, QStringLiteral("s%1").arg(i));
        EXPECT_EQ(reset.size(), 0);
        const int kept = std::min(c.shown, DashboardModel::kBriefUpcoming);
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
        EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), kept - 1);
        EXPECT_EQ(removed.size(), c.shown < DashboardModel::kBriefUpcoming ? 1 : 0);
        ASSERT_EQ(inserted.size(), c.shown > DashboardModel::kBriefUpcoming ? 1 : 0);
        if (!inserted.isEmpty()) {
            // The second argument of rowsInserted is the first new row: the additions go behind
            // the rows that stood by, so those keep their places.
            EXPECT_EQ(inserted[0][1].toInt(), DashboardModel::kBriefUpcoming);
        }

        // Two alerts, for the weak and reused password: the other stand-ins go.
        ASSERT_EQ(model.alerts()->rowCount(), 2);
        EXPECT_EQ(model.alerts()->rows()[1].page, QStringLiteral("security"));
        EXPECT_EQ(alertsReset.size(), 0);
        EXPECT_EQ(alertsRemoved.size(), 1);

        // From then on, rows follow their subscriptions again: a rename
        // changes one row.
        changed.clear();
        store->update([](const VaultDocument& d) {
            SubscriptionList subs = d.subscriptions();
            subs[1].name = QStringLiteral("renamed");
            return d.withSubscriptions(subs);
        });
        EXPECT_EQ(model.upcoming()->rows()[1].title, QStringLiteral("renamed"));
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
        EXPECT_EQ(reset.size(), 0);
    }
}

// A vault just opened has its analysis under way: the page shows the rest
// without waiting for it, with no health figure and its alerts standing by,
// and takes the report once it ends.
TEST_F(DashboardModelTest, TheSecurityFiguresFollowAnAnalysisUnderWay)
{
    // Declared before the analysis, so it outlives it. The runner given to start only stores the
    // work instead of running it, which keeps the analysis unfinished until the test calls it.
    std::function<void()> held;
    EarlyAnalysis early(Clock::now());
    early.start(store->data().items(), [&](std::function<void()> work) { held = std::move(work); });
    // The pending analysis is handed over before the model gets the store; otherwise there would
    // be nothing under way for the model to wait for.
    SecurityAnalysis::of(store.get())->prepare(&early);

    DashboardModel model;
    QAbstractItemModelTester alerts(model.alerts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStore(store.get());
    EXPECT_EQ(model.summary(), QStringLiteral("March 2025 · 5 vault items · 3 active subscriptions"));
    ASSERT_EQ(model.upcoming()->rowCount(), 3);
    EXPECT_FALSE(model.securityKnown());
    EXPECT_EQ(model.health(), QStringLiteral("\u2014"));
    EXPECT_EQ(model.healthSub(), QString());
    // The figures hold no alerts while the list still has its blank rows, so the page keeps its
    // layout and does not claim that there is nothing to report. This holds back the trial and
    // card alerts too, although they need no password check.
    EXPECT_TRUE(model.figures().alerts.isEmpty());
    EXPECT_EQ(model.alerts()->rowCount(), DashboardModel::kShownAlerts);
    EXPECT_EQ(model.alerts()->rows()[0].title, QString());

    ASSERT_TRUE(held);
    QSignalSpy figures(&model, &DashboardModel::figuresChanged);
    // Runs the analysis on this thread. The posted events are then delivered by hand, as no event
    // loop is running here, and the whole report must arrive as one change of the figures.
    held();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(figures.size(), 1);
    EXPECT_TRUE(model.securityKnown());
    EXPECT_EQ(model.health(), QStringLiteral("0%"));
    EXPECT_EQ(model.healthSub(), QStringLiteral("2 weak · 2 reused"));
    EXPECT_EQ(model.figures().alerts.size(), 5);
    ASSERT_EQ(model.alerts()->rowCount(), 4);
    EXPECT_EQ(model.alerts()->rows()[0].title, QStringLiteral("trial trial ends · In 5 days"));
}

TEST_F(DashboardModelTest, AnEmptyVaultIsReadyWithZeroFigures)
{
    store->replaceData(documentOf({}));
    DashboardModel model;
    model.setStore(store.get());
    EXPECT_TRUE(model.isReady());
    EXPECT_EQ(model.monthlySpend(), formatMoney(0, QStringLiteral("TRY")));
    EXPECT_EQ(model.healthSub(), QStringLiteral("No logins yet"));
    // Without logins there is nothing to divide by; the health is then full and not zero, and the
    // line beneath it says why.
    EXPECT_EQ(model.health(), QStringLiteral("100%"));
    EXPECT_EQ(model.upcoming()->rowCount(), 0);
    EXPECT_EQ(model.cards()->rowCount(), 0);
    EXPECT_FALSE(model.hasLiveSubscriptions());
}

// Figures worked out while an unlock still reads the items are taken over by
// the dashboard once, and only for the very subscriptions of its document,
// equal settings and the same day.
TEST_F(DashboardModelTest, EarlyFiguresAreTakenOverOnlyWhereTheyFit)
{
    const QDate today = Clock::today();
    const VaultDocument opened = store->data();
    // Only the items are taken out, so this document still shares its subscription list with the
    // opened one. That sharing is what takeFigures looks for.
    const VaultDocument rest = opened.withItems(ItemList());
    // Waits for the result before returning, so a refusal later on is due to a mismatch and not to
    // work still running.
    const auto startedFrom = [&](const VaultDocument& withoutItems, QDate day) {
        auto early = std::make_shared<EarlySubscriptions>(QDateTime(day, Clock::now().time()));
        early->start(withoutItems);
        early->result().wait();
        return early;
    };
    // Compares with figures worked out directly from the opened document. Alerts are left out
    // because they also need the security report. The money totals are compared exactly, since
    // both ways must do the same sums.
    const auto expectOwn = [&](const DashboardFigures& figures, const char* what) {
        const DashboardFigures own = dashboardFiguresExceptAlerts(opened);
        EXPECT_EQ(figures.itemCount, own.itemCount) << what;
        EXPECT_EQ(figures.liveCount, own.liveCount) << what;
        EXPECT_EQ(figures.monthlySpend, own.monthlySpend) << what;
        EXPECT_EQ(figures.leftThisMonth, own.leftThisMonth) << what;
        EXPECT_EQ(figures.upcoming, own.upcoming) << what;
        EXPECT_EQ(figures.byCategory, own.byCategory) << what;
        EXPECT_EQ(figures.byCard, own.byCard) << what;
        EXPECT_EQ(figures.series, own.series) << what;
    };

    const std::shared_ptr<EarlySubscriptions> fitting = startedFrom(rest, today);
    // The earliest date in the fixture is 11 March, a day after the clock's, so no billing date
    // had to be moved on.
    EXPECT_FALSE(fitting->result().get().rolled) << "nothing was due";
    const std::optional<SubscriptionFigures> taken = fitting->takeFigures(opened, today);
    ASSERT_TRUE(taken);
    // The early figures were made without items, so the item count and the card totals have to be
    // added from the opened document before the two can agree.
    expectOwn(withItemFigures(*taken, opened.items()), "taken");
    EXPECT_FALSE(fitting->takeFigures(opened, today)) << "taken twice";

    // No subscription here is in dollars, so the changed rate would not alter a single total; the
    // figures are refused all the same because the settings as a whole must be equal.
    Settings otherRates = opened.settings();
    otherRates.rates = {{"TRY", 1}, {"USD", 41}};
    struct Case {
        const char* what;
        VaultDocument from;
        QDate day;
    };
    const QList<Case> misfits{
        {"equal subscriptions in another list",
            rest.withSubscriptions(
                SubscriptionList(opened.subscriptions().cbegin(), opened.subscriptions().cend())),
            today},
        {"other settings", rest.withSettings(otherRates), today},
        {"another day", rest, today.addDays(-1)},
    };
    for (const Case& c : misfits)
        EXPECT_FALSE(startedFrom(c.from, c.day)->takeFigures(opened, today)) << c.what;
    EXPECT_FALSE(EarlySubscriptions(Clock::now()).takeFigures(opened, today)) << "never started";

    // The first refresh takes them, and they are what it shows.
    const std::shared_ptr<EarlySubscriptions> handed = startedFrom(rest, today);
    // Must come before setStore, because the model's first refresh is what takes the figures.
    EarlySubscriptions::handTo(store.get(), handed);
    DashboardModel model;
    model.setStore(store.get());
    // Getting nothing here shows that the model really used the early figures; without this check,
    // figures it worked out itself would pass the next one just as well.
    EXPECT_FALSE(handed->takeFigures(opened, today)) << "already taken";
    expectOwn(model.figures(), "shown");
    EXPECT_EQ(model.cards()->rowCount(), 1);
}

// A brief dashboard holds what its first screen shows; the rest joins the
// rows already made, which stay.
TEST_F(DashboardModelTest, ABriefDashboardLeavesOutWhatLiesBelowTheFirstScreen)
{
    SubscriptionList subscriptions;
    for (int i = 0; i < 9; ++i)
        subscriptions.append(
            sub(QStringLiteral("s%1").arg(i), 10 + i, QStringLiteral("2025-03-%1").arg(11 + i)));
    // Gives the card list something to leave out while brief, so its zero rows below come from the
    // brief page and not from missing data.
    subscriptions[4].cardId = QStringLiteral("card1");
    store->replaceData(documentOf(subscriptions, {card("card1")}));
    DashboardModel model;
    model.setBrief(true);
    model.setStore(store.get());
    ASSERT_EQ(model.upcoming()->rowCount(), DashboardModel::kBriefUpcoming);
    EXPECT_EQ(model.upcoming()->rows()[0].title, QStringLiteral("s0"));
    EXPECT_EQ(model.categories()->rowCount(), 0);
    EXPECT_EQ(model.cards()->rowCount(), 0);
    // No empty notes in their place.
    EXPECT_TRUE(model.hasLiveSubscriptions());
    // These flags follow the figures, not the row counts, so a page can tell lists held back from
    // lists that are really empty.
    EXPECT_TRUE(model.hasCardCharges());
    EXPECT_EQ(model.figures().upcoming.size(), 9); // the figures are whole

    // A change while brief keeps it brief.
    store->update([](const VaultDocument& d) {
        SubscriptionList subs = d.subscriptions();
        subs[0].name = QStringLiteral("first");
        return d.withSubscriptions(subs);
    });
    ASSERT_EQ(model.upcoming()->rowCount(), DashboardModel::kBriefUpcoming);
    EXPECT_EQ(model.categories()->rowCount(), 0);

    QSignalSpy inserted(model.upcoming(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model.upcoming(), &QAbstractItemModel::modelReset);
    // Leaving the brief state adds the missing upcoming rows behind those already shown, in one
    // insertion, and fills the two lists that were empty. The renamed first row shows that the
    // earlier change was kept.
    model.setBrief(false);
    ASSERT_EQ(model.upcoming()->rowCount(), 9);
    EXPECT_EQ(model.upcoming()->rows()[0].title, QStringLiteral("first"));
    EXPECT_EQ(model.upcoming()->rows()[8].title, QStringLiteral("s8"));
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), DashboardModel::kBriefUpcoming);
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(model.categories()->rowCount(), 1);
    EXPECT_EQ(model.categories()->rows()[0].title, QStringLiteral("Video"));
    ASSERT_EQ(model.cards()->rowCount(), 1);
    EXPECT_EQ(model.cards()->rows()[0].focusId, QStringLiteral("card1"));
}

// A large vault's card totals are worked out beside the rest of the page:
// the same totals, brief or not, and the rows that need them.
TEST_F(DashboardModelTest, ALargeVaultHasTheCardTotalsASmallOneWould)
{
    SubscriptionList subscriptions{sub("music", 100, "2025-03-11"), sub("video", 50, "2025-03-25")};
    subscriptions[0].cardId = QStringLiteral("cardA");
    subscriptions[1].cardId = QStringLiteral("cardB");
    ItemList items;
    for (int i = 0; i < 2500; ++i)
        items.append(login(QStringLiteral("l%1").arg(i), "abc"));
    // The cards stand behind 2500 logins and in the reverse order of their totals: cardB at 2500,
    // cardA at 2501. A wrong offset or a list left in item order would show in the comparison.
    items.append(card("cardB"));
    items.append(card("cardA"));
    store->replaceData(documentOf(subscriptions, items));
    const VaultDocument document = store->data();
    // The expected totals come from the plain functions, called one after the other without a
    // model, and serve as the measure for both forms of the page.
    const QList<CardTotal> expected = withItemFigures(
        subscriptionFigures(document.subscriptions(), document.settings(), Clock::today()), document.items())
                                          .byCard;
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected[0].card, 2501); // cardA, the dearer
    for (const bool brief : {false, true}) {
        DashboardModel model;
        model.setBrief(brief);
        model.setStore(store.get());
        EXPECT_EQ(model.figures().byCard, expected) << brief;
        EXPECT_EQ(model.figures().itemCount, 2502) << brief;
        // Brief affects the rows alone: the figures above carry both card totals either way.
        EXPECT_EQ(model.cards()->rowCount(), brief ? 0 : 2) << brief;
    }
}

TEST_F(DashboardModelTest, TheChartMovesByKeyboardAndDescribesTheMonth)
{
    DashboardModel model;
    model.setStore(store.get());
    SpendingChartPlot plot;
    plot.setWidth(600);
    plot.setCurrency(QStringLiteral("TRY"));
    plot.setSeries(model.series());
    EXPECT_EQ(plot.currentIndex(), 5);
    EXPECT_DOUBLE_EQ(plot.plotHeight(), 180);

    // Sends the key straight to the plot, which needs no window or focus for it, and returns once
    // it is handled, so the checks can follow at once.
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &event);
    };
    press(Qt::Key_Right); // from nothing: this month
    EXPECT_EQ(plot.highlighted(), 5);
    EXPECT_EQ(plot.tipTitle(), QStringLiteral("March 2025"));
    EXPECT_EQ(plot.tipNote(), QStringLiteral("Paid + due"));
    // March adds up the three payments still due: 10 for the trial, 100 for music and 50 for
    // video.
    EXPECT_EQ(plot.tipAmount(), formatMoney(160, QStringLiteral("TRY")));
    press(Qt::Key_Left);
    EXPECT_EQ(plot.tipNote(), QStringLiteral("Actual"));
    // February has only the recorded payment for video, hence 50 and the note for actual spending.
    EXPECT_EQ(plot.tipAmount(), formatMoney(50, QStringLiteral("TRY")));
    // Ten steps from index 4 would lead to 14; the highlight must stop at the last month, 11, and
    // not wrap round or clear.
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(plot.highlighted(), 11);
    EXPECT_EQ(plot.tipNote(), QStringLiteral("Projected"));
    // The plot's height follows its width: 600 gave 180, and half the width gives half the height.
    plot.setWidth(300);
    EXPECT_DOUBLE_EQ(plot.plotHeight(), 90);
}

} // namespace
} // namespace lonta
