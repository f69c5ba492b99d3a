// The palette's search, the reminder scan and the settings' comparisons over
// a large document. The palette searches on every keystroke and the scan
// runs after every change to the items or subscriptions, so both must stay
// well inside one 16 ms frame.

#include "clock.h"
#include "large_document.h"
#include "reminders.h"
#include "search_palette.h"
#include "settings_rules.h"
#include "translator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>

using namespace lonta;

namespace {

const bench::LargeDocumentShape kShape;

// Once per palette (and per change of the items or subscriptions).
void BM_PaletteIndex(benchmark::State& state)
{
    ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& doc = bench::defaultLargeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(paletteIndex(doc));
}
BENCHMARK(BM_PaletteIndex)->Unit(benchmark::kMillisecond);

// Every keystroke: the empty query, and one that matches nothing, so that
// every item and subscription is searched.
void BM_PaletteKeystroke(benchmark::State& state)
{
    ScopedLanguage language(QStringLiteral("en"));
    const VaultDocument& doc = bench::defaultLargeDocument();
    const PaletteIndex index = paletteIndex(doc);
    const QString query = state.range(0) ? QStringLiteral("zqxjv") : QString();
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPalette(doc, index, query));
}
BENCHMARK(BM_PaletteKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReminderScan(benchmark::State& state)
{
    ScopedLanguage language(QStringLiteral("en"));
    ScopedClock clock(QDateTime(kShape.today, QTime(12, 0)));
    const VaultDocument& doc = bench::defaultLargeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(reminderScan(doc));
}
BENCHMARK(BM_ReminderScan)->Unit(benchmark::kMillisecond);

// A scan whose reminders were all shown already, with a full list of keys.
void BM_ReminderScanAllRecorded(benchmark::State& state)
{
    ScopedLanguage language(QStringLiteral("en"));
    ScopedClock clock(QDateTime(kShape.today, QTime(12, 0)));
    VaultDocument doc = bench::defaultLargeDocument();
    QStringList keys;
    for (const Reminder& r : reminderScan(doc))
        keys.append(r.key);
    doc = recordNotified(keys)(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(reminderScan(doc));
}
BENCHMARK(BM_ReminderScanAllRecorded)->Unit(benchmark::kMillisecond);

void BM_SettingsFooterAndLists(benchmark::State& state)
{
    const VaultDocument& doc = bench::defaultLargeDocument();
    SettingsWorkingCopy copy = workingCopyOf(doc);
    copy.settings.theme = QStringLiteral("dark");
    for (auto _ : state) {
        benchmark::DoNotOptimize(hasUnsavedChanges(copy, doc));
        benchmark::DoNotOptimize(rateRows(copy, doc));
        benchmark::DoNotOptimize(categoryRows(copy, doc));
    }
}
BENCHMARK(BM_SettingsFooterAndLists)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
