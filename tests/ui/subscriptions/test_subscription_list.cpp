// Which subscriptions the page lists and in which order, the categories its
// filter offers, and the header's totals.

#include "money.h"
#include "page_fixture.h"
#include "subscription_list.h"

#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::PageTest;

namespace {

QStringList namesOf(const SubscriptionList& list)
{
    QStringList names;
    for (const Subscription& s : list)
        names.append(s.name);
    return names;
}

class SubscriptionListing : public PageTest {
protected:
    static VaultDocument catalogue()
    {
        Subscription icloud = sub("iCloud+");
        icloud.category = "Cloud & Storage";
        icloud.url = "icloud.com";
        Subscription youtube = sub("YouTube Premium");
        youtube.category = "Entertainment";
        youtube.plan = "Family";
        Subscription spotify = sub("Spotify");
        spotify.category = "Music";
        spotify.url = "https://open.spotify.com";
        Subscription paused = sub("Xbox Game Pass", 10, "TRY", 5, "paused");
        paused.category = "Gaming";
        Subscription trial = sub("Duolingo", 10, "TRY", 5, "trial");
        trial.category = "Education";
        return documentWith({icloud, youtube, spotify, paused, trial});
    }
};

} // namespace

TEST_F(SubscriptionListing, SearchMatchesTheFoldedQueryAsOnePiece)
{
    const VaultDocument document = catalogue();
    const struct {
        const char* query;
        QStringList expected;
    } cases[] = {
        {"", {"iCloud+", "YouTube Premium", "Spotify", "Xbox Game Pass", "Duolingo"}},
        {"ıcloud", {"iCloud+"}}, // dotless ı folds to i
        {"ICLOUD", {"iCloud+"}}, {"  youtube prem  ", {"YouTube Premium"}}, // trimmed
        {"premium youtube", {}}, // one piece, not words
        {"family", {"YouTube Premium"}}, // the plan
        {"müzik", {}}, {"music", {"Spotify"}}, // the category
        {"open.spotify", {"Spotify"}}, // the address
        {"premium family", {"YouTube Premium"}}, // across name and plan
        {"family ent", {"YouTube Premium"}}, // across plan and category
    };
    for (const auto& c : cases) {
        SubscriptionFilter filter;
        filter.query = QString::fromUtf8(c.query);
        filter.sort = "name";
        QStringList got = namesOf(visibleSubscriptions(document, filter));
        QStringList want = c.expected;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.query;
    }
}

TEST_F(SubscriptionListing, StatusAndCategoryFiltersCombineWithTheSearch)
{
    const VaultDocument document = catalogue();
    const struct {
        const char* status;
        const char* category;
        const char* query;
        QStringList expected;
    } cases[] = {
        {"active", "", "", {"iCloud+", "YouTube Premium", "Spotify"}},
        {"trial", "", "", {"Duolingo"}},
        {"paused", "", "", {"Xbox Game Pass"}},
        {"cancelled", "", "", {}},
        {"all", "Music", "", {"Spotify"}},
        {"paused", "Music", "", {}},
        {"active", "Entertainment", "you", {"YouTube Premium"}},
        {"all", "Entertainment", "spot", {}},
    };
    for (const auto& c : cases) {
        SubscriptionFilter filter;
        filter.status = c.status;
        filter.category = QString::fromUtf8(c.category);
        filter.query = c.query;
        EXPECT_EQ(namesOf(visibleSubscriptions(document, filter)), c.expected)
            << c.status << " " << c.category << " " << c.query;
    }
}

TEST_F(SubscriptionListing, SortByNextPutsLiveOnesFirstAndKeepsTiesInDocumentOrder)
{
    Subscription cancelledOld = sub("Cancelled long ago", 10, "TRY", -400, "cancelled");
    Subscription later = sub("Later", 10, "TRY", 20);
    Subscription soonA = sub("Soon A", 10, "TRY", 2);
    Subscription pausedOld = sub("Paused", 10, "TRY", -30, "paused");
    Subscription soonB = sub("Soon B", 10, "TRY", 2);
    Subscription trial = sub("Trial", 10, "TRY", 1, "trial");
    const VaultDocument document = documentWith({cancelledOld, later, soonA, pausedOld, soonB, trial});

    EXPECT_EQ(namesOf(visibleSubscriptions(document, SubscriptionFilter{})),
        (QStringList{"Trial", "Soon A", "Soon B", "Later", "Cancelled long ago", "Paused"}));
}

TEST_F(SubscriptionListing, SortByPriceUsesTheMonthlyCostInTheBaseCurrency)
{
    Subscription yearlyEur = sub("Yearly EUR", 120, "EUR"); // 480 TRY a month
    yearlyEur.cycle = "yearly";
    Subscription monthlyUsd = sub("Monthly USD", 10, "USD"); // 410
    Subscription weekly = sub("Weekly TRY", 100); // 433.33
    weekly.cycle = "weekly";
    Subscription cheap = sub("Cheap", 410); // ties with Monthly USD, comes after it
    Subscription broken = sub("Broken price", std::numeric_limits<double>::quiet_NaN());
    const VaultDocument document = documentWith({monthlyUsd, broken, cheap, weekly, yearlyEur});

    SubscriptionFilter filter;
    filter.sort = "price";
    EXPECT_EQ(namesOf(visibleSubscriptions(document, filter)),
        (QStringList{"Yearly EUR", "Weekly TRY", "Monthly USD", "Cheap", "Broken price"}));
}

TEST_F(SubscriptionListing, SortByNameFollowsTheLanguagesCollation)
{
    const VaultDocument document = documentWith({sub("Cu"), sub("Çay"), sub("Banana"), sub("apple")});
    SubscriptionFilter filter;
    filter.sort = "name";
    EXPECT_EQ(namesOf(visibleSubscriptions(document, filter)), (QStringList{"apple", "Banana", "Çay", "Cu"}));

    const ScopedLanguage turkish(QStringLiteral("tr"));
    EXPECT_EQ(namesOf(visibleSubscriptions(document, filter)), (QStringList{"apple", "Banana", "Cu", "Çay"}));
}

TEST_F(SubscriptionListing, UsedCategoriesAreDistinctAndInTurkishOrderUnderEnglish)
{
    SubscriptionList list;
    for (const char* category : {"Çevre", "Oyun", "Cüzdan", "Oyun", "Öğrenim", "İnternet", "Ilık", "Ozan"}) {
        Subscription s = sub("x");
        s.category = QString::fromUtf8(category);
        list.append(s);
    }
    ASSERT_EQ(Translator::currentLanguage(), "en");
    EXPECT_EQ(usedCategories(list),
        (QStringList{"Cüzdan", "Çevre", "Ilık", "İnternet", "Oyun", "Ozan", "Öğrenim"}));
}

TEST_F(SubscriptionListing, SummaryCountsLiveSubscriptionsAtTheBaseRates)
{
    Subscription usd = sub("Monthly USD", 10, "USD");
    Subscription eur = sub("Yearly EUR", 120, "EUR");
    eur.cycle = "yearly";
    Subscription paused = sub("Paused", 500, "TRY", 5, "paused");
    const VaultDocument document = documentWith({usd, eur, paused});

    const SubscriptionSummary summary = subscriptionSummary(document);
    EXPECT_EQ(summary.liveCount, 2);
    EXPECT_DOUBLE_EQ(summary.monthly, 890);
    EXPECT_DOUBLE_EQ(summary.yearly, 10680);
    EXPECT_EQ(subscriptionSummaryText(document),
        translate("subs.summary",
            {{"count", 2}, {"monthly", formatMoney(890, "TRY")}, {"yearly", formatMoney(10680, "TRY")}}));
    EXPECT_TRUE(subscriptionSummaryText(document).contains("10,680"))
        << qPrintable(subscriptionSummaryText(document));
}

TEST_F(SubscriptionListing, RowTexts)
{
    Settings settings = documentWith({}).settings();
    Subscription monthlyBase = sub("A", 99);
    Subscription monthlyUsd = sub("B", 10, "USD");
    Subscription yearlyBase = sub("C", 1200);
    yearlyBase.cycle = "yearly";
    Subscription odd = sub("D", 30);
    odd.cycle = "fortnightly";
    odd.cycleDays = 15;
    odd.plan = "Family";

    EXPECT_EQ(approxMonthlyText(monthlyBase, settings), "");
    EXPECT_EQ(approxMonthlyText(monthlyUsd, settings),
        translate("subs.approxMonthly", {{"value", formatMoney(410, "TRY")}}));
    EXPECT_EQ(approxMonthlyText(yearlyBase, settings),
        translate("subs.approxMonthly", {{"value", formatMoney(100, "TRY")}}));
    EXPECT_EQ(priceWithCycle(yearlyBase), formatMoney(1200, "TRY") + "/yr");
    // An unknown cycle is named and costed as custom.
    EXPECT_EQ(priceWithCycle(odd), formatMoney(30, "TRY") + "/period");
    EXPECT_EQ(cycleName(odd), "Custom");
    EXPECT_EQ(categoryLine(odd), "Other · Family");
    EXPECT_EQ(categoryLine(monthlyBase), "Other");
}

TEST_F(SubscriptionListing, DueSoonIsThreeDaysOrLessForLiveOnes)
{
    const struct {
        int due;
        const char* status;
        bool soon;
    } cases[] = {
        {4, "active", false},
        {3, "active", true},
        {0, "trial", true},
        {-2, "active", true},
        {1, "paused", false},
        {1, "cancelled", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDueSoon(sub("x", 10, "TRY", c.due, c.status)), c.soon) << c.due << " " << c.status;
}
