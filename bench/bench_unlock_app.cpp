// Unlocking a large vault in the real interface: from Enter in the lock
// screen to the first frame of the main layout, beside deriving the key and
// decrypting the same file alone, and what the process then holds.
//
// Runs the whole app offscreen over the real vault commands (the test
// harness), with the software scene graph the app picks where there is no
// GPU, and with the allocator set up as the app sets it (freed memory
// scrubbed, large blocks given back). Read the figures as ratios within one
// run.

#include "app_harness.h"
#include "freed_memory.h"
#include "large_document.h"
#include "process_memory.h"
#include "vault/crypto.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace lonta;
using lonta::testing::AppHarness;

namespace {

const QString kPassword = QStringLiteral("correct horse battery staple");

QByteArray largeText(int items)
{
    return bench::makeLargeDocument({.items = items, .subscriptions = items / 10}).toJson();
}

QQuickItem* passwordInput(AppHarness& app)
{
    QQuickItem* scope = app.item(QStringLiteral("passwordField"));
    return scope ? scope->property("input").value<QQuickItem*>() : nullptr;
}

// Whether the main layout's page has been built.
bool pageShown(AppHarness& app)
{
    const QQuickItem* loader = app.item(QStringLiteral("pageLoader"));
    return loader && loader->property("item").value<QQuickItem*>();
}

// Deriving the key and decrypting the file at `path` alone, in milliseconds;
// negative when it does not open.
double deriveDecryptMs(const QString& path)
{
    const auto file = vault::read_vault_file(std::filesystem::path(path.toStdU16String()));
    if (!file)
        return -1;
    QElapsedTimer timer;
    timer.start();
    const auto opened = vault::open_vault_file(file.value(), kPassword.toStdString());
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return opened ? ms : -1;
}

// One change saved, as an editor's save makes it: true once the store says
// it is written.
bool saveOneChange(AppHarness& app)
{
    VaultStore* store = app.store();
    if (!store)
        return false;
    QEventLoop wait;
    QTimer::singleShot(60000, &wait, &QEventLoop::quit);
    bool saving = false;
    const auto watched = QObject::connect(store, &VaultStore::saveStateChanged, [&] {
        if (store->saveState() == VaultStore::SaveState::Saving)
            saving = true;
        else
            wait.quit();
    });
    store->update([](const VaultDocument& document) {
        ItemList items = document.items();
        VaultItem& item = items[items.size() / 2];
        item.name += QLatin1Char('!');
        return document.withItems(std::move(items));
    });
    if (store->saveState() == VaultStore::SaveState::Saving)
        saving = true;
    if (saving)
        wait.exec();
    QObject::disconnect(watched);
    return saving && store->saveState() == VaultStore::SaveState::Saved;
}

// Enter to the first frame the window shows with the main layout and its
// page in it. Averaged over the rounds; the first round, with nothing of the
// interface built before, is reported on its own. Each round also derives and
// decrypts the same file alone just before: the median of the rounds' ratios
// holds however this machine's speed drifts during the run.
void BM_UnlockToMainLayout(benchmark::State& state)
{
    AppHarness app(AppHarness::Options{.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})")});
    if (!app.createVault(kPassword, largeText(int(state.range(0)))) || !app.load()
        || !app.waitForState(QStringLiteral("locked"))) {
        state.SkipWithError("the vault did not open in the app");
        return;
    }
    AppHarness::settle();
    const double lockedMB = bench::processMemoryMB("VmRSS:");
    double unlockedMB = 0;
    double toStateMs = 0; // Enter to the unlocked state: the worker's part, mostly
    double firstMs = 0; // the first unlock after start, as a user meets it
    double firstUnlockedMB = 0;
    double savedMB = 0; // unlocked, after the last round's change is saved
    benchmark::IterationCount round = 0;
    std::vector<double> ratios;
    std::vector<double> beyondMs; // Enter to the frame less derive + decrypt alone
    for (auto _ : state) {
        const double aloneMs = deriveDecryptMs(app.vaultPath());
        if (aloneMs <= 0) {
            state.SkipWithError("the vault file did not open alone");
            break;
        }
        QQuickItem* input = passwordInput(app);
        if (!input) {
            state.SkipWithError("no password field");
            break;
        }
        input->setProperty("text", QString());
        app.typeInto(input, kPassword);

        // The moments are taken where they happen, not where the wait
        // notices them; and the wait is an event loop that wakes as the app's
        // does (a polling wait would sleep between its looks).
        QEventLoop wait;
        QTimer::singleShot(60000, &wait, &QEventLoop::quit);
        QElapsedTimer timer;
        qint64 unlockedAt = -1;
        qint64 framedAt = -1;
        const auto unlocked = QObject::connect(app.rootState(), &RootState::stateChanged, [&] {
            if (unlockedAt < 0 && app.rootState()->stateText() == QLatin1String("unlocked"))
                unlockedAt = timer.nsecsElapsed();
        });
        const auto framed = QObject::connect(app.window(), &QQuickWindow::frameSwapped, [&] {
            // The moment of the frame, before the search of the window's
            // items below, which is the benchmark's own time.
            const qint64 at = timer.nsecsElapsed();
            // The layout is made hidden while the key is derived: it counts
            // once the vault is open and it shows.
            if (framedAt < 0 && unlockedAt >= 0 && app.item(QStringLiteral("mainLayout")) && pageShown(app)) {
                framedAt = at;
                QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
            }
        });
        timer.start();
        app.key(Qt::Key_Return);
        if (framedAt < 0)
            wait.exec();
        const bool shown = framedAt >= 0;
        QObject::disconnect(unlocked);
        QObject::disconnect(framed);
        if (!shown) {
            state.SkipWithError("the main layout did not show");
            break;
        }
        const double seconds = double(framedAt) / 1e9;
        state.SetIterationTime(seconds);
        ratios.push_back(seconds * 1e3 / aloneMs);
        beyondMs.push_back(seconds * 1e3 - aloneMs);
        toStateMs += double(unlockedAt) / 1e6;

        AppHarness::settle(1000);
        unlockedMB = bench::processMemoryMB("VmRSS:");
        if (firstMs == 0) {
            firstMs = seconds * 1e3;
            firstUnlockedMB = unlockedMB;
        }
        if (++round == state.max_iterations) {
            if (!saveOneChange(app)) {
                state.SkipWithError("the change was not saved");
                break;
            }
            AppHarness::settle(1000);
            savedMB = bench::processMemoryMB("VmRSS:");
        }
        app.key(Qt::Key_L, Qt::ControlModifier);
        if (!app.waitForState(QStringLiteral("locked"))) {
            state.SkipWithError("the vault did not lock");
            break;
        }
        AppHarness::settle();
    }
    const double rounds = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["toStateMs"] = toStateMs / rounds;
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    };
    if (!ratios.empty()) {
        // Enter to the first frame over derive + decrypt alone, and what it
        // takes beyond them.
        state.counters["ratio"] = median(ratios);
        state.counters["beyondMs"] = median(beyondMs);
    }
    state.counters["firstMs"] = firstMs;
    state.counters["firstUnlockedMB"] = firstUnlockedMB;
    state.counters["lockedMB"] = lockedMB;
    state.counters["unlockedMB"] = unlockedMB;
    state.counters["savedMB"] = savedMB;
    state.counters["peakMB"] = bench::processMemoryMB("VmHWM:");
    AppHarness::settle(1000);
    state.counters["lockedAfterMB"] = bench::processMemoryMB("VmRSS:"); // back on the lock screen
}

// The yardstick: deriving the key and decrypting the same file.
void BM_DeriveDecrypt(benchmark::State& state)
{
    const QByteArray text = largeText(int(state.range(0)));
    auto keyring = vault::new_keyring(kPassword.toStdString()).value();
    const auto file = vault::seal_document(keyring, std::string_view(text.constData(), text.size())).value();
    const std::string password = kPassword.toStdString();
    for (auto _ : state) {
        auto opened = vault::open_vault_file(file, password);
        if (!opened)
            state.SkipWithError(opened.error().c_str());
        benchmark::DoNotOptimize(opened);
    }
}

BENCHMARK(BM_DeriveDecrypt)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_UnlockToMainLayout)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    // As the app's own main does.
    lonta::shell::scrubFreedMemory();
    lonta::shell::growOpeningHeapsAhead();
    AppHarness::ensureApplication(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
