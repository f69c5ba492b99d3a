// The subscription editor's working copy: how the next billing day keeps in
// step, the quick picks, the save checks and what a save stores.

#include "page_fixture.h"
#include "subscription_detail_model.h"
#include "subscription_draft.h"
#include "subscription_editor.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::PageTest;

namespace {

class SubscriptionEditor : public PageTest {
protected:
    SubscriptionEditor()
    {
        Subscription existing = sub("Existing", 50, "TRY", 12);
        existing.id = "existing";
        existing.startDate = "2024-11-22";
        VaultItem card = newItem("card");
        card.name = "Bonus";
        card.number = "4111 1111 1111 1234";
        VaultItem login = newItem("login");
        login.name = "Spotify";
        login.username = "deniz@example.com";
        VaultItem bare = newItem("login");
        bare.name = "Bare";
        open(documentWith({existing}).withItems({card, login, bare}));
        draft.setStore(store.get());
        cardId = card.id;
        toastSpy = std::make_unique<QSignalSpy>(store.get(), &VaultStore::toastRequested);
    }

    // The toasts shown, as "kind: message".
    QStringList toasts() const
    {
        QStringList out;
        for (const QList<QVariant>& call : *toastSpy)
            out.append(call.at(1).toString() + ": " + call.at(0).toString());
        return out;
    }

    SubscriptionDraft draft;
    QString cardId;
    std::unique_ptr<QSignalSpy> toastSpy;
};

} // namespace

TEST_F(SubscriptionEditor, TheNextDayKeepsInStepWithTheSchedule)
{
    using Step = std::function<void(SubscriptionDraft&)>;
    const struct {
        const char* what;
        bool editExisting;
        std::vector<Step> steps;
        const char* next;
    } cases[] = {
        {"a new one starts today", false, {}, "2025-03-10"},
        {"monthly from 45 days ago: the first date on or after today", false,
            {[](SubscriptionDraft& d) { d.setStartDate(day(-45)); }}, "2025-03-24"},
        {"weekly from 45 days ago", false,
            {[](SubscriptionDraft& d) { d.setStartDate(day(-45)); },
                [](SubscriptionDraft& d) { d.setCycle("weekly"); }},
            "2025-03-14"},
        {"custom, 10 days", false,
            {[](SubscriptionDraft& d) { d.setStartDate(day(-45)); },
                [](SubscriptionDraft& d) { d.setCycle("custom"); },
                [](SubscriptionDraft& d) { d.setCycleDaysText("10"); }},
            "2025-03-15"},
        {"a day picked by hand survives later changes", false,
            {[](SubscriptionDraft& d) { d.pickNextDate("2025-04-02"); },
                [](SubscriptionDraft& d) { d.setStartDate(day(-45)); },
                [](SubscriptionDraft& d) { d.setCycle("yearly"); }},
            "2025-04-02"},
        {"editing keeps the stored day", true,
            {[](SubscriptionDraft& d) { d.setCycle("weekly"); },
                [](SubscriptionDraft& d) { d.setStartDate(day(-3)); }},
            "2025-03-22"},
        {"a trial's next day is its end", false,
            {[](SubscriptionDraft& d) { d.setStatus("trial"); },
                [](SubscriptionDraft& d) { d.setTrialEndsAt("2025-03-31"); },
                [](SubscriptionDraft& d) { d.setStartDate(day(-45)); }},
            "2025-03-31"},
        {"a trial end wins over a hand-picked day", true,
            {[](SubscriptionDraft& d) { d.setTrialEndsAt("2025-04-30"); },
                [](SubscriptionDraft& d) { d.setStatus("trial"); }},
            "2025-04-30"},
        {"a trial without an end leaves the day to the schedule", false,
            {[](SubscriptionDraft& d) { d.setStatus("trial"); },
                [](SubscriptionDraft& d) { d.setStartDate(day(-45)); }},
            "2025-03-24"},
    };
    for (const auto& c : cases) {
        if (c.editExisting)
            ASSERT_TRUE(draft.beginEdit("existing"));
        else
            draft.beginNew();
        for (const Step& step : c.steps)
            step(draft);
        EXPECT_EQ(draft.nextBillingDate(), c.next) << c.what;
    }
}

TEST_F(SubscriptionEditor, TheCustomLengthIsAtLeastOneDay)
{
    draft.beginNew();
    draft.setCycle("custom");
    for (const auto& [typed, days] :
        std::vector<std::pair<QString, double>>{{"", 1}, {"0", 1}, {"-5", 1}, {"45", 45}}) {
        draft.setCycleDaysText(typed);
        EXPECT_EQ(draft.record().cycleDays, days) << qPrintable(typed);
        EXPECT_EQ(draft.cycleDaysText(), typed) << "the field keeps what was typed";
    }
}

TEST_F(SubscriptionEditor, SaveChecksRunInOrder)
{
    const struct {
        const char* name;
        const char* amount;
        bool clearNext;
        const char* error;
    } cases[] = {
        {"  ", "", true, "subs.nameRequired"},
        {"Netflix", "", true, "subs.invalidAmount"},
        {"Netflix", "-1", false, "subs.invalidAmount"},
        {"Netflix", "abc", false, "subs.invalidAmount"},
        {"Netflix", "0", true, "subs.nextRequired"},
        {"Netflix", "0", false, ""},
        {"Netflix", "12,5", false, ""},
    };
    for (const auto& c : cases) {
        Subscription s = sub(c.name);
        s.price = parseAmount(c.amount).value_or(std::numeric_limits<double>::quiet_NaN());
        if (c.clearNext)
            s.nextBillingDate.clear();
        EXPECT_EQ(editorSaveError(s), c.error) << c.name << " / " << c.amount;
    }

    // Through the form: a refused save shows the notice and stores nothing.
    draft.beginNew();
    draft.setAmountText("");
    EXPECT_FALSE(draft.save());
    draft.setName("Netflix");
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(toasts(),
        (QStringList{
            "error: " + translate("subs.nameRequired"), "error: " + translate("subs.invalidAmount")}));
    EXPECT_EQ(store->data().subscriptions().size(), 1);
}

TEST_F(SubscriptionEditor, SavingANewOneStoresItAndAppendsItsNewCategory)
{
    QSignalSpy saved(&draft, &SubscriptionDraft::saved);
    draft.beginNew();
    EXPECT_EQ(draft.category(), store->data().categories().first());
    EXPECT_EQ(draft.currency(), "TRY");
    draft.setName("  Kitap Kulübü ");
    draft.setAmountText("49.90");
    draft.openNewCategory();
    draft.setNewCategoryName("  Books ");
    draft.setCardId(cardId);
    draft.setReminderDays(7);
    ASSERT_TRUE(draft.save());

    const VaultDocument& document = store->data();
    ASSERT_EQ(document.subscriptions().size(), 2);
    const Subscription& stored = document.subscriptions().last();
    EXPECT_EQ(stored.name, "Kitap Kulübü");
    EXPECT_EQ(stored.price, 49.9);
    EXPECT_EQ(stored.category, "Books");
    EXPECT_EQ(stored.cardId, cardId);
    EXPECT_EQ(stored.reminderDays, 7);
    EXPECT_EQ(document.categories().last(), "Books");
    EXPECT_EQ(document.categories().size(), defaultCategories().size() + 1);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.first().at(0).toString(), stored.id);
    EXPECT_EQ(toasts(), QStringList{"success: " + translate("subs.added")});
}

TEST_F(SubscriptionEditor, ABlankOrClosedNewCategoryFieldKeepsTheSelectedOne)
{
    draft.beginNew();
    draft.setCategory("Music");
    draft.openNewCategory();
    draft.setNewCategoryName("   ");
    EXPECT_EQ(draft.record().category, "Music");
    draft.setNewCategoryName("Books");
    draft.closeNewCategory();
    EXPECT_EQ(draft.newCategoryName(), "") << "Escape drops what was typed";
    EXPECT_EQ(draft.record().category, "Music");
}

TEST_F(SubscriptionEditor, CancelledAtFollowsTheStatusOnSave)
{
    ASSERT_TRUE(draft.beginEdit("existing"));
    draft.setStatus("cancelled");
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(store->data().findSubscription("existing")->cancelledAt, "2025-03-10");

    setToday(QDate(2025, 4, 2));
    ASSERT_TRUE(draft.beginEdit("existing"));
    draft.setNotes("Still cancelled");
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(store->data().findSubscription("existing")->cancelledAt, "2025-03-10");

    ASSERT_TRUE(draft.beginEdit("existing"));
    draft.setStatus("active");
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(store->data().findSubscription("existing")->cancelledAt, "");
    EXPECT_EQ(toasts().last(), "success: " + translate("subs.updated"));
}

TEST_F(SubscriptionEditor, ATrialStoresItsEndAsTheNextDay)
{
    draft.beginNew();
    draft.setName("Duolingo");
    draft.setStatus("trial");
    draft.setTrialEndsAt("2025-03-24");
    ASSERT_TRUE(draft.save());
    const Subscription& stored = store->data().subscriptions().last();
    EXPECT_EQ(stored.status, "trial");
    EXPECT_EQ(stored.trialEndsAt, "2025-03-24");
    EXPECT_EQ(stored.nextBillingDate, "2025-03-24");
}

TEST_F(SubscriptionEditor, QuickPicksShowForANewOneWithoutAName)
{
    ASSERT_EQ(quickPicks().size(), 20);
    for (const QuickPick& pick : quickPicks()) {
        EXPECT_FALSE(pick.url.contains("://")) << qPrintable(pick.name);
        EXPECT_TRUE(pick.url.contains('.')) << qPrintable(pick.name);
    }

    draft.beginNew();
    EXPECT_TRUE(draft.showQuickPicks());
    draft.applyQuickPick(7);
    EXPECT_EQ(draft.name(), "iCloud+");
    EXPECT_EQ(draft.url(), "icloud.com");
    EXPECT_EQ(draft.category(), "Cloud & Storage");
    EXPECT_FALSE(draft.showQuickPicks());
    draft.setName("");
    EXPECT_TRUE(draft.showQuickPicks());

    ASSERT_TRUE(draft.beginEdit("existing"));
    draft.setName("");
    EXPECT_FALSE(draft.showQuickPicks()) << "only for a new subscription";
}

TEST_F(SubscriptionEditor, AQuickPickTakesItsCategoryInTheCurrentLanguageWhenTheDocumentHasIt)
{
    const ScopedLanguage turkish(QStringLiteral("tr"));
    const int spotify = 1;
    const int amazon = 4;
    ASSERT_EQ(quickPicks().at(spotify).name, "Spotify");
    ASSERT_EQ(quickPicks().at(amazon).url, "amazon.com.tr");

    open(defaultDocument());
    draft.setStore(store.get());
    toastSpy = std::make_unique<QSignalSpy>(store.get(), &VaultStore::toastRequested);
    draft.beginNew();
    EXPECT_EQ(draft.category(), "Eğlence");
    draft.applyQuickPick(spotify);
    EXPECT_EQ(draft.category(), "Müzik");
    draft.applyQuickPick(amazon);
    EXPECT_EQ(draft.category(), "Alışveriş");

    // Without "Müzik" in the document the category stays as it was.
    store->update([](const VaultDocument& d) {
        QStringList categories = d.categories();
        categories.removeAll("Müzik");
        return d.withCategories(categories);
    });
    draft.applyQuickPick(spotify);
    EXPECT_EQ(draft.category(), "Alışveriş");
}

TEST_F(SubscriptionEditor, Options)
{
    store->updateSettings(
        {{"rates", QVariantMap{{"TRY", 1}, {"USD", 41}, {"EUR", 48}, {"CHF", 45}, {"AUD", 27}}}});
    draft.beginNew();
    QStringList currencies;
    for (const QVariant& option : draft.currencyOptions())
        currencies.append(option.toMap().value("value").toString());
    EXPECT_EQ(currencies, (QStringList{"TRY", "USD", "EUR", "GBP", "AUD", "CHF"}));

    QStringList cards;
    for (const QVariant& option : draft.cardOptions())
        cards.append(option.toMap().value("label").toString());
    EXPECT_EQ(cards, (QStringList{"None", "Bonus •••• 1234"}));
    EXPECT_TRUE(draft.hasCards());

    QStringList logins;
    for (const QVariant& option : draft.loginOptions())
        logins.append(option.toMap().value("label").toString());
    EXPECT_EQ(logins, (QStringList{"None", "Spotify · deniz@example.com", "Bare"}));

    QStringList reminders;
    for (const QVariant& option : draft.reminderOptions())
        reminders.append(option.toMap().value("label").toString());
    EXPECT_EQ(reminders,
        (QStringList{"No reminder", "On the day", "1 day before", "2 days before", "3 days before",
            "5 days before", "7 days before", "14 days before"}));
}
