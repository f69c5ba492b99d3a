#include "vault_worker.h"

#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

namespace lonta {

// What the threads and the owner share. It outlives the owner when a thread
// is left behind at the end of the process.
struct VaultWorker::Shared {
    struct Job {
        Task task;
        Done done;
        Kind kind = Kind::Command;
    };
    // Who runs the queue: the worker thread, or (after beginFinish) a thread
    // beside it while the worker thread is stuck in a derivation.
    enum class Side { None, Deciding, Taken };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    VaultWorker* owner = nullptr; // null once the owner is gone
    bool stopping = false;
    bool finishing = false;
    std::string finishFailure;
    Side side = Side::None;
    bool workerBusy = false;
    Kind workerKind = Kind::Command;
    Done workerDone; // the answer of the task the worker thread runs
    bool asideBusy = false;

    // Hands an answer to the owner's thread. Called with the mutex held, so
    // the owner cannot go away in between.
    void deliver(Done done, vault::CommandResult result)
    {
        if (!owner)
            return;
        VaultWorker* to = owner;
        QMetaObject::invokeMethod(
            to,
            [to, done = std::move(done), result = std::move(result)]() mutable {
                --to->m_outstanding;
                if (done)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    }
};

namespace {

// What the task that runs on this thread leaves for after its answer.
thread_local std::vector<std::function<void()>>* t_afterAnswer = nullptr;

void runAfterAnswer(std::vector<std::function<void()>>& work)
{
    for (auto& next : work) {
        try {
            next();
        } catch (...) {
            // Like a task that throws, it must not take the thread down.
        }
    }
    work.clear();
}

vault::CommandResult runTask(VaultWorker::Task& task)
{
    try {
        return task();
    } catch (const std::exception& e) {
        // A command that throws must not take the thread (and every later
        // command) down with it; the caller sees the reason as a failure.
        return vault::CommandResult::failure(e.what());
    } catch (...) {
        return vault::CommandResult::failure({});
    }
}

} // namespace

VaultWorker::VaultWorker(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    m_thread = std::thread([shared = m_shared] { runQueue(shared, false); });
}

VaultWorker::~VaultWorker()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
        m_shared->stopping = true;
        m_shared->changed.notify_all();
    }
    if (m_leaveBehind)
        m_thread.detach(); // the process is ending; it may be stuck for minutes
    else
        m_thread.join();
}

void VaultWorker::post(Task task, Done done, Kind kind)
{
    ++m_outstanding;
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->stopping || (m_shared->finishing && kind == Kind::Derivation)) {
        const std::string failure = m_shared->finishFailure;
        lock.unlock();
        answer(std::move(done), vault::CommandResult::failure(failure));
        return;
    }
    m_shared->queue.push_back({std::move(task), std::move(done), kind});
    m_shared->changed.notify_all();
}

void VaultWorker::answer(Done done, vault::CommandResult result)
{
    // Asynchronous like every other answer, and after those already on their way.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done), result = std::move(result)]() mutable {
            --m_outstanding;
            if (done)
                done(std::move(result));
        },
        Qt::QueuedConnection);
}

void VaultWorker::runQueue(const std::shared_ptr<Shared>& shared, bool aside)
{
    Shared& s = *shared;
    for (;;) {
        Shared::Job job;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock,
                [&] { return (!aside && s.side == Shared::Side::Taken) || !s.queue.empty() || s.stopping; });
            if (!aside && s.side == Shared::Side::Taken)
                return; // the queue has moved to the thread beside
            if (s.queue.empty())
                return; // stopping, and everything posted has run
            job = std::move(s.queue.front());
            s.queue.pop_front();
            if (aside) {
                s.asideBusy = true;
            } else {
                s.workerBusy = true;
                s.workerKind = job.kind;
                s.workerDone = std::move(job.done);
            }
        }

        std::vector<std::function<void()>> afterAnswer;
        t_afterAnswer = &afterAnswer;
        vault::CommandResult result = runTask(job.task);
        t_afterAnswer = nullptr;

        std::unique_lock lock(s.mutex);
        if (aside) {
            s.asideBusy = false;
            s.deliver(std::move(job.done), std::move(result));
        } else {
            s.changed.wait(lock, [&] { return s.side != Shared::Side::Deciding; });
            s.workerBusy = false;
            if (s.side == Shared::Side::Taken) {
                s.changed.notify_all();
                lock.unlock();
                runAfterAnswer(afterAnswer);
                job.task = nullptr;
                return; // abandoned: it has answered already
            }
            s.deliver(std::move(s.workerDone), std::move(result));
        }
        s.changed.notify_all();
        lock.unlock();
        runAfterAnswer(afterAnswer);
        // The task's copies of its arguments (and what it kept to wipe) are
        // dropped here, on this thread, once its answer is on its way.
        job.task = nullptr;
    }
}

void VaultWorker::beginFinish(const std::string& failure, const Sideline& sideline)
{
    std::vector<Done> refused;
    bool stuck = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->finishing = true;
        m_shared->finishFailure = failure;
        auto& queue = m_shared->queue;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->kind == Kind::Derivation) {
                refused.push_back(std::move(it->done));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        stuck = m_shared->workerBusy && m_shared->workerKind == Kind::Derivation && sideline;
        if (stuck)
            m_shared->side = Shared::Side::Deciding;
    }
    for (Done& done : refused)
        answer(std::move(done), vault::CommandResult::failure(failure));
    if (!stuck)
        return;

    const bool taken = sideline([shared = m_shared] { runQueue(shared, true); });
    Done abandoned;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->side = taken ? Shared::Side::Taken : Shared::Side::None;
        if (taken)
            abandoned = std::move(m_shared->workerDone);
        m_shared->changed.notify_all();
    }
    if (taken) {
        m_leaveBehind = true;
        answer(std::move(abandoned), vault::CommandResult::failure(failure));
    }
}

bool VaultWorker::finish(QDeadlineTimer deadline)
{
    std::unique_lock lock(m_shared->mutex);
    Shared& s = *m_shared;
    s.stopping = true;
    s.changed.notify_all();
    const auto drained
        = [&] { return s.queue.empty() && !s.asideBusy && (s.side == Shared::Side::Taken || !s.workerBusy); };
    bool done = true;
    if (deadline.isForever())
        s.changed.wait(lock, drained);
    else
        done = s.changed.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(), drained);
    if (!done)
        m_leaveBehind = true;
    return done;
}

bool VaultWorker::isRunning(Kind kind) const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->workerBusy && m_shared->workerKind == kind;
}

bool VaultWorker::runsTask()
{
    return t_afterAnswer != nullptr;
}

void VaultWorker::afterAnswer(std::function<void()> work)
{
    if (t_afterAnswer) {
        t_afterAnswer->push_back(std::move(work));
        return;
    }
    std::vector<std::function<void()>> now{std::move(work)};
    runAfterAnswer(now);
}

} // namespace lonta
