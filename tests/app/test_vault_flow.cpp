// The vault page through the real app: adding a login with a generated
// password, finding it, changing its password and finding it all again after
// locking; the keyboard, assistive technology, a deep link and deleting.

#include "app_harness.h"
#include "item_draft.h"
#include "money.h"
#include "translator.h"
#include "vault_browser_model.h"
#include "vault_store.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::accessibleAction;
using lonta::testing::accessibleName;
using lonta::testing::AppHarness;
using lonta::testing::findAllIn;

namespace {

// Each test opens a vault, goes to the vault page and acts on its list, detail view and editor by
// keyboard, clicks and accessibility actions. What the page shows is read from its browser model
// and from items found by object name inside the page; what was really stored is read from the
// store through itemNamed. Two fixtures share this: the first leaves opening the vault to the
// test, the derived one opens the demo vault in SetUp. Pointers into the store's document are
// short-lived, so identifiers are kept as strings and items looked up again after a change.
const QString kPassword = QStringLiteral("correct horse 42");

// Depth-first search that returns the first match. It needs two passes per object, because in Qt
// Quick the owner of an item and its visual parent can differ: menus and other popups are reached
// as owned objects, while an item shown here but owned elsewhere is reached as a visual child.
QObject* findIn(QObject* object, const QString& name)
{
    if (!object)
        return nullptr;
    if (object->objectName() == name)
        return object;
    for (QObject* child : object->children()) {
        if (QObject* found = findIn(child, name))
            return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
            // A child that this object also owns was already searched in the loop above.
            if (child->parent() != object) {
                if (QObject* found = findIn(child, name))
                    return found;
            }
        }
    }
    return nullptr;
}

// A visible button under `item` whose text is `text`.
QQuickItem* buttonWithText(QQuickItem* item, const QString& text)
{
    // A hidden item ends the search of its whole branch, so a button with the same text in a
    // closed part of the page is not picked.
    if (!item || !item->isVisible())
        return nullptr;
    // The class is tested by name, which avoids including Qt's private header for it.
    if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = buttonWithText(child, text))
            return found;
    }
    return nullptr;
}

// language is declared before app, so it is in place when the application is built and outlives
// it.
class VaultFlowTest : public ::testing::Test {
protected:
    VaultFlowTest()
        : app(english())
    {
    }

    // Static, because the constructor needs the options before app exists.
    static AppHarness::Options english()
    {
        AppHarness::Options options;
        options.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return options;
    }

    void SetUp() override { AppHarness::ensureApplication(); }

    // Creates the file, loads it, then unlocks; the first failure ends the chain and is reported
    // as false.
    bool openVault(const QByteArray& document)
    {
        return app.createVault(kPassword, document) && app.load() && unlock();
    }

    // Waits for the lock screen before it submits, so it can be called directly after the lock
    // shortcut.
    bool unlock()
    {
        if (!app.waitForState("locked"))
            return false;
        app.rootState()->submit(kPassword);
        return app.waitForState("unlocked");
    }

    QQuickItem* page() const { return app.item(QStringLiteral("vaultPage")); }

    // The model belongs to the page, so this is null on other pages and has to be fetched again
    // when the page is made anew.
    VaultBrowserModel* browser() const
    {
        QQuickItem* p = page();
        return p ? p->property("browser").value<VaultBrowserModel*>() : nullptr;
    }

    // Searches below the vault page and not the whole window, so an equal name elsewhere is not
    // found. It gives null for a missing page, a missing name or an object that is not an item,
    // such as a menu.
    QQuickItem* inPage(const char* name) const
    {
        return qobject_cast<QQuickItem*>(findIn(page(), QString::fromLatin1(name)));
    }

    QQuickItem* editor() const { return inPage("itemEditor"); }

    // The working copy behind the open editor; null when there is no editor.
    ItemDraft* draft() const
    {
        QQuickItem* e = editor();
        return e ? e->property("draft").value<ItemDraft*>() : nullptr;
    }

    // The list row showing this item.
    QQuickItem* rowOf(const QString& itemId) const
    {
        QQuickItem* list = inPage("vaultList");
        if (!list)
            return nullptr;
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        // The rows are children of the list's content item. Without a content item the loop runs
        // over an empty list and the result is null.
        for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>()) {
            if (row->property("itemId").toString() == itemId)
                return row;
        }
        return nullptr;
    }

    // Returns the first item with exactly this name, as a pointer into the store's document. It
    // must not be kept across a change to the document; copy what is needed or call this again.
    const VaultItem* itemNamed(const QString& name) const
    {
        for (const VaultItem& item : app.store()->data().items()) {
            if (item.name == name)
                return &item;
        }
        return nullptr;
    }

    ScopedLanguage language{QStringLiteral("en")};
    AppHarness app;
};

TEST_F(VaultFlowTest, AddFindChangeAndKeepALogin)
{
    ASSERT_TRUE(openVault(defaultDocument().toJson()));
    app.store()->navigate(QStringLiteral("vault"));
    AppHarness::settle();
    ASSERT_TRUE(page());
    EXPECT_TRUE(inPage("listEmptyState")->isVisible()) << "an empty vault says so";

    // Ctrl+N opens the new-item menu; its login entry opens the editor.
    app.key(Qt::Key_N, Qt::ControlModifier);
    AppHarness::settle();
    QObject* menu = findIn(page(), QStringLiteral("newItemMenu"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->property("visible").toBool());
    QQuickItem* loginEntry = nullptr;
    // Entry 1 is the login entry, as the editor's title confirms below. If the call fails,
    // loginEntry stays null and the assertion stops the test.
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, loginEntry), Q_ARG(int, 1));
    ASSERT_TRUE(loginEntry);
    ASSERT_TRUE(accessibleAction(loginEntry, QAccessibleActionInterface::pressAction()));
    AppHarness::settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(inPage("editorTitle")->property("text").toString(), "New login");
    QQuickItem* name = inPage("nameField");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus()) << "the name takes the keyboard";

    app.typeInto(name, "Forum");
    app.click(inPage("generateButton"));
    // Kept for the whole test: it is compared with the saved password, then with the history
    // entry, and again after unlocking.
    const QString generated = draft()->password();
    EXPECT_EQ(generated.size(), 20);
    app.key(Qt::Key_S, Qt::ControlModifier);
    AppHarness::settle();
    EXPECT_FALSE(browser()->editorOpen());
    const VaultItem* forum = itemNamed("Forum");
    ASSERT_TRUE(forum);
    EXPECT_EQ(forum->password, generated);
    // A first password replaces nothing, so the history starts empty.
    EXPECT_TRUE(forum->passwordHistory.isEmpty());
    EXPECT_EQ(browser()->selectedId(), forum->id) << "the saved item is shown";
    // Copied now, because `forum` points into a document that the password change below replaces.
    const QString forumId = forum->id;

    // Find it: Ctrl+F, type, Down into the list, Enter opens it.
    browser()->select(QString());
    app.key(Qt::Key_F, Qt::ControlModifier);
    QQuickItem* search = inPage("vaultSearch");
    ASSERT_TRUE(search->hasActiveFocus());
    // Part of the name in lower case has to match "Forum".
    app.typeInto(search, "foru");
    EXPECT_EQ(browser()->items()->rowCount(), 1);
    // Down moves the keyboard from the search field into the list, where Enter opens the only row.
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    EXPECT_EQ(browser()->selectedId(), forumId);
    AppHarness::settle();

    // Change its password in the editor; Enter in the field saves.
    app.click(inPage("editButton"));
    AppHarness::settle();
    ASSERT_TRUE(editor());
    // The named object wraps the real text input, which is where the keys must go.
    QQuickItem* password = inPage("passwordField")->property("input").value<QQuickItem*>();
    ASSERT_TRUE(password);
    // Typing adds to the field, so the 20 generated characters become 22, ending in "-2".
    app.typeInto(password, "-2");
    app.key(Qt::Key_Return);
    AppHarness::settle();
    EXPECT_FALSE(browser()->editorOpen());
    // The replaced password moves into the history once, and the toggle shows that count.
    ASSERT_EQ(itemNamed("Forum")->passwordHistory.size(), 1);
    EXPECT_EQ(itemNamed("Forum")->passwordHistory.first().password, generated);
    QQuickItem* history = inPage("historyToggle");
    ASSERT_TRUE(history && history->isVisible());
    EXPECT_EQ(history->property("text").toString(), translate("item.history", {{"count", 1}}));

    // Locked and unlocked, it is all there, read back from the vault file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.store()->saveStateText() == "saved"; }, 5000));
    app.key(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(unlock());
    // Looked up afresh, since unlocking reads a new document.
    const VaultItem* kept = itemNamed("Forum");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->password, generated + "-2");
    ASSERT_EQ(kept->passwordHistory.size(), 1);
    EXPECT_EQ(kept->passwordHistory.first().password, generated);
    // The identifier still fits after the reload, so it can be used as the target of the
    // navigation.
    app.store()->navigate(QStringLiteral("vault"), forumId);
    AppHarness::settle();
    EXPECT_EQ(inPage("detailTitle")->property("text").toString(), "Forum");
}

// Gives its tests the demo document with the vault page already open.
class DemoVaultFlowTest : public VaultFlowTest {
protected:
    void SetUp() override
    {
        // The base class's SetUp does not run by itself once overridden. A fatal failure in any
        // step here makes the test framework skip the test body.
        VaultFlowTest::SetUp();
        ASSERT_TRUE(openVault(lonta::testing::demoDocument()));
        app.store()->navigate(QStringLiteral("vault"));
        AppHarness::settle();
        ASSERT_TRUE(page());
        // Relies on the demo document holding an item with this name; there is no null check
        // before the access.
        github = itemNamed("GitHub")->id;
    }

    QString github;
};

TEST_F(DemoVaultFlowTest, RowsAndSecretsSpeakToAssistiveTechnology)
{
    QQuickItem* row = rowOf(github);
    ASSERT_TRUE(row);
    const VaultItem* item = itemNamed("GitHub");
    // The label joins name and user name, so two accounts at the same service can be told apart by
    // ear.
    EXPECT_EQ(accessibleName(row), "GitHub, " + item->username);
    ASSERT_TRUE(accessibleAction(row, QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(browser()->selectedId(), github);
    AppHarness::settle();

    // The password row reads out bullets, never the password, until revealed.
    QList<QQuickItem*> values;
    // The values come in display order: index 0 is the user name, index 1 the password.
    findAllIn(inPage("typeSection"), "detailValue", values);
    ASSERT_EQ(values.size(), 2) << "user name and password";
    const QString masked = accessibleName(values.at(1));
    EXPECT_FALSE(masked.contains(item->password));
    // The expected run of bullets follows the password's length up to 16: a password of 10
    // characters needs 10 bullets, one of 24 needs 16.
    EXPECT_TRUE(masked.contains(QString(std::min<qsizetype>(16, item->password.size()), QChar(0x2022))));
    // Plain text, so that characters such as < or & in a password show as they are and are not
    // read as markup.
    EXPECT_EQ(values.at(1)->property("textFormat").toInt(), int(Qt::PlainText));

    QList<QQuickItem*> reveals;
    findAllIn(inPage("typeSection"), "revealButton", reveals);
    // Two rows but one reveal button: the user name is not hidden and has none.
    ASSERT_EQ(reveals.size(), 1);
    ASSERT_TRUE(accessibleAction(reveals.first(), QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(values.at(1)->property("text").toString(), item->password);

    QList<QQuickItem*> copies;
    findAllIn(inPage("typeSection"), "copyButton", copies);
    ASSERT_EQ(copies.size(), 2);
    // Copy buttons follow the same order as the values, so index 1 belongs to the password.
    app.click(copies.at(1));
    EXPECT_EQ(app.clipboard().writes.last(), item->password);

    // Another item masks the row again.
    browser()->select(itemNamed("Netflix")->id);
    AppHarness::settle();
    // Drops the pointers to the former item's rows, which may no longer exist, before collecting
    // the new ones.
    values.clear();
    findAllIn(inPage("typeSection"), "detailValue", values);
    ASSERT_FALSE(values.isEmpty());
    // The demo item needs a password for this to pass, because every string contains the empty
    // string.
    EXPECT_FALSE(accessibleName(values.last()).contains(itemNamed("Netflix")->password));
}

TEST_F(DemoVaultFlowTest, ACardListsTheSubscriptionsItPaysWithTheirPrices)
{
    const VaultItem* card = itemNamed("Bonus Platinum");
    ASSERT_TRUE(card);
    browser()->select(card->id);
    AppHarness::settle();
    QList<QQuickItem*> rows;
    findAllIn(inPage("subscriptionSection"), "linkedSubscription", rows);
    // Builds the expected labels from the document with the application's own translations and
    // money format. They have the form "name, status, price/cycle", in the order in which the
    // subscriptions are stored.
    QStringList expected;
    for (const Subscription& sub : app.store()->data().subscriptions())
        if (sub.cardId == card->id)
            expected.append(sub.name + ", " + translate("status." + sub.status) + ", "
                + formatMoney(sub.price, sub.currency) + "/" + translate("cycleShort." + sub.cycle));
    // Without this, a card that pays for nothing would compare two empty lists and pass.
    ASSERT_FALSE(expected.isEmpty());
    QStringList shown;
    for (QQuickItem* row : rows)
        shown.append(accessibleName(row));
    EXPECT_EQ(shown, expected) << "in document order, money as the locale writes it";
}

TEST_F(DemoVaultFlowTest, TheListTakesTheKeyboard)
{
    QQuickItem* list = inPage("vaultList");
    // Noted for the failure message alone, which names the item that holds the keyboard instead;
    // it can be null.
    QQuickItem* focused = app.window()->activeFocusItem();
    ASSERT_TRUE(list && list->hasActiveFocus())
        << "the page opens with the keyboard in the list, not in "
        << (focused ? focused->metaObject()->className() + std::string(" ")
                       + focused->objectName().toStdString()
                    : std::string("nothing"));
    // The expected identifiers are taken from the model's row order, so the test does not depend
    // on how the list is sorted.
    const QString first = browser()->items()->idAt(0);
    const QString second = browser()->items()->idAt(1);
    // Enter with no arrow key before it: row 0 must be the current one as soon as the page opens.
    app.key(Qt::Key_Return);
    EXPECT_EQ(browser()->selectedId(), first);
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Return);
    EXPECT_EQ(browser()->selectedId(), second);
    app.key(Qt::Key_Up);
    app.key(Qt::Key_Return);
    EXPECT_EQ(browser()->selectedId(), first);
}

TEST_F(DemoVaultFlowTest, ADeepLinkShowsTheItemWhateverTheFilter)
{
    // Sets up two obstacles: a filter that leaves logins out of the list, and below it an open
    // editor. The link to the GitHub login has to undo both.
    app.click(inPage("filterType-card"));
    EXPECT_EQ(browser()->filterKind(), VaultBrowserModel::FilterKind::Type);
    browser()->startNew(QStringLiteral("note"));
    AppHarness::settle();

    app.store()->navigate(QStringLiteral("vault"), github);
    AppHarness::settle();
    EXPECT_EQ(browser()->filterKind(), VaultBrowserModel::FilterKind::All);
    EXPECT_FALSE(browser()->editorOpen());
    EXPECT_TRUE(inPage("itemDetail")->isVisible());
    EXPECT_EQ(inPage("detailTitle")->property("text").toString(), "GitHub");

    // From another page the vault page is made anew on the item.
    app.store()->navigate(QStringLiteral("generator"));
    AppHarness::settle();
    app.store()->navigate(QStringLiteral("vault"), itemNamed("Papara")->id);
    AppHarness::settle();
    EXPECT_EQ(inPage("detailTitle")->property("text").toString(), "Papara");
}

TEST_F(DemoVaultFlowTest, EscapeLeavesTheEditorAndDeletingAsksFirst)
{
    browser()->select(github);
    AppHarness::settle();
    app.click(inPage("editButton"));
    AppHarness::settle();
    ASSERT_TRUE(browser()->editorOpen());
    app.typeInto(inPage("nameField"), " changed");
    app.key(Qt::Key_Escape);
    AppHarness::settle();
    EXPECT_FALSE(browser()->editorOpen());
    // The lookup goes by exact name, so it would find nothing had " changed" been saved.
    EXPECT_EQ(itemNamed("GitHub")->id, github) << "nothing was saved";

    app.click(inPage("deleteButton"));
    AppHarness::settle();
    // Searched in the whole application and not in the page. The same pointer is used again after
    // the dialog has closed.
    QObject* dialog = app.find(QStringLiteral("deleteDialog"));
    ASSERT_TRUE(dialog && dialog->property("visible").toBool());
    app.key(Qt::Key_Escape);
    AppHarness::settle();
    EXPECT_FALSE(dialog->property("visible").toBool());
    // Escape has to cancel: the item must still exist after the dialog is gone.
    EXPECT_TRUE(itemNamed("GitHub"));

    app.click(inPage("deleteButton"));
    AppHarness::settle();
    // The search starts at the parent of the dialog's content, because the buttons sit beside the
    // content and not inside it.
    QQuickItem* confirm = buttonWithText(
        dialog->property("contentItem").value<QQuickItem*>()->parentItem(), translate("common.delete"));
    ASSERT_TRUE(confirm);
    app.click(confirm);
    AppHarness::settle();
    EXPECT_FALSE(itemNamed("GitHub"));
    // With the shown item deleted, the detail area must fall back to its placeholder.
    EXPECT_TRUE(inPage("detailPlaceholder")->isVisible());
}

TEST_F(DemoVaultFlowTest, FoldersByKeyboard)
{
    app.click(inPage("addFolderButton"));
    AppHarness::settle();
    QQuickItem* field = inPage("newFolderField");
    // The new field takes the focus by itself, so the name can be typed without a click.
    ASSERT_TRUE(field && field->hasActiveFocus());
    app.typeInto(field, "Travel");
    app.key(Qt::Key_Return);
    AppHarness::settle();
    // The field is removed after Enter, not just hidden, so the lookup finds nothing.
    EXPECT_FALSE(inPage("newFolderField"));
    // New folders go to the end of the list, which is why the last one is read here and below.
    EXPECT_EQ(app.store()->data().folders().last().name, "Travel");

    // A new item made while a folder is the filter is filed there.
    const QString travel = app.store()->data().folders().last().id;
    // A folder's entry is named by its identifier, not by its visible name. The temporary byte
    // array lives until the call has returned, so the pointer into it stays valid.
    app.click(inPage(("folder-" + travel).toLatin1().constData()));
    EXPECT_EQ(browser()->filterValue(), travel);
    browser()->startNew(QStringLiteral("note"));
    AppHarness::settle();
    app.typeInto(inPage("nameField"), "Tickets");
    // Enter in the name field saves the note, as Ctrl+S does for the login in the first test.
    app.key(Qt::Key_Return);
    AppHarness::settle();
    ASSERT_TRUE(itemNamed("Tickets"));
    // The test never sets the folder itself, so it can come from nothing but the active filter.
    EXPECT_EQ(itemNamed("Tickets")->folderId, travel);
}

} // namespace
