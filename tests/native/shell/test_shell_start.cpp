// The shell refuses to run without a window to show.
#include "native_bridge.h"
#include "shell.h"
#include "vault_store.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using lonta::shell::Shell;

namespace {

class ShellStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_previous); }

    static QUrl fixture(const char* name)
    {
        return QUrl::fromLocalFile(
            QDir(QStringLiteral(LONTA_TEST_DATA "/shell")).filePath(QString::fromLatin1(name)));
    }

    static int visibleWindows()
    {
        int count = 0;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            count += window->isVisible() ? 1 : 0;
        return count;
    }

    QTemporaryDir m_data;
    QByteArray m_previous;
};

TEST_F(ShellStart, FailsWhenTheInterfaceDoesNotLoad)
{
    const char* entries[] = {"broken_window.qml", "not_a_window.qml", "missing.qml"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        {
            Shell shell(*qGuiApp, fixture(entry));
            EXPECT_NE(shell.run(), 0);
            EXPECT_EQ(shell.window(), nullptr);
            EXPECT_EQ(visibleWindows(), 0);
        }
        EXPECT_EQ(lonta::NativeBridge::instance(), nullptr);
        // The lock beside the vault is released with the shell.
        EXPECT_FALSE(
            QFile::exists(m_data.filePath(QStringLiteral("com.dunmoore.lonta-app/vault.lonta.lock"))));
    }
}

TEST_F(ShellStart, TheClosePathFindsTheVaultTheWindowOpened)
{
    Shell shell(*qGuiApp, fixture("opens_a_vault.qml"));
    EXPECT_EQ(shell.openStore(), nullptr) << "nothing is open before the window";
    EXPECT_EQ(shell.run(), 0);
    ASSERT_NE(shell.openStore(), nullptr);
    EXPECT_EQ(shell.openStore()->saveState(), lonta::VaultStore::SaveState::Saved);
}

} // namespace
