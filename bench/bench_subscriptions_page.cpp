// The subscriptions page and the payment calendar over a heavy vault: 1,000
// subscriptions with 24 payments each. Budgets: one keystroke in the search
// (filter and sort) and one calendar month within a 16 ms frame, the header's
// summary within 5 ms.

#include "calendar.h"
#include "calendar_day_model.h"
#include "clock.h"
#include "large_document.h"
#include "subscription_list.h"
#include "subscription_list_model.h"
#include "translator.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace lonta;

namespace {

bench::LargeDocumentShape shape()
{
    bench::LargeDocumentShape s;
    s.paymentsPerSubscription = 24;
    return s;
}

const VaultDocument& document()
{
    static const VaultDocument d = [] {
        const ScopedLanguage language(QStringLiteral("en"));
        return bench::makeLargeDocument(shape());
    }();
    return d;
}

// Everything a keystroke in the search costs before drawing: the filter,
// the sort and bringing the table's rows up to date.
void BM_SearchKeystroke(benchmark::State& state)
{
    const ScopedClock clock(QDateTime(shape().today, QTime(12, 0)));
    const ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& doc = document();
    static const char* sorts[] = {"next", "price", "name"};
    const QStringList queries{"", "s", "se", "ser", "serv", "servi", "servic", "service"};
    SubscriptionFilter filter;
    filter.sort = QString::fromLatin1(sorts[state.range(0)]);
    SubscriptionListModel rows;
    qsizetype typed = 0;
    for (auto _ : state) {
        filter.query = queries.at(typed++ % queries.size());
        rows.setRows(visibleSubscriptions(doc, filter), doc.settings());
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.SetLabel(sorts[state.range(0)]);
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FilterAndSort(benchmark::State& state)
{
    const ScopedClock clock(QDateTime(shape().today, QTime(12, 0)));
    const ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& doc = document();
    static const char* sorts[] = {"next", "price", "name"};
    SubscriptionFilter filter;
    filter.sort = QString::fromLatin1(sorts[state.range(0)]);
    filter.query = QStringLiteral("e");
    for (auto _ : state)
        benchmark::DoNotOptimize(visibleSubscriptions(doc, filter));
    state.SetLabel(sorts[state.range(0)]);
}
BENCHMARK(BM_FilterAndSort)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One month of the calendar: the entries by day, both totals and the grid's
// cells. 0: the current month (payments and planned charges), 1: last month
// (payments only), 2: next month (planned only).
void BM_CalendarMonth(benchmark::State& state)
{
    const ScopedClock clock(QDateTime(shape().today, QTime(12, 0)));
    const VaultDocument& doc = document();
    const QDate month = shape().today.addMonths(int(state.range(0)) == 1 ? -1
            : int(state.range(0)) == 2                                   ? 1
                                                                         : 0);
    qsizetype entries = 0;
    for (auto _ : state) {
        const CalendarMonth built = calendarMonth(doc, month);
        const QList<CalendarCell> cells = calendarCells(built);
        entries = 0;
        for (const auto& day : built.days)
            entries += day.size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_CalendarMonth)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_HeaderSummary(benchmark::State& state)
{
    const ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& doc = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(subscriptionSummaryText(doc));
}
BENCHMARK(BM_HeaderSummary)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
