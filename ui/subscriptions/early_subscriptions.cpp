#include "early_subscriptions.h"

#include "schedule.h"
#include "vault_store.h"

#include <algorithm>

namespace lonta {

namespace {

// Early work kept with the store it was handed to.
class HandedSubscriptions : public QObject {
public:
    static constexpr QLatin1String kName{"lonta.earlySubscriptions"};

    HandedSubscriptions(VaultStore* store, std::shared_ptr<EarlySubscriptions> handed)
        : QObject(store)
        , early(std::move(handed))
    {
        setObjectName(kName);
    }

    std::shared_ptr<EarlySubscriptions> early;
};

using Runs = std::vector<std::shared_ptr<const EarlySubscriptions::Run>>;

} // namespace

// A run of subscriptions rolled over as it was read: that they are the very
// records of the opening's list is told by their addresses, which the run
// keeps from being reused.
struct EarlySubscriptions::Run {
    SubscriptionList subscriptions;
    qsizetype first = 0;
    std::optional<SubscriptionList> rolled; // nothing when none was due
    SubscriptionParts parts; // of the run as rolled over, on the day of the work

    const SubscriptionList& after() const { return rolled ? *rolled : subscriptions; }
};

namespace {

using Tiles = std::vector<const EarlySubscriptions::Run*>;

// Whether `run` holds the very records of `base` from `at` on.
bool runFits(const EarlySubscriptions::Run& run, const SubscriptionList& base, qsizetype at)
{
    const qsizetype n = run.subscriptions.size();
    if (run.first != at || n == 0 || at + n > base.size())
        return false;
    for (qsizetype k = 0; k < n; ++k)
        if (!run.subscriptions.sameRecord(k, base, at + k))
            return false;
    return true;
}

// The runs that rolled over the very records of `base`, in order, when they
// lie end to end over all of it; else nothing. (An opening that started
// over leaves runs of records it dropped.)
std::optional<Tiles> tilesOf(const SubscriptionList& base, Runs& runs)
{
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a->first < b->first; });
    Tiles tiles;
    qsizetype at = 0;
    for (auto run = runs.begin(); at < base.size();) {
        while (run != runs.end() && (*run)->first < at)
            ++run;
        while (run != runs.end() && (*run)->first == at && !runFits(**run, base, at))
            ++run;
        if (run == runs.end() || (*run)->first != at)
            return std::nullopt;
        tiles.push_back(run->get());
        at += (*run)->subscriptions.size();
    }
    return tiles;
}

// The rollover the tiles make, of a list of `size`; nothing when none of
// them was due.
std::optional<SubscriptionList> joinedRollover(const Tiles& tiles, qsizetype size)
{
    if (std::none_of(tiles.begin(), tiles.end(), [](const auto* tile) { return tile->rolled.has_value(); }))
        return std::nullopt;
    SubscriptionList rolled;
    rolled.reserve(size);
    for (const auto* tile : tiles)
        rolled.append(tile->after());
    return rolled;
}

} // namespace

EarlySubscriptions::EarlySubscriptions(QDateTime now)
    : m_now(std::move(now))
    , m_today(m_now.toLocalTime().date())
{
}

void EarlySubscriptions::sliced(const SubscriptionList& subscriptions, qsizetype first)
{
    Run made{subscriptions, first, rollOverDue(subscriptions, m_now), {}};
    made.parts = subscriptionParts(made.after(), m_today);
    auto run = std::make_shared<const Run>(std::move(made));
    const std::scoped_lock lock(m_mutex);
    m_runs.push_back(std::move(run));
}

void EarlySubscriptions::start(const VaultDocument& withoutItems)
{
    std::promise<Result> promise;
    Runs runs;
    {
        const std::scoped_lock lock(m_mutex);
        runs = m_runs;
        m_result = promise.get_future().share();
        m_figuresTaken = false;
    }
    // Here: the thread of an opening is awake, where a pool thread idle since
    // the unlock began may take milliseconds to wake, and the first page
    // waits for the figures.
    Result result;
    result.base = withoutItems.subscriptions();
    std::optional<SubscriptionParts> parts;
    if (const auto tiles = tilesOf(result.base, runs)) {
        result.rolled = joinedRollover(*tiles, result.base.size());
        parts.emplace().today = m_today;
        for (const auto* tile : *tiles)
            parts->append(tile->parts);
    } else {
        result.rolled = rollOverDue(result.base, m_now);
    }
    result.after = result.rolled ? withoutItems.withSubscriptions(*result.rolled) : withoutItems;
    const SubscriptionList& after = result.after.subscriptions();
    result.figures = parts ? subscriptionFigures(after, result.after.settings(), std::move(*parts))
                           : subscriptionFigures(after, result.after.settings(), m_today);
    promise.set_value(std::move(result));
}

void EarlySubscriptions::handTo(VaultStore* store, std::shared_ptr<EarlySubscriptions> early)
{
    if (!store || !early)
        return;
    delete store->findChild<QObject*>(HandedSubscriptions::kName, Qt::FindDirectChildrenOnly);
    // Wanted only while the store is handed over (the session and the first
    // page take what they need then): dropped when the event loop next runs,
    // and with it the subscriptions as they were before the rollover.
    (new HandedSubscriptions(store, std::move(early)))->deleteLater();
}

std::shared_ptr<EarlySubscriptions> EarlySubscriptions::handedTo(VaultStore* store)
{
    auto* handed = store ? dynamic_cast<HandedSubscriptions*>(
                       store->findChild<QObject*>(HandedSubscriptions::kName, Qt::FindDirectChildrenOnly))
                         : nullptr;
    return handed ? handed->early : nullptr;
}

std::shared_future<EarlySubscriptions::Result> EarlySubscriptions::result() const
{
    const std::scoped_lock lock(m_mutex);
    return m_result;
}

std::shared_future<EarlySubscriptions::Result> EarlySubscriptions::done() const
{
    // Worked out on the opening's thread before the document is handed
    // over, so done whenever the GUI thread asks, unless another opening
    // has started it again meanwhile.
    std::shared_future<Result> work;
    {
        const std::scoped_lock lock(m_mutex);
        work = m_result;
    }
    if (work.valid() && work.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return {};
    return work;
}

std::optional<std::optional<SubscriptionList>> EarlySubscriptions::rolloverOf(
    const SubscriptionList& base) const
{
    const std::shared_future<Result> work = done();
    if (!work.valid() || !work.get().base.isSharedWith(base))
        return std::nullopt;
    return work.get().rolled;
}

std::optional<SubscriptionFigures> EarlySubscriptions::takeFigures(const VaultDocument& document, QDate today)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (m_figuresTaken)
            return std::nullopt;
        m_figuresTaken = true;
    }
    const std::shared_future<Result> work = done();
    if (m_today != today || !work.valid())
        return std::nullopt;
    const Result& result = work.get();
    if (!result.after.subscriptions().isSharedWith(document.subscriptions())
        || !(result.after.settings() == document.settings()))
        return std::nullopt;
    return result.figures;
}

} // namespace lonta
