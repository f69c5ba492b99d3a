#include "session.h"

#include "clock.h"
#include "early_subscriptions.h"
#include "native_bridge.h"
#include "reminders.h"
#include "schedule.h"
#include "subscription_ops.h"
#include "translator.h"
#include "vault_store.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace lonta {

Session::Session(VaultStore& store, TimerSource& timers, QObject* parent)
    : Session(store, NativeBridge::instance(), timers, parent)
{
}

Session::Session(VaultStore& store, NativeBridge* bridge, TimerSource& timers, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_bridge(bridge)
    , m_unlockStamp(Clock::now().toMSecsSinceEpoch())
    , m_inactivity(timers, [this] {
        if (m_store)
            m_store->lock();
    })
{
    m_opening = EarlySubscriptions::handedTo(&store);
    connect(&store, &VaultStore::settingsChanged, this, &Session::followSettings);
    followSettings();
    m_inactivity.setEnabled(true);

    m_rolloverTimer = timers.makeTimer([this] { rollOver(); });
    m_reminderTimer = timers.makeTimer([this] { restartReminders(); });

    // The overdue charges first, so the first scan sees the dates they moved to.
    rollOver();
    m_remindersWaiting = m_rollingOver;

    // One change can replace several parts at once; the scan restarts once,
    // on the dataChanged that closes it.
    const auto inputChanged = [this] { m_reminderInputChanged = true; };
    connect(&store, &VaultStore::subscriptionsChanged, this, inputChanged);
    connect(&store, &VaultStore::itemsChanged, this, inputChanged);
    connect(&store, &VaultStore::notifiedChanged, this, inputChanged);
    connect(&store, &VaultStore::dataChanged, this, &Session::onDataChanged);
    connect(&store, &VaultStore::lockingChanged, this, &Session::onLockingChanged);
    if (!m_remindersWaiting)
        restartReminders();
}

Session::~Session() = default;

void Session::touch()
{
    m_inactivity.touch();
}

bool Session::rolloverRunning() const
{
    return m_rolloverTimer->isActive();
}

bool Session::reminderScanRunning() const
{
    return m_reminderTimer->isActive();
}

void Session::followSettings()
{
    if (!m_store)
        return;
    const Settings& settings = m_store->data().settings();
    Translator::setDateFormat(settings.dateFormat);
    m_inactivity.setMinutes(settings.autoLockMinutes);
}

void Session::onLockingChanged()
{
    if (!m_store)
        return;
    if (m_store->isLocking()) {
        // The last save is on its way: no job may start another.
        m_rolloverTimer->stop();
        m_reminderTimer->stop();
    } else {
        // The lock failed and the vault stays open.
        rollOver();
        restartReminders();
    }
}

void Session::rollOver()
{
    m_rolloverTimer->start(rolloverIntervalMs);
    if (!m_store || m_store->isLocking() || m_rollingOver)
        return;
    m_rollingOver = true;
    // Only the subscriptions leave this thread: nothing secret waits in the pool.
    const SubscriptionList base = m_store->data().subscriptions();
    const QDateTime now = Clock::now(); // read here: the clock belongs to this thread
    // The first rollover of an unlock was worked out while the vault opened:
    // applied at once, the first screens show its outcome and are not
    // refreshed again for it; worked out from other subscriptions, it is
    // worked out again.
    if (const std::shared_ptr<EarlySubscriptions> opening = std::exchange(m_opening, nullptr)) {
        if (std::optional<std::optional<SubscriptionList>> rolled = opening->rolloverOf(base)) {
            applyRollover(base, std::move(*rolled));
            return;
        }
    }
    QPointer<Session> self(this);
    QThreadPool::globalInstance()->start([self, base, now] {
        std::optional<SubscriptionList> rolled = rollOverDue(base, now);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, base, rolled = std::move(rolled)]() mutable {
                if (self)
                    self->applyRollover(base, std::move(rolled));
            },
            Qt::QueuedConnection);
    });
}

void Session::applyRollover(const SubscriptionList& base, std::optional<SubscriptionList> rolled)
{
    m_rollingOver = false;
    if (rolled && m_store && !m_store->isLocking()) {
        const auto result = std::make_shared<const SubscriptionList>(std::move(*rolled));
        m_store->update([base, result](const VaultDocument& document) {
            // Subscriptions changed meanwhile (rare): work it out again on them.
            if (!document.subscriptions().isSharedWith(base))
                return rollOverDocument(document);
            return document.withSubscriptions(*result);
        });
    }
    if (m_remindersWaiting) {
        m_remindersWaiting = false;
        restartReminders();
    }
}

void Session::onDataChanged()
{
    if (!m_store || m_remindersWaiting)
        return;
    const Settings& settings = m_store->data().settings();
    const std::array<bool, 3> switches{
        settings.notifications, settings.notifyTrials, settings.notifyCardExpiry};
    if (switches != m_switches || m_reminderInputChanged)
        restartReminders();
}

void Session::restartReminders()
{
    m_reminderInputChanged = false;
    m_reminderTimer->stop();
    if (!m_store)
        return;
    const VaultDocument document = m_store->data();
    const Settings& settings = document.settings();
    m_switches = {settings.notifications, settings.notifyTrials, settings.notifyCardExpiry};
    if (!m_bridge || !m_bridge->hasNativeBridge() || !remindersWanted(settings) || m_store->isLocking())
        return;
    ++m_reminderScans;
    QPointer<VaultStore> store = m_store;
    runReminderScan(
        *m_bridge, document,
        [store]() -> std::optional<VaultDocument> {
            if (!store)
                return std::nullopt;
            return store->data();
        },
        [store](const DocumentChange& change) {
            if (store)
                store->update(change);
        });
    m_reminderTimer->start(reminderIntervalMs);
}

} // namespace lonta
