// The vault page over 10,000 items: opening it (index, order, rows, counts),
// one search keystroke (filter and sort into the list model), a change to one
// item, and the item view. One frame is 16 ms.

#include "item_detail_model.h"
#include "large_document.h"
#include "native_bridge.h"
#include "translator.h"
#include "vault_browser.h"
#include "vault_browser_model.h"
#include "vault_store.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lonta;

namespace {

// A store over the large document whose saves go nowhere.
struct Vault {
    Vault()
        : bridge(PlatformServices{},
            [](std::string_view, const vault::CommandArgs&) { return vault::CommandResult::success("null"); })
        , store(bridge, bench::defaultLargeDocument())
    {
    }

    NativeBridge bridge;
    VaultStore store;
};

void BM_OpenPage(benchmark::State& state)
{
    Vault vault;
    for (auto _ : state) {
        VaultBrowserModel browser;
        browser.setStore(&vault.store);
        benchmark::DoNotOptimize(browser.items()->rowCount());
    }
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond);

// Typing a word letter by letter, then clearing it: each step is one
// keystroke of the search field.
void BM_SearchKeystroke(benchmark::State& state)
{
    Vault vault;
    VaultBrowserModel browser;
    browser.setStore(&vault.store);
    const QStringList steps{"g", "gi", "git", "gith", "githu", "github", "github 1", "github 12", "", "s",
        QString::fromUtf8("şi"), QString::fromUtf8("şir"), "sirket", "", "example", "4321", ""};
    qsizetype step = 0;
    for (auto _ : state) {
        browser.setSearchText(steps.at(step));
        step = (step + 1) % steps.size();
        benchmark::DoNotOptimize(browser.items()->rowCount());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The same keystrokes with a type filter on.
void BM_SearchKeystrokeInAFilter(benchmark::State& state)
{
    Vault vault;
    VaultBrowserModel browser;
    browser.setStore(&vault.store);
    browser.setFilter(VaultBrowserModel::FilterKind::Type, QStringLiteral("login"));
    const QStringList steps{"n", "ne", "net", "netf", "netfl", "netfli", "netflix", ""};
    qsizetype step = 0;
    for (auto _ : state) {
        browser.setSearchText(steps.at(step));
        step = (step + 1) % steps.size();
        benchmark::DoNotOptimize(browser.items()->rowCount());
    }
}
BENCHMARK(BM_SearchKeystrokeInAFilter)->Unit(benchmark::kMillisecond);

// One item's user name changes through the store, with the page open: the
// document change, the index and the one row. Counts the rows touched.
void BM_ChangeOneItem(benchmark::State& state)
{
    Vault vault;
    VaultBrowserModel browser;
    browser.setStore(&vault.store);
    int rowsChanged = 0;
    int resets = 0;
    QObject::connect(browser.items(), &QAbstractItemModel::dataChanged, [&] { ++rowsChanged; });
    QObject::connect(browser.items(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("user-%1@example.com").arg(++round);
        vault.store.update([&](const VaultDocument& document) {
            ItemList items = document.items();
            items[5000].username = name;
            return document.withItems(std::move(items));
        });
    }
    state.counters["rowsChangedPerChange"] = double(rowsChanged) / double(round);
    state.counters["resets"] = resets;
}
BENCHMARK(BM_ChangeOneItem)->Unit(benchmark::kMillisecond);

// The same change without the page, for the share the store itself takes.
void BM_ChangeOneItemStoreOnly(benchmark::State& state)
{
    Vault vault;
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("user-%1@example.com").arg(++round);
        vault.store.update([&](const VaultDocument& document) {
            ItemList items = document.items();
            items[5000].username = name;
            return document.withItems(std::move(items));
        });
    }
}
BENCHMARK(BM_ChangeOneItemStoreOnly)->Unit(benchmark::kMillisecond);

void BM_ShowItem(benchmark::State& state)
{
    Vault vault;
    const QString first = bench::defaultLargeDocument().items().at(100).id;
    const QString second = bench::defaultLargeDocument().items().at(9000).id;
    bool flip = false;
    ItemDetailModel detail;
    detail.setStore(&vault.store);
    for (auto _ : state) {
        detail.setItemId((flip = !flip) ? first : second);
        benchmark::DoNotOptimize(detail.typeRows()->rowCount());
    }
}
BENCHMARK(BM_ShowItem)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Translator::setLanguage(QStringLiteral("tr"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
