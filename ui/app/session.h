#pragma once

#include "inactivity_timer.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>
#include <optional>

namespace lonta {

class EarlySubscriptions;

class NativeBridge;
class OneShotTimer;
class TimerSource;

// What lives exactly as long as the vault is open: made by the root when the
// vault unlocks, destroyed when it locks, so nothing it holds can outlive the
// document or reach for a store that is gone. It keeps the inactivity lock
// in step with the settings and runs the background jobs of an open vault:
//
// - the rollover: records the charges whose day has passed, at once and then
//   every hour. A vault left closed for years can owe hundreds of thousands
//   of charges, so the work runs on the thread pool over the immutable
//   document and lands through one update; the first reminder scan waits for
//   it, so that it sees the dates the charges moved to;
// - the reminder scan: only with a native bridge and at least one reminder
//   switch on; at once, every 30 minutes, and again at once (the 30 minutes
//   starting afresh) when a switch, the subscriptions, the items or the
//   `notified` list change.
//
// Both run on the timer source, so tests move time by hand; both stop with
// the session.
class Session : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root makes a session when the vault unlocks")
    Q_PROPERTY(lonta::VaultStore* store READ store CONSTANT)
    Q_PROPERTY(double unlockStamp READ unlockStamp CONSTANT)

public:
    static constexpr int rolloverIntervalMs = 3600000;
    static constexpr int reminderIntervalMs = 1800000;

    // The bridge of the installed instance, as the app runs.
    Session(VaultStore& store, TimerSource& timers, QObject* parent = nullptr);
    // A given bridge for the reminders; nullptr means none (no reminders).
    Session(VaultStore& store, NativeBridge* bridge, TimerSource& timers, QObject* parent = nullptr);
    ~Session() override;

    VaultStore* store() const { return m_store; }
    // When the vault opened, in ms since the epoch on the shared clock.
    double unlockStamp() const { return double(m_unlockStamp); }

    // Input from the user: the inactivity lock starts its full length again.
    void touch();

    bool inactivityRunning() const { return m_inactivity.isRunning(); }
    int inactivityIntervalMs() const { return m_inactivity.intervalMs(); }
    bool rolloverRunning() const;
    // A rollover is being worked out away from the GUI thread (tests wait).
    bool rollingOver() const { return m_rollingOver; }
    bool reminderScanRunning() const;
    // Scans started so far (tests).
    int reminderScans() const { return m_reminderScans; }

private:
    void followSettings();
    void rollOver();
    void applyRollover(const SubscriptionList& base, std::optional<SubscriptionList> rolled);
    // Stops the 30-minute timer, scans at once when wanted and starts it again.
    void restartReminders();
    void onDataChanged();
    void onLockingChanged();

    QPointer<VaultStore> m_store;
    QPointer<NativeBridge> m_bridge;
    // What the unlock worked out ahead, until the first rollover takes it.
    std::shared_ptr<EarlySubscriptions> m_opening;
    qint64 m_unlockStamp = 0;
    InactivityTimer m_inactivity;
    std::unique_ptr<OneShotTimer> m_rolloverTimer;
    std::unique_ptr<OneShotTimer> m_reminderTimer;
    // What the reminder scan depends on, seen at the last (re)start.
    std::array<bool, 3> m_switches{};
    bool m_reminderInputChanged = false;
    int m_reminderScans = 0;
    bool m_rollingOver = false;
    // The first scan waits for the first rollover.
    bool m_remindersWaiting = false;
};

} // namespace lonta
