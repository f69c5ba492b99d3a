#pragma once

#include "vault/vault_commands.h"

#include <QDeadlineTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace lonta {

// One thread that runs vault commands one after another, in the order they
// were posted. Every command that touches the vault file or derives a key
// goes through here, so saves never overlap, a lock waits for a running save,
// and the GUI thread never waits on the disk or on key derivation.
//
// Answers are delivered on the thread this object lives in (queued). If the
// worker is destroyed first, answers still queued for delivery are dropped.
//
// At the end of the process nothing may wait on a key derivation, which a
// backup's stored settings can make last for minutes: beginFinish() and
// finish() bound the wait and let such a derivation go.
class VaultWorker : public QObject {
    Q_OBJECT
public:
    using Task = std::function<vault::CommandResult()>;
    using Done = std::function<void(vault::CommandResult)>;
    enum class Kind { Command, Derivation };

    explicit VaultWorker(QObject* parent = nullptr);
    // Unless finish() has given up on it, finishes every task already posted
    // (a pending save must reach the disk) and stops the thread.
    ~VaultWorker() override;

    void post(Task task, Done done, Kind kind = Kind::Command);

    // Tasks posted and not yet answered on this object's thread.
    int outstanding() const { return m_outstanding; }

    // Starts a second thread for the queue behind a derivation that is
    // running: it calls runQueue() there and answers true, or answers false
    // (and calls nothing) when the derivation has already taken effect and
    // only has to finish.
    using Sideline = std::function<bool(std::function<void()> runQueue)>;

    // For the end of the process. Derivations not yet started are dropped and
    // later ones refused, each answered with `failure`. When a derivation is
    // running and `sideline` takes over, that derivation is abandoned: it
    // answers `failure` now, its own answer is dropped, and everything queued
    // behind it or posted later runs on the sideline's thread, in order.
    void beginFinish(const std::string& failure, const Sideline& sideline);
    // Stops taking work and waits until everything posted has run, or the
    // deadline passes. False when something was still running or waiting;
    // the destructor then leaves it behind rather than wait.
    bool finish(QDeadlineTimer deadline);

    // The destructor will not wait for a command still running.
    bool leavesWorkBehind() const { return m_leaveBehind; }

    // True while the thread runs a task of this kind (tests).
    bool isRunning(Kind kind) const;

    // Whether the calling thread is running a task of some worker.
    static bool runsTask();
    // From within a task: work for the same thread once the task has
    // answered, its answer on its way. For what the answer's receiver need
    // not wait for: done here, rather than on a thread woken for it, which on
    // a busy system may be given the very core that the task or the receiver
    // runs on. Work that throws is dropped. Outside a task it runs at once.
    static void afterAnswer(std::function<void()> work);

private:
    struct Shared;
    void answer(Done done, vault::CommandResult result);
    static void runQueue(const std::shared_ptr<Shared>& shared, bool aside);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    int m_outstanding = 0; // owner's thread only
    bool m_leaveBehind = false;
};

} // namespace lonta
