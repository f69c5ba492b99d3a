#pragma once

#include "vault/vault_commands.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>

class QThread;

namespace lonta {

// One thread that runs vault commands one after another, in the order they
// were posted. Every command that touches the vault file or derives a key
// goes through here, so saves never overlap, a lock waits for a running save,
// and the GUI thread never waits on the disk or on key derivation.
//
// Answers are delivered on the thread this object lives in (queued). If the
// worker is destroyed first, answers still queued for delivery are dropped.
class VaultWorker : public QObject {
    Q_OBJECT
public:
    using Task = std::function<vault::CommandResult()>;
    using Done = std::function<void(vault::CommandResult)>;

    explicit VaultWorker(QObject* parent = nullptr);
    // Finishes every task already posted (a pending save must reach the disk)
    // and stops the thread.
    ~VaultWorker() override;

    void post(Task task, Done done);

    // Tasks posted and not yet answered on this object's thread.
    int outstanding() const { return m_outstanding; }

private:
    struct Job {
        Task task;
        Done done;
    };
    void runLoop();

    QThread* m_thread = nullptr;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    int m_outstanding = 0; // owner's thread only
};

} // namespace lonta
