// The security report, the dashboard and the wallet over a large vault
// (10,000 items, 7,000 of them logins, and 1,000 subscriptions). The
// analysis runs once per document version; the dashboard's figures and the
// wallet's must fit in a frame around it.

#include "clock.h"
#include "dashboard_figures.h"
#include "large_document.h"
#include "security_report.h"
#include "security_rows.h"
#include "translator.h"
#include "wallet_figures.h"

#include <QDateTime>
#include <QHash>
#include <benchmark/benchmark.h>

using namespace lonta;

namespace {

const bench::LargeDocumentShape kShape;

QDateTime benchNow()
{
    return QDateTime(kShape.today, QTime(9, 0));
}

void BM_AnalyseVault(benchmark::State& state)
{
    ScopedClock clock(benchNow());
    const VaultDocument& document = bench::defaultLargeDocument();
    for (auto _ : state) {
        SecurityReport report = analyseVault(document);
        benchmark::DoNotOptimize(report.score);
    }
    state.counters["logins"] = double(analyseVault(document).logins.size());
}
BENCHMARK(BM_AnalyseVault)->Unit(benchmark::kMillisecond);

// Every figure and the chart's series, the analysis already made.
void BM_DashboardFigures(benchmark::State& state)
{
    ScopedClock clock(benchNow());
    ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& document = bench::defaultLargeDocument();
    const SecurityReport security = analyseVault(document);
    for (auto _ : state) {
        DashboardFigures figures = dashboardFigures(document, security);
        benchmark::DoNotOptimize(figures.monthlySpend);
    }
}
BENCHMARK(BM_DashboardFigures)->Unit(benchmark::kMillisecond);

// The subscriptions' figures as an unlock makes them on the thread that
// opens the vault, between reading the subscriptions and handing the
// document over: straight from the list (0), or from the parts worked out
// beforehand for each run of 50 as it was read, joined here (1).
void BM_SubscriptionFigures(benchmark::State& state)
{
    ScopedClock clock(benchNow());
    const VaultDocument& document = bench::defaultLargeDocument();
    const SubscriptionList& subscriptions = document.subscriptions();
    const QDate today = Clock::today();
    std::vector<SubscriptionParts> runs;
    for (qsizetype first = 0; first < subscriptions.size(); first += 50) {
        SubscriptionList run;
        for (qsizetype i = first; i < std::min(first + 50, subscriptions.size()); ++i)
            run.appendShared(subscriptions, i);
        runs.push_back(subscriptionParts(run, today));
    }
    const bool fromParts = state.range(0) != 0;
    for (auto _ : state) {
        SubscriptionFigures figures;
        if (fromParts) {
            SubscriptionParts parts;
            parts.today = today;
            for (const SubscriptionParts& run : runs)
                parts.append(run);
            figures = subscriptionFigures(subscriptions, document.settings(), std::move(parts));
        } else {
            figures = subscriptionFigures(subscriptions, document.settings(), today);
        }
        benchmark::DoNotOptimize(figures.figures.monthlySpend);
    }
}
BENCHMARK(BM_SubscriptionFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The security page's list with every section open.
void BM_SecurityRowsAllOpen(benchmark::State& state)
{
    ScopedClock clock(benchNow());
    ScopedLanguage language(QStringLiteral("en"));
    const SecurityReport security = analyseVault(bench::defaultLargeDocument());
    const QSet<int> open{0, 1, 2, 3, 4, 5, 6};
    for (auto _ : state) {
        QList<SecurityRow> rows = securityRows(security, open);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_SecurityRowsAllOpen)->Unit(benchmark::kMillisecond);

// The card that pays for the most subscriptions.
QString busiestCard(const VaultDocument& document)
{
    QHash<QString, int> counts;
    for (const Subscription& s : document.subscriptions())
        if (!s.cardId.isEmpty())
            ++counts[s.cardId];
    QString best;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (best.isEmpty() || it.value() > counts.value(best))
            best = it.key();
    return best;
}

void BM_WalletFiguresOneCard(benchmark::State& state)
{
    ScopedClock clock(benchNow());
    const VaultDocument& document = bench::defaultLargeDocument();
    const QString card = busiestCard(document);
    for (auto _ : state) {
        WalletFigures figures = walletFigures(document, card);
        benchmark::DoNotOptimize(figures.last12);
        benchmark::DoNotOptimize(liveSubscriptionCount(document.subscriptions(), card));
    }
    state.counters["subscriptions"] = double(walletFigures(document, card).subscriptions.size());
}
BENCHMARK(BM_WalletFiguresOneCard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
