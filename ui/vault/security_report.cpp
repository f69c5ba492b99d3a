#include "security_report.h"

#include "clock.h"
#include "slice_crew.h"
#include "strength.h"
#include "vault_items.h"
#include "vault_store.h"
#include "vault_worker.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace lonta {

namespace {

// Two or four ASCII digits at `at`, or -1.
int digitsAt(const QString& text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form the app writes ("2025-03-05T09:12:44.120Z"), read without the
// general parser: a large vault has thousands of these.
std::optional<qint64> parseCanonical(const QString& text)
{
    if (text.size() != 24 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T'
        || text.at(13) != u':' || text.at(16) != u':' || text.at(19) != u'.' || text.at(23) != u'Z')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int ms = digitsAt(text, 20, 3);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    return (date.toJulianDay() - kUnixEpochJulianDay) * 86400000LL + hour * 3600000LL + minute * 60000LL
        + second * 1000LL + ms;
}

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool hasInsecureAddress(const QStringList& urls)
{
    static const QString scheme = QStringLiteral("http://");
    for (const QString& url : urls) {
        if (QStringView(url).trimmed().startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

std::optional<qint64> parseTimestampMs(const QString& text)
{
    if (auto fast = parseCanonical(text))
        return fast;
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toMSecsSinceEpoch();
}

// What the analysis needs to know of one item, found without looking at any
// other: a large vault is looked at in slices side by side, and only the
// grouping of equal passwords is done in one pass afterwards.
struct ItemFacts {
    enum class Kind : unsigned char { Other, Card, Login };
    Kind kind = Kind::Other;
    bool known = false; // looked at
    bool expiring = false; // a card expired or expiring within two months
    bool insecure = false;
    bool old = false;
    bool no2fa = false;
    int score = -1; // the password's strength; -1 without a password
    size_t hash = 0; // of the password
};

// Runs of an opening's items looked at as they were read, each with the
// items themselves: that they are the very records analysed later is told
// by their addresses, which the runs keep from being reused.
struct EarlyAnalysis::Run {
    ItemList items;
    qsizetype first = 0;
    QList<ItemFacts> facts;
};

namespace {

ItemFacts factsOf(const VaultItem& item, QDate today, qint64 nowMs)
{
    ItemFacts f;
    f.known = true;
    if (item.isCard()) {
        f.kind = ItemFacts::Kind::Card;
        const auto left = cardMonthsLeft(item, today);
        f.expiring = left && *left <= 2;
        return f;
    }
    if (!item.isLogin())
        return f;
    f.kind = ItemFacts::Kind::Login;
    f.insecure = hasInsecureAddress(item.urls);
    if (item.password.isEmpty())
        return f;
    f.score = estimateStrength(item.password).score;
    f.hash = qHash(QStringView(item.password), 0);
    const auto changed = parseTimestampMs(item.passwordUpdatedAt);
    f.old = changed && nowMs - *changed > kOldPasswordMs;
    f.no2fa = isBlank(item.totp);
    return f;
}

// The facts of items [first, last).
QList<ItemFacts> factsOf(const ItemList& items, qsizetype first, qsizetype last, QDate today, qint64 nowMs)
{
    QList<ItemFacts> facts;
    facts.reserve(last - first);
    for (qsizetype i = first; i < last; ++i)
        facts.append(factsOf(items.at(i), today, nowMs));
    return facts;
}

// Fewer items than this are looked at in one slice.
constexpr qsizetype kLeastItemsPerSlice = 1000;

QList<ItemFacts> factsOf(const ItemList& items, QDate today, qint64 nowMs)
{
    // Four at most: a vault just opened is analysed while the GUI thread
    // builds the first page, which more threads beside it slowed down.
    const qsizetype cores = std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, 4);
    const qsizetype slices = std::clamp<qsizetype>(items.size() / kLeastItemsPerSlice, 1, cores);
    const qsizetype n = items.size();
    std::vector<std::future<QList<ItemFacts>>> others;
    // A slice runs here, deferred, if no thread can be started for it.
    for (qsizetype s = 1; s < slices; ++s)
        others.push_back(
            std::async(std::launch::async | std::launch::deferred, [&items, s, slices, n, today, nowMs] {
                return factsOf(items, n * s / slices, n * (s + 1) / slices, today, nowMs);
            }));
    QList<ItemFacts> facts = factsOf(items, 0, n / slices, today, nowMs);
    facts.reserve(n);
    for (auto& other : others)
        facts.append(other.get());
    return facts;
}

using Runs = std::vector<std::shared_ptr<const EarlyAnalysis::Run>>;

// The facts of `items`, taken from the runs where they looked at the very
// same records, and found here for the others.
QList<ItemFacts> factsOf(const ItemList& items, QDate today, qint64 nowMs, const Runs& runs)
{
    if (runs.empty())
        return factsOf(items, today, nowMs);
    const qsizetype n = items.size();
    QList<ItemFacts> facts(n);
    for (const auto& run : runs) {
        for (qsizetype k = 0; k < run->facts.size() && run->first + k < n; ++k) {
            if (run->items.sameRecord(k, items, run->first + k))
                facts[run->first + k] = run->facts.at(k);
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (!facts.at(i).known)
            facts[i] = factsOf(items.at(i), today, nowMs);
    }
    return facts;
}

SecurityReport analyse(const VaultDocument& document, const QDateTime& now, const Runs& runs)
{
    SecurityReport report;
    report.document = document;
    const ItemList& items = document.items();
    const QList<ItemFacts> facts = factsOf(items, now.toLocalTime().date(), now.toMSecsSinceEpoch(), runs);

    // Passwords are grouped by their exact text, found by its hash: the
    // passworded logins sorted by hash, texts are compared only within a run
    // of equal hashes. A group is named by the position of its first login.
    std::vector<std::pair<size_t, qsizetype>> byHash;
    byHash.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ItemFacts& f = facts.at(i);
        if (f.kind == ItemFacts::Kind::Login && f.score >= 0)
            byHash.emplace_back(f.hash, i);
    }
    std::sort(byHash.begin(), byHash.end());
    std::vector<qsizetype> groupOf(size_t(items.size()), -1);
    std::vector<qsizetype> groupLogins(size_t(items.size()), 0);
    for (size_t run = 0; run < byHash.size();) {
        size_t end = run + 1;
        while (end < byHash.size() && byHash[end].first == byHash[run].first)
            ++end;
        // In order of position: each joins the first earlier one with the
        // same text, or starts a group.
        for (size_t k = run; k < end; ++k) {
            const qsizetype i = byHash[k].second;
            qsizetype group = i;
            for (size_t j = run; j < k; ++j) {
                const qsizetype earlier = byHash[j].second;
                if (groupOf[size_t(earlier)] == earlier
                    && items.at(earlier).password == items.at(i).password) {
                    group = earlier;
                    break;
                }
            }
            groupOf[size_t(i)] = group;
            ++groupLogins[size_t(group)];
        }
        run = end;
    }

    struct Passworded {
        qsizetype position;
        qsizetype group;
        bool weakOrOld;
    };
    QList<Passworded> passworded;
    passworded.reserve(qsizetype(byHash.size()));

    for (qsizetype i = 0; i < items.size(); ++i) {
        const ItemFacts& f = facts.at(i);
        if (f.kind == ItemFacts::Kind::Card) {
            if (f.expiring)
                report.expiringCards.append(i);
            continue;
        }
        if (f.kind != ItemFacts::Kind::Login)
            continue;
        report.logins.append(i);
        if (f.insecure)
            report.insecureUrl.append(i);
        if (f.score < 0) {
            report.empty.append(i);
            continue;
        }
        const bool weak = f.score <= 1;
        if (weak) {
            report.weak.append(i);
            report.weakScores.append(f.score);
        }
        if (f.old)
            report.old.append(i);
        if (f.no2fa)
            report.no2fa.append(i);
        passworded.append({i, groupOf[size_t(i)], weak || f.old});
    }

    if (!passworded.isEmpty()) {
        qsizetype healthy = 0;
        for (const Passworded& login : passworded) {
            if (!login.weakOrOld && groupLogins[size_t(login.group)] < 2)
                ++healthy;
        }
        report.score = qRound(100.0 * double(healthy) / double(passworded.size()));
    }

    // The groups of two or more, in the order of their first logins (a
    // group's first login comes before the others).
    std::vector<qsizetype> reusedOf(size_t(items.size()), -1);
    for (const Passworded& login : passworded) {
        if (groupLogins[size_t(login.group)] < 2)
            continue;
        if (login.group == login.position) {
            reusedOf[size_t(login.group)] = report.reused.size();
            report.reused.append({items.at(login.position).password, {}});
        }
        report.reused[reusedOf[size_t(login.group)]].logins.append(login.position);
        report.reusedIds.insert(items.at(login.position).id);
    }
    return report;
}

} // namespace

SecurityReport analyseVault(const VaultDocument& document, const QDateTime& now)
{
    return analyse(document, now, {});
}

SecurityReport analyseVault(const VaultDocument& document)
{
    return analyseVault(document, Clock::now());
}

namespace {

// The analysis of `document` at `now` as work for some thread, which holds
// its own copy of the (immutable) document: its report comes through the
// future, and `end` is reached once it is there.
std::pair<std::function<void()>, std::future<std::shared_ptr<const SecurityReport>>> analysisWork(
    VaultDocument document, QDateTime now, Runs runs, std::shared_ptr<AnalysisEnd> end)
{
    auto promise = std::make_shared<std::promise<std::shared_ptr<const SecurityReport>>>();
    auto future = promise->get_future();
    auto work = [promise, document = std::move(document), now = std::move(now), runs = std::move(runs),
                    end = std::move(end)] {
        std::shared_ptr<const SecurityReport> report;
        try {
            report = std::make_shared<const SecurityReport>(analyse(document, now, runs));
        } catch (...) {
            // None: the reader makes the report itself (memory ran out).
        }
        promise->set_value(std::move(report));
        end->reach();
    };
    return {std::move(work), std::move(future)};
}

} // namespace

SecurityAnalysis::SecurityAnalysis(VaultStore* store)
    : QObject(store)
    , m_store(store)
{
    connect(store, &VaultStore::itemsChanged, this, [this] {
        m_report.reset();
        m_pending = {};
        ++m_prepared; // an analysis still under way no longer counts
        emit changed();
    });
}

EarlyAnalysis::EarlyAnalysis(QDateTime now)
    : m_now(std::move(now))
    , m_today(m_now.toLocalTime().date())
    , m_nowMs(m_now.toMSecsSinceEpoch())
{
}

EarlyAnalysis::~EarlyAnalysis() = default;

void EarlyAnalysis::sliced(const ItemList& items, qsizetype first)
{
    auto run = std::make_shared<Run>(Run{items, first, factsOf(items, 0, items.size(), m_today, m_nowMs)});
    const std::scoped_lock lock(m_mutex);
    m_runs.push_back(std::move(run));
}

void EarlyAnalysis::start(const ItemList& items, const Runner& run)
{
    Runs runs;
    {
        const std::scoped_lock lock(m_mutex);
        runs = m_runs;
    }
    // The report keeps a document of these items alone: they are all that is
    // analysed, and the store's document will share them.
    auto end = std::make_shared<AnalysisEnd>();
    auto [work, pending] = analysisWork(VaultDocument().withItems(items), m_now, std::move(runs), end);
    {
        const std::scoped_lock lock(m_mutex);
        m_pending = std::move(pending);
        m_end = std::move(end);
    }
    if (run)
        run(std::move(work));
    else if (VaultWorker::runsTask())
        VaultWorker::afterAnswer(std::move(work));
    else
        openingPool().start(std::move(work));
}

void SecurityAnalysis::prepare(EarlyAnalysis* early)
{
    if (!m_store || m_pending.valid())
        return;
    if (early) {
        std::shared_ptr<AnalysisEnd> end;
        {
            const std::scoped_lock lock(early->m_mutex);
            if (early->m_pending.valid()) {
                m_pending = std::move(early->m_pending);
                m_pendingDay = early->m_now.toLocalTime().date();
                end = std::move(early->m_end);
            }
        }
        if (end) {
            hearEnd(end);
            return;
        }
    }
    const QDateTime now = Clock::now();
    m_pendingDay = now.toLocalTime().date();
    auto end = std::make_shared<AnalysisEnd>();
    auto [work, pending] = analysisWork(m_store->data(), now, {}, end);
    m_pending = std::move(pending);
    hearEnd(end);
    QThreadPool::globalInstance()->start(std::move(work));
}

void SecurityAnalysis::hearEnd(const std::shared_ptr<AnalysisEnd>& end)
{
    const quint64 prepared = ++m_prepared;
    const QPointer<SecurityAnalysis> self(this);
    end->onReach([self, prepared] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, prepared] {
                if (self && self->m_prepared == prepared)
                    emit self->reportReady();
            },
            Qt::QueuedConnection);
    });
}

void AnalysisEnd::reach()
{
    std::function<void()> then;
    {
        const std::scoped_lock lock(m_mutex);
        m_reached = true;
        then = std::move(m_then);
    }
    if (then)
        then();
}

bool AnalysisEnd::onReach(std::function<void()> then)
{
    const std::scoped_lock lock(m_mutex);
    if (m_reached)
        return false;
    m_then = std::move(then);
    return true;
}

SecurityAnalysis* SecurityAnalysis::of(VaultStore* store)
{
    if (!store)
        return nullptr;
    if (auto* existing = store->findChild<SecurityAnalysis*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new SecurityAnalysis(store);
}

std::shared_ptr<const SecurityReport> SecurityAnalysis::report()
{
    if (!m_store)
        return std::make_shared<const SecurityReport>();
    const QDate today = Clock::today();
    if (holds(m_report, m_day, today))
        return m_report;
    Report prepared = m_pending.valid() ? std::exchange(m_pending, {}).get() : nullptr;
    if (holds(prepared, m_pendingDay, today))
        m_report = std::move(prepared);
    else
        m_report = std::make_shared<const SecurityReport>(analyseVault(m_store->data()));
    m_day = today;
    ++m_runs;
    return m_report;
}

std::shared_ptr<const SecurityReport> SecurityAnalysis::reportIfReady()
{
    if (m_store && m_pending.valid()
        && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready
        && !holds(m_report, m_day, Clock::today()))
        return nullptr;
    return report();
}

// Unchanged items analyse the same; subscriptions and settings do not count.
bool SecurityAnalysis::holds(const Report& report, const QDate& day, const QDate& today) const
{
    return report && day == today && report->document.items().isSharedWith(m_store->data().items());
}

} // namespace lonta
