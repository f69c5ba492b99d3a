#pragma once

#include "inactivity_timer.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace lonta {

class TimerSource;

// What lives exactly as long as the vault is open: made by the root when the
// vault unlocks, destroyed when it locks, so nothing it holds can outlive the
// document or reach for a store that is gone. It keeps the inactivity lock
// in step with the settings, and is the owner of the background jobs of an
// open vault.
class Session : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root makes a session when the vault unlocks")
    Q_PROPERTY(lonta::VaultStore* store READ store CONSTANT)
    Q_PROPERTY(double unlockStamp READ unlockStamp CONSTANT)

public:
    Session(VaultStore& store, TimerSource& timers, QObject* parent = nullptr);
    ~Session() override;

    VaultStore* store() const { return m_store; }
    // When the vault opened, in ms since the epoch on the shared clock.
    double unlockStamp() const { return double(m_unlockStamp); }

    // Input from the user: the inactivity lock starts its full length again.
    void touch();

    bool inactivityRunning() const { return m_inactivity.isRunning(); }
    int inactivityIntervalMs() const { return m_inactivity.intervalMs(); }

private:
    void followSettings();

    QPointer<VaultStore> m_store;
    qint64 m_unlockStamp = 0;
    InactivityTimer m_inactivity;
};

} // namespace lonta
