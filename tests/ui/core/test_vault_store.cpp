/*
 * Exercises a VaultStore, and the VaultProvider that hands it to QML, against a fake vault, a fake
 * clipboard and timers that move only when a test advances them. Two kinds of time meet here:
 * delays such as the wait before a save run on the manual timers, while vault commands answer
 * through the event loop, so a test usually advances the timers and then waits for the bridge to
 * have no pending operations. Closing the fake vault's gate holds a command inside the vault,
 * which lets a test act while a save, restore or lock is still outstanding. Results are read from
 * the order of the commands the vault received, the document texts it was given and the signals
 * emitted.
 */
#include "fakes_bridge.h"
#include "native_bridge.h"
#include "translator.h"
#include "vault_store.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::FakeClipboard;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

// Gives back a new document and leaves the given one as it was. Inside an update this counts as a
// change, because the store compares identity.
VaultDocument withCategory(const VaultDocument& document, const QString& name)
{
    QStringList categories = document.categories();
    categories.append(name);
    return document.withCategories(categories);
}

// A document text as vault_import answers it: a JSON string holding the text.
std::string importAnswer(const QByteArray& documentText)
{
    // QJsonDocument takes an array or an object at the top level, not a bare string. The text is
    // therefore wrapped in an array of one, giving ["..."], and the two brackets are cut off:
    // mid(1) drops the first character and chopped(1) the last, leaving the quoted and escaped
    // string.
    return QJsonDocument(QJsonArray{QString::fromUtf8(documentText)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

// Sets the delay after which a copied text is cleared; 0 means that a copy schedules no clear.
VaultDocument withClearSeconds(const VaultDocument& document, double seconds)
{
    Settings settings = document.settings();
    settings.clipboardClearSeconds = seconds;
    return document.withSettings(settings);
}

// Gives each test a fresh store on the default document, with the vault's gate open unless the
// test closes it. Tests that need several stores in one run build their own vault and bridge
// instead.
class VaultStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lonta::testing::ensureApp();
        // The toast tests compare whole English sentences, so the language is fixed before each
        // test.
        Translator::setLanguage(QStringLiteral("en"));
        // The save delay and the clipboard clear both follow these timers, so no test has to sit
        // through 350 ms or 30 s of real time.
        bridge.setTimerSource(&timers);
        store = std::make_unique<VaultStore>(bridge, defaultDocument());
    }

    // Runs the event loop until every issued vault operation has answered.
    void settle()
    {
        // A failed ASSERT returns from this helper only. After a timeout the test is marked as
        // failed, but the lines after settle() still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.pendingOperations() == 0; }, 5000));
    }

    void change(const QString& category)
    {
        // The category is captured by value, so the function does not depend on the caller's
        // string should the store run it again later.
        store->update([category](const VaultDocument& d) { return withCategory(d, category); });
    }

    // The categories of the document carried by one save.
    static QStringList categoriesIn(const std::string& saved)
    {
        // Text that does not parse, or that has no categories, gives an empty list, so a check
        // with contains() then fails instead of crashing.
        return QJsonDocument::fromJson(QByteArray::fromStdString(saved))
            .object()
            .value("categories")
            .toVariant()
            .toStringList();
    }

    // Starts a restore of a backup whose document has the category
    // "restored"; its answer comes as `answer` says.
    void restore(std::optional<BridgeResult>* answered,
        vault::CommandResult answer
        = vault::CommandResult::success(importAnswer(withCategory(defaultDocument(), "restored").toJson())))
    {
        // The answer is set before the restore is issued, as the vault may take the command at
        // once. The callback writes through the pointer, so the caller's optional has to live
        // until the restore has answered.
        vault.answer("vault_import", std::move(answer));
        store->restore(QStringLiteral("/backups/old.lonta"), QStringLiteral("backup password"),
            [answered](const BridgeResult& r) { *answered = r; });
    }

    // The order of these members matters. They are destroyed from the last to the first: the store
    // goes before the bridge it was built on, and the bridge before the clipboard, vault and
    // timers it was given.
    ManualTimers timers;
    FakeVault vault;
    FakeClipboard clipboard;
    NativeBridge bridge{PlatformServices{&clipboard, nullptr, nullptr, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
};

} // namespace

// A new store counts as saved although nothing has been written: its document came in from outside
// and holds no change yet.
TEST_F(VaultStoreTest, StartsSavedOnDashboard)
{
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Saved);
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
    EXPECT_EQ(store->page(), QStringLiteral("dashboard"));
    EXPECT_TRUE(store->focusId().isEmpty());
}

// Each change starts the 350 ms wait anew. With changes at 0, 100 and 200 ms the save is due at
// 550 ms, not at 350.
TEST_F(VaultStoreTest, ThreeChangesInABurstMakeOneSaveOfTheLast)
{
    change("A");
    timers.advance(100);
    change("B");
    timers.advance(100);
    change("C");
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    // 349 and then 1 pins the delay to the millisecond. The settle() between them gives a save
    // issued too early the time to reach the vault, where the next check would see it.
    timers.advance(349);
    settle();
    EXPECT_TRUE(vault.saved().empty());
    timers.advance(1);
    settle();
    const auto saved = vault.saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], store->data().toJson().toStdString());
    // Only the last three entries are compared, so the categories the default document starts with
    // do not matter.
    EXPECT_EQ(categoriesIn(saved[0]).mid(categoriesIn(saved[0]).size() - 3), QStringList({"A", "B", "C"}));
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
}

TEST_F(VaultStoreTest, ChangeDuringOutstandingSaveStaysSavingAndSavesAgain)
{
    vault.closeGate();
    change("first");
    timers.advance(350);
    // Waits until the save is held inside the vault, so that the next change is certain to come
    // while it is outstanding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    change("second");
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.pendingOperations() == 0; }, 5000));
    // The first save has succeeded, but it carried the document without "second". Its answer must
    // not turn the state to saved, and the second change still has its own 350 ms to wait.
    EXPECT_EQ(vault.saved().size(), 1u);
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    timers.advance(350);
    settle();
    const auto saved = vault.saved();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(categoriesIn(saved[1]).contains("second"));
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
}

// A save that answers while a later one is still on its way does not claim
// that everything is saved.
TEST_F(VaultStoreTest, OverlappingSavesSettleOnTheLast)
{
    // With the gate closed neither save can answer before both are issued. flush() does not wait
    // for the delay, which is why no timer is advanced in this test.
    vault.closeGate();
    change("one");
    store->flush();
    change("two");
    store->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    std::vector<QString> states;
    // Connected after both flushes, so what is recorded comes from the answers alone. A single
    // "saved" shows that the first answer announced nothing; a premature "saved" would have added
    // an entry.
    QObject::connect(
        store.get(), &VaultStore::saveStateChanged, [&] { states.push_back(store->saveStateText()); });
    vault.openGate();
    settle();
    EXPECT_EQ(states, std::vector<QString>{QStringLiteral("saved")});
    ASSERT_EQ(vault.saved().size(), 2u);
    EXPECT_EQ(vault.saved()[1], store->data().toJson().toStdString());
}

TEST_F(VaultStoreTest, UpdateReturningItsInputSavesNothing)
{
    QSignalSpy dataChanged(store.get(), &VaultStore::dataChanged);
    QSignalSpy stateChanged(store.get(), &VaultStore::saveStateChanged);
    const int revision = store->revision();
    // Returns the very document it was given, which is how an update says that it has nothing to
    // do. The 10 seconds that follow are far beyond the save delay, so a save scheduled by mistake
    // would show up.
    store->update([](const VaultDocument& d) { return d; });
    timers.advance(10000);
    settle();
    EXPECT_TRUE(vault.calls().empty());
    EXPECT_EQ(dataChanged.count(), 0);
    EXPECT_EQ(stateChanged.count(), 0);
    EXPECT_EQ(store->revision(), revision);

    // An equal but rebuilt document is a change: identity decides.
    store->update([](const VaultDocument& d) { return d.withCategories(d.categories()); });
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    EXPECT_EQ(dataChanged.count(), 1);
}

// An update without effect must not hide a failed save: the change that failed is still unwritten,
// so the state stays on error instead of going back to saved.
TEST_F(VaultStoreTest, UnchangedUpdateKeepsAnErrorState)
{
    vault.answer("vault_save", vault::CommandResult::failure("write_failed:Disk full"));
    change("x");
    timers.advance(350);
    settle();
    ASSERT_EQ(store->saveStateText(), QStringLiteral("error"));
    store->update([](const VaultDocument& d) { return d; });
    EXPECT_EQ(store->saveStateText(), QStringLiteral("error"));
}

TEST_F(VaultStoreTest, FailedSaveShowsErrorAndTheNextChangeSavesEverything)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    vault.answer(
        "vault_save", vault::CommandResult::failure("write_failed:No space left on device (os error 28)"));
    change("lost?");
    timers.advance(350);
    settle();
    EXPECT_EQ(store->saveStateText(), QStringLiteral("error"));
    ASSERT_EQ(toasts.count(), 1);
    // The vault's error is a code, a colon and a detail. The code write_failed becomes the
    // sentence "Could not write the vault", the detail follows it unchanged, and the store puts
    // "Could not save" in front.
    EXPECT_EQ(toasts[0][0].toString(),
        QStringLiteral("Could not save: Could not write the vault: No space left on device (os error 28)"));
    EXPECT_EQ(toasts[0][1].toString(), QStringLiteral("error"));

    // Not retried by itself…
    timers.advance(10000);
    settle();
    // The fake records a save when it is asked for, even if it answers with a failure, so 1 here
    // means one attempt and not one success.
    EXPECT_EQ(vault.saved().size(), 1u);

    // …but carried by the next save.
    vault.answer("vault_save", vault::CommandResult::success("null"));
    change("next");
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    timers.advance(350);
    settle();
    ASSERT_EQ(vault.saved().size(), 2u);
    // Each save carries the whole document, so the change that failed reaches the vault with the
    // next one and needs no list of its own.
    EXPECT_TRUE(categoriesIn(vault.saved()[1]).contains("lost?"));
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
}

TEST_F(VaultStoreTest, LockWritesThePendingChangeBeforeLocking)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    change("pending");
    store->lock();
    // True as soon as lock() returns, before the vault has answered anything.
    EXPECT_TRUE(store->isLocking());
    settle();
    // The order is the point: the save has to come first, because a vault that is locked can no
    // longer take it.
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_lock"}));
    EXPECT_TRUE(categoriesIn(vault.saved()[0]).contains("pending"));
    EXPECT_EQ(lockedOut.count(), 1);
    // The debounce timer was cancelled: nothing more is saved.
    timers.advance(1000);
    settle();
    EXPECT_EQ(vault.names().size(), 2u);
}

// A final save that fails is reported with a toast, but it does not stop the lock. Otherwise a
// write error would keep the vault open after the user asked to close it.
TEST_F(VaultStoreTest, LockGoesOnAfterAFailedFinalSave)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    vault.answer("vault_save", vault::CommandResult::failure("vault_locked"));
    change("x");
    store->lock();
    settle();
    EXPECT_EQ(toasts.count(), 1);
    EXPECT_EQ(lockedOut.count(), 1);
}

// A failed lock is silent: no lockedOut and no toast. What has to change is isLocking(), which
// goes back to false so that a later lock() issues the command again.
TEST_F(VaultStoreTest, FailedLockKeepsTheVaultOpen)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    vault.answer("vault_lock", vault::CommandResult::failure("something"));
    store->lock();
    settle();
    EXPECT_EQ(lockedOut.count(), 0);
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_FALSE(store->isLocking());
    store->lock(); // and a later lock is tried again
    settle();
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_lock", "vault_lock"}));
}

TEST_F(VaultStoreTest, ReplaceDataDropsThePendingSave)
{
    QSignalSpy dataChanged(store.get(), &VaultStore::dataChanged);
    change("pending");
    VaultDocument restored = withCategory(defaultDocument(), "restored");
    // The new document is taken as already stored. The pending change is dropped with its timer,
    // the state goes to saved and the vault is not called.
    store->replaceData(restored);
    EXPECT_TRUE(store->data().isSameAs(restored));
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
    // One signal for the change and one for the replacement.
    EXPECT_EQ(dataChanged.count(), 2);
    timers.advance(1000);
    settle();
    EXPECT_TRUE(vault.calls().empty());

    // The returned text is the error, and empty means success. Text that cannot be read leaves the
    // present document in place.
    EXPECT_FALSE(store->replaceDataText(QStringLiteral("{not json")).isEmpty());
    EXPECT_TRUE(store->data().isSameAs(restored));
    EXPECT_TRUE(store->replaceDataText(QStringLiteral(R"({"categories":["Only"]})")).isEmpty());
    EXPECT_EQ(store->data().categories(), QStringList{QStringLiteral("Only")});
}

// A restore goes after what is pending, which belongs to the vault as it was;
// a change made while the import runs shows at once and is saved onto the
// restored document; no save of the old document follows the import.
TEST_F(VaultStoreTest, RestoreWritesThePendingChangeFirstAndKeepsChangesMadeMeanwhile)
{
    QSignalSpy restoring(store.get(), &VaultStore::restoringChanged);
    change("before");
    // No timer has been advanced, so "before" is still pending. The restore itself has to issue
    // that save, and the closed gate holds it in the vault with the import still to come.
    vault.closeGate();
    std::optional<BridgeResult> answered;
    restore(&answered);
    EXPECT_TRUE(store->isRestoring());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));

    change("meanwhile");
    EXPECT_TRUE(store->data().categories().contains("meanwhile")); // shown at once
    timers.advance(10000); // and not saved over the restore
    vault.openGate();
    settle();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answered->ok);
    EXPECT_FALSE(store->isRestoring());
    // Once when the restore begins and once when it ends.
    EXPECT_EQ(restoring.count(), 2);
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_import"}));
    EXPECT_TRUE(categoriesIn(vault.saved()[0]).contains("before"));

    const QStringList shown = store->data().categories();
    EXPECT_TRUE(shown.contains("restored"));
    EXPECT_TRUE(shown.contains("meanwhile"));
    // "before" went into the old vault and was replaced by the import, while "meanwhile" is now on
    // top of the restored document. What is carried over is the change itself, not the old
    // document it was first made on; otherwise "before" would come along with it.
    EXPECT_FALSE(shown.contains("before"));
    // The vault holds the restored document without "meanwhile", so the store is not saved yet and
    // waits the usual 350 ms.
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    timers.advance(350);
    settle();
    ASSERT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_import", "vault_save"}));
    EXPECT_EQ(vault.saved()[1], store->data().toJson().toStdString());
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
}

// What the restore's answer leads to, for a change made while it ran.
TEST_F(VaultStoreTest, RestoreAnswersDecideWhatIsSaved)
{
    // One answer to the import and what has to follow from it: the result given to the callback,
    // the further vault commands in order, and whether the store locks.
    struct Case {
        const char* name;
        vault::CommandResult answer;
        bool ok;
        std::vector<std::string> calls; // after the import
        bool locks;
    };
    // The second answer is a success whose JSON string is itself well formed but holds the text
    // {not json. The command therefore succeeds, and only reading the document inside it fails.
    const Case cases[] = {
        // The vault is as it was: the change is saved as usual, under the present key.
        {"wrong_password", vault::CommandResult::failure("wrong_password"), false, {"vault_save"}, false},
        // The vault holds a backup whose text cannot be shown: nothing of the
        // old document may be written over it, and the store locks.
        {"unreadable", vault::CommandResult::success(R"("{not json")"), false, {"vault_lock"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own vault, bridge and store, so the recorded commands start empty.
        // Only the manual timers are shared with the fixture.
        FakeVault fresh;
        NativeBridge freshBridge{PlatformServices{}, fresh.runner()};
        freshBridge.setTimerSource(&timers);
        VaultStore restoring(freshBridge, defaultDocument());
        QSignalSpy lockedOut(&restoring, &VaultStore::lockedOut);
        fresh.closeGate();
        fresh.answer("vault_import", c.answer);
        std::optional<BridgeResult> answered;
        restoring.restore(QStringLiteral("/b.lonta"), QStringLiteral("pw"),
            [&answered](const BridgeResult& r) { answered = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.someoneWaiting(); }, 5000));
        // The import is held at the gate here, so this change falls into the restore and its fate
        // depends on the answer.
        restoring.update([](const VaultDocument& d) { return withCategory(d, "meanwhile"); });
        fresh.openGate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 5000));
        // Advanced only after the restore has answered, when a save of "meanwhile" can be due. In
        // the unreadable case the same 350 ms must bring no save.
        timers.advance(350);
        ASSERT_TRUE(QTest::qWaitFor([&] { return freshBridge.pendingOperations() == 0; }, 5000));
        EXPECT_EQ(answered->ok, c.ok);
        EXPECT_FALSE(answered->error.isEmpty());
        std::vector<std::string> expected{"vault_import"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(fresh.names(), expected);
        EXPECT_EQ(lockedOut.count(), c.locks ? 1 : 0);
        // In the case that locks nothing was saved, so back() would be called on an empty list.
        if (!c.locks) {
            EXPECT_TRUE(categoriesIn(fresh.saved().back()).contains("meanwhile"));
        }
    }
}

// Locking during a restore waits for it, and then writes the restored
// document with what changed meanwhile.
TEST_F(VaultStoreTest, LockDuringARestoreWritesTheRestoredDocument)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    vault.closeGate();
    std::optional<BridgeResult> answered;
    restore(&answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    change("meanwhile");
    // No timer is advanced in this test, so the save seen below is issued by the lock and not by
    // the save delay. isLocking() is true at once, even though the lock command has to wait for
    // the import.
    store->lock();
    EXPECT_TRUE(store->isLocking());
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockedOut.count() == 1; }, 5000));
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_import", "vault_save", "vault_lock"}));
    const QStringList saved = categoriesIn(vault.saved().back());
    EXPECT_TRUE(saved.contains("restored"));
    EXPECT_TRUE(saved.contains("meanwhile"));
}

// The lock writes the newest document when its turn comes on the worker: a
// change made while it waits behind a slow save is written, not lost.
TEST_F(VaultStoreTest, AChangeMadeWhileTheLockWaitsIsWritten)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    vault.closeGate();
    change("first");
    timers.advance(350);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    // The first save holds the worker, so the lock has to queue behind it. The next change
    // therefore comes after lock() was called but before the lock has its turn.
    store->lock();
    change("while locking");
    // Well past the save delay, yet only one save may follow the first. The change is left to the
    // lock's own save and is not written twice.
    timers.advance(1000);
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockedOut.count() == 1; }, 5000));
    settle();
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_save", "vault_lock"}));
    EXPECT_TRUE(categoriesIn(vault.saved()[1]).contains("while locking"));
    EXPECT_EQ(toasts.count(), 0);
}

// Once the vault is locking natively no save can reach it: a change made
// then issues none (which would fail as "Could not save" on the lock screen).
TEST_F(VaultStoreTest, NoSaveIsIssuedOnceTheVaultIsLocking)
{
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    vault.closeGate();
    // Nothing is pending, so the lock goes straight to vault_lock and is held there. Unlike in the
    // test above, the lock command itself has already reached the vault when the change comes.
    store->lock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    change("too late");
    timers.advance(1000);
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockedOut.count() == 1; }, 5000));
    settle();
    EXPECT_EQ(vault.names(), std::vector<std::string>{"vault_lock"});
    EXPECT_EQ(toasts.count(), 0);
}

// The second call names the same page and id and still signals, so a screen can react to being
// sent to the same entry twice. Leaving out the id clears the earlier one.
TEST_F(VaultStoreTest, NavigateAlwaysAnnounces)
{
    QSignalSpy navChanged(store.get(), &VaultStore::navChanged);
    store->navigate(QStringLiteral("vault"), QStringLiteral("id-1"));
    store->navigate(QStringLiteral("vault"), QStringLiteral("id-1"));
    store->navigate(QStringLiteral("wallet"));
    EXPECT_EQ(navChanged.count(), 3);
    EXPECT_EQ(store->page(), QStringLiteral("wallet"));
    EXPECT_TRUE(store->focusId().isEmpty());
}

TEST_F(VaultStoreTest, UpdateSettingsChangesOnlyWhatDiffers)
{
    // Setting a value it already has changes nothing, so no save is scheduled.
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), false}});
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved")); // already false
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    EXPECT_TRUE(store->data().settings().sidebarCollapsed);
    EXPECT_EQ(store->settingsMap().value("sidebarCollapsed"), true);
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
}

TEST_F(VaultStoreTest, AChangeSaysWhichPartsItReplaced)
{
    QSignalSpy settings(store.get(), &VaultStore::settingsChanged);
    QSignalSpy items(store.get(), &VaultStore::itemsChanged);
    QSignalSpy categories(store.get(), &VaultStore::categoriesChanged);
    QSignalSpy data(store.get(), &VaultStore::dataChanged);

    change(QStringLiteral("Books"));
    EXPECT_EQ(categories.count(), 1);
    EXPECT_EQ(settings.count(), 0) << "settings readers are not woken by other changes";
    EXPECT_EQ(items.count(), 0);

    // A copy of the map as it is now. The comparison below fails if settingsMap() goes on
    // answering with the old values after a setting has changed.
    const QVariantMap before = store->settingsMap();
    store->updateSettings({{QStringLiteral("autoLockMinutes"), 30}});
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(categories.count(), 1);
    EXPECT_EQ(store->settingsMap().value("autoLockMinutes"), 30);
    EXPECT_NE(store->settingsMap(), before);

    store->update([](const VaultDocument& d) { return d.withItems({newItem(QStringLiteral("note"))}); });
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(settings.count(), 1);
    // Three changes, each to a different part: dataChanged comes with every one of them, while the
    // signal of a part comes only with its own.
    EXPECT_EQ(data.count(), 3);
}

TEST_F(VaultStoreTest, ChangingASettingKeepsTheRatesInTheirStoredOrder)
{
    const QStringList order = store->data().settings().rates.keys();
    // This order is not alphabetical, which would be EUR, GBP, TRY, USD. Passing the rates through
    // a container that sorts its keys, such as QVariantMap, would therefore show here.
    ASSERT_EQ(order, QStringList({"TRY", "USD", "EUR", "GBP"}));
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    EXPECT_EQ(store->data().settings().rates.keys(), order);
}

// Only "success" and "error" are kept as they are. An unknown kind such as "warning", or none at
// all, becomes "info".
TEST_F(VaultStoreTest, ToastKindsAreSuccessErrorOrInfo)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    store->toast(QStringLiteral("a"), QStringLiteral("success"));
    store->toast(QStringLiteral("b"), QStringLiteral("error"));
    store->toast(QStringLiteral("c"), QStringLiteral("warning"));
    store->toast(QStringLiteral("d"));
    ASSERT_EQ(toasts.count(), 4);
    EXPECT_EQ(toasts[0][1], QStringLiteral("success"));
    EXPECT_EQ(toasts[1][1], QStringLiteral("error"));
    EXPECT_EQ(toasts[2][1], QStringLiteral("info"));
    EXPECT_EQ(toasts[3][1], QStringLiteral("info"));
}

// Nothing is written, so the clipboard keeps what it had, no toast claims a copy and no clear is
// scheduled.
TEST_F(VaultStoreTest, CopyEmptyTextDoesNothing)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    store->copy(QString(), QStringLiteral("Password"));
    EXPECT_TRUE(clipboard.writes.isEmpty());
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_FALSE(bridge.clipboardClearPending());
}

TEST_F(VaultStoreTest, CopyAnnouncesAndClearsAfterTheSetting)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    store->copy(QStringLiteral("hunter22"), QStringLiteral("Password"));
    EXPECT_EQ(clipboard.writes, QStringList{QStringLiteral("hunter22")});
    ASSERT_EQ(toasts.count(), 1);
    // The toast names the label and the delay, never the copied text. The default setting is 30
    // seconds, so the clear is due at 30000 ms, which the two advances below check from both
    // sides.
    EXPECT_EQ(toasts[0][0].toString(), QStringLiteral("Password copied · clears in 30s"));
    EXPECT_EQ(toasts[0][1].toString(), QStringLiteral("success"));
    timers.advance(29999);
    EXPECT_EQ(clipboard.clears, 0);
    timers.advance(1);
    EXPECT_EQ(clipboard.clears, 1);
}

TEST_F(VaultStoreTest, TwoCopiesTenSecondsApartClearOnceAfterTheSecond)
{
    store->copy(QStringLiteral("first"), QStringLiteral("Username"));
    timers.advance(10000);
    // The second copy replaces the clear due at 30000 ms with one at 10000 + 30000 = 40000 ms. The
    // first advance below ends at 39999 ms, past the old time, and must not clear anything.
    store->copy(QStringLiteral("second"), QStringLiteral("Password"));
    timers.advance(29999);
    EXPECT_EQ(clipboard.clears, 0);
    timers.advance(1);
    EXPECT_EQ(clipboard.clears, 1);
    // Long enough for a leftover clear from the first copy to show itself.
    timers.advance(120000);
    EXPECT_EQ(clipboard.clears, 1);
}

TEST_F(VaultStoreTest, ZeroSecondsCancelsAnEarlierClear)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    store->copy(QStringLiteral("first"), QStringLiteral("Password"));
    EXPECT_TRUE(bridge.clipboardClearPending());
    // Changed through replaceData, which schedules no save. The clear of the first copy was set up
    // with the old 30 seconds; if it survived the second copy, it would wipe a text that is meant
    // to stay.
    store->replaceData(withClearSeconds(store->data(), 0));
    store->copy(QStringLiteral("second"), QStringLiteral("Card number"));
    ASSERT_EQ(toasts.count(), 2);
    // Without a delay the toast leaves out the part about clearing.
    EXPECT_EQ(toasts[1][0].toString(), QStringLiteral("Card number copied"));
    EXPECT_FALSE(bridge.clipboardClearPending());
    timers.advance(600000);
    EXPECT_EQ(clipboard.clears, 0);
}

TEST_F(VaultStoreTest, FailedCopyShowsErrorAndSchedulesNothing)
{
    QSignalSpy toasts(store.get(), &VaultStore::toastRequested);
    clipboard.failWith = QStringLiteral("clipboard busy");
    store->copy(QStringLiteral("secret"), QStringLiteral("Password"));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts[0][0].toString(), QStringLiteral("Could not copy: clipboard busy"));
    EXPECT_EQ(toasts[0][1].toString(), QStringLiteral("error"));
    EXPECT_FALSE(bridge.clipboardClearPending());
}

// A failed copy leaves the clear of the earlier one in place: that secret is
// still on the clipboard.
TEST_F(VaultStoreTest, FailedCopyKeepsTheEarlierClear)
{
    // The clear is due 30000 ms after this copy. The failed copy at 10000 ms must neither cancel
    // it nor move it, so 20000 ms more are enough.
    store->copy(QStringLiteral("first secret"), QStringLiteral("Password"));
    timers.advance(10000);
    clipboard.failWith = QStringLiteral("clipboard busy");
    store->copy(QStringLiteral("second"), QStringLiteral("Password"));
    EXPECT_TRUE(bridge.clipboardClearPending());
    timers.advance(20000);
    EXPECT_EQ(clipboard.clears, 1);
}

// Locking discards the store but not the pending clear: a copied password
// still leaves the clipboard on time.
TEST_F(VaultStoreTest, PendingClearOutlivesTheLockedStore)
{
    store->copy(QStringLiteral("secret"), QStringLiteral("Password"));
    store->lock();
    settle();
    // The store is destroyed while the clear is still waiting, so the clear has to belong to the
    // bridge, which lives on, and must not reach back into the store.
    store.reset();
    timers.advance(30000);
    EXPECT_EQ(clipboard.clears, 1);
}

TEST_F(VaultStoreTest, FlushAndWaitWritesThePendingChange)
{
    change("at close");
    // Needs no timer and no settle(): the pending save is issued at once, and the call returns
    // once it has answered, with the state already up to date.
    EXPECT_TRUE(store->flushAndWait(5000));
    ASSERT_EQ(vault.saved().size(), 1u);
    EXPECT_TRUE(categoriesIn(vault.saved()[0]).contains("at close"));
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saved"));
    EXPECT_TRUE(store->flushAndWait(5000)); // nothing left: answers at once
    EXPECT_EQ(vault.saved().size(), 1u);
}

// A change whose save failed is written nowhere else, so closing tries it once more.
TEST_F(VaultStoreTest, FlushAndWaitRetriesAFailedSaveAndReportsFailure)
{
    vault.answer("vault_save", vault::CommandResult::failure("write_failed:Read-only file system"));
    change("x");
    timers.advance(350);
    settle();
    ASSERT_EQ(store->saveStateText(), QStringLiteral("error"));
    // The retry fails as well, since the failure is still the set answer. The result is false and
    // the vault has been asked twice; after the answer is changed the third attempt succeeds.
    EXPECT_FALSE(store->flushAndWait(5000));
    EXPECT_EQ(vault.saved().size(), 2u);

    vault.answer("vault_save", vault::CommandResult::success("null"));
    EXPECT_TRUE(store->flushAndWait(5000));
    EXPECT_EQ(vault.saved().size(), 3u);
}

TEST_F(VaultStoreTest, FlushAndWaitGivesUpAfterTheTimeout)
{
    vault.closeGate();
    change("slow disk");
    // Measured in real time, because the timeout has to end the wait without the manual timers
    // being advanced. The limit of 3000 ms leaves a slow machine ample room over the 100 ms asked
    // for.
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(store->flushAndWait(100));
    EXPECT_LT(elapsed.elapsed(), 3000);
    // Lets the held save finish before the fixture is taken down.
    vault.openGate();
    settle();
}

TEST(VaultProvider, OpensLocksAndGuardsTheStore)
{
    lonta::testing::ensureApp();
    ManualTimers timers;
    FakeVault vault;
    NativeBridge bridge({}, vault.runner());
    bridge.setTimerSource(&timers);
    // The provider is created without a bridge, so the shared instance has to be set before a
    // vault is opened. It points to a local object and is therefore reset at the end of the test.
    NativeBridge::setInstance(&bridge);

    QJSEngine engine;
    // There is no delete for this object: it has no parent, so newQObject() hands it to the
    // engine. The global property keeps it from being collected while the test uses the plain
    // pointer.
    auto* provider = new VaultProvider;
    engine.globalObject().setProperty(QStringLiteral("Vault"), engine.newQObject(provider));

    // No vault open: reaching the store fails loudly.
    QJSValue outside = engine.evaluate(QStringLiteral("Vault.store.saveState"));
    ASSERT_TRUE(outside.isError());
    EXPECT_EQ(outside.property("message").toString(), QStringLiteral("useVault outside provider"));
    EXPECT_FALSE(engine.evaluate(QStringLiteral("Vault.isOpen")).toBool());

    // Text that is not a document stays closed and says why.
    EXPECT_FALSE(engine.evaluate(QStringLiteral("Vault.open('not json')")).toString().isEmpty());
    EXPECT_FALSE(provider->isOpen());

    // Created after the failed open, so the count of 1 stands for the successful open alone.
    QSignalSpy storeChanged(provider, &VaultProvider::storeChanged);
    const QJSValue opened = engine.evaluate(QStringLiteral("Vault.open(Vault.defaultDocumentText())"));
    // open() answers with an error text, and an empty one means that the vault is open.
    EXPECT_EQ(opened.toString(), QString());
    ASSERT_TRUE(provider->isOpen());
    EXPECT_EQ(storeChanged.count(), 1);
    EXPECT_EQ(
        engine.evaluate(QStringLiteral("Vault.store.saveState")).toInt(), int(VaultStore::SaveState::Saved));
    EXPECT_EQ(engine.evaluate(QStringLiteral("Vault.store.page")).toString(), QStringLiteral("dashboard"));
    // A QPointer turns null when the object is deleted, which lets the test see below that the
    // store is really gone.
    QPointer<VaultStore> store = provider->openStore();
    ASSERT_NE(store, nullptr);

    // The spies listen to the provider while the calls go to the store, so this checks that the
    // provider passes the store's signals on.
    QSignalSpy toasts(provider, &VaultProvider::toastRequested);
    QSignalSpy search(provider, &VaultProvider::searchRequested);
    engine.evaluate(QStringLiteral("Vault.store.toast('hello', 'success'); Vault.store.openSearch()"));
    EXPECT_EQ(toasts.count(), 1);
    EXPECT_EQ(search.count(), 1);

    // Lock: the root hears lockedOut while the store is still there, then it goes.
    bool storeDuringLockedOut = false;
    QObject::connect(provider, &VaultProvider::lockedOut, [&] { storeDuringLockedOut = provider->isOpen(); });
    // The setting is changed and the lock follows at once, so the change is still pending and has
    // to be written first, as the order of the commands below shows.
    engine.evaluate(
        QStringLiteral("Vault.store.updateSettings({ sidebarCollapsed: true }); Vault.store.lock()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider->isOpen(); }, 5000));
    EXPECT_TRUE(storeDuringLockedOut);
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_lock"}));
    // The provider closing and the deletion of the store are waited for separately, as the object
    // may outlive the moment at which isOpen() turns false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.isNull(); }, 5000));
    EXPECT_TRUE(engine.evaluate(QStringLiteral("Vault.store")).isError());

    NativeBridge::setInstance(nullptr);
}

// The surface the root and the screens use, in a real QML engine.
TEST(VaultProvider, QmlRootOpensAndScreensReachTheStore)
{
    lonta::testing::ensureApp();
    FakeVault vault;
    NativeBridge bridge({}, vault.runner());
    NativeBridge::setInstance(&bridge);
    {
        // The inner block ends the life of the root object, the component and the engine, in that
        // order, while the bridge is still set as the instance.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The page property is a binding, so it must follow both the opening of the vault and each
        // navigation by itself. The Connections object sits in a property because QtObject has no
        // default property to take child objects.
        component.setData(R"(
            import QtQml
            import Lonta.Core
            QtObject {
                property string outside
                property string openError
                property string page: Vault.isOpen ? Vault.store.page : "none"
                property int locks: 0
                property var conn: Connections {
                    target: Vault
                    function onLockedOut() { locks++ }
                }
                function lockVault() { Vault.store.lock() }
                function tryStore() {
                    try { Vault.store.navigate("vault"); return "" } catch (e) { return e.message }
                }
                Component.onCompleted: {
                    outside = tryStore()
                    openError = Vault.open(Vault.defaultDocumentText())
                }
            })",
            QUrl(QStringLiteral("qrc:/test/Root.qml")));
        // Component.onCompleted has run by the time create() returns, so the failed access before
        // the open and the open itself are both over here.
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        EXPECT_EQ(root->property("outside").toString(), QStringLiteral("useVault outside provider"));
        EXPECT_EQ(root->property("openError").toString(), QString());
        EXPECT_EQ(root->property("page").toString(), QStringLiteral("dashboard"));

        // The same function that failed before the vault was open now reaches the store, and the
        // new page arrives through the binding.
        QMetaObject::invokeMethod(root.get(), "tryStore");
        EXPECT_EQ(root->property("page").toString(), QStringLiteral("vault"));

        QMetaObject::invokeMethod(root.get(), "lockVault");
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->property("locks").toInt() == 1; }, 5000));
        // With the vault closed the binding takes its other branch and no longer touches
        // Vault.store, which would throw.
        EXPECT_EQ(root->property("page").toString(), QStringLiteral("none"));
    }
    NativeBridge::setInstance(nullptr);
}

// The restore dialog's call from QML: the callback gets { ok, error }, and
// `restoring` says that the restore is under way.
TEST(VaultProvider, QmlRestoreAnswersItsCallback)
{
    lonta::testing::ensureApp();
    FakeVault vault;
    vault.answer("vault_import", vault::CommandResult::failure("wrong_password"));
    NativeBridge bridge({}, vault.runner());
    NativeBridge::setInstance(&bridge);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Lonta.Core
            QtObject {
                property var answer
                property bool wasRestoring
                Component.onCompleted: {
                    Vault.open(Vault.defaultDocumentText())
                    Vault.store.restore("/backups/old.lonta", "not it", function (r) { answer = r })
                    wasRestoring = Vault.store.restoring
                }
            })",
            QUrl(QStringLiteral("qrc:/test/Restore.qml")));
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // Read in the same handler right after the call, so `restoring` is set before restore()
        // returns and the answer comes later, through the event loop.
        EXPECT_TRUE(root->property("wasRestoring").toBool());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root->property("answer").isNull(); }, 5000));
        const QVariantMap answer = root->property("answer").toMap();
        EXPECT_EQ(answer.value("ok"), false);
        // The callback gets the vault's code as it is, not a sentence for the user as in the toast
        // of a failed save.
        EXPECT_EQ(answer.value("error"), QStringLiteral("wrong_password"));
        // Nothing was changed before the restore, so no save goes ahead of the import.
        EXPECT_EQ(vault.names(), std::vector<std::string>{"vault_import"});
        EXPECT_EQ(vault.calls()[0].args.at("password"), "not it");
    }
    NativeBridge::setInstance(nullptr);
}
