// The subscriptions page and the payment calendar through the real app:
// adding, paying and finding a subscription again after a lock, and the
// keyboard and assistive-technology paths through both pages.

#include "app_harness.h"
#include "calendar_day_model.h"
#include "calendar_model.h"
#include "clock.h"
#include "subscription_detail_model.h"
#include "subscriptions_model.h"
#include "translator.h"
#include "vault_store.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::accessibleAction;
using lonta::testing::accessibleName;
using lonta::testing::AppHarness;

namespace {

// The tests open a prepared document, go to a page with show() and work it by keys, clicks and
// accessibility actions, then compare the page's model with the store's document. The models are
// read from properties of the page, so they can be reached while that page is found and are
// fetched again after navigating. A clock fixed at 14 May 2026 sits under all of it, which is why
// billing dates and calendar days can be written out as constants.
const QString kPassword = QStringLiteral("correct horse 42");

// A document in the given language: its categories and base currency are
// the ones a new vault gets in that language.
QByteArray documentIn(const QString& language, const QByteArray& base = {})
{
    // Has to be in force before defaultDocument() runs, because the default categories are named
    // in the current language. A given base keeps its own content and gets just the settings below
    // changed.
    const ScopedLanguage scoped(language);
    QJsonObject document
        = QJsonDocument::fromJson(base.isEmpty() ? defaultDocument().toJson() : base).object();
    // This is a copy of the settings object; the changes count once it is put back into the
    // document below.
    QJsonObject settings = document.value("settings").toObject();
    settings.insert("language", language);
    settings.insert("showIcons", false); // no favicon requests from a test
    // The base currency is what a new subscription starts with: a Turkish document leads to TRY in
    // the first test, any other language here gets USD.
    settings.insert("baseCurrency", language == QLatin1String("tr") ? "TRY" : "USD");
    document.insert("settings", settings);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// Clock, language and application are built in the order they are declared, so the application
// starts with the date and language already fixed.
class SubscriptionsFlow : public ::testing::Test {
protected:
    // Waits for the lock screen itself, because unlock() submits the password without checking the
    // state first.
    bool openWith(const QByteArray& document)
    {
        if (!app.createVault(kPassword, document) || !app.load() || !app.waitForState("locked"))
            return false;
        return unlock();
    }

    // Call it once the state is "locked". The main layout must be there too, since the tests look
    // for pages inside it right away.
    bool unlock()
    {
        app.rootState()->submit(kPassword);
        return app.waitForState("unlocked") && app.item("mainLayout");
    }

    // Locks by the keyboard shortcut, as a user would, and submits the password after the lock has
    // taken effect.
    bool lockAndUnlock()
    {
        app.key(Qt::Key_L, Qt::ControlModifier);
        return app.waitForState("locked") && unlock();
    }

    // Page objects are named after their route: show("calendar") navigates to "calendar" and
    // returns the item "calendarPage", or null if the page did not appear.
    QQuickItem* show(const char* page)
    {
        app.store()->navigate(QString::fromLatin1(page));
        AppHarness::settle();
        return app.item(QString::fromLatin1(page) + QStringLiteral("Page"));
    }

    // Null when the subscriptions page is not found, so call show("subscriptions") before it.
    SubscriptionsModel* subscriptions() const
    {
        QObject* page = app.find("subscriptionsPage");
        return page ? page->property("subscriptions").value<SubscriptionsModel*>() : nullptr;
    }

    // The model behind the side panel. It comes from the same page as subscriptions() and has the
    // same precondition.
    SubscriptionDetailModel* detail() const
    {
        QObject* page = app.find("subscriptionsPage");
        return page ? page->property("detail").value<SubscriptionDetailModel*>() : nullptr;
    }

    // Needs the calendar page, as the other two need theirs.
    CalendarModel* calendar() const
    {
        QObject* page = app.find("calendarPage");
        return page ? page->property("calendar").value<CalendarModel*>() : nullptr;
    }

    // The grid cell of a day, found by what it says to a screen reader.
    QQuickItem* dayCell(const QString& day) const
    {
        QQuickItem* grid = app.item("monthGrid");
        if (!grid)
            return nullptr;
        // Looks at the grid's direct children and compares ISO dates such as "2026-05-14". A child
        // without a `day` property yields an empty string and is passed over; a day outside the
        // grid gives null.
        for (QQuickItem* child : grid->childItems()) {
            if (child->property("day").toString() == day)
                return child;
        }
        return nullptr;
    }

    // An editor that is not there counts as closed, so the same check serves before and after it
    // exists.
    bool editorOpen() const
    {
        QObject* editor = app.find("subscriptionEditor");
        return editor && editor->property("opened").toBool();
    }

    // One fixed day, so that the schedules do not move under the test.
    const ScopedClock clock{QDateTime(QDate(2026, 5, 14), QTime(10, 30))};
    ScopedLanguage language{QStringLiteral("en")};
    // The lambda is called on the spot, which lets the options be filled in inside a member
    // initialiser.
    AppHarness app{[] {
        AppHarness::Options options;
        options.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return options;
    }()};
};

} // namespace

TEST_F(SubscriptionsFlow, AddSpotifyInTurkishPayItAndFindItAgainAfterALock)
{
    ASSERT_TRUE(openWith(documentIn("tr")));
    // The preferences start the application in English; the language stored in the document takes
    // over once the vault is open. From here on translate() returns Turkish text.
    ASSERT_EQ(Translator::currentLanguage(), "tr");
    ASSERT_TRUE(show("subscriptions"));
    QQuickItem* empty = app.item("subscriptionsEmpty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("title").toString(), translate("subs.none"));

    // Ctrl+N: the editor on a new subscription, with the quick picks.
    app.key(Qt::Key_N, Qt::ControlModifier);
    AppHarness::settle();
    ASSERT_TRUE(editorOpen());
    QQuickItem* spotify = app.item("quickPick_Spotify");
    ASSERT_TRUE(spotify);
    // One click fills in more than the name: the address and the category checked further down
    // come from the pick as well, as the test types neither.
    app.click(spotify);
    EXPECT_EQ(app.item("nameField")->property("text").toString(), "Spotify");
    EXPECT_FALSE(app.item("quickPicks")->isVisible()) << "the picks go once there is a name";

    QQuickItem* amount = app.item("amountField");
    // Typing adds to the field, so whatever it starts with has to go before 59.99 is entered.
    amount->setProperty("text", QString());
    app.typeInto(amount, "59.99");
    app.key(Qt::Key_Return); // Enter in a one-line field saves
    AppHarness::settle();
    EXPECT_FALSE(editorOpen());

    // A reference into the store's document. It is used up to the next change; after the payment
    // and after the lock the list is read again.
    const SubscriptionList& stored = app.store()->data().subscriptions();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, "Spotify");
    EXPECT_EQ(stored[0].url, "spotify.com");
    // The Turkish name of the category, which matches because the document was built with Turkish
    // defaults.
    EXPECT_EQ(stored[0].category, "Müzik");
    // An exact comparison works, since the typed text and the literal stand for the same double.
    EXPECT_EQ(stored[0].price, 59.99);
    EXPECT_EQ(stored[0].currency, "TRY");
    // No date was entered, so the first billing date is the fixed today.
    EXPECT_EQ(stored[0].nextBillingDate, "2026-05-14");

    // The new subscription is selected and shown beside the table.
    ASSERT_TRUE(subscriptions());
    EXPECT_EQ(subscriptions()->selectedId(), stored[0].id);
    EXPECT_EQ(subscriptions()->list()->count(), 1);
    QQuickItem* panel = app.item("subscriptionDetail");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());

    // Mark it paid: the payment shows in its history.
    QQuickItem* markPaid = app.item("markPaidButton");
    ASSERT_TRUE(markPaid && markPaid->isVisible());
    app.click(markPaid);
    AppHarness::settle();
    // Copied out of the store after the click, so the checks below read one consistent state.
    const Subscription paid = app.store()->data().subscriptions().first();
    ASSERT_EQ(paid.payments.size(), 1);
    EXPECT_EQ(paid.payments[0].date, "2026-05-14");
    // The payment covers the date that was due, 2026-05-14, and the next one moves on by a month
    // to 2026-06-14.
    EXPECT_EQ(paid.nextBillingDate, "2026-06-14");
    EXPECT_EQ(detail()->payments()->rowCount(), 1);
    EXPECT_EQ(detail()->historyTitle(), translate("subs.history", {{"count", 1}}));

    // And on today's cell of the calendar.
    ASSERT_TRUE(show("calendar"));
    QQuickItem* today = dayCell("2026-05-14");
    ASSERT_TRUE(today);
    // The count is 1 although the next billing date has moved to June: the paid entry keeps its
    // place on the day.
    EXPECT_EQ(today->property("count").toInt(), 1);
    // With no entries, value(0) gives an invalid value that ends up as false, so the check fails
    // without crashing.
    EXPECT_TRUE(today->property("entries").toList().value(0).toMap().value("paid").toBool());
    // The total is left blank and the text trimmed, so this compares the words for one payment and
    // not the amount.
    EXPECT_TRUE(accessibleName(today).contains(
        translate("cal.dayTotal_one", {{"count", 1}, {"total", ""}}).trimmed()))
        << qPrintable(accessibleName(today));
    // No day has been chosen, so the day panel is on today and must list the same single entry.
    EXPECT_EQ(calendar()->dayEntries()->rowCount(), 1);

    // Locked and opened again, it is all there.
    ASSERT_TRUE(lockAndUnlock());
    const SubscriptionList& again = app.store()->data().subscriptions();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].category, "Müzik");
    EXPECT_EQ(again[0].payments.size(), 1);
    // Unlocking builds on the stored document, so the page is opened again and its cell looked up
    // afresh.
    ASSERT_TRUE(show("calendar"));
    ASSERT_TRUE(dayCell("2026-05-14"));
    EXPECT_EQ(dayCell("2026-05-14")->property("count").toInt(), 1);
    ASSERT_TRUE(show("subscriptions"));
    EXPECT_EQ(subscriptions()->list()->count(), 1);
}

TEST_F(SubscriptionsFlow, TheTableWorksByKeyboardAndAssistiveTechnology)
{
    ASSERT_TRUE(openWith(documentIn("en", lonta::testing::demoDocument())));
    ASSERT_TRUE(show("subscriptions"));
    ASSERT_TRUE(subscriptions());
    // The steps below use rows 1 and 2, so a shorter list would make them meaningless.
    ASSERT_GT(subscriptions()->list()->count(), 3);

    // Up and Down move through the table, Enter opens the row.
    QQuickItem* table = app.item("subscriptionTable");
    ASSERT_TRUE(table);
    table->forceActiveFocus();
    // From row 0 the keys go to row 1, row 2 and back to row 1, which is the row Enter must open.
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Down);
    app.key(Qt::Key_Up);
    app.key(Qt::Key_Return);
    EXPECT_EQ(subscriptions()->selectedId(), subscriptions()->idAt(1));
    EXPECT_TRUE(detail()->exists());

    // A screen reader's press on a row selects it.
    QQuickItem* row = nullptr;
    // The rows are children of the table's content item, possibly among other items. A child
    // without an `index` property reads as 0, so it cannot be mistaken for row 2.
    for (QQuickItem* child : table->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (child->property("index").toInt() == 2)
            row = child;
    }
    ASSERT_TRUE(row);
    EXPECT_TRUE(accessibleName(row).startsWith(subscriptions()->list()->rows().at(2).name));
    ASSERT_TRUE(accessibleAction(row));
    EXPECT_EQ(subscriptions()->selectedId(), subscriptions()->idAt(2));

    // The side panel's buttons answer the press action too.
    AppHarness::settle();
    // Identifier and status are copied as values, because the store's document changes with the
    // next action and a pointer into it would not last.
    const QString id = subscriptions()->selectedId();
    const QString statusBefore = app.store()->data().findSubscription(id)->status;
    QQuickItem* cancel = app.item("cancelSubscriptionButton");
    ASSERT_TRUE(cancel && cancel->isVisible());
    ASSERT_TRUE(accessibleAction(cancel));
    EXPECT_EQ(app.store()->data().findSubscription(id)->status, "cancelled");
    // Shows that the button changed something: a subscription already cancelled would pass the
    // check above without it.
    EXPECT_NE(statusBefore, "cancelled");

    // The search hides it, the panel stays.
    app.item("subscriptionSearch")->setProperty("text", QString());
    app.typeInto(app.item("subscriptionSearch"), "zzz");
    EXPECT_EQ(subscriptions()->list()->count(), 0);
    // The same empty-state item serves two cases with different titles: no subscriptions at all,
    // and a search without a match.
    EXPECT_EQ(app.item("subscriptionsEmpty")->property("title").toString(), translate("subs.noMatch"));
    EXPECT_TRUE(app.item("subscriptionDetail")->isVisible());

    // Delete, once confirmed, closes the panel.
    app.click(app.item("deleteSubscriptionButton"));
    AppHarness::settle();
    QObject* confirm = app.find("deleteSubscriptionDialog");
    ASSERT_TRUE(confirm && confirm->property("opened").toBool());
    app.click(app.item("confirmDeleteButton"));
    AppHarness::settle();
    // The lookup returns null once the subscription is gone; the selection must be cleared with
    // it, or the panel would point at nothing.
    EXPECT_FALSE(app.store()->data().findSubscription(id));
    EXPECT_EQ(subscriptions()->selectedId(), "");
    EXPECT_FALSE(app.item("subscriptionDetail")->isVisible());
}

TEST_F(SubscriptionsFlow, TheEditorKeepsItsWorkingCopyUntilSaved)
{
    ASSERT_TRUE(openWith(documentIn("en", lonta::testing::demoDocument())));
    ASSERT_TRUE(show("subscriptions"));
    const QString id = subscriptions()->idAt(0);
    // Selecting a row brings up the side panel, where the edit button is.
    subscriptions()->setSelectedId(id);
    AppHarness::settle();
    app.click(app.item("editSubscriptionButton"));
    AppHarness::settle();
    ASSERT_TRUE(editorOpen());
    QQuickItem* name = app.item("nameField");
    EXPECT_TRUE(name->hasActiveFocus()) << "editing starts in the name";
    EXPECT_FALSE(app.item("quickPicks")->isVisible());

    // Escape in the new-category field brings the select back and keeps the
    // editor open.
    app.click(app.item("newCategoryButton"));
    QQuickItem* newCategory = app.item("newCategoryField");
    ASSERT_TRUE(newCategory->isVisible());
    app.typeInto(newCategory, "Books");
    // The inner field has to take this Escape itself. If the key went on to the editor, the whole
    // working copy would be lost.
    app.key(Qt::Key_Escape);
    AppHarness::settle();
    EXPECT_TRUE(editorOpen());
    EXPECT_FALSE(newCategory->isVisible());
    EXPECT_TRUE(app.item("categoryChoice")->isVisible());

    // An emptied name refuses to save; Escape then drops the working copy.
    name->setProperty("text", QString());
    app.typeInto(name, " ");
    app.click(app.item("editorSaveButton"));
    AppHarness::settle();
    EXPECT_TRUE(editorOpen());
    // With the category field closed, Escape now reaches the editor.
    app.key(Qt::Key_Escape);
    AppHarness::settle();
    EXPECT_FALSE(editorOpen());
    // Read from the store and not from the editor: neither the refused save nor the cancel may
    // have touched the stored name.
    EXPECT_FALSE(app.store()->data().findSubscription(id)->name.trimmed().isEmpty());
}

TEST_F(SubscriptionsFlow, TheCalendarMovesByKeyboardAndOpensASubscription)
{
    ASSERT_TRUE(openWith(documentIn("en", lonta::testing::demoDocument())));
    ASSERT_TRUE(show("calendar"));
    CalendarModel* model = calendar();
    ASSERT_TRUE(model);
    // Month and selected day both start from the fixed clock.
    EXPECT_EQ(model->month(), "2026-05");
    EXPECT_EQ(model->selectedDay(), "2026-05-14");

    QQuickItem* grid = app.item("monthGrid");
    grid->forceActiveFocus();
    // Right adds a day and Down a week: 14 + 1 + 7 = 22.
    app.key(Qt::Key_Right);
    app.key(Qt::Key_Down);
    EXPECT_EQ(model->selectedDay(), "2026-05-22");
    app.key(Qt::Key_PageDown);
    EXPECT_EQ(model->month(), "2026-06");
    EXPECT_EQ(model->selectedDay(), "2026-05-22") << "the month moves alone";
    // Two steps back from June pass May and end in April, so the today button below has a month to
    // correct as well as a day.
    app.key(Qt::Key_PageUp);
    app.key(Qt::Key_PageUp);
    EXPECT_EQ(model->month(), "2026-04");
    app.click(app.item("todayButton"));
    EXPECT_EQ(model->month(), "2026-05");
    EXPECT_EQ(model->selectedDay(), "2026-05-14");

    // A day cell is named by its date and payments, and pressing it selects it.
    AppHarness::settle();
    // The cells are looked up after the month has changed back, since the grid may have new ones.
    // The demo document must have a payment on this day, as the entry count below requires.
    QQuickItem* cell = dayCell("2026-05-18");
    ASSERT_TRUE(cell);
    // The comma after the date shows that more text follows it, so a cell that named just its date
    // would fail.
    EXPECT_TRUE(accessibleName(cell).startsWith(Translator::formatDate("2026-05-18") + ", "))
        << qPrintable(accessibleName(cell));
    ASSERT_TRUE(accessibleAction(cell));
    EXPECT_EQ(model->selectedDay(), "2026-05-18");
    ASSERT_GE(model->dayEntries()->rowCount(), 1);

    // A row of the day panel opens its subscription.
    const QString id = model->dayEntries()->index(0).data(CalendarEntryModel::SubscriptionIdRole).toString();
    model->openSubscription(id);
    AppHarness::settle();
    EXPECT_EQ(app.store()->page(), "subscriptions");
    ASSERT_TRUE(subscriptions());
    // The identifier must survive the change of page: the subscriptions page opens with this entry
    // selected.
    EXPECT_EQ(subscriptions()->selectedId(), id);
}
