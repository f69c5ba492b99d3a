// A slice whose reading stands still (its thread lost its core) is read a
// second time by a thread that would otherwise wait for it; work that may
// not run twice is waited for instead.

#include "slice_crew.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace lonta;

namespace {

using Job = SliceJob<std::optional<int>>;

// Work that, on its first reading on another thread than the test's, stands
// still until let go and then answers 1; read again, it answers 2 at once.
struct StuckOnce {
    const std::thread::id test = std::this_thread::get_id();
    std::atomic<int> readings{0};
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::promise<void> go;
    std::shared_future<void> letGo = go.get_future().share();

    static std::function<std::optional<int>()> work(std::shared_ptr<StuckOnce> stuck)
    {
        return [stuck] {
            if (std::this_thread::get_id() == stuck->test || stuck->readings.fetch_add(1) > 0)
                return std::optional<int>(2);
            stuck->started = true;
            stuck->letGo.wait();
            stuck->ended = true;
            return std::optional<int>(1);
        };
    }
};

bool soon(const std::atomic<bool>& flag)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    return flag;
}

// Long enough for what the test checks meanwhile; a reading that is not
// read again then ends the wait, rather than leave the test hanging.
void letGoLater(const std::shared_ptr<StuckOnce>& stuck)
{
    std::thread([stuck] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stuck->go.set_value();
    }).detach();
}

// The stuck job first, so that the crew's one helper takes it, then quick
// ones, which this thread then reads while the helper stands still; false
// when the helper did not take it.
bool handOut(SliceCrew& crew, std::vector<Job>& jobs, std::shared_ptr<StuckOnce> stuck, bool repeatable,
    std::atomic<int>& kept, bool pitchIn = true)
{
    if (repeatable)
        jobs.emplace_back(StuckOnce::work(stuck), [&kept](const std::optional<int>&) { ++kept; });
    else
        jobs.emplace_back(StuckOnce::work(stuck));
    for (int i = 0; i < 4; ++i)
        jobs.emplace_back([] { return std::optional<int>(10); }, [](const std::optional<int>&) {});
    for (const Job& job : jobs)
        crew.add(job.task());
    crew.handOut();
    const bool taken = soon(stuck->started);
    letGoLater(stuck);
    if (taken && pitchIn)
        crew.pitchIn();
    return taken;
}

} // namespace

TEST(SliceCrew, AStuckReadingIsReadAgainAndTheCrewWaitsForItWhenItGoes)
{
    auto stuck = std::make_shared<StuckOnce>();
    std::atomic<int> kept{0};
    {
        SliceCrew crew(1);
        std::vector<Job> jobs;
        ASSERT_TRUE(handOut(crew, jobs, stuck, true, kept)) << "the helper took the first slice";
        EXPECT_EQ(jobs[0].get(), 2) << "read again here, without waiting";
        EXPECT_FALSE(stuck->ended);
        EXPECT_EQ(kept, 1);
        jobs.clear();
    }
    // What the lost reading read is the crew's owner's to free only after it.
    EXPECT_TRUE(stuck->ended);
    EXPECT_EQ(kept, 1) << "the result kept once, the first reading's dropped";
}

TEST(SliceCrew, AReadingThatMayOutlastTheCrewIsNotWaitedFor)
{
    auto stuck = std::make_shared<StuckOnce>();
    std::atomic<int> kept{0};
    {
        SliceCrew crew(1, true);
        std::vector<Job> jobs;
        ASSERT_TRUE(handOut(crew, jobs, stuck, true, kept)) << "the helper took the first slice";
        EXPECT_EQ(jobs[0].get(), 2);
        jobs.clear();
    }
    EXPECT_FALSE(stuck->ended) << "still under way, holding what it reads";
    EXPECT_TRUE(soon(stuck->ended));
    EXPECT_EQ(kept, 1);
}

TEST(SliceCrew, WorkThatMayNotRunTwiceIsWaitedFor)
{
    auto stuck = std::make_shared<StuckOnce>();
    std::atomic<int> kept{0};
    SliceCrew crew(1);
    std::vector<Job> jobs;
    ASSERT_TRUE(handOut(crew, jobs, stuck, false, kept));
    EXPECT_EQ(jobs[0].get(), 1);
    EXPECT_TRUE(stuck->ended);
}

// A crew of one helper, held by the first of the slices handed out, and an
// owner that has not pitched in yet.
class CrewHeldByTheFirstSlice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(handOut(crew, jobs, stuck, true, kept, false)) << "the helper took the first slice";
    }

    std::shared_ptr<StuckOnce> stuck = std::make_shared<StuckOnce>();
    std::atomic<int> kept{0};
    SliceCrew crew{1};
    std::vector<Job> jobs;
};

// The owner waiting for the first slices reads again one of them that stands
// still and runs late, rather than wait for it or take any after them.
TEST_F(CrewHeldByTheFirstSlice, TheOwnerWaitsForTheFirstSlicesAloneReadingAStuckOneAgain)
{
    // The second, read here, sets the pace the first is late by. The first
    // stands still long enough before to be late by any pace the second
    // sets, however slowly the second is read on a busy machine: an owner
    // that found it not late yet would take a later slice meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    crew.pitchInUntil([&] { return jobs[0].settled() && jobs[1].settled(); }, 2);
    EXPECT_TRUE(jobs[0].done());
    EXPECT_FALSE(stuck->ended) << "read again here, without waiting";
    for (std::size_t i = 2; i < jobs.size(); ++i)
        EXPECT_FALSE(jobs[i].done()) << i << " is not among the first";
    crew.pitchIn();
    EXPECT_EQ(jobs[0].get(), 2);
    for (std::size_t i = 1; i < jobs.size(); ++i)
        EXPECT_EQ(jobs[i].get(), 10);
    EXPECT_EQ(kept, 1);
}

// Nothing among them left to take, the owner reads the slices after them
// meanwhile rather than spin, and once they set a pace, reads the one that
// stands still again.
TEST_F(CrewHeldByTheFirstSlice, TheOwnerWaitingForTheFirstSlicesReadsLaterOnesMeanwhile)
{
    crew.pitchInUntil([&] { return jobs[0].settled(); }, 1);
    EXPECT_EQ(jobs[0].get(), 2) << "read again here, once the later ones set the pace";
    EXPECT_FALSE(stuck->ended);
    EXPECT_TRUE(jobs[1].done()) << "read while the first stood still";
    crew.pitchIn();
    for (std::size_t i = 1; i < jobs.size(); ++i)
        EXPECT_EQ(jobs[i].get(), 10);
}
