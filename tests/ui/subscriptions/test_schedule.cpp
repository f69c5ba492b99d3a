#include "clock.h"
#include "schedule.h"
#include "schedule_fixture.h"
#include "vault_document.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

using namespace lonta;
using lonta::testing::ScheduleTest;
using lonta::testing::ZoneAndClock;

namespace {

QStringList walk(const Subscription& sub, QString from, int steps)
{
    QStringList out;
    for (int i = 0; i < steps; ++i) {
        from = advanceBillingDate(from, sub);
        out.append(from);
    }
    return out;
}

} // namespace

TEST(Schedule, IsLiveForActiveAndTrialOnly)
{
    Subscription s;
    for (const auto& [status, live] : {std::pair{"active", true}, {"trial", true}, {"paused", false},
             {"cancelled", false}, {"", false}, {"Active", false}}) {
        s.status = QString::fromLatin1(status);
        EXPECT_EQ(isLive(s), live) << status;
    }
}

struct StepCase {
    const char* name;
    const char* cycle;
    double cycleDays;
    const char* startDate;
    const char* from;
    QStringList expected;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdvanceBillingDate : public ScheduleTest, public ::testing::WithParamInterface<StepCase> { };

TEST_P(AdvanceBillingDate, StepsByCycle)
{
    const auto& c = GetParam();
    auto sub = subscription(QString::fromLatin1(c.cycle), QString::fromLatin1(c.startDate), {});
    sub.cycleDays = c.cycleDays;
    EXPECT_EQ(walk(sub, QString::fromLatin1(c.from), int(c.expected.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cycles, AdvanceBillingDate,
    ::testing::Values(StepCase{"monthFromJan31", "monthly", 30, "2024-01-31", "2024-01-31",
                          {"2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"}},
        StepCase{
            "anchorBeatsHandSetDay", "monthly", 30, "2024-01-31", "2024-03-15", {"2024-04-30", "2024-05-31"}},
        StepCase{"leapDayYearly", "yearly", 30, "2024-02-29", "2024-02-29",
            {"2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
        StepCase{
            "quarterlyFromNov30", "quarterly", 30, "2024-11-30", "2024-11-30", {"2025-02-28", "2025-05-30"}},
        StepCase{"semiannualAcrossYear", "semiannual", 30, "2024-08-31", "2024-08-31",
            {"2025-02-28", "2025-08-31"}},
        // Without a start date the given day anchors, so a clamp sticks.
        StepCase{"emptyStartDate", "monthly", 30, "", "2024-01-31", {"2024-02-29", "2024-03-29"}},
        StepCase{"unreadableStartDate", "monthly", 30, "someday", "2024-01-31", {"2024-02-29", "2024-03-29"}},
        StepCase{"decemberCarries", "monthly", 30, "2024-12-15", "2024-12-15", {"2025-01-15", "2025-02-15"}},
        // Century years: 2000 is a leap year, 2100 is not.
        StepCase{
            "monthFromJan31In2000", "monthly", 30, "2000-01-31", "2000-01-31", {"2000-02-29", "2000-03-31"}},
        StepCase{
            "monthFromJan31In2100", "monthly", 30, "2100-01-31", "2100-01-31", {"2100-02-28", "2100-03-31"}},
        // Spring forward in Berlin is 2025-03-30, fall back 2025-10-26.
        StepCase{
            "weeklyOverSpringDst", "weekly", 30, "2025-03-24", "2025-03-24", {"2025-03-31", "2025-04-07"}},
        StepCase{
            "weeklyOverAutumnDst", "weekly", 30, "2025-10-20", "2025-10-20", {"2025-10-27", "2025-11-03"}},
        StepCase{"dailyOverSpringDst", "custom", 1, "2025-03-29", "2025-03-29",
            {"2025-03-30", "2025-03-31", "2025-04-01"}},
        StepCase{"dailyOverAutumnDst", "custom", 1, "2025-10-25", "2025-10-25", {"2025-10-26", "2025-10-27"}},
        StepCase{"custom10", "custom", 10, "2025-01-01", "2025-01-01", {"2025-01-11", "2025-01-21"}},
        StepCase{"custom0CountsAs30", "custom", 0, "2025-01-01", "2025-01-01", {"2025-01-31"}},
        StepCase{"customNegativeCountsAs1", "custom", -5, "2025-01-01", "2025-01-01", {"2025-01-02"}},
        StepCase{"customFractionTruncates", "custom", 10.9, "2025-01-01", "2025-01-01", {"2025-01-11"}},
        StepCase{
            "customNotANumberCountsAs30", "custom", std::nan(""), "2025-01-01", "2025-01-01", {"2025-01-31"}},
        StepCase{
            "unknownCycleStepsLikeCustom", "fortnightly", 14, "2025-01-01", "2025-01-01", {"2025-01-15"}},
        StepCase{"unreadableDayGivesNoDate", "monthly", 30, "2025-01-01", "later", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, WeeklyStepsKeepTheWeekdayThroughAYearOfDstChanges)
{
    const auto sub = subscription(QStringLiteral("weekly"), QStringLiteral("2025-01-06"), {});
    QDate day(2025, 1, 6);
    for (int i = 0; i < 60; ++i) {
        const QDate next = advanceBillingDate(day, sub);
        ASSERT_EQ(day.daysTo(next), 7) << day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(next.dayOfWeek(), Qt::Monday);
        day = next;
    }
}

struct DaysCase {
    const char* zone;
    const char* first;
    const char* second;
    int days;
};

TEST(DaysBetween, CountsCalendarDaysInEveryZone)
{
    const DaysCase cases[] = {
        {"Europe/Berlin", "2025-03-29", "2025-03-30", 1},
        {"Europe/Berlin", "2025-03-30", "2025-03-31", 1},
        {"Europe/Berlin", "2025-10-25", "2025-10-27", 2},
        {"Europe/Berlin", "2025-10-26", "2025-10-25", -1},
        {"America/New_York", "2025-03-08", "2025-03-10", 2},
        {"America/New_York", "2025-11-02", "2025-11-03", 1},
        {"America/New_York", "2024-01-01", "2025-01-01", 366},
        {"UTC", "2025-03-10", "2025-03-10", 0},
    };
    for (const auto& c : cases) {
        ZoneAndClock zone(c.zone);
        EXPECT_EQ(daysBetween(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.days)
            << c.zone << " " << c.first << " " << c.second;
    }
    EXPECT_EQ(daysBetween(QString(), QStringLiteral("2025-03-10")), std::nullopt);
    EXPECT_EQ(daysBetween(QStringLiteral("2025-03-10"), QStringLiteral("x")), std::nullopt);
}

TEST(DaysBetween, NeverWraps)
{
    // The month carries far past year 9999: not a day, so no difference.
    EXPECT_EQ(daysBetween(QStringLiteral("2024-01-01"), QStringLiteral("2024-82100000-01")), std::nullopt);
    EXPECT_EQ(daysBetween(QStringLiteral("1-01-01"), QStringLiteral("9999-12-31")), 3652058);
    // Computed days may lie further apart than an int counts: saturated.
    EXPECT_EQ(daysBetween(QDate(-5'000'000, 1, 1), QDate(5'000'000, 1, 1)), std::numeric_limits<int>::max());
    EXPECT_EQ(daysBetween(QDate(5'000'000, 1, 1), QDate(-5'000'000, 1, 1)), std::numeric_limits<int>::min());
}

TEST_F(ScheduleTest, DaysUntilDueCountsFromTodayEvenJustAfterADstMidnight)
{
    // 00:30 on the day after spring forward: a fixed 24 h would still be "yesterday".
    setToday(QDate(2025, 3, 31), QTime(0, 30));
    const struct {
        const char* next;
        std::optional<int> days;
    } cases[]
        = {{"2025-03-31", 0}, {"2025-04-01", 1}, {"2025-03-30", -1}, {"2025-03-24", -7}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(
            daysUntilDue(subscription(QStringLiteral("monthly"), {}, QString::fromLatin1(c.next))), c.days)
            << c.next;
}

TEST_F(ScheduleTest, CatchUpDateReachesTodayOrLaterByWholeCycles)
{
    const struct {
        const char* cycle;
        const char* start;
        const char* from;
        const char* expected;
    } cases[] = {
        {"monthly", "2024-01-31", "2024-01-31", "2025-03-31"}, // today is 2025-03-10
        {"weekly", "2025-02-03", "2025-02-03", "2025-03-10"}, // lands on today itself
        {"weekly", "2025-02-04", "2025-02-04", "2025-03-11"},
        {"monthly", "2025-06-01", "2025-06-01", "2025-06-01"}, // not before today: unchanged
        {"monthly", "2025-01-15", "", "2025-03-10"}, // empty starts from today
        {"monthly", "2025-01-15", "garbage", "2025-03-10"},
    };
    for (const auto& c : cases) {
        const auto sub = subscription(QString::fromLatin1(c.cycle), QString::fromLatin1(c.start), {});
        EXPECT_EQ(catchUpDate(QString::fromLatin1(c.from), sub), QString::fromLatin1(c.expected)) << c.from;
    }
}

TEST_F(ScheduleTest, CatchUpDateStopsAfterAThousandSteps)
{
    auto sub = subscription(QStringLiteral("custom"), {}, {});
    sub.cycleDays = 1;
    // 1,500 days before today: a thousand daily steps leave it 500 days short.
    const QString from = dayToString(QDate(2025, 3, 10).addDays(-1500));
    EXPECT_EQ(catchUpDate(from, sub), dayToString(QDate(2025, 3, 10).addDays(-500)));
}

TEST_F(ScheduleTest, OccurrencesBetween)
{
    const struct {
        const char* name;
        const char* cycle;
        const char* status;
        const char* next;
        const char* first;
        const char* last;
        QStringList expected;
    } cases[] = {
        {"weeklyMarch", "weekly", "active", "2025-03-03", "2025-03-01", "2025-03-31",
            {"2025-03-03", "2025-03-10", "2025-03-17", "2025-03-24", "2025-03-31"}},
        {"trialCounts", "monthly", "trial", "2025-03-15", "2025-03-01", "2025-05-31",
            {"2025-03-15", "2025-04-15", "2025-05-15"}},
        {"startsBeforeWindow", "weekly", "active", "2025-02-17", "2025-03-01", "2025-03-15",
            {"2025-03-03", "2025-03-10"}},
        {"bothEndsIncluded", "monthly", "active", "2025-03-01", "2025-03-01", "2025-04-01",
            {"2025-03-01", "2025-04-01"}},
        {"paused", "weekly", "paused", "2025-03-03", "2025-03-01", "2025-03-31", {}},
        {"cancelled", "weekly", "cancelled", "2025-03-03", "2025-03-01", "2025-03-31", {}},
        {"afterWindow", "weekly", "active", "2025-04-07", "2025-03-01", "2025-03-31", {}},
        {"noNextDate", "weekly", "active", "", "2025-03-01", "2025-03-31", {}},
        {"emptyFirstHasNoLowerBound", "monthly", "active", "2025-01-10", "", "2025-03-31",
            {"2025-01-10", "2025-02-10", "2025-03-10"}},
        {"emptyLastGivesNothing", "monthly", "active", "2025-01-10", "2025-01-01", "", {}},
    };
    for (const auto& c : cases) {
        const auto sub = subscription(QString::fromLatin1(c.cycle), QString::fromLatin1(c.next),
            QString::fromLatin1(c.next), QString::fromLatin1(c.status));
        EXPECT_EQ(
            occurrencesBetween(sub, QString::fromLatin1(c.first), QString::fromLatin1(c.last)), c.expected)
            << c.name;
    }
}

TEST_F(ScheduleTest, OccurrencesBetweenWalksAtMost400Steps)
{
    auto sub = subscription(QStringLiteral("custom"), {}, QStringLiteral("2020-01-01"));
    sub.cycleDays = 1;
    // The window starts 500 days on: the steps run out before it is reached.
    EXPECT_TRUE(
        occurrencesBetween(sub, QStringLiteral("2021-05-15"), QStringLiteral("2022-01-01")).isEmpty());
    const auto near = occurrencesBetween(sub, QStringLiteral("2020-01-01"), QStringLiteral("2030-01-01"));
    ASSERT_EQ(near.size(), 400);
    EXPECT_EQ(near.first(), QStringLiteral("2020-01-01"));
    EXPECT_EQ(near.last(), QStringLiteral("2021-02-03"));
}

TEST_F(ScheduleTest, RollOverRecordsEachPassedChargeAndMovesOn)
{
    // Today is 2025-03-10: three monthly charges have passed.
    const auto sub
        = subscription(QStringLiteral("monthly"), QStringLiteral("2024-11-20"), QStringLiteral("2024-12-20"));
    const auto rolled = rollOverDue({sub});
    ASSERT_TRUE(rolled);
    ASSERT_EQ(rolled->size(), 1);
    const Subscription& s = rolled->first();
    ASSERT_EQ(s.payments.size(), 3);
    const QStringList dates{"2024-12-20", "2025-01-20", "2025-02-20"};
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (int i = 0; i < 3; ++i) {
        const Payment& p = s.payments[i];
        EXPECT_EQ(p.date, dates[i]);
        EXPECT_EQ(p.amount, 10);
        EXPECT_EQ(p.currency, QStringLiteral("USD"));
        EXPECT_TRUE(p.isAuto);
        EXPECT_TRUE(p.note.isEmpty());
        EXPECT_TRUE(uuid.match(p.id).hasMatch()) << p.id.toStdString();
        // Written out in full, "auto" under its JSON name.
        const auto json = p.toJson();
        for (const char* member : {"id", "date", "amount", "currency", "note", "auto"})
            EXPECT_TRUE(json.contains(QLatin1String(member))) << member;
        EXPECT_EQ(json.value(QLatin1String("auto")).toBool(), true);
    }
    EXPECT_NE(s.payments[0].id, s.payments[1].id);
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-03-20"));
    EXPECT_EQ(s.updatedAt, nowTimestamp());
    EXPECT_EQ(s.status, QStringLiteral("active"));
}

TEST_F(ScheduleTest, RollOverLeavesWhatIsNotOverdueAsItIs)
{
    const SubscriptionList nothingDue{
        subscription(QStringLiteral("monthly"), {}, QStringLiteral("2025-03-10")), // due today
        subscription(QStringLiteral("monthly"), {}, QStringLiteral("2025-04-01")),
        subscription(QStringLiteral("monthly"), {}, QStringLiteral("2024-01-01"), QStringLiteral("paused")),
        subscription(
            QStringLiteral("monthly"), {}, QStringLiteral("2024-01-01"), QStringLiteral("cancelled")),
        subscription(QStringLiteral("monthly"), {}, QString()),
        subscription(QStringLiteral("monthly"), {}, QStringLiteral("not a day")),
    };
    EXPECT_FALSE(rollOverDue(nothingDue));
    EXPECT_FALSE(rollOverDue({}));

    // Alongside an overdue one, the others come back as they were.
    auto list = nothingDue;
    list.append(subscription(QStringLiteral("weekly"), {}, QStringLiteral("2025-03-09")));
    const auto rolled = rollOverDue(list);
    ASSERT_TRUE(rolled);
    for (int i = 0; i < nothingDue.size(); ++i)
        EXPECT_EQ((*rolled)[i], nothingDue[i]) << i;
    EXPECT_EQ(rolled->last().payments.size(), 1);
    EXPECT_EQ(rolled->last().nextBillingDate, QStringLiteral("2025-03-16"));
}

TEST_F(ScheduleTest, RollOverOfTodaysChargeWaitsForTomorrow)
{
    auto list
        = SubscriptionList{subscription(QStringLiteral("monthly"), {}, QStringLiteral("2025-03-10"))};
    EXPECT_FALSE(rollOverDue(list));
    setToday(QDate(2025, 3, 11), QTime(0, 0));
    const auto rolled = rollOverDue(list);
    ASSERT_TRUE(rolled);
    ASSERT_EQ(rolled->first().payments.size(), 1);
    EXPECT_EQ(rolled->first().payments.first().date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(rolled->first().nextBillingDate, QStringLiteral("2025-04-10"));
}

TEST_F(ScheduleTest, RollOverEndsATrialWhoseFirstChargePassed)
{
    auto trial = subscription(QStringLiteral("monthly"), QStringLiteral("2025-02-09"),
        QStringLiteral("2025-03-09"), QStringLiteral("trial"));
    trial.trialEndsAt = QStringLiteral("2025-03-09");
    const auto rolled = rollOverDue({trial});
    ASSERT_TRUE(rolled);
    const Subscription& s = rolled->first();
    EXPECT_EQ(s.status, QStringLiteral("active"));
    ASSERT_EQ(s.payments.size(), 1);
    EXPECT_EQ(s.payments.first().date, QStringLiteral("2025-03-09"));
    EXPECT_TRUE(s.payments.first().isAuto);
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-04-09"));
    EXPECT_EQ(s.trialEndsAt, QStringLiteral("2025-03-09"));
}

TEST_F(ScheduleTest, RollOverRecordsAtMost400ChargesPerRun)
{
    auto daily = subscription(QStringLiteral("custom"), {}, dayToString(QDate(2025, 3, 10).addDays(-500)));
    daily.cycleDays = 1;
    daily.payments.append(newPayment(QStringLiteral("2020-01-01"), 5, QStringLiteral("USD"), false));

    const auto first = rollOverDue({daily});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first().payments.size(), 401);
    EXPECT_EQ(first->first().nextBillingDate, dayToString(QDate(2025, 3, 10).addDays(-100)));

    const auto second = rollOverDue(*first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->first().payments.size(), 501);
    EXPECT_EQ(second->first().nextBillingDate, QStringLiteral("2025-03-10"));
    EXPECT_FALSE(rollOverDue(*second));
}

TEST_F(ScheduleTest, RollOverChargesTheCurrentPriceAndABrokenPriceAsZero)
{
    auto sub = subscription(QStringLiteral("weekly"), {}, QStringLiteral("2025-03-01"));
    sub.price = 12.5;
    sub.currency = QStringLiteral("EUR");
    auto broken = sub;
    broken.price = std::numeric_limits<double>::quiet_NaN();
    const auto rolled = rollOverDue({sub, broken});
    ASSERT_TRUE(rolled);
    for (const auto& p : (*rolled)[0].payments) {
        EXPECT_EQ(p.amount, 12.5);
        EXPECT_EQ(p.currency, QStringLiteral("EUR"));
    }
    for (const auto& p : (*rolled)[1].payments)
        EXPECT_EQ(p.amount, 0);
}

TEST_F(ScheduleTest, RollOverTakesTodayOnceForTheWholeList)
{
    // The clock crosses midnight while the list is walked: every record is
    // still judged against the day the run started on.
    int calls = 0;
    ScopedClock stepping([&calls] {
        return QDateTime(QDate(2025, 3, 10), QTime(23, 59, 59)).addSecs(calls++ > 0 ? 3600 : 0);
    });
    const SubscriptionList list{subscription(QStringLiteral("monthly"), {}, QStringLiteral("2025-03-09")),
        subscription(QStringLiteral("monthly"), {}, QStringLiteral("2025-03-10"))};
    const auto rolled = rollOverDue(list);
    ASSERT_TRUE(rolled);
    EXPECT_EQ((*rolled)[0].payments.size(), 1);
    EXPECT_EQ((*rolled)[1], list[1]);
}

TEST(ZoneAndClockFixture, RunsInAZoneWithDaylightSaving)
{
    // Without this the daylight-saving cases above would prove nothing.
    ZoneAndClock zone("Europe/Berlin");
    EXPECT_EQ(QDateTime(QDate(2025, 1, 15), QTime(12, 0)).offsetFromUtc(), 3600);
    EXPECT_EQ(QDateTime(QDate(2025, 7, 15), QTime(12, 0)).offsetFromUtc(), 7200);
    EXPECT_EQ(QDate(2025, 3, 30).startOfDay().secsTo(QDate(2025, 3, 31).startOfDay()), 23 * 3600);
}
