#include "fakes_bridge.h"
#include "native_bridge.h"
#include "vault_worker.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lonta;
using lonta::testing::FakeVault;

namespace {

class VaultWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { lonta::testing::ensureApp(); }
};

} // namespace

// A burst of saves with locks among them, issued while the first command is
// still held: each command runs alone, in the order issued, and the answers
// come back on the GUI thread in that order.
TEST_F(VaultWorkerTest, BurstOfSavesAndLockKeepsOrder)
{
    FakeVault vault;
    NativeBridge bridge({}, vault.runner());
    vault.closeGate();

    std::vector<std::string> expected;
    std::vector<std::string> answered;
    bool allOnGuiThread = true;
    auto note = [&](std::string what) {
        return [&, what](const BridgeResult& result) {
            EXPECT_TRUE(result.ok) << what;
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
            answered.push_back(what);
        };
    };

    QElapsedTimer issuing;
    issuing.start();
    for (int i = 0; i < 40; ++i) {
        const std::string data = "{\"n\":" + std::to_string(i) + "}";
        bridge.save(QString::fromStdString(data), note("save " + data));
        expected.push_back("save " + data);
        if (i == 19 || i == 39) {
            bridge.lock(note("lock"));
            expected.push_back("lock");
        }
    }
    // Nothing above waited for the held command.
    EXPECT_LT(issuing.elapsed(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    EXPECT_EQ(bridge.pendingOperations(), 42);
    EXPECT_TRUE(answered.empty());

    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == expected.size(); }, 10000));
    EXPECT_EQ(answered, expected);
    EXPECT_TRUE(allOnGuiThread);
    EXPECT_EQ(vault.maxConcurrent(), 1);
    EXPECT_EQ(bridge.pendingOperations(), 0);

    std::vector<std::string> ran;
    for (const auto& call : vault.calls())
        ran.push_back(call.name == "vault_save" ? "save " + call.args.at("data") : "lock");
    EXPECT_EQ(ran, expected);
}

// The key-deriving commands share the one queue: a save issued after an
// unlock does not overtake it.
TEST_F(VaultWorkerTest, SaveAfterUnlockWaitsForTheUnlock)
{
    FakeVault vault;
    NativeBridge bridge({}, vault.runner());
    vault.closeGate();
    std::vector<std::string> answered;
    bridge.unlock(
        QStringLiteral("correct horse"), [&](const BridgeResult&) { answered.push_back("unlock"); });
    bridge.save(QStringLiteral("{}"), [&](const BridgeResult&) { answered.push_back("save"); });
    bridge.changePassword(
        QStringLiteral("a"), QStringLiteral("b"), [&](const BridgeResult&) { answered.push_back("change"); });
    bridge.status([&](const BridgeResult&) { answered.push_back("status"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    EXPECT_EQ(vault.names(), std::vector<std::string>{"vault_unlock"});
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 4; }, 5000));
    EXPECT_EQ(answered, (std::vector<std::string>{"unlock", "save", "change", "status"}));
    EXPECT_EQ(vault.names(),
        (std::vector<std::string>{"vault_unlock", "vault_save", "vault_change_password", "vault_status"}));
}

// A command that throws is a failure with its reason; the queue carries on.
TEST_F(VaultWorkerTest, ThrowingTaskFailsAloneAndLaterTasksRun)
{
    VaultWorker worker;
    std::vector<vault::CommandResult> results;
    worker.post([]() -> vault::CommandResult { throw std::runtime_error("no application-data folder"); },
        [&](vault::CommandResult r) { results.push_back(r); });
    worker.post([] { return vault::CommandResult::success("null"); },
        [&](vault::CommandResult r) { results.push_back(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].error, "no application-data folder");
    EXPECT_TRUE(results[1].ok);
}

// Work a task leaves for after its answer runs on the task's own thread once
// the answer has reached the owner's thread, before the next task; work that
// throws is dropped alone. Outside a task it runs at once.
TEST_F(VaultWorkerTest, WorkLeftForAfterTheAnswerRunsOnTheTasksThreadOnceItHasAnswered)
{
    VaultWorker worker;
    std::promise<void> answered;
    std::shared_future<void> answerSeen = answered.get_future().share();
    std::thread::id taskThread;
    std::thread::id afterThread;
    bool answerSeenFirst = false;
    std::vector<std::string> order;
    std::mutex orderMutex;
    const auto note = [&](std::string what) {
        const std::scoped_lock lock(orderMutex);
        order.push_back(std::move(what));
    };
    worker.post(
        [&] {
            taskThread = std::this_thread::get_id();
            EXPECT_TRUE(VaultWorker::runsTask());
            VaultWorker::afterAnswer([] { throw std::runtime_error("dropped"); });
            VaultWorker::afterAnswer([&] {
                afterThread = std::this_thread::get_id();
                // The owner's thread takes the answer while this waits.
                answerSeenFirst = answerSeen.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
                note("after");
            });
            return vault::CommandResult::success("null");
        },
        [&](vault::CommandResult) {
            note("answer");
            answered.set_value();
        });
    worker.post(
        [&] {
            note("next task");
            return vault::CommandResult::success("null");
        },
        [&](vault::CommandResult) { note("next answer"); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::scoped_lock lock(orderMutex);
            return order.size() == 4;
        },
        10000));
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "after", "next task", "next answer"}));
    EXPECT_TRUE(answerSeenFirst);
    EXPECT_EQ(afterThread, taskThread);

    EXPECT_FALSE(VaultWorker::runsTask());
    bool ranAtOnce = false;
    VaultWorker::afterAnswer([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

// Closing down with saves still queued writes them all before the worker
// stops: the last change is not lost on the way out.
TEST_F(VaultWorkerTest, DestroyingFinishesQueuedSaves)
{
    FakeVault vault;
    {
        NativeBridge bridge({}, vault.runner());
        vault.closeGate();
        for (int i = 0; i < 5; ++i)
            bridge.save(QString::number(i), BridgeCallback{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
        vault.openGate();
    }
    EXPECT_EQ(vault.saved(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

namespace {

// A key derivation that runs until the test lets it go.
struct HeldDerivation {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> returned{false};

    VaultWorker::Task task()
    {
        return [this] {
            released.wait();
            returned = true;
            return vault::CommandResult::success("\"document\"");
        };
    }
};

VaultWorker::Sideline besideOnAThread()
{
    return [](std::function<void()> runQueue) {
        std::thread(std::move(runQueue)).detach();
        return true;
    };
}

} // namespace

// At the end of the process a running derivation is abandoned: it answers
// "closing" at once, derivations queued or posted later are refused, what is
// queued behind it runs beside it in order, and its own answer never comes.
TEST_F(VaultWorkerTest, FinishingAbandonsARunningDerivation)
{
    HeldDerivation derivation;
    std::vector<std::string> answered;
    auto note = [&](std::string what) {
        return [&answered, what](const vault::CommandResult& r) {
            answered.push_back(what + (r.ok ? ":ok" : ":" + r.error));
        };
    };
    auto quick = [] { return vault::CommandResult::success("null"); };
    {
        VaultWorker worker;
        worker.post(derivation.task(), note("running"), VaultWorker::Kind::Derivation);
        worker.post(quick, note("save 1"));
        worker.post(quick, note("queued derivation"), VaultWorker::Kind::Derivation);
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker.isRunning(VaultWorker::Kind::Derivation); }, 5000));

        worker.beginFinish("closing", besideOnAThread());
        worker.post(quick, note("save 2"));
        worker.post(quick, note("later derivation"), VaultWorker::Kind::Derivation);
        EXPECT_TRUE(worker.finish(QDeadlineTimer(5000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker.outstanding() == 0; }, 5000));
        EXPECT_TRUE(worker.leavesWorkBehind());
        const std::set<std::string> got(answered.begin(), answered.end());
        EXPECT_EQ(got,
            (std::set<std::string>{"running:closing", "save 1:ok", "queued derivation:closing", "save 2:ok",
                "later derivation:closing"}));
        const auto at
            = [&](const std::string& what) { return std::find(answered.begin(), answered.end(), what); };
        EXPECT_LT(at("save 1:ok"), at("save 2:ok"));
    } // the destructor does not wait for the derivation
    derivation.release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return derivation.returned.load(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(answered.size(), 5u); // its own answer is dropped
}

// A derivation that has already taken effect only has to finish: the worker
// answers it and goes on with the queue as usual.
TEST_F(VaultWorkerTest, FinishingLetsADerivationThatTookEffectEnd)
{
    HeldDerivation derivation;
    std::vector<std::string> answered;
    VaultWorker worker;
    worker.post(
        derivation.task(),
        [&](const vault::CommandResult& r) { answered.push_back(r.ok ? "derived" : r.error); },
        VaultWorker::Kind::Derivation);
    worker.post([] { return vault::CommandResult::success("null"); },
        [&](const vault::CommandResult&) { answered.push_back("save"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.isRunning(VaultWorker::Kind::Derivation); }, 5000));
    worker.beginFinish("closing", [](std::function<void()>) { return false; });
    derivation.release.set_value();
    EXPECT_TRUE(worker.finish(QDeadlineTimer(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 2; }, 5000));
    EXPECT_EQ(answered, (std::vector<std::string>{"derived", "save"}));
    EXPECT_FALSE(worker.leavesWorkBehind());
}

// finish() gives up at its deadline on a command that does not end, and the
// destructor then leaves it behind instead of waiting.
TEST_F(VaultWorkerTest, FinishGivesUpAtTheDeadline)
{
    HeldDerivation slow;
    {
        VaultWorker worker;
        worker.post(slow.task(), {});
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(worker.finish(QDeadlineTimer(200)));
        EXPECT_LT(elapsed.elapsed(), 3000);
        EXPECT_TRUE(worker.leavesWorkBehind());
    }
    slow.release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.returned.load(); }, 5000));
}
