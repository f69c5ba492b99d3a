// The import's view-model over a stand-in vault: reading a chosen export,
// the preview, the one change, and the offer to delete the file.

#include "../core/fakes_bridge.h"
#include "clock.h"
#include "import_actions.h"
#include "native_bridge.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

using namespace lonta;
using lonta::testing::FakeFileDialogs;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

VaultItem login(const QString& name, const QString& username, const QString& url)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.name = name;
    item.username = username;
    item.urls = {url};
    return item;
}

QStringList rowTexts(const ImportActions& importer)
{
    QStringList texts;
    for (const QVariant& row : importer.countRows())
        texts.append(row.toMap().value(QStringLiteral("text")).toString());
    return texts;
}

class ImportActionsTest : public ::testing::Test {
protected:
    ImportActionsTest()
    {
        lonta::testing::ensureApp();
        bridge.setTimerSource(&timers);
        // Already in the vault: the first login of chromium.csv.
        store = std::make_unique<VaultStore>(bridge,
            defaultDocument().withItems({login(QStringLiteral("example.com"), QStringLiteral("zeynep"),
                QStringLiteral("https://example.com/signin"))}));
        importer.setBridge(&bridge);
        importer.setStore(store.get());
        QObject::connect(store.get(), &VaultStore::toastRequested,
            [this](const QString& message, const QString& kind) { toasts.append(kind + ": " + message); });
    }

    // A copy of a fixture that the test may delete.
    QString copyOf(const char* name)
    {
        const QString path = files.filePath(QLatin1String(name));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(LONTA_TEST_DATA "/import/") + QLatin1String(name), path));
        return path;
    }

    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = files.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens the file and waits for the read on the worker thread to answer.
    ImportActions::State open(const QString& path)
    {
        importer.openFile(path);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return importer.state() != ImportActions::State::Reading; }, 10000));
        return importer.state();
    }

    // Imports what the preview shows and lets the save answer.
    void importAndSave()
    {
        importer.importItems();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return importer.state() != ImportActions::State::Importing; }, 10000));
    }

    ScopedLanguage language{QStringLiteral("en")};
    ScopedClock clock{QDateTime(QDate(2025, 1, 31), QTime(9, 30), QTimeZone::systemTimeZone())};
    ManualTimers timers;
    FakeVault vault;
    FakeFileDialogs dialogs;
    NativeBridge bridge{PlatformServices{nullptr, &dialogs, nullptr, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    ImportActions importer;
    QTemporaryDir files;
    QStringList toasts;
};

TEST_F(ImportActionsTest, AFileThatCannotBeImportedSaysWhyAndChangesNothing)
{
    QFile large(files.filePath(QStringLiteral("large.csv")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(ImportActions::kMaxFileBytes + 1)); // sparse: nothing is written
    large.close();

    const struct {
        QString path;
        QString error;
    } cases[] = {
        {write("empty.csv", {}), translate("import.errors.empty_file")},
        {write("notes.txt", "just some words\nand more\n"), translate("import.errors.no_known_columns")},
        {write("other.json", R"({"hello": "world"})"), translate("import.errors.unknown_format")},
        {write("locked.json", R"({"encrypted": true, "encKeyValidation_DO_NOT_EDIT": "2.x", "items": []})"),
            translate("import.errors.encrypted_export")},
        {large.fileName(), translate("import.errors.too_large")},
    };
    const int revision = store->revision();
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.path), ImportActions::State::Error) << c.path.toStdString();
        EXPECT_EQ(importer.errorText(), c.error) << c.path.toStdString();
        EXPECT_FALSE(importer.canImport());
        importer.importItems();
        importer.cancel();
        EXPECT_EQ(importer.state(), ImportActions::State::Idle);
    }

    // A file that is not there: the system's reason inside our sentence.
    EXPECT_EQ(open(files.filePath(QStringLiteral("gone.csv"))), ImportActions::State::Error);
    EXPECT_TRUE(importer.errorText().startsWith(QStringLiteral("Could not read the file: ")))
        << importer.errorText().toStdString();
    EXPECT_GT(importer.errorText().size(), QStringLiteral("Could not read the file: ").size());

    EXPECT_EQ(store->revision(), revision);
    EXPECT_TRUE(vault.saved().empty());
}

TEST_F(ImportActionsTest, ThePreviewCountsEveryKindAndKeepsTheFilesFolders)
{
    ASSERT_EQ(open(copyOf("bitwarden.json")), ImportActions::State::Preview);
    EXPECT_EQ(importer.fileName(), QStringLiteral("bitwarden.json"));
    EXPECT_EQ(importer.formatText(), QStringLiteral("Format: Bitwarden (JSON)"));
    EXPECT_EQ(rowTexts(importer),
        (QStringList{QStringLiteral("2 logins"), QStringLiteral("1 card"), QStringLiteral("1 identity"),
            QStringLiteral("2 secure notes"), QStringLiteral("2 new folders")}));
    EXPECT_EQ(importer.countRows().first().toMap().value(QStringLiteral("kind")), QStringLiteral("login"));
    EXPECT_EQ(importer.targetText(), translate("import.keepsFolders"));
    EXPECT_EQ(importer.duplicates(), 0);
    EXPECT_EQ(importer.duplicatesText(), translate("import.noDuplicates"));
    EXPECT_TRUE(importer.canImport());
    EXPECT_TRUE(vault.saved().empty()) << "a preview changes nothing";
}

TEST_F(ImportActionsTest, SkippingOrKeepingDuplicatesDecidesWhatIsAdded)
{
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skip" : "keep");
        store->replaceData(defaultDocument().withItems({login(QStringLiteral("example.com"),
            QStringLiteral("zeynep"), QStringLiteral("https://example.com/signin"))}));
        ASSERT_EQ(open(copyOf("chromium.csv")), ImportActions::State::Preview);
        EXPECT_TRUE(importer.skipDuplicates()) << "skipping is the default";
        EXPECT_EQ(importer.duplicatesText(), QStringLiteral("1 item looks like one already in your vault"));
        EXPECT_EQ(
            importer.targetText(), QStringLiteral("Everything goes into the folder Chromium 2025-01-31"));
        importer.setSkipDuplicates(skip);
        EXPECT_EQ(rowTexts(importer).first(), skip ? QStringLiteral("2 logins") : QStringLiteral("3 logins"));

        importAndSave();
        EXPECT_EQ(store->data().items().size(), skip ? 3 : 4);
        EXPECT_EQ(toasts.last(),
            skip ? QStringLiteral("success: Imported 2 items (1 duplicate skipped)")
                 : QStringLiteral("success: Imported 3 items"));
        importer.keepFile();
    }
}

TEST_F(ImportActionsTest, ImportingIsOneChangeAndOneSaveAndTheSecondTimeAddsNothing)
{
    const QString path = copyOf("keepassxc.csv");
    ASSERT_EQ(open(path), ImportActions::State::Preview);
    QSignalSpy changes(store.get(), &VaultStore::dataChanged);
    importer.importItems();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(importer.state(), ImportActions::State::Importing);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return importer.state() == ImportActions::State::OfferDelete; }, 10000));
    EXPECT_EQ(vault.saved().size(), 1u);
    EXPECT_EQ(store->data().items().size(), 5);
    EXPECT_EQ(importer.filePath(), path);
    importer.keepFile();
    EXPECT_EQ(importer.state(), ImportActions::State::Idle);
    EXPECT_TRUE(QFile::exists(path));

    // The same file again: everything is a duplicate and skipped.
    ASSERT_EQ(open(path), ImportActions::State::Preview);
    EXPECT_TRUE(rowTexts(importer).isEmpty());
    EXPECT_EQ(importer.duplicates(), 4);
    EXPECT_FALSE(importer.canImport());
    const int revision = store->revision();
    importer.importItems();
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(importer.state(), ImportActions::State::Preview);
    EXPECT_EQ(vault.saved().size(), 1u);
}

TEST_F(ImportActionsTest, TheExportIsDeletedOnRequestAndAFailedDeleteSaysSo)
{
    const QString path = copyOf("firefox.csv");
    ASSERT_EQ(open(path), ImportActions::State::Preview);
    importAndSave();
    ASSERT_EQ(importer.state(), ImportActions::State::OfferDelete);
    EXPECT_TRUE(importer.deleteText().startsWith(QStringLiteral("firefox.csv holds every password")));
    importer.deleteFile();
    EXPECT_EQ(importer.state(), ImportActions::State::Idle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.last() != toasts.first(); }, 10000));
    EXPECT_EQ(toasts.last(), QStringLiteral("success: Export file deleted"));
    EXPECT_FALSE(QFile::exists(path));

    // Gone before the answer: the notice says deletion failed.
    const QString other = copyOf("keepass2.csv");
    ASSERT_EQ(open(other), ImportActions::State::Preview);
    importAndSave();
    ASSERT_EQ(importer.state(), ImportActions::State::OfferDelete);
    ASSERT_TRUE(QFile::remove(other));
    const int before = toasts.size();
    importer.deleteFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() > before; }, 10000));
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("error: Could not delete the export file: ")))
        << toasts.last().toStdString();
}

TEST_F(ImportActionsTest, AFailedSaveOffersNoDeletion)
{
    vault.answer("vault_save", vault::CommandResult::failure("write_failed:Disk full"));
    ASSERT_EQ(open(copyOf("chromium.csv")), ImportActions::State::Preview);
    importAndSave();
    EXPECT_EQ(importer.state(), ImportActions::State::Idle);
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Error);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("error: "))) << toasts.last().toStdString();
}

TEST_F(ImportActionsTest, TheDialogOffersExportFilesAndACancelledReadIsForgotten)
{
    dialogs.answer = copyOf("chromium.csv");
    importer.chooseFile();
    EXPECT_EQ(dialogs.lastFilter.nameFilter(), translate("import.fileType") + " (*.csv *.json)");
    EXPECT_EQ(importer.state(), ImportActions::State::Reading);
    importer.cancel();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(importer.state(), ImportActions::State::Idle);
    EXPECT_TRUE(importer.filePath().isEmpty());
    EXPECT_TRUE(importer.countRows().isEmpty());

    // Cancelling the picker leaves everything as it was.
    dialogs.answer.reset();
    importer.chooseFile();
    EXPECT_EQ(importer.state(), ImportActions::State::Idle);
}

} // namespace
