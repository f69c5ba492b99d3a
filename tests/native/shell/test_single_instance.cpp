#include "qt_fixture.h"
#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

using lonta::shell::SingleInstance;
using Outcome = SingleInstance::Outcome;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QString vaultFolder() const { return m_home.filePath(QStringLiteral("com.dunmoore.lonta-app")); }

    // A later start runs in its own thread: it blocks while the running copy
    // answers on this thread's event loop.
    Outcome startElsewhere(int contactTimeoutMs)
    {
        auto later = std::async(std::launch::async, [folder = vaultFolder(), contactTimeoutMs] {
            SingleInstance second(folder);
            second.setContactTimeout(contactTimeoutMs);
            return second.start();
        });
        waitUntil([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            contactTimeoutMs + 10000);
        return later.get();
    }

    QTemporaryDir m_home;
};

TEST_F(SingleInstanceTest, FirstStartTakesTheLockBesideTheVault)
{
    SingleInstance first(vaultFolder());
    EXPECT_EQ(first.start(), Outcome::Primary);
    EXPECT_TRUE(first.holdsLock());
    EXPECT_TRUE(first.problem().isEmpty());
    EXPECT_EQ(first.lockFilePath(), QDir(vaultFolder()).filePath(QStringLiteral("vault.lonta.lock")));
    EXPECT_TRUE(QFile::exists(first.lockFilePath()));
#ifndef Q_OS_WIN
    EXPECT_EQ(QFile::permissions(vaultFolder()) & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)
        << "the folder the lock makes is the user's alone";
#endif
}

TEST_F(SingleInstanceTest, SecondStartShowsTheRunningWindow)
{
    SingleInstance first(vaultFolder());
    ASSERT_EQ(first.start(), Outcome::Primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);

    EXPECT_EQ(startElsewhere(5000), Outcome::OtherShown);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(first.holdsLock());
}

TEST_F(SingleInstanceTest, SecondStartGivesUpWhenTheRunningCopyDoesNotAnswer)
{
    SingleInstance first(vaultFolder());
    ASSERT_EQ(first.start(), Outcome::Primary); // holds the lock, never listens

    SingleInstance second(vaultFolder());
    second.setContactTimeout(300);
    EXPECT_EQ(second.start(), Outcome::OtherSilent);
    EXPECT_FALSE(second.holdsLock());
    EXPECT_TRUE(second.problem().contains(QStringLiteral("already running")));
}

TEST_F(SingleInstanceTest, TheLockIsFreeAgainAfterTheFirstCopyEnds)
{
    {
        SingleInstance first(vaultFolder());
        ASSERT_EQ(first.start(), Outcome::Primary);
    }
    SingleInstance next(vaultFolder());
    EXPECT_EQ(next.start(), Outcome::Primary);
    EXPECT_TRUE(next.holdsLock());
}

TEST_F(SingleInstanceTest, LockLeftByACrashedCopyIsTakenOver)
{
    // A process that has ended leaves its id in the lock file, as a crash would.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished(5000));
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    ASSERT_TRUE(QDir().mkpath(vaultFolder()));
    SingleInstance probe(vaultFolder());
    QFile stale(probe.lockFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(deadPid) + "\nlonta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    SingleInstance next(vaultFolder());
    next.setContactTimeout(300);
    EXPECT_EQ(next.start(), Outcome::Primary);
    EXPECT_TRUE(next.holdsLock());
}

TEST_F(SingleInstanceTest, ListensAgainOverASocketLeftByACrash)
{
    SingleInstance first(vaultFolder());
    ASSERT_EQ(first.start(), Outcome::Primary);
#ifdef Q_OS_UNIX
    // A socket file with nobody behind it, as a crash leaves it.
    const QString socketPath = QDir::temp().filePath(SingleInstance::serverName(vaultFolder()));
    QFile leftover(socketPath);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
#endif
    EXPECT_TRUE(first.listen());
    EXPECT_EQ(startElsewhere(5000), Outcome::OtherShown);
}

TEST_F(SingleInstanceTest, OtherRequestsAreIgnored)
{
    SingleInstance first(vaultFolder());
    ASSERT_EQ(first.start(), Outcome::Primary);
    ASSERT_TRUE(first.listen());
    QSignalSpy shown(&first, &SingleInstance::activationRequested);

    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName(vaultFolder()));
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
    socket.write("unlock please\n");
    socket.flush();
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(socket.readAll().isEmpty());
}

TEST(SingleInstanceNames, OnePerVaultFolder)
{
    EXPECT_EQ(SingleInstance::serverName(QStringLiteral("/home/a/.local/share/com.dunmoore.lonta-app")),
        SingleInstance::serverName(QStringLiteral("/home/a/.local/share/x/../com.dunmoore.lonta-app/")));
    EXPECT_NE(SingleInstance::serverName(QStringLiteral("/home/a/.local/share/com.dunmoore.lonta-app")),
        SingleInstance::serverName(QStringLiteral("/home/b/.local/share/com.dunmoore.lonta-app")));
}

} // namespace
