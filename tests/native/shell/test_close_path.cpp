// What closing the window does: the pending save is written and waited for,
// whatever the vault worker is doing, and a clipboard clear that was still
// due runs before the process ends.
#include "native_bridge.h"
#include "qt_fixture.h"
#include "shell.h"
#include "vault/base64.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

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

// The vault commands as the worker runs them; each save takes a while, and
// the key derivations (a restore, a password change) can be held for as
// long as a hostile backup makes them last.
struct RecordingVault {
    QMutex mutex;
    QStringList commands;
    QStringList savedData;
    std::atomic<int> saveMs{200};
    bool failSaves = false;
    QWaitCondition derivationsReleased;
    bool holdDerivations = false;
    int derivationsRunning = 0;

    void releaseDerivations()
    {
        QMutexLocker lock(&mutex);
        holdDerivations = false;
        derivationsReleased.wakeAll();
    }
    int running()
    {
        QMutexLocker lock(&mutex);
        return derivationsRunning;
    }

    NativeBridge::CommandRunner runner()
    {
        return [this](std::string_view name, const lonta::vault::CommandArgs& args) {
            if (name == "vault_import" || name == "vault_change_password") {
                QMutexLocker lock(&mutex);
                ++derivationsRunning;
                while (holdDerivations)
                    derivationsReleased.wait(&mutex);
                commands.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
                --derivationsRunning;
                return lonta::vault::CommandResult::failure("wrong_password");
            }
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
    ~ClosePath() override
    {
        // A derivation left behind must be done with the stand-in vault first.
        m_vault.releaseDerivations();
        waitUntil([&] { return m_vault.running() == 0; });
    }

    CountingClipboard m_clipboard;
    RecordingVault m_vault;
    NativeBridge m_bridge;
};

TEST_F(ClosePath, WritesThePendingChangeBeforeReturning)
{
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Closing time")); });

    EXPECT_TRUE(finishSession(&m_bridge, &store, 5000));
    QMutexLocker lock(&m_vault.mutex);
    ASSERT_EQ(m_vault.savedData.size(), 1);
    EXPECT_TRUE(m_vault.savedData.first().contains(QStringLiteral("Closing time")));
}

TEST_F(ClosePath, GivesUpAfterTheTimeLimit)
{
    m_vault.saveMs = 1500;
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Slow disk")); });
    EXPECT_FALSE(finishSession(&m_bridge, &store, 100));
}

TEST_F(ClosePath, ReportsAFailedSave)
{
    m_vault.failSaves = true;
    VaultStore store(m_bridge, VaultDocument());
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Full disk")); });
    EXPECT_FALSE(finishSession(&m_bridge, &store, 5000));
}

TEST_F(ClosePath, WithNothingPendingNothingIsWritten)
{
    VaultStore store(m_bridge, VaultDocument());
    EXPECT_TRUE(finishSession(&m_bridge, &store, 5000));
    EXPECT_TRUE(finishSession(&m_bridge, nullptr, 5000)); // locked: no store at all
    QMutexLocker lock(&m_vault.mutex);
    EXPECT_TRUE(m_vault.commands.isEmpty());
}

// A save queued behind a long key derivation (a password change under a
// restored backup's settings) is written within the limit: the derivation
// is abandoned rather than waited for.
TEST_F(ClosePath, ASaveQueuedBehindADerivationIsWrittenInTime)
{
    m_vault.saveMs = 0;
    m_vault.holdDerivations = true;
    VaultStore store(m_bridge, VaultDocument());
    m_bridge.changePassword(
        QStringLiteral("old password"), QStringLiteral("new password"), lonta::BridgeCallback{});
    ASSERT_TRUE(waitUntil([&] { return m_vault.running() == 1; }));
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Queued behind")); });
    store.flush();

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(finishSession(&m_bridge, &store, 1500));
    EXPECT_LT(elapsed.elapsed(), 1500);
    QMutexLocker lock(&m_vault.mutex);
    ASSERT_EQ(m_vault.savedData.size(), 1);
    EXPECT_TRUE(m_vault.savedData.first().contains(QStringLiteral("Queued behind")));
    EXPECT_TRUE(m_bridge.leavesWorkBehind());
}

// Closing while a restore derives: the restore is abandoned, and a change
// made meanwhile is written to the vault as it still is.
TEST_F(ClosePath, ClosingDuringARestoreKeepsTheChangeMadeMeanwhile)
{
    m_vault.saveMs = 0;
    m_vault.holdDerivations = true;
    VaultStore store(m_bridge, VaultDocument());
    std::optional<lonta::BridgeResult> restored;
    store.restore(QStringLiteral("/backups/hostile.lonta"), QStringLiteral("backup password"),
        [&](const lonta::BridgeResult& r) { restored = r; });
    ASSERT_TRUE(waitUntil([&] { return m_vault.running() == 1; }));
    store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Meanwhile")); });

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(finishSession(&m_bridge, &store, 1500));
    EXPECT_LT(elapsed.elapsed(), 1500);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->ok);
    QMutexLocker lock(&m_vault.mutex);
    ASSERT_EQ(m_vault.savedData.size(), 1);
    EXPECT_TRUE(m_vault.savedData.first().contains(QStringLiteral("Meanwhile")));
}

// The same over the real vault commands: a backup whose stored settings make
// the key derivation take far longer than the limit.
TEST(ClosePathRealVault, ClosingDuringAHostileRestoreEndsInTime)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const lonta::vault::DataDirResolver dirs
        = [dir = home.path().toStdString()] { return std::filesystem::path(dir); };
    const QString password = QStringLiteral("the present password");
    const auto wait = [](NativeBridge& bridge, auto call) {
        std::optional<lonta::BridgeResult> got;
        call(bridge, [&](const lonta::BridgeResult& r) { got = r; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }, 30000));
        return got.value_or(lonta::BridgeResult{});
    };

    // 64 passes over 64 MiB on one lane: many seconds, well within the
    // vault's own bounds.
    const QString backup = home.filePath(QStringLiteral("hostile.lonta"));
    {
        const auto b64 = [](std::size_t n) {
            return QString::fromStdString(lonta::vault::base64_encode(std::vector<std::uint8_t>(n, 7)));
        };
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"version":1,"kdf":{"m_cost":65536,"t_cost":64,"p_cost":1},)"
                                  R"("salt":"%1","nonce":"%2","ciphertext":"%3"})")
                       .arg(b64(16), b64(24), b64(64))
                       .toUtf8());
    }
    {
        NativeBridge bridge(lonta::PlatformServices{}, dirs);
        const QString text = QString::fromUtf8(lonta::defaultDocument().toJson());
        ASSERT_TRUE(
            wait(bridge, [&](NativeBridge& b, lonta::BridgeCallback d) { b.create(password, text, d); }).ok);
        VaultStore store(bridge, *lonta::openDocumentText(text));
        store.restore(backup, QStringLiteral("anything"), lonta::BridgeCallback{});
        store.update([](const VaultDocument& d) { return withFolder(d, QStringLiteral("Kept")); });

        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_TRUE(finishSession(&bridge, &store, 2000));
        EXPECT_LT(elapsed.elapsed(), 2500);
    } // nor does the bridge wait for the derivation

    NativeBridge reopened(lonta::PlatformServices{}, dirs);
    const lonta::BridgeResult unlocked
        = wait(reopened, [&](NativeBridge& b, lonta::BridgeCallback d) { b.unlock(password, d); });
    ASSERT_TRUE(unlocked.ok) << unlocked.error.toStdString();
    EXPECT_TRUE(unlocked.text.text().contains(QStringLiteral("Kept")));
}

TEST_F(ClosePath, ClearsTheClipboardWhenAClearWasDue)
{
    m_bridge.scheduleClipboardClear(30000);
    finishSession(&m_bridge, nullptr, 5000);
    EXPECT_EQ(m_clipboard.clears, 1);
}

TEST_F(ClosePath, LeavesTheClipboardWhenNoClearWasDue)
{
    m_bridge.scheduleClipboardClear(0); // the "never clear" setting
    finishSession(&m_bridge, nullptr, 5000);
    EXPECT_EQ(m_clipboard.clears, 0);
}

} // namespace
