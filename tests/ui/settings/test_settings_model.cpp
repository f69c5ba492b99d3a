// The settings page's view-model: the working copy, its lists, the
// permission row, the password change and the backup actions, over a
// stand-in vault.

#include "../app/fakes_notifications.h"
#include "../core/fakes_bridge.h"
#include "backup_actions.h"
#include "category_list_model.h"
#include "native_bridge.h"
#include "password_change.h"
#include "rate_list_model.h"
#include "schedule.h"
#include "settings_model.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace lonta;
using lonta::testing::FakeFileDialogs;
using lonta::testing::FakeNotifications;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

// A text as the vault commands answer it: a JSON string.
std::string quoted(const QByteArray& text)
{
    // QJsonDocument takes an array or an object at its top level, not a bare string, so the text
    // goes in as the one element of an array and the two brackets are cut off again. For the text
    // {oops the array is ["{oops"] and the result is "{oops" with its quotes, escaped wherever the
    // text needs it.
    return QJsonDocument(QJsonArray{QString::fromUtf8(text)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

// Each test starts with a clean working copy over a store holding one subscription, which pays in
// GBP and belongs to Music. That one record is what makes the GBP rate and the Music category
// impossible to remove in the tests below.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture()
    {
        lonta::testing::ensureApp();
        // The manual timers go in before the store is built, so its save delay runs on them and
        // not on real time. A saved change therefore stays waiting until a test advances the
        // timers or an action writes it out first.
        bridge.setTimerSource(&timers);
        Subscription music = newSubscription(QStringLiteral("GBP"), QStringLiteral("Music"));
        music.id = QStringLiteral("music");
        music.name = QStringLiteral("Spotify");
        store = std::make_unique<VaultStore>(bridge, defaultDocument().withSubscriptions({music}));
        model.setBridge(&bridge);
        model.setStore(store.get());
        // Toasts are kept as "kind: message", for example "success: Backup restored", so one
        // comparison checks both the kind and the text.
        QObject::connect(store.get(), &VaultStore::toastRequested,
            [this](const QString& message, const QString& kind) { toasts.append(kind + ": " + message); });
    }

    // Runs the event loop until every issued vault operation has answered.
    void settle()
    {
        // Waiting does not move the manual timers, so a save still held back by its delay is not
        // started here. After 5000 ms the assertion fails, but a fatal assertion only leaves this
        // function: the calling test still runs its remaining lines.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.pendingOperations() == 0; }, 5000));
    }

    QStringList rateCodes() const
    {
        QStringList codes;
        for (const RateRow& row : model.rates()->rows())
            codes.append(row.code);
        return codes;
    }

    // A code without a row also gives false, so a false result alone does not show that the rate
    // is listed. The rates test checks the list of codes before it relies on this.
    bool removable(const QString& code) const
    {
        for (const RateRow& row : model.rates()->rows())
            if (row.code == code)
                return row.removable;
        return false;
    }

    // The tests compare translated messages with English text, so the language is fixed for the
    // life of the fixture.
    ScopedLanguage language{QStringLiteral("en")};
    ManualTimers timers;
    FakeVault vault;
    FakeFileDialogs dialogs;
    FakeNotifications notifications;
    // The order of these members matters. The bridge takes pointers to the dialogs and
    // notifications and the vault's runner, so those are declared above it; the store is built on
    // the bridge; and the model, declared after the store, is destroyed before it.
    NativeBridge bridge{PlatformServices{nullptr, &dialogs, &notifications, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    SettingsModel model;
    // Both testers watch the lists during every test of this fixture and abort on a broken model
    // signal or index. They are initialised from the model's lists, so they have to stay below the
    // model.
    QAbstractItemModelTester rateTester{model.rates(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester categoryTester{
        model.categories(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QStringList toasts;
};

TEST_F(SettingsFixture, TheThemeWaitsForSaveAndCancelBringsItBack)
{
    EXPECT_FALSE(model.dirty());
    QSignalSpy settingsChanged(store.get(), &VaultStore::settingsChanged);
    model.setTheme(QStringLiteral("dark"));
    EXPECT_TRUE(model.dirty());
    // Setting the theme reaches only the working copy: the store keeps its value and emits
    // nothing, so the rest of the application does not change until save().
    EXPECT_EQ(store->data().settings().theme, QStringLiteral("system"));
    EXPECT_EQ(settingsChanged.count(), 0);

    model.cancel();
    EXPECT_FALSE(model.dirty());
    EXPECT_EQ(model.theme(), QStringLiteral("system"));

    model.setTheme(QStringLiteral("dark"));
    model.save();
    EXPECT_EQ(store->data().settings().theme, QStringLiteral("dark"));
    EXPECT_FALSE(model.dirty());
    // Saving here means the change is accepted but not yet written, because no test code has
    // advanced the timers.
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Saving);
}

TEST_F(SettingsFixture, FoldingTheSidebarShowsUnsavedAndSavingKeepsTheFold)
{
    // The fold is changed in the store directly, behind the working copy. The copy holds false and
    // the store true, which counts as a difference although nobody edited anything on the page.
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    EXPECT_TRUE(model.dirty()) << "the copy still holds the open sidebar";
    model.setAutoLockMinutes(5);
    model.save();
    // Save takes the sidebar state from the store and the other settings from the copy. Writing
    // the copy whole would unfold the sidebar again. The copy then picks up the stored state,
    // which is why it ends up clean.
    EXPECT_TRUE(store->data().settings().sidebarCollapsed);
    EXPECT_EQ(store->data().settings().autoLockMinutes, 5);
    EXPECT_FALSE(model.dirty());
    EXPECT_TRUE(model.workingCopy().settings.sidebarCollapsed);

    // Folded back while only the fold differs: saving writes nothing.
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), false}});
    EXPECT_TRUE(model.dirty());
    // An unchanged revision shows that the store was not given a new document. The copy is still
    // refreshed, so the page stops showing unsaved changes.
    const int revision = store->revision();
    model.save();
    EXPECT_EQ(store->revision(), revision);
    EXPECT_FALSE(model.dirty());
}

TEST_F(SettingsFixture, RatesFollowTheirRules)
{
    EXPECT_EQ(rateCodes(), (QStringList{"USD", "EUR", "GBP"})); // as stored
    EXPECT_FALSE(removable("GBP")) << "a subscription pays in it";
    EXPECT_FALSE(removable("USD"));

    // Input is put in upper case and cut to three characters, so "chfx" leaves the draft at CHF
    // instead of being rejected.
    model.setCurrencyDraft(QStringLiteral("chf"));
    EXPECT_EQ(model.currencyDraft(), QStringLiteral("CHF"));
    model.setCurrencyDraft(QStringLiteral("chfx"));
    EXPECT_EQ(model.currencyDraft(), QStringLiteral("CHF"));
    EXPECT_TRUE(model.canAddCurrency());
    model.addCurrency();
    EXPECT_TRUE(model.currencyDraft().isEmpty());
    EXPECT_TRUE(removable("CHF")) << "a fresh code can go again";
    // A new currency starts at a rate of 1 until the user types another.
    EXPECT_DOUBLE_EQ(model.workingCopy().settings.rates.value("CHF"), 1);
    model.setCurrencyDraft(QStringLiteral("chf"));
    EXPECT_FALSE(model.canAddCurrency()) << "no second CHF";

    // Choosing it as the base currency protects it.
    model.setBaseCurrency(QStringLiteral("CHF"));
    EXPECT_FALSE(removable("CHF"));
    // The model applies the rule itself and ignores the request, so a caller that skips the
    // removable flag still cannot take away the base currency's rate.
    model.removeRate(QStringLiteral("CHF"));
    EXPECT_TRUE(model.workingCopy().settings.rates.contains("CHF"));
    model.setBaseCurrency(QStringLiteral("USD"));
    model.removeRate(QStringLiteral("CHF"));
    EXPECT_FALSE(model.workingCopy().settings.rates.contains("CHF"));

    // A removed default rate is gone once saved.
    store->update([](const VaultDocument& doc) { return doc.withSubscriptions({}); });
    // The update above drops the only subscription paying in GBP from the store, which frees the
    // rate. Use is looked up in the store's current document, not in the state from when the
    // working copy was made. After saving, the default rates are not merged back in.
    model.removeRate(QStringLiteral("GBP"));
    model.save();
    EXPECT_FALSE(store->data().settings().rates.contains("GBP"));
}

TEST_F(SettingsFixture, EditingOneRateChangesOneRow)
{
    // A reset would make views rebuild every row while the user types in one of them, so an edit
    // has to arrive as a single dataChanged for its own row. EUR is row 1 in the order USD, EUR,
    // GBP.
    QSignalSpy changed(model.rates(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.rates(), &QAbstractItemModel::modelReset);
    model.setRate(QStringLiteral("EUR"), QStringLiteral("50.5"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_DOUBLE_EQ(model.workingCopy().settings.rates.value("EUR"), 50.5);
    // An emptied field stores 0 and does not fall back to the earlier 50.5.
    model.setRate(QStringLiteral("EUR"), QString());
    EXPECT_DOUBLE_EQ(model.workingCopy().settings.rates.value("EUR"), 0);
}

TEST_F(SettingsFixture, CategoriesFollowTheirRules)
{
    // The result points into the list's own rows, so it is looked up afresh for each check and not
    // kept across an edit. A missing name gives null, hence the assertion before the first
    // dereference.
    const auto rowOf = [this](const QString& name) -> const CategoryRow* {
        for (const CategoryRow& row : model.categories()->rows())
            if (row.name == name)
                return &row;
        return nullptr;
    };
    ASSERT_TRUE(rowOf("Music"));
    EXPECT_FALSE(rowOf("Music")->removable);
    EXPECT_TRUE(rowOf("Gaming")->removable);

    // Padding is trimmed before the comparison, so "  Music " counts as the existing category. "
    // Books " passes and is appended at the end as "Books", without its spaces.
    model.setCategoryDraft(QStringLiteral("  Music "));
    EXPECT_FALSE(model.canAddCategory());
    model.setCategoryDraft(QStringLiteral("  Books "));
    EXPECT_TRUE(model.canAddCategory());
    model.addCategory();
    EXPECT_EQ(model.workingCopy().categories.last(), QStringLiteral("Books"));
    EXPECT_TRUE(model.categoryDraft().isEmpty());

    // The request is ignored because the stored subscription uses Music, while Gaming is unused
    // and goes.
    model.removeCategory(QStringLiteral("Music"));
    EXPECT_TRUE(model.workingCopy().categories.contains("Music"));
    model.removeCategory(QStringLiteral("Gaming"));
    EXPECT_FALSE(model.workingCopy().categories.contains("Gaming"));
    model.save();
    EXPECT_EQ(store->data().categories(), model.workingCopy().categories);
}

TEST_F(SettingsFixture, ChoicesAndSections)
{
    // The date labels and the backup file name are made from the current day, so the clock is
    // fixed to give exact strings.
    ScopedClock clock(QDateTime(QDate(2025, 12, 14), QTime(12, 0)));
    const QVariantList dates = model.dateFormatOptions();
    ASSERT_EQ(dates.size(), 4);
    EXPECT_EQ(dates[3].toMap().value("label").toString(), QStringLiteral("2025-12-14"));
    const QVariantList lock = model.autoLockOptions();
    EXPECT_EQ(lock.first().toMap().value("label").toString(), QStringLiteral("1 minute"));
    EXPECT_EQ(lock.last().toMap().value("label").toString(), QStringLiteral("Never"));
    EXPECT_EQ(
        model.clipboardOptions().last().toMap().value("label").toString(), QStringLiteral("Don't clear"));
    EXPECT_EQ(model.languageOptions().size(), 3);
    EXPECT_EQ(model.fontOptions().size(), 5);
    EXPECT_EQ(model.sections().size(), 6);
    EXPECT_EQ(bridge.defaultBackupFileName(), QStringLiteral("lonta-backup-2025-12-14.lonta"));
}

TEST_F(SettingsFixture, ThePermissionRow)
{
    // The answer has to be set before the section opens, because opening Notifications is what
    // makes the model ask for the permission state.
    notifications.granted = false;
    model.setSection(SettingsModel::Section::Notifications);
    EXPECT_EQ(model.permission(), SettingsModel::Permission::NotGranted);

    notifications.requestAnswer = QStringLiteral("denied");
    model.requestPermission();
    EXPECT_EQ(model.permission(), SettingsModel::Permission::NotGranted);
    // A refusal produces a toast and leaves the row as it was. The list is checked for exactly one
    // entry, so opening the section must not have produced one of its own.
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first(), QStringLiteral("error: Notification permission was denied"));

    notifications.requestAnswer = QStringLiteral("granted");
    model.requestPermission();
    EXPECT_EQ(model.permission(), SettingsModel::Permission::Granted);

    // Asked again each time the section opens.
    notifications.granted = false;
    // The model is already in Notifications, so the test goes to General first to make the second
    // call a real opening.
    model.setSection(SettingsModel::Section::General);
    model.setSection(SettingsModel::Section::Notifications);
    EXPECT_EQ(model.permission(), SettingsModel::Permission::NotGranted);

    // This bridge is built with false as its last argument and without file dialogs. The row then
    // reads DesktopOnly, which is a different state from NotGranted, and the backup actions report
    // themselves unavailable.
    NativeBridge web{PlatformServices{nullptr, nullptr, &notifications, nullptr}, vault.runner(), false};
    model.setBridge(&web);
    model.checkPermission();
    EXPECT_EQ(model.permission(), SettingsModel::Permission::DesktopOnly);
    EXPECT_FALSE(model.backup()->available());
}

TEST_F(SettingsFixture, ANewPasswordIsCheckedBeforeAnyCall)
{
    PasswordChange& change = *model.passwordChange();
    change.setCurrent(QStringLiteral("old password"));
    // Each case has one thing wrong. The short passwords are repeated exactly, so only the length
    // can refuse them, and the mismatching pair has eight characters each, so only the comparison
    // can.
    const struct {
        QString next;
        QString repeat;
        const char* error;
    } refused[] = {
        {QStringLiteral("1234567"), QStringLiteral("1234567"), "lock.tooShort"},
        // Seven code points, eight UTF-16 units: too short as the vault counts.
        {QString::fromUtf8("abcdef\xF0\x9F\x98\x80"), QString::fromUtf8("abcdef\xF0\x9F\x98\x80"),
            "lock.tooShort"},
        {QStringLiteral("12345678"), QStringLiteral("12345679"), "lock.mismatch"},
    };
    for (const auto& c : refused) {
        change.setNext(c.next);
        change.setRepeat(c.repeat);
        change.submit();
        EXPECT_EQ(change.error(), translate(QString::fromLatin1(c.error))) << c.error;
        EXPECT_FALSE(change.running());
    }
    // Letting the event loop run gives a call issued by mistake time to show up before the call
    // list is checked for being empty.
    settle();
    EXPECT_TRUE(vault.calls().empty());
}

TEST_F(SettingsFixture, ChangingThePassword)
{
    PasswordChange& change = *model.passwordChange();
    const VaultDocument before = store->data();
    vault.answer("vault_change_password", vault::CommandResult::failure("wrong_password"));
    change.setCurrent(QStringLiteral("not it"));
    // Seven letters and one emoji make eight code points, the shortest length that passes, so the
    // request reaches the vault.
    change.setNext(QString::fromUtf8("abcdefg\xF0\x9F\x98\x80"));
    change.setRepeat(change.next());
    change.submit();
    // While the answer is outstanding the form cannot be submitted again, which keeps a second
    // change from starting on top of the first.
    EXPECT_TRUE(change.running());
    EXPECT_FALSE(change.canSubmit());
    settle();
    EXPECT_FALSE(change.running());
    EXPECT_EQ(change.error(), QStringLiteral("Incorrect master password"));
    EXPECT_EQ(change.current(), QStringLiteral("not it")) << "the fields stay";

    vault.answer("vault_change_password", vault::CommandResult::success("null"));
    // The spy is attached after the fields were filled, so it counts only this attempt. The fields
    // are emptied together and reported by one signal, not by one for each field.
    QSignalSpy changed(&change, &PasswordChange::changed);
    change.submit();
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(change.current().isEmpty());
    EXPECT_TRUE(change.next().isEmpty());
    EXPECT_TRUE(change.error().isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("success: Master password changed"));
    const auto calls = vault.calls();
    // The two calls are the refused attempt and the accepted one. No vault_save is among them,
    // since a new master password alters nothing in the document.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back().args.at("next"), "abcdefg\xF0\x9F\x98\x80");
    EXPECT_TRUE(store->data().isSameAs(before)) << "the document is not touched";
}

TEST_F(SettingsFixture, ExportWritesThePendingChangeFirst)
{
    ScopedClock clock(QDateTime(QDate(2025, 12, 14), QTime(12, 0)));
    BackupActions& backup = *model.backup();

    // Cancelled: nothing happens.
    backup.exportBackup();
    EXPECT_EQ(dialogs.lastDefaultName, QStringLiteral("lonta-backup-2025-12-14.lonta"));
    EXPECT_EQ(dialogs.lastFilter.extension, QStringLiteral("lonta"));
    settle();
    EXPECT_TRUE(vault.calls().empty());
    EXPECT_TRUE(toasts.isEmpty());

    // An edit still waiting for its save goes to disk before the copy.
    model.setTheme(QStringLiteral("dark"));
    model.save();
    dialogs.answer = QStringLiteral("/tmp/backup.lonta");
    // The timers have not moved, so the theme change is still waiting. The export itself pushes
    // that save out and starts its own command afterwards; in the other order the backup would
    // lack the change.
    backup.exportBackup();
    settle();
    EXPECT_EQ(vault.names(), (std::vector<std::string>{"vault_save", "vault_export"}));
    EXPECT_EQ(vault.calls().back().args.at("path"), "/tmp/backup.lonta");
    EXPECT_EQ(toasts.last(), QStringLiteral("success: Encrypted backup saved"));

    // The failure code carries a detail after the colon, and that part, "disk full", ends up in
    // the message shown to the user.
    vault.answer("vault_export", vault::CommandResult::failure("backup_failed:disk full"));
    backup.exportTo(QStringLiteral("/tmp/other.lonta"));
    settle();
    EXPECT_EQ(toasts.last(), QStringLiteral("error: Could not create the backup: disk full"));
}

TEST_F(SettingsFixture, ExportStopsWhenThePendingChangeCannotBeSaved)
{
    vault.answer("vault_save", vault::CommandResult::failure("write_failed"));
    model.setTheme(QStringLiteral("dark"));
    model.save();
    // The export starts the waiting save and gives up when it fails. The only command issued is
    // vault_save, so no backup is made without the user's latest change, and the toast reports the
    // save failure.
    model.backup()->exportTo(QStringLiteral("/tmp/backup.lonta"));
    settle();
    EXPECT_EQ(vault.names(), std::vector<std::string>{"vault_save"});
    EXPECT_EQ(toasts.last(), QStringLiteral("error: Could not save: Could not write the vault"));
}

TEST_F(SettingsFixture, RestoreWithAWrongPasswordLeavesEverything)
{
    BackupActions& backup = *model.backup();
    dialogs.answer = QStringLiteral("/tmp/backup.lonta");
    // Choosing a file only records its path. The import starts later, in restore(), once a
    // password is given.
    backup.chooseRestoreFile();
    EXPECT_EQ(backup.restorePath(), QStringLiteral("/tmp/backup.lonta"));

    vault.answer("vault_import", vault::CommandResult::failure("wrong_password"));
    const VaultDocument before = store->data();
    backup.restore(QStringLiteral("guess"));
    EXPECT_TRUE(backup.restoring());
    settle();
    EXPECT_FALSE(backup.restoring());
    EXPECT_EQ(backup.restoreError(), QStringLiteral("Incorrect master password"));
    EXPECT_EQ(backup.restorePath(), QStringLiteral("/tmp/backup.lonta")) << "the dialog stays";
    EXPECT_TRUE(store->data().isSameAs(before));

    // Not a document: the parser's message, and still nothing changes.
    vault.answer("vault_import", vault::CommandResult::success(quoted("{oops")));
    // The import succeeds this time, so the password was accepted, but the text it returns is not
    // valid JSON. Parsing comes before the store is touched, so the open document survives this
    // failure too.
    backup.restore(QStringLiteral("right"));
    settle();
    EXPECT_FALSE(backup.restoreError().isEmpty());
    EXPECT_TRUE(store->data().isSameAs(before));

    backup.cancelRestore();
    EXPECT_TRUE(backup.restorePath().isEmpty());
    EXPECT_TRUE(backup.restoreError().isEmpty());
}

TEST_F(SettingsFixture, RestoreRollsOverSavesAndRenewsTheWorkingCopy)
{
    // The day decides the rollover below: the restored subscription was due on 2025-03-07, three
    // days before this date.
    ScopedClock clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
    // An edit of the open vault still waiting, and one in the working copy.
    store->update([](const VaultDocument& doc) { return doc.withCategories({QStringLiteral("Old")}); });
    // This edit is deliberately not saved. A restore discards it along with the rest of the old
    // working copy.
    model.setTheme(QStringLiteral("light"));

    const QByteArray restored
        = R"({"settings":{"theme":"dark","language":"en"},"categories":["Restored"],)"
          R"("subscriptions":[{"id":"late","name":"Late","price":5,"currency":"USD",)"
          R"("cycle":"monthly","startDate":"2025-01-07","nextBillingDate":"2025-03-07",)"
          R"("status":"active","payments":[]}]})";
    vault.answer("vault_import", vault::CommandResult::success(quoted(restored)));
    QSignalSpy done(model.backup(), &BackupActions::restored);
    model.backup()->openRestore(QStringLiteral("/tmp/backup.lonta"));
    model.backup()->restore(QStringLiteral("backup password"));
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_TRUE(model.backup()->restorePath().isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("success: Backup restored"));

    // The old pending edit went to disk before the import, never after it.
    const std::vector<std::string> names = vault.names();
    ASSERT_GE(names.size(), 2u);
    // Written after the import, the old document would overwrite the restored one on disk. The
    // waiting save therefore has to be finished first.
    EXPECT_EQ(names[0], "vault_save");
    EXPECT_EQ(names[1], "vault_import");
    EXPECT_EQ(vault.calls()[1].args.at("password"), "backup password");

    // In place, rolled over, and that rollover saved.
    const Subscription& late = store->data().subscriptions().first();
    EXPECT_EQ(late.nextBillingDate, QStringLiteral("2025-04-07"));
    EXPECT_EQ(late.payments.size(), 1);
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Saving);
    // The rollover changed the document after the import, so it needs a save of its own. Moving
    // the timers by exactly the save delay releases it.
    timers.advance(VaultStore::saveDelayMs);
    settle();
    EXPECT_EQ(vault.names().back(), "vault_save");

    // The working copy is the restored one: nothing unsaved, nothing to undo it.
    EXPECT_EQ(model.theme(), QStringLiteral("dark"));
    EXPECT_EQ(model.workingCopy().categories, QStringList{QStringLiteral("Restored")});
    EXPECT_FALSE(model.dirty());
}

TEST_F(SettingsFixture, ClearingThePaymentHistoryIsOneChange)
{
    store->update([](const VaultDocument& doc) {
        SubscriptionList subs = doc.subscriptions();
        subs[0].payments.append(newPayment(QStringLiteral("2025-01-01"), 5, QStringLiteral("GBP"), true));
        return doc.withSubscriptions(subs);
    });
    // The spy is attached after the payment was added, so it counts only the clearing.
    QSignalSpy changes(store.get(), &VaultStore::dataChanged);
    model.backup()->clearPaymentHistory();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(store->data().subscriptions().first().payments.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
