#pragma once

// Work cut into slices and shared out over a crew of threads: a large
// document is read, and written, this way. Each thread takes the next slice
// not yet taken until none are left, so no slice waits for a thread of its
// own, and a thread that comes late or runs slow leaves more to the others.

#include <QThreadPool>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace lonta {

// The threads that read slices beside the opening thread: so many that two
// thirds of the cores read, up to sixteen. The rest are left to what runs
// beside the reading (the items' analysis, as each slice of them is read,
// and the screens being filled) and to the rest of the system: with every
// core taken, readers lose their cores all the more often, and a slice
// whose reader lost its core is read again only once it runs late.
int sliceHelpers();

// The threads of the crews, kept once made, since starting a dozen threads
// takes a good part of the time an opening has.
QThreadPool& openingPool();

// How long the slices of one crew take to read, so far: a reading that runs
// far longer than the others has most likely lost its core.
class SlicePace {
public:
    void record(qint64 nanoseconds)
    {
        m_total.fetch_add(nanoseconds, std::memory_order_relaxed);
        m_count.fetch_add(1, std::memory_order_release);
    }
    // How long a reading runs before it counts as late: several times the
    // mean so far; never, before any slice is done.
    qint64 lateAfter() const
    {
        const qint64 count = m_count.load(std::memory_order_acquire);
        return count == 0 ? std::numeric_limits<qint64>::max()
                          : kTimesTheMean * m_total.load(std::memory_order_relaxed) / count;
    }

private:
    static constexpr qint64 kTimesTheMean = 3;
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_count{0};
};

// A steady clock's reading, in nanoseconds.
qint64 steadyNanoseconds();

// The reading of one slice, taken by whichever thread comes to it first: a
// helper of the crew, or the opening thread when it joins the slice. A
// repeatable one is read a second time by a thread that would otherwise
// wait for it, once its first reading runs late (its thread lost its core
// to the rest of the system): whichever reading ends first is kept.
class SliceTask {
public:
    explicit SliceTask(bool repeatable)
        : m_repeatable(repeatable)
    {
    }
    virtual ~SliceTask() = default;

    void setPace(std::shared_ptr<SlicePace> pace) { m_pace = std::move(pace); }

    // Runs the reading here unless another thread has taken it.
    void take()
    {
        int pending = kPending;
        if (!m_state.compare_exchange_strong(pending, kTaken, std::memory_order_acquire))
            return;
        m_takenAt.store(steadyNanoseconds(), std::memory_order_relaxed);
        read();
    }
    // Reads it here a second time when its first reading runs late; false
    // when it does not (done, not yet late, or already read again).
    bool readAgainIfLate()
    {
        if (!m_repeatable || !m_pace || m_state.load(std::memory_order_acquire) != kTaken)
            return false;
        const qint64 running = steadyNanoseconds() - m_takenAt.load(std::memory_order_relaxed);
        if (running < m_pace->lateAfter() || m_readAgain.exchange(true, std::memory_order_acq_rel))
            return false;
        read();
        return true;
    }
    // Read, here or by another thread.
    void finish()
    {
        take();
        waitUntilDone();
    }
    // Not read at all unless another thread is already reading it, which is
    // then waited for, since it reads the text.
    void drop()
    {
        int pending = kPending;
        if (!m_state.compare_exchange_strong(pending, kDone, std::memory_order_acquire))
            waitUntilDone();
    }
    bool done() const { return m_state.load(std::memory_order_acquire) == kDone; }
    // Done, or read here a second time because it ran late and done now.
    bool settled() { return done() || (readAgainIfLate() && done()); }
    // Until no thread reads it any more: a reading that lost to a second one
    // may still be under way after the slice is done.
    void waitForReaders() const
    {
        for (int readers = m_readers.load(std::memory_order_acquire); readers != 0;
             readers = m_readers.load(std::memory_order_acquire))
            m_readers.wait(readers, std::memory_order_acquire);
    }

protected:
    // Reads the slice into a result of its own and keeps it if claim() says
    // this reading ended first; whether it did.
    virtual bool run() = 0;
    bool claim() { return !m_claimed.exchange(true, std::memory_order_acq_rel); }

private:
    static constexpr int kPending = 0;
    static constexpr int kTaken = 1;
    static constexpr int kDone = 2;

    void read()
    {
        m_readers.fetch_add(1, std::memory_order_acq_rel);
        const qint64 started = steadyNanoseconds();
        if (run()) {
            if (m_pace)
                m_pace->record(steadyNanoseconds() - started);
            m_state.store(kDone, std::memory_order_release);
            m_state.notify_all();
        }
        m_readers.fetch_sub(1, std::memory_order_acq_rel);
        m_readers.notify_all();
    }

    void waitUntilDone()
    {
        // A slice takes about a millisecond: the thread that waits for one
        // keeps its core for a while before it sleeps, since a thread woken
        // from sleep on a busy system can take longer than that to run
        // again; and reads the slice itself once the reading runs late.
        for (int turn = 0; turn < kTurnsBeforeSleep; ++turn) {
            if (settled())
                return;
            std::this_thread::yield();
        }
        for (int state = m_state.load(std::memory_order_acquire); state != kDone;
             state = m_state.load(std::memory_order_acquire))
            m_state.wait(state, std::memory_order_acquire);
    }

    static constexpr int kTurnsBeforeSleep = 2000;

    const bool m_repeatable;
    std::shared_ptr<SlicePace> m_pace;
    std::atomic<int> m_state{kPending};
    std::atomic<qint64> m_takenAt{std::numeric_limits<qint64>::max()};
    std::atomic<bool> m_readAgain{false};
    std::atomic<bool> m_claimed{false};
    std::atomic<int> m_readers{0};
};

// The helpers of one opening. Called up before the text is scanned, so that
// they are awake by the time the slices are handed out; each then takes the
// next slice not yet taken until none are left. No slice waits for a thread
// of its own, and a helper that comes late or runs slow leaves more to the
// others. Slices are taken in the order they were added.
class SliceCrew {
public:
    // A crew whose slices may be read a second time says whether a reading
    // that lost may outlast it (what it reads is held for it) or is waited
    // for when the crew goes.
    explicit SliceCrew(int helpers, bool readingsMayOutlast = false)
        : m_shared(std::make_shared<Shared>())
        , m_readingsMayOutlast(readingsMayOutlast)
    {
        // One helper calls up the others, away from the opening thread, for
        // as long as there may be slices for them: a text scanned before all
        // are up has them all the more needed.
        openingPool().tryStart([shared = m_shared, helpers] {
            for (int i = 1; i < helpers && shared->wanted(); ++i) {
                if (!openingPool().tryStart([shared] { help(*shared); }))
                    break;
            }
            help(*shared);
        });
    }
    SliceCrew(const SliceCrew&) = delete;
    SliceCrew& operator=(const SliceCrew&) = delete;
    // Helpers still waiting leave; the slices themselves are finished or
    // dropped by their owners.
    ~SliceCrew()
    {
        announce(kClosed);
        if (!m_readingsMayOutlast)
            for (const auto& task : m_shared->tasks)
                task->waitForReaders();
    }

    void add(std::shared_ptr<SliceTask> task)
    {
        task->setPace(m_shared->pace);
        m_shared->tasks.push_back(std::move(task));
    }
    // After the last add.
    void handOut() { announce(kHandedOut); }
    // The owner takes slices too, after handOut, until none are left.
    void pitchIn() { help(*m_shared); }
    // Likewise, the first `within` slices first, until `enough` (asked
    // before each slice) is true: which may read one of them again that
    // runs late (SliceTask::settled). While none of them is left to take,
    // it takes the next one after them rather than wait for those still
    // read elsewhere: a thread that waits by spinning on a core that a
    // reader shares takes half of that core from the reader. With none
    // left at all, it waits.
    template <typename Enough> void pitchInUntil(Enough enough, std::size_t within)
    {
        while (!enough())
            if (!m_shared->takeOneOf(within) && !m_shared->takeOne())
                std::this_thread::yield();
    }

private:
    static constexpr int kForming = 0;
    static constexpr int kHandedOut = 1;
    static constexpr int kClosed = 2;

    struct Shared {
        std::vector<std::shared_ptr<SliceTask>> tasks; // fixed once handed out
        std::atomic<std::size_t> next{0};
        std::atomic<int> phase{kForming};
        const std::shared_ptr<SlicePace> pace = std::make_shared<SlicePace>();

        // Reads a slice that runs late, among the first `taken`, a second
        // time; whether there was one.
        bool readOneAgain(std::size_t taken)
        {
            taken = std::min(taken, tasks.size());
            for (std::size_t i = 0; i < taken; ++i)
                if (tasks[i]->readAgainIfLate())
                    return true;
            return false;
        }
        // Reads a slice that runs late a second time, or else takes the next
        // one; false when there was none.
        bool takeOne() { return takeOneOf(tasks.size()); }

        // Likewise, among the first `within` slices alone.
        bool takeOneOf(std::size_t within)
        {
            within = std::min(within, tasks.size());
            std::size_t i = next.load(std::memory_order_relaxed);
            if (readOneAgain(std::min(i, within)))
                return true;
            while (i < within) {
                if (next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed)) {
                    tasks[i]->take();
                    return true;
                }
            }
            return false;
        }

        // Whether another helper may find a slice to take.
        bool wanted() const
        {
            const int now = phase.load(std::memory_order_acquire);
            return now == kForming
                || (now == kHandedOut && next.load(std::memory_order_relaxed) < tasks.size());
        }
    };

    void announce(int phase)
    {
        int forming = kForming;
        if (m_shared->phase.compare_exchange_strong(forming, phase, std::memory_order_release))
            m_shared->phase.notify_all();
    }

    static void help(Shared& shared)
    {
        // Slept on rather than watched: a thread that spins beside the scan
        // slows it down.
        int phase = shared.phase.load(std::memory_order_acquire);
        while (phase == kForming) {
            shared.phase.wait(kForming, std::memory_order_acquire);
            phase = shared.phase.load(std::memory_order_acquire);
        }
        if (phase != kHandedOut)
            return;
        while (shared.takeOne()) { }
        // None left to take: one that runs late is read again here.
        shared.readOneAgain(shared.tasks.size());
    }

    std::shared_ptr<Shared> m_shared;
    const bool m_readingsMayOutlast;
};

// One slice of a list, read or written on some thread of the crew: waited
// for, or dropped undone, when it goes. `Result` is empty when the work
// threw.
template <typename Result> class SliceJob {
public:
    // The work alone, done once.
    explicit SliceJob(std::function<Result()> work)
        : m_task(std::make_shared<Task>(std::move(work), nullptr, false))
    {
    }
    // Work that may be done twice at once (it reads only what it was given
    // and changes nothing), and what is then done, once, with the result
    // kept, on the thread whose work ended first.
    SliceJob(std::function<Result()> work, std::function<void(const Result&)> kept)
        : m_task(std::make_shared<Task>(std::move(work), std::move(kept), true))
    {
    }
    SliceJob(SliceJob&&) noexcept = default;
    SliceJob& operator=(SliceJob&&) = delete;
    ~SliceJob()
    {
        if (m_task)
            m_task->drop();
    }

    std::shared_ptr<SliceTask> task() const { return m_task; }
    // Whether the work is over (its result then waits for get()).
    bool done() const { return m_task->done(); }
    // As SliceTask::settled.
    bool settled() { return m_task->settled(); }

    Result get()
    {
        m_task->finish();
        return std::move(m_task->result);
    }

private:
    struct Task : SliceTask {
        Task(std::function<Result()> work, std::function<void(const Result&)> kept, bool repeatable)
            : SliceTask(repeatable)
            , work(std::move(work))
            , kept(std::move(kept))
        {
        }
        bool run() override
        {
            Result mine;
            try {
                mine = work();
            } catch (...) {
                mine.reset(); // done another way instead, which reports the trouble
            }
            if (!claim())
                return false; // the other reading ended first
            result = std::move(mine);
            if (kept && result) {
                try {
                    kept(result);
                } catch (...) {
                    result.reset(); // as when the work throws
                }
            }
            return true;
        }
        const std::function<Result()> work;
        const std::function<void(const Result&)> kept;
        Result result;
    };

    std::shared_ptr<Task> m_task;
};

} // namespace lonta
