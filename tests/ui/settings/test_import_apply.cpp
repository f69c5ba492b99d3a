// The import as one document change: folders, duplicates, counts.

#include "clock.h"
#include "password_import.h"
#include "translator.h"

#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace lonta;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(LONTA_TEST_DATA "/import/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

VaultItem login(const QString& name, const QString& username, const QStringList& urls)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.name = name;
    item.username = username;
    item.urls = urls;
    return item;
}

Folder folder(const QString& name)
{
    return Folder::fromJson(QJsonObject{{QStringLiteral("id"), newId()}, {QStringLiteral("name"), name}});
}

QString folderNameOf(const VaultDocument& document, const VaultItem& item)
{
    const Folder* folder = document.findFolder(item.folderId);
    return folder ? folder->name : QString();
}

QStringList folderNames(const VaultDocument& document)
{
    QStringList names;
    for (const Folder& f : document.folders())
        names.append(f.name);
    return names;
}

class ImportApply : public ::testing::Test {
protected:
    ScopedLanguage language{QStringLiteral("en")};
    ScopedClock clock{QDateTime(QDate(2025, 1, 31), QTime(9, 30), QTimeZone::systemTimeZone())};
};

TEST_F(ImportApply, FileWithoutGroupsGoesIntoOneFolderNamedAfterSourceAndDate)
{
    const ImportResult result = readImportFile(fixture("chromium.csv"));
    const VaultDocument before = defaultDocument();
    const VaultDocument after = applyImport(before, result);

    EXPECT_TRUE(before.items().isEmpty()); // the old document is a value, untouched
    EXPECT_EQ(folderNames(after), QStringList{QStringLiteral("Chromium 2025-01-31")});
    ASSERT_EQ(after.items().size(), 3);
    for (const VaultItem& item : after.items())
        EXPECT_EQ(item.folderId, after.folders().first().id);
    EXPECT_EQ(importFolderName(ImportFormat::Bitwarden), QStringLiteral("Bitwarden 2025-01-31"));

    const ImportCounts expected{.logins = 3, .folders = 1};
    EXPECT_EQ(countImport(before, result), expected);
}

TEST_F(ImportApply, FileWithGroupsKeepsThemAndReusesFoldersOfTheSameName)
{
    const Folder work = folder(QStringLiteral("Work"));
    const VaultDocument before = defaultDocument().withFolders({work});
    const ImportResult result = readImportFile(fixture("keepassxc.csv"));
    const VaultDocument after = applyImport(before, result);

    EXPECT_EQ(folderNames(after), (QStringList{QStringLiteral("Work"), QStringLiteral("Work/Email")}));
    ASSERT_EQ(after.items().size(), 4);
    EXPECT_EQ(folderNameOf(after, after.items().at(0)), QString()); // in the root group: no folder
    EXPECT_EQ(folderNameOf(after, after.items().at(1)), QStringLiteral("Work/Email"));
    EXPECT_EQ(after.items().at(2).folderId, work.id);
    EXPECT_EQ(after.items().at(3).folderId, work.id);

    const ImportCounts expected{.logins = 3, .notes = 1, .folders = 1};
    EXPECT_EQ(countImport(before, result), expected);
}

TEST_F(ImportApply, CountsEveryTypeOfTheBitwardenExport)
{
    const ImportResult result = readImportFile(fixture("bitwarden.json"));
    const ImportCounts expected{.logins = 2, .cards = 1, .identities = 1, .notes = 2, .folders = 2};
    EXPECT_EQ(countImport(defaultDocument(), result), expected);
    EXPECT_EQ(expected.items(), 6);
}

TEST_F(ImportApply, DuplicatesMatchOnTypeNameUsernameAndFirstAddress)
{
    const VaultItem base = login(QStringLiteral("Example"), QStringLiteral("zeynep"),
        {QString(), QStringLiteral(" https://example.com/signin "), QStringLiteral("https://other.example")});
    struct Case {
        const char* name;
        VaultItem other;
        bool duplicate;
    };
    VaultItem card = base;
    card.type = QStringLiteral("card");
    const Case cases[] = {
        {"same, name in other case and spacing",
            login(QStringLiteral(" example "), QStringLiteral("zeynep"),
                {QStringLiteral("https://example.com/signin")}),
            true},
        {"other user",
            login(QStringLiteral("Example"), QStringLiteral("zeynep2"),
                {QStringLiteral("https://example.com/signin")}),
            false},
        {"other first address",
            login(QStringLiteral("Example"), QStringLiteral("zeynep"),
                {QStringLiteral("https://other.example")}),
            false},
        {"other name",
            login(QStringLiteral("Example 2"), QStringLiteral("zeynep"),
                {QStringLiteral("https://example.com/signin")}),
            false},
        {"other type", card, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeDuplicate(base, c.other), c.duplicate) << c.name;

    // Items without a user name or address compare by type and name.
    VaultItem note = newItem(QStringLiteral("note"));
    note.name = QStringLiteral("Safe");
    VaultItem sameNote = newItem(QStringLiteral("note"));
    sameNote.name = QStringLiteral("safe");
    sameNote.notes = QStringLiteral("other text");
    EXPECT_TRUE(looksLikeDuplicate(note, sameNote));
}

TEST_F(ImportApply, SkipOrKeepDuplicates)
{
    const VaultDocument before = defaultDocument().withItems({login(QStringLiteral("Example.com"),
        QStringLiteral("zeynep"), {QStringLiteral("https://example.com/signin")})});
    const ImportResult result = readImportFile(fixture("chromium.csv"));

    const ImportCounts skipping{.logins = 2, .folders = 1, .duplicates = 1};
    EXPECT_EQ(countImport(before, result, {.skipDuplicates = true}), skipping);
    EXPECT_EQ(applyImport(before, result, {.skipDuplicates = true}).items().size(), 3);

    const ImportCounts keeping{.logins = 3, .folders = 1, .duplicates = 1};
    EXPECT_EQ(countImport(before, result, {.skipDuplicates = false}), keeping);
    EXPECT_EQ(applyImport(before, result, {.skipDuplicates = false}).items().size(), 4);
}

TEST_F(ImportApply, ImportingTheSameFileTwiceWithSkipAddsNothingTheSecondTime)
{
    for (const char* file :
        {"keepassxc.csv", "keepass2.csv", "bitwarden.json", "chromium.csv", "firefox.csv"}) {
        const DocumentChange change = importChange(readImportFile(fixture(file)));
        const VaultDocument once = change(defaultDocument());
        EXPECT_FALSE(once.isSameAs(defaultDocument())) << file;

        // Read again, as a user picking the same file a second time would.
        const ImportResult again = readImportFile(fixture(file));
        const ImportCounts counts = countImport(once, again);
        EXPECT_EQ(counts.items(), 0) << file;
        EXPECT_EQ(counts.folders, 0) << file;
        EXPECT_EQ(counts.duplicates, again.items.size()) << file;
        EXPECT_TRUE(importChange(again)(once).isSameAs(once)) << file;
    }
}

TEST_F(ImportApply, KeepingDuplicatesAddsThemWithFreshIdsIntoTheSameFolder)
{
    const ImportResult result = readImportFile(fixture("chromium.csv"));
    const VaultDocument once = applyImport(defaultDocument(), result);
    const VaultDocument twice = applyImport(once, result, {.skipDuplicates = false});

    ASSERT_EQ(twice.items().size(), 6);
    EXPECT_EQ(twice.folders().size(), 1); // the day's folder is reused
    QSet<QString> ids;
    for (const VaultItem& item : twice.items()) {
        ids.insert(item.id);
        for (const CustomField& field : item.fields)
            ids.insert(field.id);
    }
    for (const VaultItem& item : result.items)
        EXPECT_FALSE(ids.contains(item.id));
    EXPECT_EQ(ids.size(), 6);
}

TEST_F(ImportApply, AFailedReadChangesNothing)
{
    const VaultDocument before
        = defaultDocument().withItems({login(QStringLiteral("a"), QStringLiteral("b"), {})});
    for (const QByteArray& bytes :
        {QByteArray(), QByteArray(R"({"encrypted":true})"), QByteArray("colour\nred\n")}) {
        const ImportResult result = readImportFile(bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(importChange(result)(before).isSameAs(before));
        EXPECT_EQ(countImport(before, result), ImportCounts{});
    }
}

TEST_F(ImportApply, ImportedItemsSurviveSavingAndOpening)
{
    const VaultDocument after = applyImport(defaultDocument(), readImportFile(fixture("bitwarden.json")));
    const auto reopened = openDocumentText(after.toJson());
    ASSERT_TRUE(reopened.has_value());
    ASSERT_EQ(reopened->items().size(), after.items().size());
    for (qsizetype i = 0; i < after.items().size(); ++i) {
        const VaultItem& a = after.items().at(i);
        const VaultItem& b = reopened->items().at(i);
        EXPECT_EQ(b.toJson(), a.toJson());
        EXPECT_EQ(b.password, a.password);
        EXPECT_EQ(b.passwordHistory.size(), a.passwordHistory.size());
    }
    EXPECT_EQ(reopened->folders().size(), after.folders().size());
}

} // namespace
