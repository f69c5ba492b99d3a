#include "early_subscriptions.h"

#include "schedule.h"
#include "vault_store.h"

#include <QThreadPool>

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

} // namespace

EarlySubscriptions::EarlySubscriptions(QDateTime now)
    : m_now(std::move(now))
    , m_today(m_now.toLocalTime().date())
{
}

void EarlySubscriptions::start(const VaultDocument& withoutItems)
{
    auto promise = std::make_shared<std::promise<Result>>();
    auto rolloverPromise = std::make_shared<std::promise<Rollover>>();
    std::shared_future<Result> result = promise->get_future().share();
    std::shared_future<Rollover> rollover = rolloverPromise->get_future().share();
    auto running = std::make_shared<std::atomic<bool>>(false);
    QThreadPool::globalInstance()->start([promise, rolloverPromise, running, withoutItems, now = m_now,
                                             today = m_today] {
        running->store(true);
        Result result;
        result.base = withoutItems.subscriptions();
        result.rolled = rollOverDue(result.base, now);
        rolloverPromise->set_value(static_cast<const Rollover&>(result));
        result.after = result.rolled ? withoutItems.withSubscriptions(*result.rolled) : withoutItems;
        result.figures = subscriptionFigures(result.after.subscriptions(), result.after.settings(), today);
        promise->set_value(std::move(result));
    });
    const std::scoped_lock lock(m_mutex);
    m_result = std::move(result);
    m_rollover = std::move(rollover);
    m_running = std::move(running);
    m_figuresTaken = false;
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

std::shared_future<EarlySubscriptions::Rollover> EarlySubscriptions::rolloverUnderWay() const
{
    const std::scoped_lock lock(m_mutex);
    return m_running && m_running->load() ? m_rollover : std::shared_future<Rollover>();
}

template <typename Done> bool EarlySubscriptions::awaited(const std::shared_future<Done>& work) const
{
    if (!work.valid())
        return false;
    if (work.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return true;
    bool running = false;
    {
        const std::scoped_lock lock(m_mutex);
        running = m_running && m_running->load();
    }
    // Work still waiting for a thread could take longer than doing it here.
    return running && work.wait_for(std::chrono::milliseconds(kLongestWaitMs)) == std::future_status::ready;
}

std::optional<std::optional<SubscriptionList>> EarlySubscriptions::rolloverOf(
    const SubscriptionList& base) const
{
    std::shared_future<Rollover> work;
    {
        const std::scoped_lock lock(m_mutex);
        work = m_rollover;
    }
    if (!awaited(work) || !work.get().base.isSharedWith(base))
        return std::nullopt;
    return work.get().rolled;
}

std::optional<SubscriptionFigures> EarlySubscriptions::takeFigures(const VaultDocument& document, QDate today)
{
    std::shared_future<Result> work;
    {
        const std::scoped_lock lock(m_mutex);
        if (m_figuresTaken)
            return std::nullopt;
        m_figuresTaken = true;
        work = m_result;
    }
    if (m_today != today || !awaited(work))
        return std::nullopt;
    const Result& done = work.get();
    if (!done.after.subscriptions().isSharedWith(document.subscriptions())
        || !(done.after.settings() == document.settings()))
        return std::nullopt;
    return done.figures;
}

} // namespace lonta
