// What closing the window does: the pending save is written and waited for,
// and a clipboard clear that was still due runs before the process ends.
#include "native_bridge.h"
#include "shell.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QMutex>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using lonta::NativeBridge;
using lonta::VaultDocument;
using lonta::VaultStore;
using lonta::shell::finishSession;

namespace {

class CountingClipboard : public lonta::ClipboardService {
public:
    std::optional<QString> writeText(const QString&) override { return std::nullopt; }
    void clear() override { ++clears; }
    int clears = 0;
};

// The vault commands as the worker runs them; each save takes a while.
struct RecordingVault {
    QMutex mutex;
    QStringList commands;
    QStringList savedData;
    std::atomic<int> saveMs{200};
    bool failSaves = false;

    NativeBridge::CommandRunner runner()
    {
        return [this](std::string_view name, const lonta::vault::CommandArgs& args) {
            if (name == "vault_save")
                QThread::msleep(saveMs);
            QMutexLocker lock(&mutex);
            commands.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
            if (name == "vault_save") {
                savedData.append(QString::fromStdString(args.at("data")));
                if (failSaves)
                    return lonta::vault::CommandResult::failure("write_failed:Disk full");
            }
            return lonta::vault::CommandResult::success("null");
        };
    }
};

VaultDocument withFolder(const VaultDocument& document, const QString& name)
{
    lonta::Folder folder;
    folder.id = QStringLiteral("6f1c1a52-7f55-4f39-9d1e-3a8f2f3f0a11");
    folder.name = name;
    return document.withFolders({folder});
}

class ClosePath : public ::testing::Test {
protected:
    ClosePath()
        : m_bridge(lonta::PlatformServices{&m_clipboard, nullptr, nullptr, nullptr}, m_vault.runner())
    {
    }

    CountingClipboard m_clipboard;
    RecordingVault m_vault;
    NativeBridge m_bridge;
};

TEST_F(ClosePath, WritesThePendingChangeBeforeReturning)
{
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Closing time")); });

    EXPECT_TRUE(finishSession(&m_bridge, 5000));
    QMutexLocker lock(&m_vault.mutex);
    ASSERT_EQ(m_vault.savedData.size(), 1);
    EXPECT_TRUE(m_vault.savedData.first().contains(QStringLiteral("Closing time")));
}

TEST_F(ClosePath, GivesUpAfterTheTimeLimit)
{
    m_vault.saveMs = 1500;
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Slow disk")); });
    EXPECT_FALSE(finishSession(&m_bridge, 100));
}

TEST_F(ClosePath, ReportsAFailedSave)
{
    m_vault.failSaves = true;
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Full disk")); });
    EXPECT_FALSE(finishSession(&m_bridge, 5000));
}

TEST_F(ClosePath, WithNothingPendingNothingIsWritten)
{
    VaultStore store(m_bridge, VaultDocument());
    EXPECT_TRUE(finishSession(&m_bridge, 5000));
    EXPECT_TRUE(finishSession(&m_bridge, 5000)); // locked: no store at all
    QMutexLocker lock(&m_vault.mutex);
    EXPECT_TRUE(m_vault.commands.isEmpty());
}

TEST_F(ClosePath, ClearsTheClipboardWhenAClearWasDue)
{
    m_bridge.scheduleClipboardClear(30000);
    finishSession(&m_bridge, 5000);
    EXPECT_EQ(m_clipboard.clears, 1);
}

TEST_F(ClosePath, LeavesTheClipboardWhenNoClearWasDue)
{
    m_bridge.scheduleClipboardClear(0); // the "never clear" setting
    finishSession(&m_bridge, 5000);
    EXPECT_EQ(m_clipboard.clears, 0);
}

} // namespace
