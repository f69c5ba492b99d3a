#include "vault_document.h"

#include "clock.h"
#include "day_string.h"
#include "document_text.h"
#include "json_writer.h"
#include "secret_text.h"
#include "slice_crew.h"
#include "translator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <latch>
#include <random>
#include <vector>

namespace lonta {

struct VaultDocument::Data {
    QJsonObject source; // the stored top level, for members we do not know
    QJsonValue version = 1;
    ItemList items;
    QList<Folder> folders;
    SubscriptionList subscriptions;
    QStringList categories;
    QStringList notified;
    Settings settings;
};

namespace {

#define L(s) QLatin1String(s)

bool interfaceIsTurkish()
{
    return Translator::currentLanguage() == L("tr");
}

// Opening a large document in slices.
//
// Most of a large document is its items and subscriptions, and the thread
// that opens it has nothing else to do meanwhile: so the elements of each
// long list are parsed and read into records in slices, side by side on the
// threads of a crew, while the rest of the document (the text with those
// lists' contents cut out) is parsed here. The scan of the text says where
// the elements lie; the parser has the last word. Any surprise (a slice
// that does not parse or holds another number of elements than the scan saw,
// a gap between elements that is not a comma, a list named twice) gives up,
// and the caller opens the text whole, which reports the fault. Elements that
// are not records are kept in their places: the parsed lists then go back
// into the document's top level, which reads them as a whole text would.

// Lists shorter than these are read with the rest of the document.
constexpr qsizetype kLeastItemsSliced = 500;
constexpr qsizetype kLeastSubscriptionsSliced = 250;
// The elements of one slice. Slices are many and small, so that the threads
// share them out evenly however fast each one turns out to be; a
// subscription with its payments weighs several items.
constexpr qsizetype kItemsPerSlice = 250;
constexpr qsizetype kSubscriptionsPerSlice = 50;
// A text shorter than this holds too few items to be sliced.
constexpr qsizetype kLeastSlicedText = 64 * 1024;

qsizetype slicesFor(qsizetype elements, qsizetype perSlice)
{
    return std::max<qsizetype>(1, elements / perSlice);
}

// Where slice `s` of `slices` begins in a list of `n` elements (`s` ==
// `slices` for where the last one ends): the slices as even as whole
// elements allow.
qsizetype sliceStart(qsizetype n, qsizetype slices, qsizetype s)
{
    return n * s / slices;
}

bool onlySpace(QByteArrayView text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Whether `between` is what separates two elements of a list: a comma, with
// nothing but white space around it.
bool separatesElements(QByteArrayView between)
{
    const qsizetype comma = between.indexOf(',');
    return comma >= 0 && onlySpace(between.first(comma)) && onlySpace(between.sliced(comma + 1));
}

template <typename List> struct Slice {
    QJsonArray stored; // the elements as parsed, when parsed as one array
    List records; // those that are records, read
    bool stray = false; // an element that is not a record
};

// Elements [first, last) of `list` in `text` when every one is an object:
// each read where it lies, with no copy of the slice and no array around
// them (a plain record straight from its text, any other parsed first).
// Nothing when one is not an object or does not parse, or when what lies
// between two is not a comma.
template <typename List>
std::optional<List> readEachRecord(
    QByteArrayView text, const DocumentTextScan::List& list, qsizetype first, qsizetype last)
{
    using Record = typename List::value_type;
    List records;
    records.reserve(last - first);
    for (qsizetype i = first; i < last; ++i) {
        const DocumentTextScan::List::Element& element = list.elements.at(i);
        if (i > first) {
            const qsizetype after = list.elements.at(i - 1).end;
            if (!separatesElements(text.sliced(after, element.begin - after)))
                return std::nullopt;
        }
        if (text.at(element.begin) != '{')
            return std::nullopt;
        if constexpr (requires { Record::fromPlainText(QByteArrayView()); }) {
            if (std::optional<Record> record
                = Record::fromPlainText(text.sliced(element.begin, element.end - element.begin))) {
                records.append(std::move(*record));
                continue;
            }
        }
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(
            QByteArray::fromRawData(text.data() + element.begin, element.end - element.begin), &error);
        if (error.error != QJsonParseError::NoError || !parsed.isObject())
            return std::nullopt;
        records.append(Record::fromJson(parsed.object()));
    }
    return records;
}

// Elements [first, last) of `list` in `text`, parsed and read; nothing when
// they do not parse as that many elements.
template <typename List>
std::optional<Slice<List>> readSlice(
    QByteArrayView text, const DocumentTextScan::List& list, qsizetype first, qsizetype last)
{
    if (std::optional<List> records = readEachRecord<List>(text, list, first, last)) {
        Slice<List> slice;
        slice.records = std::move(*records);
        return slice;
    }
    // Some element is not a record (or something is amiss, which the parse
    // of the whole slice finds).
    using Record = typename List::value_type;
    const qsizetype begin = list.elements.at(first).begin;
    const qsizetype end = list.elements.at(last - 1).end;
    QByteArray array;
    array.reserve(end - begin + 2);
    array.append('[');
    array.append(text.sliced(begin, end - begin));
    array.append(']');
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(array, &error);
    wipe(array);
    if (error.error != QJsonParseError::NoError || !parsed.isArray())
        return std::nullopt;
    Slice<List> slice;
    slice.stored = parsed.array();
    if (slice.stored.size() != last - first)
        return std::nullopt;
    slice.records.reserve(slice.stored.size());
    for (const QJsonValue& e : std::as_const(slice.stored)) {
        if (e.isObject())
            slice.records.append(Record::fromJson(e.toObject()));
        else
            slice.stray = true;
    }
    return slice;
}

// The slices of `list`, to be read; nothing when the text between them is
// not what a well-formed list holds there.
template <typename List> using SliceJobs = std::vector<SliceJob<std::optional<Slice<List>>>>;

// `sliced`, when given, is called on the reading thread with each slice that
// read as records alone, and the position of its first element. A slice is
// read a second time when its first reading runs late; `holder`, when given,
// holds the text's memory for as long as a reading may still be under way
// (one that lost may outlast the opening).
template <typename List>
std::optional<SliceJobs<List>> makeSlices(QByteArrayView text, const DocumentTextScan::List& list,
    qsizetype slices, const std::function<void(const List&, qsizetype)>& sliced = {},
    const std::shared_ptr<const void>& holder = {})
{
    if (list.count != 1 || list.open < 0 || list.close <= list.open || list.elements.isEmpty())
        return std::nullopt;
    const qsizetype n = list.elements.size();
    const auto gap = [&](qsizetype from, qsizetype to) { return text.sliced(from, to - from); };
    if (!onlySpace(gap(list.open + 1, list.elements.first().begin))
        || !onlySpace(gap(list.elements.last().end, list.close)))
        return std::nullopt;
    for (qsizetype s = 1; s < slices; ++s) {
        const qsizetype at = sliceStart(n, slices, s);
        if (!separatesElements(gap(list.elements.at(at - 1).end, list.elements.at(at).begin)))
            return std::nullopt;
    }
    SliceJobs<List> jobs;
    jobs.reserve(slices);
    for (qsizetype s = 0; s < slices; ++s) {
        const qsizetype first = sliceStart(n, slices, s);
        const qsizetype last = sliceStart(n, slices, s + 1);
        // The list's places are shared, not copied.
        jobs.emplace_back(
            [text, list, first, last, holder] { return readSlice<List>(text, list, first, last); },
            [sliced, first](const std::optional<Slice<List>>& slice) {
                if (!slice->stray && sliced)
                    sliced(slice->records, first);
            });
    }
    return jobs;
}

// The slices joined, or nothing when one failed. Every job is waited for.
// The parsed elements are joined only when some are not records.
template <typename List> std::optional<Slice<List>> joinSlices(SliceJobs<List>& jobs)
{
    std::vector<Slice<List>> slices;
    bool failed = false;
    for (auto& job : jobs) {
        std::optional<Slice<List>> slice = job.get();
        if (slice)
            slices.push_back(std::move(*slice));
        else
            failed = true;
    }
    if (failed)
        return std::nullopt;
    Slice<List> joined;
    for (const Slice<List>& slice : slices) {
        joined.records.append(slice.records);
        joined.stray = joined.stray || slice.stray;
    }
    if (joined.stray) {
        // A slice read record by record holds only records, each of which
        // writes the object it was read from.
        for (const Slice<List>& slice : slices) {
            if (slice.stored.isEmpty()) {
                for (const auto& record : slice.records)
                    joined.stored.append(record.toJson());
            } else {
                for (const QJsonValue& e : slice.stored)
                    joined.stored.append(e);
            }
        }
    }
    return joined;
}

std::optional<VaultDocument> openInSlices(const QByteArray& text, const DocumentTextScan& scan,
    SliceCrew& crew, const DocumentDefaults& defaults, const OpeningHooks& hooks,
    const std::shared_ptr<const void>& textHolder)
{
    const auto& itemsRead = hooks.itemsRead;
    const auto& restRead = hooks.restRead;
    const qsizetype itemCount = scan.items.elements.size();
    if (itemCount < kLeastItemsSliced || scan.subscriptions.count > 1)
        return std::nullopt;
    auto items = makeSlices<ItemList>(
        text, scan.items, slicesFor(itemCount, kItemsPerSlice), hooks.itemsSliced, textHolder);
    if (!items)
        return std::nullopt;
    // The subscriptions, each with its payments, are sliced too once there
    // are enough of them; they are read first, since they are joined first.
    std::optional<SliceJobs<SubscriptionList>> subscriptions;
    if (const qsizetype count = scan.subscriptions.elements.size(); count >= kLeastSubscriptionsSliced)
        subscriptions = makeSlices<SubscriptionList>(text, scan.subscriptions,
            slicesFor(count, kSubscriptionsPerSlice), hooks.subscriptionsSliced, textHolder);
    if (subscriptions)
        for (const auto& job : *subscriptions)
            crew.add(job.task());
    for (const auto& job : *items)
        crew.add(job.task());
    crew.handOut();

    // The rest: the text with the sliced lists' contents cut out.
    QList<std::pair<qsizetype, qsizetype>> cuts{{scan.items.open + 1, scan.items.close}};
    if (subscriptions)
        cuts.append({scan.subscriptions.open + 1, scan.subscriptions.close});
    std::sort(cuts.begin(), cuts.end());
    QByteArray rest;
    qsizetype cutOut = 0;
    for (const auto& [begin, end] : cuts)
        cutOut += end - begin;
    rest.reserve(text.size() - cutOut);
    qsizetype at = 0;
    for (const auto& [begin, end] : cuts) {
        rest.append(QByteArrayView(text).sliced(at, begin - at));
        at = end;
    }
    rest.append(QByteArrayView(text).sliced(at));
    QJsonParseError error;
    QJsonDocument parsed = QJsonDocument::fromJson(rest, &error);
    wipe(rest);

    // The subscriptions, fewer than the items, are joined first: the
    // document but for its items can then be made, and work started from it,
    // while the items are still being read. Meanwhile this thread reads
    // their slices too, the first handed out; once none of them is left to
    // take, the items' slices one at a time, rather than spin beside the
    // threads still reading them.
    std::optional<Slice<SubscriptionList>> subscriptionList;
    if (subscriptions) {
        crew.pitchInUntil(
            [&] {
                // Each asked, so that any that runs late is read again here.
                bool read = true;
                for (auto& job : *subscriptions)
                    read = job.settled() && read;
                return read;
            },
            subscriptions->size());
        subscriptionList = joinSlices(*subscriptions);
    }
    QJsonObject top = parsed.object();
    // A list whose elements were all records stays empty in the top level
    // (it is written from its records and nothing stray). A list with stray
    // elements goes back in whole, as parsed, and is read from there, so
    // they keep their places (rare: the records are read a second time).
    const bool restRight = error.error == QJsonParseError::NoError && parsed.isObject()
        && (!subscriptions || subscriptionList) && top.value(L("items")) == QJsonArray()
        && (!subscriptions || top.value(L("subscriptions")) == QJsonArray());
    const bool straySubscriptions = subscriptionList && subscriptionList->stray;
    VaultDocument withoutItems;
    if (restRight) {
        if (straySubscriptions)
            top.insert(L("subscriptions"), subscriptionList->stored);
        withoutItems = normaliseDocument(top, storedRateOrder(scan), defaults);
        if (subscriptionList && !straySubscriptions)
            withoutItems = withoutItems.withSubscriptions(std::move(subscriptionList->records));
        if (restRead)
            restRead(withoutItems);
    }

    crew.pitchIn();
    std::optional<Slice<ItemList>> itemList = joinSlices(*items);
    const bool handed = restRight && itemList && !itemList->stray && itemsRead;
    if (handed)
        itemsRead(itemList->records);
    if (!restRight || !itemList)
        return std::nullopt;
    VaultDocument document;
    if (itemList->stray) {
        top.insert(L("items"), itemList->stored);
        document = normaliseDocument(top, storedRateOrder(scan), defaults)
                       .withSubscriptions(withoutItems.subscriptions());
    } else {
        document = withoutItems.withItems(std::move(itemList->records));
    }
    if (itemsRead && !handed)
        itemsRead(document.items());
    return document;
}

// Writing a long list in slices: the elements of each slice written into a
// text of their own on some thread of the crew, the texts then joined in
// order. Written as the list is written whole, byte for byte.
struct WrittenSlice {
    QByteArray text;

    WrittenSlice() = default;
    WrittenSlice(WrittenSlice&&) noexcept = default;
    WrittenSlice& operator=(WrittenSlice&&) noexcept = default;
    ~WrittenSlice() { wipe(text); }
};

using WriteJobs = std::vector<SliceJob<std::optional<WrittenSlice>>>;

constexpr qsizetype kItemTextBytes = 640; // about, to reserve
constexpr qsizetype kSubscriptionTextBytes = 1800;

// Nothing for a list too short to slice or one that keeps stray elements.
template <typename List>
WriteJobs writeSlices(
    const List& records, const QJsonValue& stored, qsizetype least, qsizetype perSlice, qsizetype bytesEach)
{
    const qsizetype n = records.size();
    if (n < least || !writesRecordsAlone(stored))
        return {};
    const qsizetype slices = slicesFor(n, perSlice);
    WriteJobs jobs;
    jobs.reserve(slices);
    for (qsizetype s = 0; s < slices; ++s) {
        const qsizetype first = sliceStart(n, slices, s);
        const qsizetype last = sliceStart(n, slices, s + 1);
        // Made here, so that the texts come from this thread's heap, which
        // has them back whole when they go, rather than from the heaps of
        // the threads that write them, which would keep them.
        QByteArray room;
        room.reserve((last - first) * bytesEach);
        jobs.emplace_back([records, first, last, room = std::move(room)]() mutable {
            std::optional<WrittenSlice> slice(std::in_place);
            slice->text = std::move(room);
            JsonWriter writer(slice->text);
            writeRecordElements(writer, records, first, last);
            return slice;
        });
    }
    return jobs;
}

// The list from its slices' texts; a slice whose writing threw is written
// here, which then reports the trouble.
template <typename List> void joinWritten(JsonWriter& writer, WriteJobs& jobs, const List& records)
{
    const qsizetype n = records.size();
    const qsizetype slices = qsizetype(jobs.size());
    writer.beginArray();
    for (qsizetype s = 0; s < slices; ++s) {
        if (const std::optional<WrittenSlice> slice = jobs[s].get()) {
            writer.element();
            writer.raw(slice->text);
        } else {
            writeRecordElements(writer, records, sliceStart(n, slices, s), sliceStart(n, slices, s + 1));
        }
    }
    writer.endArray();
}

std::atomic<void (*)(std::size_t)> g_openingThreadStart{nullptr};

// What each thread that reads slices is asked to have ready for a document
// of `bytes`. Its records take about four times the text they are read
// from; each reader gets about half of its even share of them, so that
// one that takes fewer slices than the others leaves little unused.
std::size_t readerShare(std::size_t bytes, int readers)
{
    if (bytes < std::size_t(kLeastSlicedText))
        return 0; // read whole, on the opening thread
    return 2 * bytes / std::size_t(std::max(readers, 1));
}

} // namespace

void setOpeningThreadStart(void (*start)(std::size_t share))
{
    g_openingThreadStart.store(start, std::memory_order_release);
}

void prepareOpening(std::size_t documentBytes)
{
    QThreadPool::globalInstance()->start([documentBytes] {
        // As many tasks as threads, each held until all have started, so
        // that every thread is made (and each prepares once).
        QThreadPool& pool = openingPool();
        const int threads = pool.maxThreadCount();
        const std::size_t share = readerShare(documentBytes, threads);
        auto started = std::make_shared<std::latch>(threads);
        for (int i = 0; i < threads; ++i) {
            const bool made = pool.tryStart([started, share] {
                started->arrive_and_wait();
                if (const auto start = g_openingThreadStart.load(std::memory_order_acquire))
                    start(share);
            });
            if (!made)
                started->count_down();
        }
    });
}

VaultDocument::VaultDocument()
    : m_d(std::make_shared<const Data>())
{
}

VaultDocument::VaultDocument(std::shared_ptr<const Data> d)
    : m_d(std::move(d))
{
}

const QJsonValue& VaultDocument::version() const
{
    return m_d->version;
}
const ItemList& VaultDocument::items() const
{
    return m_d->items;
}
const QList<Folder>& VaultDocument::folders() const
{
    return m_d->folders;
}
const SubscriptionList& VaultDocument::subscriptions() const
{
    return m_d->subscriptions;
}
const QStringList& VaultDocument::categories() const
{
    return m_d->categories;
}
const QStringList& VaultDocument::notified() const
{
    return m_d->notified;
}
const Settings& VaultDocument::settings() const
{
    return m_d->settings;
}

template <typename F> VaultDocument VaultDocument::changed(F&& edit) const
{
    auto d = std::make_shared<Data>(*m_d);
    edit(*d);
    return VaultDocument(std::move(d));
}

VaultDocument VaultDocument::withItems(ItemList v) const
{
    return changed([&](Data& d) { d.items = std::move(v); });
}

VaultDocument VaultDocument::withFolders(QList<Folder> v) const
{
    return changed([&](Data& d) { d.folders = std::move(v); });
}

VaultDocument VaultDocument::withSubscriptions(SubscriptionList v) const
{
    return changed([&](Data& d) { d.subscriptions = std::move(v); });
}

VaultDocument VaultDocument::withCategories(QStringList v) const
{
    return changed([&](Data& d) { d.categories = std::move(v); });
}

VaultDocument VaultDocument::withNotified(QStringList v) const
{
    return changed([&](Data& d) { d.notified = std::move(v); });
}

VaultDocument VaultDocument::withSettings(Settings v) const
{
    return changed([&](Data& d) { d.settings = std::move(v); });
}

const VaultItem* VaultDocument::findItem(const QString& id) const
{
    for (const auto& item : m_d->items)
        if (item.id == id)
            return &item;
    return nullptr;
}

const Subscription* VaultDocument::findSubscription(const QString& id) const
{
    for (const auto& sub : m_d->subscriptions)
        if (sub.id == id)
            return &sub;
    return nullptr;
}

const Folder* VaultDocument::findFolder(const QString& id) const
{
    for (const auto& folder : m_d->folders)
        if (folder.id == id)
            return &folder;
    return nullptr;
}

QJsonObject VaultDocument::toJsonObject() const
{
    // Stored list entries that are not records (or not texts) are skipped by
    // every rule but written back where they stood.
    const auto list = [this](QLatin1String key, QJsonArray written, QJsonValue::Type kind) {
        return keepMalformedEntries(std::move(written), m_d->source.value(key), kind);
    };
    QJsonObject out = m_d->source;
    out.insert(L("version"), m_d->version);
    out.insert(L("items"), list(L("items"), writeRecords(m_d->items), QJsonValue::Object));
    out.insert(L("folders"), list(L("folders"), writeRecords(m_d->folders), QJsonValue::Object));
    out.insert(
        L("subscriptions"), list(L("subscriptions"), writeRecords(m_d->subscriptions), QJsonValue::Object));
    out.insert(L("categories"),
        list(L("categories"), QJsonArray::fromStringList(m_d->categories), QJsonValue::String));
    out.insert(
        L("notified"), list(L("notified"), QJsonArray::fromStringList(m_d->notified), QJsonValue::String));
    out.insert(L("settings"), m_d->settings.toJson());
    return out;
}

QByteArray VaultDocument::toJson() const
{
    // Written straight from the records: byte for byte what
    // QJsonDocument(toJsonObject()) writes, without building that tree.
    QByteArray text;
    text.reserve(
        4096 + kItemTextBytes * m_d->items.size() + kSubscriptionTextBytes * m_d->subscriptions.size());
    JsonWriter writer(text);
    const auto texts = [&](QLatin1String key, const QStringList& list) {
        writer.array(keepMalformedEntries(
            QJsonArray::fromStringList(list), m_d->source.value(key), QJsonValue::String));
    };
    // The long lists are written in slices on the crew's threads, while this
    // one writes the rest and then joins them.
    WriteJobs itemSlices = writeSlices(
        m_d->items, m_d->source.value(L("items")), kLeastItemsSliced, kItemsPerSlice, kItemTextBytes);
    WriteJobs subscriptionSlices = writeSlices(m_d->subscriptions, m_d->source.value(L("subscriptions")),
        kLeastSubscriptionsSliced, kSubscriptionsPerSlice, kSubscriptionTextBytes);
    std::optional<SliceCrew> crew;
    if (!itemSlices.empty() || !subscriptionSlices.empty()) {
        crew.emplace(sliceHelpers());
        for (const WriteJobs* jobs : {&subscriptionSlices, &itemSlices})
            for (const auto& job : *jobs)
                crew->add(job.task());
        crew->handOut();
    }
    const auto list = [&](const auto& records, WriteJobs& slices, QLatin1String key) {
        if (slices.empty()) {
            writeRecordsText(writer, records, m_d->source.value(key));
        } else {
            crew->pitchIn();
            joinWritten(writer, slices, records);
        }
    };
    // Our members take their place among those this version does not know,
    // in the order the object keeps them.
    QJsonObject top = m_d->source;
    for (const char* key :
        {"version", "items", "folders", "subscriptions", "categories", "notified", "settings"})
        top.insert(QLatin1String(key), QJsonValue::Null);
    writer.beginObject();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QString key = it.key();
        writer.member(key);
        if (key == L("version")) {
            writer.value(m_d->version);
        } else if (key == L("items")) {
            list(m_d->items, itemSlices, L("items"));
        } else if (key == L("folders")) {
            writeRecordsText(writer, m_d->folders, m_d->source.value(key));
        } else if (key == L("subscriptions")) {
            list(m_d->subscriptions, subscriptionSlices, L("subscriptions"));
        } else if (key == L("categories")) {
            texts(L("categories"), m_d->categories);
        } else if (key == L("notified")) {
            texts(L("notified"), m_d->notified);
        } else if (key == L("settings")) {
            // A handful of members; the rates in the user's order.
            QByteArray settings
                = QJsonDocument(QJsonObject{{key, m_d->settings.toJson()}}).toJson(QJsonDocument::Compact);
            orderRatesInText(settings, m_d->settings.rates.keys());
            constexpr qsizetype kWrapper = sizeof("{\"settings\":") - 1;
            writer.raw(QByteArrayView(settings).sliced(kWrapper, settings.size() - kWrapper - 1));
        } else {
            writer.value(it.value());
        }
    }
    writer.endObject();
    return text;
}

QStringList defaultCategories()
{
    return Translator::lookupText(QStringLiteral("categories.defaults"), QString()).split(QLatin1Char('|'));
}

CurrencyRates defaultRates()
{
    return {{QStringLiteral("TRY"), 1}, {QStringLiteral("USD"), 41}, {QStringLiteral("EUR"), 48},
        {QStringLiteral("GBP"), 55}};
}

Settings defaultSettings()
{
    // Written out in full so that a new document carries every setting.
    Settings s;
    s.baseCurrency = interfaceIsTurkish() ? QStringLiteral("TRY") : QStringLiteral("USD");
    s.rates = defaultRates();
    return Settings::fromJson(s.toFullJson(), s.rates.keys());
}

VaultDocument defaultDocument()
{
    auto d = std::make_shared<VaultDocument::Data>();
    d->categories = defaultCategories();
    d->settings = defaultSettings();
    return VaultDocument(std::move(d));
}

DocumentDefaults DocumentDefaults::current()
{
    return {defaultCategories(), defaultSettings()};
}

VaultDocument normaliseDocument(const QJsonObject& parsed, const QStringList& storedRateOrder)
{
    return normaliseDocument(parsed, storedRateOrder, DocumentDefaults::current());
}

VaultDocument normaliseDocument(
    const QJsonObject& parsed, const QStringList& storedRateOrder, const DocumentDefaults& defaultsNow)
{
    auto d = std::make_shared<VaultDocument::Data>();
    d->source = parsed;
    if (parsed.contains(L("version")))
        d->version = parsed.value(L("version"));
    d->items = readRecords<ItemList>(parsed.value(L("items")));
    d->folders = readRecords<QList<Folder>>(parsed.value(L("folders")));
    d->subscriptions = readRecords<SubscriptionList>(parsed.value(L("subscriptions")));

    const auto categories = readTexts(parsed.value(L("categories")));
    d->categories = categories.isEmpty() ? defaultsNow.categories : categories;
    d->notified = readTexts(parsed.value(L("notified")));

    // Settings: the defaults overlaid member by member, unknown members
    // included; then the rates overlaid currency by currency, so the four
    // default currencies are always there and a stored rate always wins. The
    // stored rates keep their order; a default currency missing from them
    // comes after.
    const Settings& defaults = defaultsNow.settings;
    QJsonObject settings = defaults.source;
    const QJsonObject stored = parsed.value(L("settings")).toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        settings.insert(it.key(), it.value());
    QJsonObject rates = defaults.source.value(L("rates")).toObject();
    const QJsonObject storedRates = stored.value(L("rates")).toObject();
    for (auto it = storedRates.begin(); it != storedRates.end(); ++it)
        rates.insert(it.key(), it.value());
    settings.insert(L("rates"), rates);
    QStringList rateOrder = storedRateOrder.isEmpty() ? storedRates.keys() : storedRateOrder;
    rateOrder += defaults.rates.keys();
    d->settings = Settings::fromJson(settings, rateOrder);
    for (auto it = defaults.rates.begin(); it != defaults.rates.end(); ++it)
        if (!d->settings.rates.contains(it.key()))
            d->settings.rates.insert(it.key(), it.value());

    return VaultDocument(std::move(d));
}

std::optional<VaultDocument> openDocumentText(const QByteArray& text, QString* error)
{
    return openDocumentText(text, DocumentDefaults::current(), error);
}

std::optional<VaultDocument> openDocumentText(const QByteArray& text, const DocumentDefaults& defaults,
    QString* error, const OpeningHooks& hooks, std::shared_ptr<const void> textHolder)
{
    // A text large enough to be sliced calls its crew up before it is
    // scanned.
    std::optional<SliceCrew> crew;
    if (text.size() >= kLeastSlicedText)
        crew.emplace(sliceHelpers(), textHolder != nullptr);
    const DocumentTextScan scan = scanDocumentText(text);
    if (scan.tooDeep) {
        if (error)
            *error = QStringLiteral("the document nests deeper than %1 levels").arg(kMaxDocumentNesting);
        return std::nullopt;
    }
    if (crew) {
        if (auto document = openInSlices(text, scan, *crew, defaults, hooks, textHolder))
            return document;
        crew.reset();
    }
    QJsonParseError parseError;
    const auto json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("the document is not a JSON object");
        return std::nullopt;
    }
    VaultDocument document = normaliseDocument(json.object(), storedRateOrder(scan), defaults);
    if (hooks.restRead)
        hooks.restRead(document.withItems(ItemList()));
    if (hooks.itemsRead)
        hooks.itemsRead(document.items());
    return document;
}

std::optional<VaultDocument> openDocumentText(const QString& text, QString* error)
{
    return openDocumentText(text.toUtf8(), error);
}

VaultItem newItem(const QString& type, const QString& folderId)
{
    const QString now = nowTimestamp();
    QJsonObject o{
        {L("id"), newId()},
        {L("type"), type},
        {L("name"), QString()},
        {L("folderId"), folderId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(folderId)},
        {L("favorite"), false},
        {L("notes"), QString()},
        {L("fields"), QJsonArray()},
        {L("createdAt"), now},
        {L("updatedAt"), now},
    };
    if (type == L("login")) {
        o.insert(L("username"), QString());
        o.insert(L("password"), QString());
        o.insert(L("urls"), QJsonArray{QString()});
        o.insert(L("totp"), QString());
        o.insert(L("passwordUpdatedAt"), now);
        o.insert(L("passwordHistory"), QJsonArray());
    } else if (type == L("card")) {
        for (const char* key : {"cardholder", "number", "brand", "expMonth", "expYear", "cvv", "bank"})
            o.insert(QLatin1String(key), QString());
        o.insert(L("color"), QStringLiteral("graphite"));
        o.insert(L("kind"), QStringLiteral("credit"));
    } else if (type == L("identity")) {
        for (const char* key : {"firstName", "lastName", "email", "phone", "nationalId", "birthDate",
                 "company", "address", "city", "postalCode"})
            o.insert(QLatin1String(key), QString());
        o.insert(L("country"), Translator::lookupText(QStringLiteral("item.defaultCountry"), QString()));
    }
    return VaultItem::fromJson(o);
}

Subscription newSubscription(const QString& currency, const QString& category)
{
    const QString now = nowTimestamp();
    const QString today = todayString();
    const QJsonObject o{
        {L("id"), newId()},
        {L("name"), QString()},
        {L("url"), QString()},
        {L("category"), category.isEmpty() ? defaultCategories().value(0) : category},
        {L("plan"), QString()},
        {L("price"), 0},
        {L("currency"), currency},
        {L("cycle"), QStringLiteral("monthly")},
        {L("cycleDays"), 30},
        {L("startDate"), today},
        {L("nextBillingDate"), today},
        {L("status"), QStringLiteral("active")},
        {L("trialEndsAt"), QString()},
        {L("cardId"), QJsonValue(QJsonValue::Null)},
        {L("loginId"), QJsonValue(QJsonValue::Null)},
        {L("reminderDays"), 3},
        {L("notes"), QString()},
        {L("payments"), QJsonArray()},
        {L("createdAt"), now},
        {L("updatedAt"), now},
        {L("cancelledAt"), QString()},
    };
    return Subscription::fromJson(o);
}

CustomField newCustomField()
{
    return CustomField::fromJson(QJsonObject{
        {L("id"), newId()}, {L("label"), QString()}, {L("value"), QString()}, {L("hidden"), false}});
}

// Ids are not secrets, only unique, and the rollover makes them in bulk (up
// to 400 payments per subscription per run), where drawing each from the
// system generator dominated the run. A generator seeded from the system one,
// one per thread, gives the same version-4 form and uniqueness.
QString newId()
{
    thread_local std::mt19937_64 generator = [] {
        quint32 seed[8];
        QRandomGenerator::system()->fillRange(seed);
        std::seed_seq sequence(std::begin(seed), std::end(seed));
        return std::mt19937_64(sequence);
    }();
    const quint64 high = (generator() & ~quint64(0xF000)) | 0x4000; // version 4
    const quint64 low = (generator() & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60); // RFC 4122 variant

    // 8-4-4-4-12 hexadecimal digits: the high half gives the first three
    // groups, the low half the last two.
    static constexpr char16_t hex[] = u"0123456789abcdef";
    QString out(36, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(out.data());
    const auto digits = [&](quint64 bits, int top, int count, int at) {
        for (int i = 0; i < count; ++i)
            p[at + i] = hex[(bits >> (top - 4 * i)) & 0xF];
    };
    digits(high, 60, 8, 0);
    digits(high, 28, 4, 9);
    digits(high, 12, 4, 14);
    digits(low, 60, 4, 19);
    digits(low, 44, 12, 24);
    p[8] = p[13] = p[18] = p[23] = u'-';
    return out;
}

QString nowTimestamp()
{
    return Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString todayString()
{
    return dayToString(Clock::today());
}

} // namespace lonta
