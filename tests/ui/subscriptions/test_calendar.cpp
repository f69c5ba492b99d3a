// The payment calendar: the month grid, the entries of each day with the
// month's totals, and the page's month and day selection.

#include "calendar.h"
#include "calendar_day_model.h"
#include "calendar_model.h"
#include "money.h"
#include "page_fixture.h"
#include "subscription_ops.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::PageTest;

namespace {

struct Seen {
    QString name;
    bool paid;
    double amount;
    // Lets whole vectors of entries be compared in one expectation, which checks their order and
    // number as well as their contents.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this function through the namespace of Seen, so the two must stay together; a
// failed comparison then prints readable entries.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << seen.name.toStdString() << (seen.paid ? " paid " : " planned ") << seen.amount;
}

std::vector<Seen> seen(const QList<CalendarEntry>& entries)
{
    std::vector<Seen> out;
    for (const CalendarEntry& e : entries)
        out.push_back({e.name, e.paid, e.amount});
    return out;
}

// The test day is 2025-03-10, so this subscription has two paid charges behind it and its next one
// ten days ahead. January was paid at 90 while the price is 100.
class Calendar : public PageTest {
protected:
    // Due on the 20th, paid in January and February.
    static Subscription monthly()
    {
        Subscription s = sub("Monthly", 100);
        s.id = "monthly";
        s.startDate = "2025-01-20";
        s.nextBillingDate = "2025-03-20";
        s.payments = {newPayment("2025-01-20", 90, "TRY", true), newPayment("2025-02-20", 100, "TRY", false)};
        return s;
    }
};

} // namespace

TEST(CalendarGrid, BlankCellsAroundTheDays)
{
    // The cell count is the leading blanks plus the days, rounded up to whole weeks. June 2025
    // from Monday has 6 + 30 = 36, which needs 42 cells; from Sunday it has 0 + 30 and fits in 35.
    const struct {
        QDate month;
        Qt::DayOfWeek start;
        int leading;
        int cells;
    } cases[] = {
        {QDate(2025, 9, 1), Qt::Monday, 0, 35}, // starts on a Monday
        {QDate(2025, 6, 1), Qt::Monday, 6, 42}, // starts on a Sunday
        {QDate(2027, 2, 1), Qt::Monday, 0, 28}, // a non-leap February from Monday: four rows
        {QDate(2026, 5, 14), Qt::Monday, 4, 35}, // any day of the month names it
        {QDate(2025, 6, 1), Qt::Sunday, 0, 35},
        {QDate(2025, 9, 1), Qt::Sunday, 1, 35},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingBlankCells(c.month, c.start), c.leading) << qPrintable(c.month.toString());
        EXPECT_EQ(gridCellCount(c.month, c.start), c.cells) << qPrintable(c.month.toString());
    }
}

TEST(CalendarGrid, WeekdayNamesOfTheLocaleFromTheFirstDay)
{
    EXPECT_EQ(shortWeekdayNames("en-US"), (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    // The list starts at Monday unless another first day is given, whatever the locale's own habit
    // is.
    EXPECT_EQ(shortWeekdayNames("en-US", Qt::Sunday).first(), "Sun");
    EXPECT_EQ(shortWeekdayNames("tr-TR"), (QStringList{"Pzt", "Sal", "Çar", "Per", "Cum", "Cmt", "Paz"}));
}

TEST_F(Calendar, PastMonthsShowPaymentsCurrentAndFutureMonthsAlsoPlannedCharges)
{
    Subscription weekly = sub("Weekly", 10, "USD");
    weekly.cycle = "weekly";
    weekly.startDate = "2025-02-26";
    // Paid on March 5 and next due on the 12th, the weekly charge is planned on the 12th, 19th and
    // 26th. It costs 10 USD, which counts as 410 in the base currency TRY at the default rate of
    // 41.
    weekly.nextBillingDate = "2025-03-12";
    weekly.payments = {newPayment("2025-03-05", 10, "USD", true)};
    // A paused subscription plans nothing, even with a due date on March 12, but the payment it
    // made on March 2 still belongs to the month.
    Subscription paused = sub("Paused", 30, "TRY", 2, "paused");
    paused.payments = {newPayment("2025-03-02", 30, "TRY", false)};
    const VaultDocument document = documentWith({monthly(), weekly, paused});

    const CalendarMonth february = calendarMonth(document, QDate(2025, 2, 1));
    EXPECT_EQ(seen(february.entriesOn(QDate(2025, 2, 20))), (std::vector<Seen>{{"Monthly", true, 100}}));
    // The weekly subscription started on February 26 without a recorded payment. A past month does
    // not fill that in as a planned charge, so only the monthly 100 counts.
    EXPECT_DOUBLE_EQ(february.total, 100);
    EXPECT_DOUBLE_EQ(february.paidTotal, 100);

    const CalendarMonth march = calendarMonth(document, QDate(2025, 3, 10));
    EXPECT_EQ(seen(march.entriesOn(QDate(2025, 3, 2))), (std::vector<Seen>{{"Paused", true, 30}}));
    EXPECT_EQ(seen(march.entriesOn(QDate(2025, 3, 5))), (std::vector<Seen>{{"Weekly", true, 10}}));
    EXPECT_EQ(seen(march.entriesOn(QDate(2025, 3, 12))), (std::vector<Seen>{{"Weekly", false, 10}}));
    EXPECT_EQ(seen(march.entriesOn(QDate(2025, 3, 20))), (std::vector<Seen>{{"Monthly", false, 100}}));
    int planned = 0;
    for (const auto& day : march.days)
        for (const CalendarEntry& e : day)
            planned += e.paid ? 0 : 1;
    EXPECT_EQ(planned, 1 + 3) << "the monthly charge and three weekly ones; nothing for the paused one";
    // Paid are 30 TRY and one weekly charge of 410, together 440. Still planned are 100 and three
    // times 410, so 1330 separates the two totals.
    EXPECT_DOUBLE_EQ(march.paidTotal, 30 + 410);
    EXPECT_DOUBLE_EQ(march.total - march.paidTotal, 100 + 3 * 410) << "totals differ by the planned entries";

    const CalendarMonth april = calendarMonth(document, QDate(2025, 4, 1));
    EXPECT_EQ(seen(april.entriesOn(QDate(2025, 4, 20))), (std::vector<Seen>{{"Monthly", false, 100}}));
    EXPECT_DOUBLE_EQ(april.paidTotal, 0);
    EXPECT_TRUE(april.entriesOn(QDate(2025, 3, 20)).isEmpty()) << "another month's day has nothing";
}

TEST_F(Calendar, MarkingPaidTurnsTodaysPlannedEntryIntoAPaidOne)
{
    Subscription dueToday = monthly();
    // The charge is moved to fall due today and the old payments are removed, so the day holds
    // exactly one planned entry before the change.
    dueToday.startDate = "2025-01-10";
    dueToday.nextBillingDate = "2025-03-10";
    dueToday.payments.clear();
    const VaultDocument before = documentWith({dueToday});
    EXPECT_EQ(seen(calendarMonth(before, today()).entriesOn(today())),
        (std::vector<Seen>{{"Monthly", false, 100}}));

    // Marking it paid records a payment for today and moves the next charge to April 10. Today
    // must not show both the payment and a planned entry, and nothing planned is left in March, so
    // its two totals agree.
    const VaultDocument after = markPaid("monthly")(before);
    const CalendarMonth march = calendarMonth(after, today());
    EXPECT_EQ(seen(march.entriesOn(today())), (std::vector<Seen>{{"Monthly", true, 100}}));
    EXPECT_DOUBLE_EQ(march.total, march.paidTotal);
    EXPECT_EQ(seen(calendarMonth(after, QDate(2025, 4, 1)).entriesOn(QDate(2025, 4, 10))),
        (std::vector<Seen>{{"Monthly", false, 100}}));
}

TEST_F(Calendar, ADayKeepsDocumentOrderAndShowsThreeEntriesAndHowManyMore)
{
    SubscriptionList list;
    for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
        Subscription s = sub(name, 10, "TRY", 4);
        s.id = name;
        list.append(s);
    }
    // "Two" has already been paid 5 on the day it is due for 10. It therefore appears twice, the
    // payment first, and both entries keep its place between "One" and "Three".
    list[1].payments = {newPayment(day(4), 5, "TRY", false)};
    open(documentWith(list));

    const CalendarMonth march = calendarMonth(store->data(), today());
    EXPECT_EQ(seen(march.entriesOn(today().addDays(4))),
        (std::vector<Seen>{{"One", false, 10}, {"Two", true, 5}, {"Two", false, 10}, {"Three", false, 10},
            {"Four", false, 10}, {"Five", false, 10}}));

    CalendarModel model;
    model.setStore(store.get());
    CalendarDayModel* cells = model.cells();
    QAbstractItemModelTester tester(cells, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Five blanks come before the 31 days, and these 36 cells round up to six full weeks.
    ASSERT_EQ(cells->rowCount(), 42); // March 2025 starts on a Saturday
    // Days are counted from 0 after the blanks, so adding 13 reaches the 14th, the day four days
    // from today on which everything is due.
    const QModelIndex cell = cells->index(leadingBlankCells(today()) + 13);
    EXPECT_EQ(cell.data(CalendarDayModel::DayRole).toString(), "2025-03-14");
    EXPECT_EQ(cell.data(CalendarDayModel::CountRole).toInt(), 6);
    // The cell hands out only the first three of its six entries and puts the other three into the
    // "+3 more" text. The count and the sum still cover all six: five times 10 plus 5 makes 55.
    EXPECT_EQ(cell.data(CalendarDayModel::EntriesRole).toList().size(), 3);
    EXPECT_EQ(cell.data(CalendarDayModel::MoreRole).toString(), "+3 more");
    EXPECT_EQ(cell.data(CalendarDayModel::AccessibleNameRole).toString(),
        "March 14, 2025, 6 payments · " + formatMoney(55, "TRY"));

    // The list for the selected day is not shortened the way the cell is, so all six entries are
    // there.
    model.selectDay("2025-03-14");
    EXPECT_EQ(model.dayEntries()->rowCount(), 6);
    EXPECT_EQ(model.dayTotalText(), "6 payments · " + formatMoney(55, "TRY"));

    // A cell outside the month has an empty day and an empty spoken name, so there is nothing to
    // announce for it.
    const QModelIndex blank = cells->index(0);
    EXPECT_EQ(blank.data(CalendarDayModel::DayRole).toString(), "");
    EXPECT_EQ(blank.data(CalendarDayModel::AccessibleNameRole).toString(), "");
    const QModelIndex todayCell = cells->index(leadingBlankCells(today()) + 9);
    EXPECT_TRUE(todayCell.data(CalendarDayModel::TodayRole).toBool());
    EXPECT_TRUE(cells->index(leadingBlankCells(today()) + 8).data(CalendarDayModel::PastRole).toBool());
}

TEST_F(Calendar, TheMonthAndTheSelectedDayMoveApart)
{
    open(documentWith({monthly()}));
    CalendarModel model;
    model.setStore(store.get());
    QAbstractItemModelTester entriesTester(
        model.dayEntries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.month(), "2025-03");
    EXPECT_EQ(model.selectedDay(), "2025-03-10");
    EXPECT_EQ(model.monthTitle(), "March 2025");
    EXPECT_EQ(model.summaryText(),
        translate("cal.summary",
            {{"month", "March 2025"}, {"total", formatMoney(100, "TRY")}, {"paid", formatMoney(0, "TRY")}}));

    model.selectDay("2025-03-20");
    EXPECT_EQ(model.dayEntries()->rowCount(), 1);

    // Another month keeps the selected day, which it does not show.
    model.previousMonth();
    EXPECT_EQ(model.month(), "2025-02");
    EXPECT_EQ(model.selectedDay(), "2025-03-20");
    EXPECT_EQ(model.dayTotalText(), translate("cal.noPayments"));
    EXPECT_EQ(model.dayEntries()->rowCount(), 0);

    // Both the month and the selection return to today, undoing the separate moves made above.
    model.showToday();
    EXPECT_EQ(model.month(), "2025-03");
    EXPECT_EQ(model.selectedDay(), "2025-03-10");

    // The arrow keys carry the selection, and the month with it.
    model.moveSelection(-7);
    model.moveSelection(-7);
    // Fourteen days before March 10 is February 24. The selection crosses the month boundary on
    // the second step, and the shown month follows it.
    EXPECT_EQ(model.selectedDay(), "2025-02-24");
    EXPECT_EQ(model.month(), "2025-02");
    // The model itself counts weeks, unlike cells(), which counts days: 5 blanks and 28 days make
    // 33 cells, so five rows.
    EXPECT_EQ(model.rowCount(), 5) << "February 2025 starts on a Saturday";
}

TEST_F(Calendar, OpeningAnEntryShowsItsSubscription)
{
    open(documentWith({monthly()}));
    CalendarModel model;
    model.setStore(store.get());
    // The calendar does not show the subscription itself. It sets the page and the id to focus in
    // the store.
    model.openSubscription("monthly");
    EXPECT_EQ(store->page(), "subscriptions");
    EXPECT_EQ(store->focusId(), "monthly");
}

TEST_F(Calendar, APaymentMadeElsewhereReachesTheGrid)
{
    open(documentWith({monthly()}));
    CalendarModel model;
    model.setStore(store.get());
    // The spies are attached after the model has its store, so filling the grid for the first time
    // is not counted.
    QSignalSpy changed(model.cells(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.cells(), &QAbstractItemModel::modelReset);
    // A new payment affects one day of the month shown, so only that day's cell is reported as
    // changed. A reset would make the view rebuild the whole grid.
    store->update(addPayment("monthly", "2025-03-03", 12));
    ASSERT_EQ(changed.count(), 1) << "one day changed";
    EXPECT_EQ(changed.first().at(0).toModelIndex().data(CalendarDayModel::DayRole).toString(), "2025-03-03");
    EXPECT_EQ(reset.count(), 0);
}
