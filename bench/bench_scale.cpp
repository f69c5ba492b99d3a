// Every step of unlocking, changing and saving a large vault, at 1,000 and
// 10,000 items, each beside the key derivation it is measured against (read
// the figures as ratios within one run; this machine's absolute times drift).
//
// Targets: from Enter to the main layout at most 1.2 times derive+decrypt; a
// change to one item of the 10,000-item document serialised, sealed and
// written in 60 ms, with under 2 ms on the GUI thread (the store's update and
// a list model's diff); the rollover of 1,000 subscriptions each 400 cycles
// overdue under 50 ms.

#include "clock.h"
#include "document_text.h"
#include "large_document.h"
#include "list_model.h"
#include "native_bridge.h"
#include "process_memory.h"
#include "schedule.h"
#include "vault/crypto.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <vector>

using namespace lonta;

namespace {

constexpr std::string_view kPassword = "correct horse battery staple";

// Keeps a result from being optimised away and lets it go outside the
// timing: what is measured is making it, not releasing it.
template <typename T> void releaseUntimed(benchmark::State& state, std::optional<T>& result)
{
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    result.reset();
    state.ResumeTiming();
}

// One document, its text and its sealed file per size, made once.
struct Fixture {
    VaultDocument document;
    QByteArray text;
    vault::VaultFile file;
};

vault::VaultKeyring& defaultKeyring()
{
    static vault::VaultKeyring keyring = vault::new_keyring(kPassword).value();
    return keyring;
}

const Fixture& fixture(int items)
{
    static std::map<int, Fixture> made;
    auto found = made.find(items);
    if (found == made.end()) {
        Fixture f;
        f.document = bench::makeLargeDocument({.items = items, .subscriptions = items / 10});
        f.text = f.document.toJson();
        f.file = vault::seal_document(defaultKeyring(), std::string_view(f.text.constData(), f.text.size()))
                     .value();
        found = made.emplace(items, std::move(f)).first;
    }
    return found->second;
}

void describe(benchmark::State& state, const Fixture& f)
{
    state.counters["documentMB"] = double(f.text.size()) / 1e6;
}

class TemporaryFolder {
public:
    TemporaryFolder()
        : m_path(std::filesystem::temp_directory_path()
            / ("lonta-bench-scale-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path vault() const { return m_path / "vault.lonta"; }

private:
    std::filesystem::path m_path;
};

// The reference: the key derivation with the default parameters and the
// decryption, what no unlock can avoid.
void BM_DeriveDecrypt(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        auto opened = vault::open_vault_file(f.file, kPassword);
        if (!opened)
            state.SkipWithError(opened.error().c_str());
        benchmark::DoNotOptimize(opened);
    }
    describe(state, f);
}

// Reading the sealed file from disk, before the key derivation can start.
void BM_ReadVaultFile(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const TemporaryFolder folder;
    if (const vault::Status written = vault::write_vault_file(folder.vault(), f.file); !written) {
        state.SkipWithError(written.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto read = vault::read_vault_file(folder.vault());
        if (!read)
            state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    describe(state, f);
}

// What the worker does from Enter until it hands the GUI thread the open
// document: derive, decrypt, and parse the text once, straight into the
// records. Compare with BM_DeriveDecrypt: the rest is the cost of opening.
void BM_UnlockToDocument(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const DocumentDefaults defaults = DocumentDefaults::current();
    for (auto _ : state) {
        auto opened = vault::open_vault_file(f.file, kPassword);
        if (!opened) {
            state.SkipWithError(opened.error().c_str());
            break;
        }
        const std::string_view text = opened->document.view();
        auto document
            = openDocumentText(QByteArray::fromRawData(text.data(), qsizetype(text.size())), defaults);
        if (!document)
            state.SkipWithError("the document did not open");
        releaseUntimed(state, document); // the app keeps it open
    }
    describe(state, f);
}

// The GUI thread's part of an unlock: the store around the opened document.
void BM_OpenStore(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    NativeBridge bridge(PlatformServices{},
        [](std::string_view, const vault::CommandArgs&) { return vault::CommandResult::success("null"); });
    for (auto _ : state) {
        VaultStore store(bridge, f.document);
        benchmark::DoNotOptimize(store.revision());
    }
    describe(state, f);
}

// Text to records, from the bytes the decryption gives.
void BM_OpenDocumentText(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        auto document = openDocumentText(f.text);
        if (!document)
            state.SkipWithError("the document did not open");
        releaseUntimed(state, document); // the app keeps it open
    }
    describe(state, f);
}

// The pass over the text that finds where the long lists' elements lie,
// before they are read side by side.
void BM_ScanText(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanDocumentText(f.text));
    describe(state, f);
}

// Every record of a long list read straight from its text on one thread:
// what the slices of an opening cost in all, without the threads that share
// them out.
template <typename Record>
void readRecordsFromText(
    benchmark::State& state, const DocumentTextScan::List& (*listOf)(const DocumentTextScan&))
{
    const Fixture& f = fixture(int(state.range(0)));
    const DocumentTextScan scan = scanDocumentText(f.text);
    const DocumentTextScan::List& list = listOf(scan);
    const QByteArrayView text(f.text);
    for (auto _ : state) {
        std::optional<std::vector<Record>> records(std::in_place);
        records->reserve(list.elements.size());
        for (const auto& element : list.elements) {
            std::optional<Record> record
                = Record::fromPlainText(text.sliced(element.begin, element.end - element.begin));
            if (!record) {
                state.SkipWithError("a record did not read straight from its text");
                return;
            }
            records->push_back(std::move(*record));
        }
        releaseUntimed(state, records);
    }
    describe(state, f);
}
void BM_ReadItemsFromText(benchmark::State& state)
{
    readRecordsFromText<VaultItem>(
        state, [](const DocumentTextScan& scan) -> const auto& { return scan.items; });
}
void BM_ReadSubscriptionsFromText(benchmark::State& state)
{
    readRecordsFromText<Subscription>(
        state, [](const DocumentTextScan& scan) -> const auto& { return scan.subscriptions; });
}

// The two steps of opening the text: the JSON parse (with the one pass that
// reads what the parser does not tell) ...
void BM_ParseText(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        const DocumentTextScan scan = scanDocumentText(f.text);
        std::optional<QJsonDocument> json = QJsonDocument::fromJson(f.text);
        benchmark::DoNotOptimize(scan);
        releaseUntimed(state, json); // its objects live on in the records
    }
    describe(state, f);
}

// ... and the parsed object into the records, defaults filled in.
void BM_ReadRecords(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const QJsonObject parsed = QJsonDocument::fromJson(f.text).object();
    const QStringList rateOrder = storedRateOrder(scanDocumentText(f.text));
    const DocumentDefaults defaults = DocumentDefaults::current();
    for (auto _ : state) {
        std::optional<VaultDocument> document = normaliseDocument(parsed, rateOrder, defaults);
        releaseUntimed(state, document); // the app keeps it open
    }
    describe(state, f);
}

// What an open document holds: the resident memory it adds, opened from
// its text as an unlock opens it (its records and their stored objects).
void BM_DocumentMemory(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    std::vector<VaultDocument> open;
    const double before = bench::processMemoryMB();
    for (auto _ : state) {
        auto document = openDocumentText(f.text);
        if (!document) {
            state.SkipWithError("the document did not open");
            break;
        }
        open.push_back(std::move(*document));
    }
    state.counters["residentMBEach"]
        = (bench::processMemoryMB() - before) / double(std::max<size_t>(open.size(), 1));
    describe(state, f);
}

// One item renamed, as an editor's save does it.
VaultDocument renamed(const VaultDocument& document, int serial)
{
    ItemList items = document.items();
    VaultItem& item = items[items.size() / 2];
    item.name = QStringLiteral("Renamed %1").arg(serial);
    item.updatedAt = nowTimestamp();
    return document.withItems(std::move(items));
}

void BM_ToJson(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const VaultDocument changed = renamed(f.document, 1);
    for (auto _ : state) {
        QByteArray text = changed.toJson();
        benchmark::DoNotOptimize(text);
    }
    describe(state, f);
}

void BM_SealAndWrite(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const TemporaryFolder folder;
    for (auto _ : state) {
        auto sealed
            = vault::seal_document(defaultKeyring(), std::string_view(f.text.constData(), f.text.size()));
        const vault::Status written = vault::write_vault_file(folder.vault(), sealed.value());
        if (!written)
            state.SkipWithError(written.error().c_str());
    }
    describe(state, f);
}

// What the worker does for one change: one serialisation, straight from the
// records, sealing, writing.
void BM_SaveOneChange(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const TemporaryFolder folder;
    const VaultDocument changed = renamed(f.document, 1);
    for (auto _ : state) {
        const QByteArray text = changed.toJson();
        auto sealed = vault::seal_document(defaultKeyring(), std::string_view(text.constData(), text.size()));
        const vault::Status written = vault::write_vault_file(folder.vault(), sealed.value());
        if (!written)
            state.SkipWithError(written.error().c_str());
    }
    describe(state, f);
}

// A list of every item, brought up to date the way every page's models are.
class ItemRows : public ListModelBase {
public:
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void sync(ItemList next)
    {
        syncRows(m_rows, std::move(next), [](const VaultItem& item) -> const QString& { return item.id; });
    }

private:
    ItemList m_rows;
};

// The GUI thread's part of one change: the store's update (the change itself
// included) and a model's diff over every item. The save it schedules is the
// worker's and is not run here.
void BM_UpdateAndDiff(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    NativeBridge bridge(PlatformServices{},
        [](std::string_view, const vault::CommandArgs&) { return vault::CommandResult::success("null"); });
    VaultStore store(bridge, f.document);
    ItemRows rows;
    rows.sync(store.data().items());
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        store.update([serial](const VaultDocument& document) { return renamed(document, serial); });
        rows.sync(store.data().items());
    }
    describe(state, f);
}

void BM_RollOverDue_1000x400(benchmark::State& state)
{
    const QDate today(2026, 5, 14);
    ScopedClock clock(QDateTime(today, QTime(9, 0)));
    const SubscriptionList subscriptions = bench::makeOverdueSubscriptions(1000, 400, today);
    for (auto _ : state) {
        auto rolled = rollOverDue(subscriptions);
        releaseUntimed(state, rolled); // the app keeps them in the document
    }
}

// Its lanes run in threads: the CPU column counts them all.
BENCHMARK(BM_DeriveDecrypt)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_ReadVaultFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnlockToDocument)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);
// Reading the records runs on every core: wall time, beside the CPU of all.
BENCHMARK(BM_OpenDocumentText)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ScanText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItemsFromText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSubscriptionsFromText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentMemory)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_OpenStore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToJson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealAndWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOneChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateAndDiff)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollOverDue_1000x400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the store's timers and the bridge's worker
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
