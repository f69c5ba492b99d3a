// The inactivity lock and the two window-wide shortcuts.

#include "inactivity_timer.h"
#include "root_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::ManualTimers;

namespace {

TEST(InactivityTimerTest, LengthEnableAndTouch)
{
    ManualTimers timers;
    int fired = 0;
    InactivityTimer timer(timers, [&] { ++fired; });

    timer.setMinutes(1);
    timers.advance(120000);
    EXPECT_EQ(fired, 0) << "not enabled yet";

    timer.setEnabled(true);
    timers.advance(59999);
    timer.touch();
    timers.advance(59999);
    EXPECT_EQ(fired, 0);
    timers.advance(1);
    EXPECT_EQ(fired, 1);
    timers.advance(600000);
    EXPECT_EQ(fired, 1) << "one shot until the next input";

    // Input after a timeout (a lock that failed) counts again.
    timer.touch();
    timers.advance(60000);
    EXPECT_EQ(fired, 2);

    // A new length starts afresh.
    timer.touch();
    timers.advance(30000);
    timer.setMinutes(2);
    timers.advance(119999);
    EXPECT_EQ(fired, 2);
    timers.advance(1);
    EXPECT_EQ(fired, 3);
}

TEST(InactivityTimerTest, ZeroAndNonsenseMeanNever)
{
    for (double minutes : {0.0, -5.0, std::nan("")}) {
        ManualTimers timers;
        int fired = 0;
        InactivityTimer timer(timers, [&] { ++fired; });
        timer.setEnabled(true);
        timer.setMinutes(minutes);
        timer.touch();
        timers.advance(24LL * 3600 * 1000);
        EXPECT_EQ(fired, 0) << minutes;
        EXPECT_FALSE(timer.isRunning());
        EXPECT_EQ(timer.intervalMs(), 0);
    }
}

TEST(InactivityTimerTest, HugeLengthIsClamped)
{
    ManualTimers timers;
    InactivityTimer timer(timers, [] {});
    timer.setEnabled(true);
    timer.setMinutes(1e12);
    EXPECT_EQ(timer.intervalMs(), INT_MAX);
    timer.setMinutes(0.5);
    EXPECT_EQ(timer.intervalMs(), 30000);
}

TEST(GlobalShortcutTest, CtrlOrMetaWithLOrK)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        GlobalShortcut expected;
    };
    const Case cases[] = {
        {Qt::Key_L, Qt::ControlModifier, GlobalShortcut::Lock},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, GlobalShortcut::Lock},
        {Qt::Key_L, Qt::MetaModifier, GlobalShortcut::Lock},
        {Qt::Key_K, Qt::ControlModifier, GlobalShortcut::Search},
        {Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier, GlobalShortcut::Search},
        {Qt::Key_L, Qt::NoModifier, GlobalShortcut::None},
        {Qt::Key_K, Qt::ShiftModifier, GlobalShortcut::None},
        {Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, GlobalShortcut::None}, // AltGr
        {Qt::Key_J, Qt::ControlModifier, GlobalShortcut::None},
        {Qt::Key_C, Qt::ControlModifier, GlobalShortcut::None},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(globalShortcutFor(event), c.expected) << c.key << " " << int(c.mods);
    }
}

// Counts the events that get past the application's filters.
class Receiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return QObject::event(e);
    }
    int keys = 0;
};

class RootInputTest : public lonta::testing::RootFixture {
protected:
    void unlock(double autoLockMinutes)
    {
        vault.answer("vault_status", vault::CommandResult::success(R"({"exists":true})"));
        vault.answer("vault_unlock",
            vault::CommandResult::success(
                lonta::testing::unlockAnswer({{"autoLockMinutes", autoLockMinutes}})));
        root.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Locked; }, 5000));
        root.submit(QStringLiteral("the password"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Unlocked; }, 5000));
    }

    bool locked()
    {
        return QTest::qWaitFor([&] { return root.state() == RootState::State::Locked; }, 5000);
    }

    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&receiver, &event);
    }

    Receiver receiver;
};

TEST_F(RootInputTest, EveryKindOfInputStartsTheCountAgain)
{
    unlock(1);
    ASSERT_TRUE(root.inactivityRunning());
    EXPECT_EQ(root.inactivityIntervalMs(), 60000);

    const QPointF at(10, 10);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent click(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QWheelEvent wheel(
        at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QEvent* inputs[] = {&move, &click, &wheel, &key};
    for (QEvent* input : inputs) {
        timers.advance(59000);
        QCoreApplication::sendEvent(&receiver, input);
    }
    timers.advance(59999);
    EXPECT_EQ(root.state(), RootState::State::Unlocked);
    EXPECT_TRUE(vault.names().back() != "vault_lock");
}

TEST_F(RootInputTest, TimeoutWritesThePendingChangeThenLocks)
{
    unlock(1);
    provider.openStore()->updateSettings({{"sidebarCollapsed", true}});
    timers.advance(60000);
    ASSERT_TRUE(locked());
    const std::vector<std::string> names = vault.names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "vault_save");
    EXPECT_EQ(names.back(), "vault_lock");
    EXPECT_FALSE(root.inactivityRunning());
}

TEST_F(RootInputTest, ZeroMinutesNeverLocks)
{
    unlock(0);
    timers.advance(7LL * 24 * 3600 * 1000);
    EXPECT_EQ(root.state(), RootState::State::Unlocked);
    EXPECT_FALSE(root.inactivityRunning());

    // Turning it on starts the count with the new length.
    provider.openStore()->updateSettings({{"autoLockMinutes", 5}});
    EXPECT_EQ(root.inactivityIntervalMs(), 300000);
    timers.advance(300000);
    EXPECT_TRUE(locked());
}

TEST_F(RootInputTest, ShortcutsActWhileUnlockedAndKeepTheKeyFromTheField)
{
    unlock(10);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(root.paletteOpen());
    press(Qt::Key_K, Qt::ControlModifier); // stays open
    EXPECT_TRUE(root.paletteOpen());
    press(Qt::Key_A);
    EXPECT_EQ(receiver.keys, 1) << "only the plain key reaches the receiver";

    press(Qt::Key_L, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_TRUE(locked());
    EXPECT_EQ(receiver.keys, 1);
    EXPECT_FALSE(root.paletteOpen());

    // Locked: the keys are ordinary keys again.
    press(Qt::Key_L, Qt::ControlModifier);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(receiver.keys, 3);
}

} // namespace
