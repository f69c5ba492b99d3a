// Starts the real `lonta` executable offscreen with a temporary home folder.
#include "qt_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AppStart : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef Q_OS_UNIX
        GTEST_SKIP() << "ends the app with SIGTERM";
#endif
        ASSERT_TRUE(m_root.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"home", "data", "config", "cache", "runtime", "tmp"})
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(
            path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        // No desktop session: nothing may reach the real one.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path("no-bus"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        m_env = env;
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_first, &m_second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString path(const char* folder) const
    {
        return m_root.filePath(QString::fromLatin1(folder));
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(m_env);
        process.setProgram(QStringLiteral(LONTA_APP_PATH));
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    }

    QString lockFile() const
    {
        QDirIterator it(m_root.path(), {QStringLiteral("vault.lonta.lock")}, QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    static std::string output(QProcess& process)
    {
        return (process.readAllStandardError() + process.readAllStandardOutput()).toStdString();
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_env;
    QProcess m_first;
    QProcess m_second;
};

TEST_F(AppStart, ComesUpAndShutsDownCleanly)
{
    start(m_first);
    ASSERT_TRUE(
        waitUntil([&] { return !lockFile().isEmpty() || m_first.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(m_first.state(), QProcess::Running) << output(m_first);
    EXPECT_EQ(
        lockFile(), QDir(path("data")).filePath(QStringLiteral("com.dunmoore.lonta-app/vault.lonta.lock")));

    // A second start finds the running copy (it answers once its window is
    // up), asks it to show its window, and ends.
    start(m_second);
    ASSERT_TRUE(m_second.waitForFinished(30000)) << output(m_second);
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0) << output(m_second);
    ASSERT_EQ(m_first.state(), QProcess::Running) << output(m_first);

    // Ending the process closes the window through the normal close path.
    m_first.terminate();
    ASSERT_TRUE(m_first.waitForFinished(30000));
    const std::string log = output(m_first);
    EXPECT_EQ(m_first.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(m_first.exitCode(), 0) << log;
    EXPECT_TRUE(lockFile().isEmpty()) << "the lock is released on exit";
    // QML warnings name the file they come from; the shell's own failures
    // start with the product name.
    EXPECT_EQ(log.find("qrc:/"), std::string::npos) << log;
    EXPECT_EQ(log.find("Lonta:"), std::string::npos) << log;
}

} // namespace
