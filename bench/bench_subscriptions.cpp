// Schedule engine and money over a large document. One frame is 16 ms: the
// hourly rollover and the dashboard's and calendar's occurrence walks must
// stay well inside it even for a document that was closed for years.

#include "clock.h"
#include "money.h"
#include "schedule.h"
#include "subscription_ops.h"
#include "vault_document.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

using namespace lonta;

namespace {

const QDate kToday(2025, 3, 10);

Subscription make(int i, const QString& cycle, double cycleDays, QDate next)
{
    Subscription s;
    s.id = QStringLiteral("sub-%1").arg(i);
    s.name = QStringLiteral("Service %1").arg(i);
    s.price = 9.99 + i % 7;
    s.currency = (i % 3 == 0) ? QStringLiteral("USD") : QStringLiteral("TRY");
    s.cycle = cycle;
    s.cycleDays = cycleDays;
    s.startDate = dayToString(next);
    s.nextBillingDate = dayToString(next);
    s.status = (i % 10 == 0) ? QStringLiteral("trial") : QStringLiteral("active");
    return s;
}

// 1,000 live subscriptions, each `cycles` cycles overdue: daily, weekly,
// monthly and quarterly schedules in turn.
SubscriptionList overdue(int cycles)
{
    SubscriptionList subs;
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0:
            subs.append(make(i, QStringLiteral("custom"), 1, kToday.addDays(-cycles)));
            break;
        case 1:
            subs.append(make(i, QStringLiteral("weekly"), 30, kToday.addDays(-7 * cycles)));
            break;
        case 2:
            subs.append(make(i, QStringLiteral("monthly"), 30, kToday.addMonths(-cycles)));
            break;
        default:
            subs.append(make(i, QStringLiteral("quarterly"), 30, kToday.addMonths(-3 * cycles)));
            break;
        }
    }
    return subs;
}

// 1,000 live subscriptions due within the next weeks, on every cycle.
SubscriptionList upcoming()
{
    static const QString cycles[]
        = {QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("quarterly"),
            QStringLiteral("semiannual"), QStringLiteral("yearly"), QStringLiteral("custom")};
    SubscriptionList subs;
    for (int i = 0; i < 1000; ++i)
        subs.append(make(i, cycles[i % 6], 10 + i % 20, kToday.addDays(i % 31)));
    return subs;
}

// The worst case one run allows: 400 charges for each of 1,000 subscriptions,
// 400,000 new payment records. The records are freed outside the timing: the
// app keeps them in the document.
void BM_RollOverDue_1000Subs(benchmark::State& state)
{
    ScopedClock clock(QDateTime(kToday, QTime(9, 0)));
    const int cycles = int(state.range(0));
    const auto subs = overdue(cycles);
    qsizetype payments = 0;
    for (auto _ : state) {
        auto rolled = rollOverDue(subs);
        payments = rolled->first().payments.size();
        benchmark::DoNotOptimize(rolled);
        state.PauseTiming();
        rolled.reset();
        state.ResumeTiming();
    }
    state.counters["paymentsPerSub"] = double(payments);
    state.SetItemsProcessed(state.iterations() * 1000 * cycles);
}
// 12: a vault left closed for a year of monthly charges; 400: the step limit.
BENCHMARK(BM_RollOverDue_1000Subs)->Arg(1)->Arg(12)->Arg(400)->Unit(benchmark::kMillisecond);

// The hourly run on an up-to-date document: no copy, no save.
void BM_RollOverDue_1000Subs_NothingDue(benchmark::State& state)
{
    ScopedClock clock(QDateTime(kToday, QTime(9, 0)));
    const auto doc = VaultDocument().withSubscriptions(upcoming());
    for (auto _ : state) {
        auto same = rollOverDocument(doc);
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_RollOverDue_1000Subs_NothingDue)->Unit(benchmark::kMicrosecond);

void BM_OccurrencesBetween_1000Subs_12Months(benchmark::State& state)
{
    const auto subs = upcoming();
    const QString first = dayToString(kToday);
    const QString last = dayToString(kToday.addMonths(12).addDays(-1));
    qsizetype dates = 0;
    for (auto _ : state) {
        dates = 0;
        for (const auto& s : subs)
            dates += occurrencesBetween(s, first, last).size();
        benchmark::DoNotOptimize(dates);
    }
    state.counters["dates"] = double(dates);
}
BENCHMARK(BM_OccurrencesBetween_1000Subs_12Months)->Unit(benchmark::kMillisecond);

void BM_OccurrencesBetween_1000Subs_12Months_Dates(benchmark::State& state)
{
    const auto subs = upcoming();
    const QDate first = kToday;
    const QDate last = kToday.addMonths(12).addDays(-1);
    for (auto _ : state) {
        qsizetype dates = 0;
        for (const auto& s : subs)
            dates += occurrencesBetween(s, first, last).size();
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_OccurrencesBetween_1000Subs_12Months_Dates)->Unit(benchmark::kMillisecond);

void BM_LiveMonthlyTotal_1000Subs(benchmark::State& state)
{
    const auto subs = upcoming();
    Settings settings;
    settings.baseCurrency = QStringLiteral("TRY");
    settings.rates = defaultRates();
    for (auto _ : state)
        benchmark::DoNotOptimize(liveMonthlyTotal(subs, settings));
}
BENCHMARK(BM_LiveMonthlyTotal_1000Subs)->Unit(benchmark::kMicrosecond);

// A list view formats an amount per row.
void BM_FormatMoney(benchmark::State& state)
{
    double amount = 0;
    for (auto _ : state) {
        amount += 1.25;
        benchmark::DoNotOptimize(formatMoney(amount, QStringLiteral("USD"), QStringLiteral("tr-TR")));
    }
}
BENCHMARK(BM_FormatMoney)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
