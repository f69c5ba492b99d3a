/*
 * Runs the browser model against a store holding four items and one folder, and checks what the
 * vault page would show: rows, counts, filter, selection, editor state and the pending delete.
 * Changes come in through store->update, store->navigate or the model's own methods, and the tests
 * then read the model, the document, the recorded toasts or the clipboard. The store is opened in
 * the set-up, but each test creates the browser itself, because some need a changed document or a
 * navigation in place beforehand.
 */
#include "vault_browser_model.h"
#include "vault_store_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

using Kind = VaultBrowserModel::FilterKind;

class BrowserTest : public testing::VaultStoreFixture {
protected:
    void SetUp() override
    {
        // This override hides the fixture's own set-up, which therefore has to be called by hand.
        VaultStoreFixture::SetUp();
        work = Folder{"f-work", "Work", {}};
        github = item("login", "GitHub", work.id);
        github.password = "s3cret-pass";
        github.username = "octo";
        mail = item("login", "Mail", work.id);
        visa = item("card", "Visa card", {});
        visa.favorite = true;
        diary = item("note", "Diary", {});
        // The document order is GitHub, Mail, Visa, Diary, while the unfiltered list shows Visa,
        // Diary, GitHub, Mail. No item's row equals its place in the document, so mixing up the
        // two kinds of index fails a test.
        open(VaultDocument().withFolders({work}).withItems({github, mail, visa, diary}));
    }

    static VaultItem item(const char* type, const char* name, const QString& folderId)
    {
        VaultItem item = newItem(QString::fromLatin1(type), folderId);
        item.name = QString::fromUtf8(name);
        return item;
    }

    QStringList listedIds() const
    {
        QStringList ids;
        for (const VaultListRow& row : browser->items()->rows())
            ids.append(row.id);
        return ids;
    }

    // May be called again within a test after the browser is dropped. The testers are then
    // replaced too, because they watch the models of one particular browser.
    void makeBrowser()
    {
        browser = std::make_unique<VaultBrowserModel>();
        // In fatal mode a model that breaks the item model rules, for example by wrong row
        // signals, ends the test program at once.
        listTester = std::make_unique<QAbstractItemModelTester>(
            browser->items(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        folderTester = std::make_unique<QAbstractItemModelTester>(
            browser->folders(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The store is set after the testers are attached, so they also watch the lists being
        // filled for the first time.
        browser->setStore(store.get());
    }

    Folder work;
    VaultItem github, mail, visa, diary;
    // Members are destroyed in reverse order, so the testers go before the browser whose models
    // they watch.
    std::unique_ptr<VaultBrowserModel> browser;
    std::unique_ptr<QAbstractItemModelTester> listTester, folderTester;
};

TEST_F(BrowserTest, ListsEveryItemFavouritesFirstWithTheSidebarCounts)
{
    makeBrowser();
    EXPECT_EQ(listedIds(), (QStringList{visa.id, diary.id, github.id, mail.id}));
    EXPECT_EQ(browser->allCount(), 4);
    EXPECT_EQ(browser->favoriteCount(), 1);
    EXPECT_EQ(browser->loginCount(), 2);
    EXPECT_EQ(browser->cardCount(), 1);
    EXPECT_EQ(browser->identityCount(), 0);
    EXPECT_EQ(browser->noteCount(), 1);
    // Visa and Diary have no folder; GitHub and Mail make up the 2 in the Work row below.
    EXPECT_EQ(browser->noFolderCount(), 2);
    ASSERT_EQ(browser->folders()->rows().size(), 1);
    EXPECT_EQ(browser->folders()->rows().first(), (FolderRow{work.id, "Work", 2}));

    const VaultListRow& card = browser->items()->rows().first();
    EXPECT_EQ(card.title, "Visa card");
    EXPECT_EQ(card.summary, QString::fromUtf8("••••"));
    EXPECT_FALSE(card.hasPassword);
    // Row 2 is GitHub, which was given a password in the set-up. The row only says that there is
    // one.
    EXPECT_TRUE(browser->items()->rows().at(2).hasPassword);
}

TEST_F(BrowserTest, UntitledItemsAndEmptySummariesReadAsTheirType)
{
    store->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items.append(newItem("note"));
        return d.withItems(items);
    });
    makeBrowser();
    // The favourite Visa card keeps row 0, and the empty name sorts before Diary, which puts the
    // new note in row 1.
    const VaultListRow& untitled = browser->items()->rows().at(1);
    EXPECT_EQ(untitled.title, translate("common.unnamed"));
    EXPECT_EQ(untitled.summary, translate("itemType.note"));
}

TEST_F(BrowserTest, FilterAndSearchNarrowTheList)
{
    makeBrowser();
    browser->setFilter(Kind::Folder, work.id);
    EXPECT_EQ(listedIds(), (QStringList{github.id, mail.id}));
    browser->setSearchText("octo");
    EXPECT_EQ(listedIds(), (QStringList{github.id}));
    EXPECT_TRUE(browser->searching());
    // Changing the filter keeps the search: no note contains "octo", so the list is empty until
    // the search goes.
    browser->setFilter(Kind::Type, "note");
    EXPECT_TRUE(listedIds().isEmpty());
    // Spaces alone do not count as a search, so Diary is back although the search text is not
    // empty.
    browser->setSearchText("   ");
    EXPECT_FALSE(browser->searching());
    EXPECT_EQ(listedIds(), (QStringList{diary.id}));
    browser->setFilter(Kind::Favorites);
    EXPECT_EQ(listedIds(), (QStringList{visa.id}));
    // An empty value with the folder filter means the items without a folder, not all items.
    browser->setFilter(Kind::Folder, "");
    EXPECT_EQ(listedIds(), (QStringList{visa.id, diary.id}));
}

TEST_F(BrowserTest, EditingOneItemChangesOneRowWithoutAReset)
{
    makeBrowser();
    // The spies start after the first fill, so they count only what the edits below cause.
    QSignalSpy changed(browser->items(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(browser->items(), &QAbstractItemModel::modelReset);
    QSignalSpy foldersChanged(browser->folders(), &QAbstractItemModel::dataChanged);

    store->update([&](const VaultDocument& d) {
        ItemList items = d.items();
        // A user name changes the summary but not the sort order, so the row can be updated in
        // place. Position 1 in the document is row 3 in the list.
        items[1].username = "mail-user"; // Mail, the last row
        return d.withItems(items);
    });
    ASSERT_EQ(changed.size(), 1);
    // The first two arguments of dataChanged are the corners of the changed range; both in row 3
    // means that a single row was reported.
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>().row(), 3);
    EXPECT_EQ(changed.first().at(1).value<QModelIndex>().row(), 3);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(foldersChanged.size(), 0) << "the folder's count stayed";
    EXPECT_EQ(browser->items()->rows().at(3).summary, "mail-user");

    // A change elsewhere in the document leaves the list alone.
    store->update([](const VaultDocument& d) { return d.withCategories({"Other"}); });
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(BrowserTest, NewItemsAreFiledInTheFoldersFilter)
{
    makeBrowser();
    const struct {
        Kind kind;
        QString value;
        QString folder;
    } cases[] = {
        {Kind::Folder, work.id, work.id},
        {Kind::Folder, "", ""},
        {Kind::Type, "card", ""},
        {Kind::All, "", ""},
    };
    // The editor stays open from one case to the next, so each startNew must also replace the
    // folder left by the one before. The type filter's value "card" must not end up as a folder
    // id.
    for (const auto& c : cases) {
        browser->setFilter(c.kind, c.value);
        browser->startNew("card");
        EXPECT_TRUE(browser->editorOpen());
        EXPECT_TRUE(browser->editorNew());
        EXPECT_EQ(browser->editorType(), "card");
        EXPECT_EQ(browser->editorFolderId(), c.folder);
    }
    // Opening a new item while the editor is already open leaves editorOpen true, so the growing
    // serial is what tells the two openings apart.
    const int serial = browser->editorSerial();
    browser->startNew("login");
    EXPECT_GT(browser->editorSerial(), serial) << "each opening is a fresh editor";
    // A refused type leaves the current editor as it was, so the login started just before is
    // still there.
    browser->startNew("recipe");
    EXPECT_EQ(browser->editorType(), "login") << "unknown types open nothing";
}

TEST_F(BrowserTest, SelectingAndEditing)
{
    makeBrowser();
    browser->select(github.id);
    EXPECT_TRUE(browser->selectedExists());
    browser->editSelected();
    EXPECT_TRUE(browser->editorOpen());
    EXPECT_FALSE(browser->editorNew());
    EXPECT_EQ(browser->editorItemId(), github.id);

    browser->openRow(mail.id); // Enter on a row keeps the editor
    EXPECT_EQ(browser->selectedId(), mail.id);
    EXPECT_TRUE(browser->editorOpen());
    browser->select(visa.id); // a click closes it, unsaved
    EXPECT_FALSE(browser->editorOpen());

    // select accepts an id that is not in the document. selectedExists tells the difference, and
    // editSelected does nothing without a real item.
    browser->select("no-such-id");
    EXPECT_FALSE(browser->selectedExists());
    browser->editSelected();
    EXPECT_FALSE(browser->editorOpen()) << "nothing to edit";
}

TEST_F(BrowserTest, ASavedItemIsShownEvenWhenTheListHidesIt)
{
    makeBrowser();
    browser->setFilter(Kind::Type, "note");
    browser->startNew("login");
    VaultItem created = newItem("login");
    created.name = "Hidden by the filter";
    // The item goes into the document first; editorSaved gets only its id, closes the editor and
    // selects it.
    store->update([&](const VaultDocument& d) {
        ItemList items = d.items();
        items.append(created);
        return d.withItems(items);
    });
    browser->editorSaved(created.id);
    EXPECT_FALSE(browser->editorOpen());
    EXPECT_EQ(browser->selectedId(), created.id);
    EXPECT_TRUE(browser->selectedExists());
    // The type filter still hides the login, so it has no row although it is selected.
    EXPECT_EQ(browser->items()->rowOf(created.id), -1);
}

TEST_F(BrowserTest, DeepLinkResetsTheFilterClosesTheEditorAndKeepsTheSearch)
{
    makeBrowser();
    store->navigate("vault");
    browser->setFilter(Kind::Type, "note");
    browser->setSearchText("diary");
    browser->startNew("note");

    // The vault page is already current, so it is the item id alone that must take effect. Both
    // the note filter and the search hide GitHub: the filter is dropped, the search stays, and so
    // the selected item still has no row.
    store->navigate("vault", github.id);
    EXPECT_EQ(browser->filterKind(), Kind::All);
    EXPECT_FALSE(browser->editorOpen());
    EXPECT_EQ(browser->searchText(), "diary");
    EXPECT_EQ(browser->selectedId(), github.id);
    EXPECT_TRUE(browser->selectedExists()) << "shown although the search hides it";
    EXPECT_EQ(browser->items()->rowOf(github.id), -1);

    // Navigation to another page is not for this page.
    store->navigate("subscriptions", mail.id);
    // The id belongs to a real item, so only the page name keeps it from being selected.
    EXPECT_EQ(browser->selectedId(), github.id);
}

TEST_F(BrowserTest, APageOpenedOnAnItemStartsOnIt)
{
    // Navigation happens before the browser exists, so the model cannot wait for a signal and has
    // to pick up the target when it gets the store.
    store->navigate("vault", diary.id);
    makeBrowser();
    EXPECT_EQ(browser->selectedId(), diary.id);
    EXPECT_TRUE(browser->selectedExists());

    // A stale id shows the placeholder.
    browser = nullptr;
    store->navigate("vault", "gone");
    makeBrowser();
    EXPECT_EQ(browser->selectedId(), "gone");
    EXPECT_FALSE(browser->selectedExists());
}

TEST_F(BrowserTest, DeletingAnItemAsksFirst)
{
    makeBrowser();
    browser->select(mail.id);
    // requestDelete only marks the item. The document changes on confirmDelete, and cancelDelete
    // clears the mark.
    browser->requestDelete(mail.id);
    EXPECT_EQ(browser->pendingDeleteName(), "Mail");
    browser->cancelDelete();
    EXPECT_TRUE(browser->pendingDeleteId().isEmpty());
    EXPECT_TRUE(doc().findItem(mail.id));

    browser->requestDelete(mail.id);
    browser->confirmDelete();
    EXPECT_FALSE(doc().findItem(mail.id));
    // The deleted item was the selected one, so the selection is cleared instead of pointing at an
    // id that is gone.
    EXPECT_TRUE(browser->selectedId().isEmpty());
    EXPECT_EQ(browser->items()->rowOf(mail.id), -1);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), qMakePair(translate("vault.deleted"), QStringLiteral("info")));

    // Deleting another item keeps the selection.
    browser->select(github.id);
    browser->requestDelete(diary.id);
    browser->confirmDelete();
    EXPECT_EQ(browser->selectedId(), github.id);
}

TEST_F(BrowserTest, FolderOperations)
{
    makeBrowser();
    // The result tells the caller whether the name was accepted; a blank one leaves the document
    // alone.
    EXPECT_FALSE(browser->addFolder("   "));
    EXPECT_EQ(doc().folders().size(), 1);
    EXPECT_TRUE(browser->addFolder(" Travel "));
    ASSERT_EQ(browser->folders()->rows().size(), 2);
    EXPECT_EQ(browser->folders()->rows().last().name, "Travel");

    EXPECT_FALSE(browser->renameFolder(work.id, "  "));
    EXPECT_EQ(doc().findFolder(work.id)->name, "Work");
    EXPECT_TRUE(browser->renameFolder(work.id, "Office"));
    EXPECT_EQ(browser->folders()->rows().first().name, "Office");

    browser->setFilter(Kind::Folder, work.id);
    browser->deleteFolder(work.id);
    EXPECT_EQ(browser->filterKind(), Kind::All) << "the deleted folder was the filter";
    // GitHub and Mail lost their folder and join Visa and Diary, which makes 4.
    EXPECT_EQ(browser->noFolderCount(), 4);
    EXPECT_EQ(doc().items().size(), 4);

    // Work is deleted by now, so Travel is the first folder left.
    const QString travel = doc().folders().first().id;
    browser->setFilter(Kind::Type, "login");
    browser->deleteFolder(travel);
    EXPECT_EQ(browser->filterKind(), Kind::Type) << "another filter stays";
}

TEST_F(BrowserTest, CopiesALoginsPasswordThroughTheStore)
{
    makeBrowser();
    browser->copyPassword(github.id);
    EXPECT_EQ(clipboard.writes, (QStringList{"s3cret-pass"}));
    browser->copyPassword(mail.id); // no password
    browser->copyPassword(visa.id);
    // Neither an empty password nor a card may write to the clipboard, as an empty write would
    // replace what the user had copied.
    EXPECT_EQ(clipboard.writes.size(), 1);
}

TEST_F(BrowserTest, ListFollowsTheLanguage)
{
    makeBrowser();
    store->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items.append(newItem("note"));
        return d.withItems(items);
    });
    const int row = browser->items()->rowCount() - 1;
    ASSERT_GE(row, 0);
    QString untitled;
    for (const VaultListRow& r : browser->items()->rows()) {
        if (r.summary == translate("itemType.note") && r.title == translate("common.unnamed"))
            untitled = r.id;
    }
    ASSERT_FALSE(untitled.isEmpty());
    // Stays in force to the end of the test, so the translate calls below give the Turkish words.
    // Rows hold finished text and not keys, so the model has to build them again when the language
    // changes.
    ScopedLanguage turkish(QStringLiteral("tr"));
    // The row is looked up by id after the switch, since neither its place nor an older reference
    // can be relied on.
    const VaultListRow& translated = browser->items()->rows().at(browser->items()->rowOf(untitled));
    EXPECT_EQ(translated.title, translate("common.unnamed"));
    EXPECT_EQ(translated.summary, translate("itemType.note"));
}

} // namespace
} // namespace lonta
