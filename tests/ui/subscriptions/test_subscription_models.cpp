// The subscriptions page's models over an open store: the table follows the
// document row by row, the selection follows the user and the focus id, and
// the side panel shows and changes one subscription.

#include "money.h"
#include "page_fixture.h"
#include "payment_list_model.h"
#include "subscription_detail_model.h"
#include "subscription_ops.h"
#include "subscriptions_model.h"
#include "vault_items.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::PageTest;

namespace {

class SubscriptionModels : public PageTest {
protected:
    SubscriptionModels()
    {
        SubscriptionList list;
        for (int i = 0; i < 40; ++i) {
            Subscription s
                = sub(QStringLiteral("Service %1").arg(i, 2, 10, QLatin1Char('0')), 10 + i, "TRY", i);
            s.id = QStringLiteral("s%1").arg(i);
            s.category = i % 2 ? "Music" : "Software";
            list.append(s);
        }
        open(documentWith(list));
        model.setStore(store.get());
    }

    QString idAtRow(int row)
    {
        return model.list()->index(row).data(SubscriptionListModel::IdRole).toString();
    }

    SubscriptionsModel model;
    QAbstractItemModelTester tester{model.list(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

class SubscriptionPanel : public PageTest {
protected:
    SubscriptionPanel()
    {
        VaultItem card = newItem("card");
        card.name = "Bonus";
        card.number = "4111111111111234";
        card.color = "emerald";
        VaultItem login = newItem("login");
        login.name = "Spotify account";
        login.password = "hunter2";
        login.urls = {"https://spotify.com"};
        Subscription s = sub("Spotify", 10, "USD", 2);
        s.id = "spotify";
        s.plan = "Duo";
        s.url = "spotify.com";
        s.cardId = card.id;
        s.loginId = login.id;
        s.startDate = "2024-06-12";
        s.notes = "<b>not bold</b>";
        s.payments = {newPayment("2025-01-12", 10, "USD", true), newPayment("2025-02-12", 9, "USD", false),
            newPayment("2024-12-12", 8, "USD", true)};
        open(documentWith({s}).withItems({card, login}));
        detail.setStore(store.get());
        detail.setSubscriptionId("spotify");
        loginId = login.id;
        cardId = card.id;
        toasts = std::make_unique<QSignalSpy>(store.get(), &VaultStore::toastRequested);
    }

    SubscriptionDetailModel detail;
    QAbstractItemModelTester tester{detail.payments(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<QSignalSpy> toasts;
    QString loginId;
    QString cardId;
};

} // namespace

TEST_F(SubscriptionModels, EditingOneSubscriptionChangesOneRow)
{
    ASSERT_EQ(model.list()->count(), 40);
    QSignalSpy changed(model.list(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.list(), &QAbstractItemModel::modelReset);
    store->update(addPayment("s17", "2025-03-01", 5));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 17);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 17);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(SubscriptionModels, AChangeOutsideTheSubscriptionsLeavesTheTableAlone)
{
    QSignalSpy changed(model.list(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.list(), &QAbstractItemModel::modelReset);
    store->update([](const VaultDocument& d) { return d.withItems({newItem("note")}); });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(SubscriptionModels, FiltersNarrowTheTable)
{
    model.setCategoryFilter("Music");
    EXPECT_EQ(model.list()->count(), 20);
    model.setSearchText("service 1");
    EXPECT_EQ(model.list()->count(), 5); // 11, 13, 15, 17, 19
    model.setStatusFilter("paused");
    EXPECT_EQ(model.list()->count(), 0);
    EXPECT_TRUE(model.hasSubscriptions()) << "the no-match state, not the first-run one";

    model.setStatusFilter("all");
    model.setCategoryFilter("");
    model.setSearchText("");
    model.setSort("price");
    EXPECT_EQ(idAtRow(0), "s39");
    model.setSort("name");
    EXPECT_EQ(idAtRow(0), "s0");
}

TEST_F(SubscriptionModels, TheCategoryFilterOffersTheCategoriesInUse)
{
    auto values = [&] {
        QStringList out;
        for (const QVariant& option : model.categoryOptions())
            out.append(option.toMap().value("value").toString());
        return out;
    };
    EXPECT_EQ(values(), (QStringList{"", "Music", "Software"}));
    EXPECT_EQ(
        model.categoryOptions().first().toMap().value("label").toString(), translate("subs.allCategories"));

    Subscription s = sub("Books");
    s.category = "Books";
    store->update(saveSubscription(s));
    EXPECT_EQ(values(), (QStringList{"", "Books", "Music", "Software"}));
}

TEST_F(SubscriptionModels, TheSelectionSurvivesFilteringAndFollowsTheFocusId)
{
    QSignalSpy rowMoved(&model, &SubscriptionsModel::selectedRowChanged);
    model.setSelectedId("s3");
    EXPECT_EQ(model.selectedRow(), 3);
    model.setCategoryFilter("Software"); // s3 is Music
    EXPECT_EQ(model.selectedId(), "s3");
    EXPECT_EQ(model.selectedRow(), -1);
    model.setCategoryFilter("");
    EXPECT_EQ(model.selectedRow(), 3);
    EXPECT_GE(rowMoved.count(), 3);

    store->navigate("subscriptions", "s21");
    EXPECT_EQ(model.selectedId(), "s21");
    store->navigate("calendar", "s5");
    EXPECT_EQ(model.selectedId(), "s21") << "a focus id for another page";

    // A page made after the navigation starts on the focus id.
    store->navigate("subscriptions", "s8");
    SubscriptionsModel fresh;
    fresh.setStore(store.get());
    EXPECT_EQ(fresh.selectedId(), "s8");
}

TEST_F(SubscriptionModels, DeletingTheSelectedSubscriptionClearsTheSelection)
{
    model.setSelectedId("s3");
    store->update(deleteSubscription("s4"));
    EXPECT_EQ(model.selectedId(), "s3");
    store->update(deleteSubscription("s3"));
    EXPECT_EQ(model.selectedId(), "");
    EXPECT_EQ(model.list()->count(), 38);
}

TEST_F(SubscriptionModels, TheSummaryFollowsTheDocumentAndTheRates)
{
    const double monthly = (10 + 49) * 40 / 2.0;
    EXPECT_EQ(model.summaryText(),
        translate("subs.summary",
            {{"count", 40}, {"monthly", formatMoney(monthly, "TRY")},
                {"yearly", formatMoney(monthly * 12, "TRY")}}));
    store->update(pauseSubscription("s0"));
    EXPECT_TRUE(model.summaryText().startsWith("39 active")) << qPrintable(model.summaryText());
    QSignalSpy changed(model.list(), &QAbstractItemModel::dataChanged);
    store->updateSettings({{"baseCurrency", "USD"}});
    EXPECT_TRUE(model.summaryText().contains("$")) << qPrintable(model.summaryText());
    EXPECT_GE(changed.count(), 1) << "the rows' approximate amounts follow the base currency";
}

TEST_F(SubscriptionModels, RowRoles)
{
    const QModelIndex row = model.list()->index(2);
    EXPECT_EQ(row.data(SubscriptionListModel::NameRole).toString(), "Service 02");
    EXPECT_EQ(row.data(SubscriptionListModel::SubtitleRole).toString(), "Software");
    EXPECT_EQ(row.data(SubscriptionListModel::NextDateRole).toString(), "Mar 12");
    EXPECT_EQ(row.data(SubscriptionListModel::RelativeDayRole).toString(), "In 2 days");
    EXPECT_TRUE(row.data(SubscriptionListModel::DueSoonRole).toBool());
    EXPECT_EQ(row.data(SubscriptionListModel::AmountRole).toString(), formatMoney(12, "TRY") + "/mo");
    EXPECT_EQ(row.data(SubscriptionListModel::ApproxRole).toString(), "");
    EXPECT_FALSE(model.list()->index(4).data(SubscriptionListModel::DueSoonRole).toBool());

    store->update(cancelSubscription("s2"));
    const QModelIndex cancelled = model.list()->index(model.list()->rowOf("s2"));
    EXPECT_FALSE(cancelled.data(SubscriptionListModel::LiveRole).toBool());
    EXPECT_EQ(cancelled.data(SubscriptionListModel::NextDateRole).toString(), "—");
    EXPECT_EQ(cancelled.data(SubscriptionListModel::RelativeDayRole).toString(), "");
    EXPECT_EQ(cancelled.data(SubscriptionListModel::StatusLabelRole).toString(), "Cancelled");
}

TEST_F(SubscriptionPanel, ShowsTheSubscription)
{
    ASSERT_TRUE(detail.exists());
    EXPECT_EQ(detail.subtitle(), "Other · Duo");
    EXPECT_EQ(detail.priceText(), formatMoney(10, "USD"));
    EXPECT_EQ(detail.cycleText(), "Monthly · ≈ " + formatMoney(410, "TRY"));
    EXPECT_EQ(detail.nextText(), "Next payment: March 12, 2025");
    EXPECT_EQ(detail.relativeDay(), "In 2 days");
    EXPECT_TRUE(detail.dueSoon());
    EXPECT_EQ(detail.averageMonthlyText(), formatMoney(410, "TRY"));
    EXPECT_EQ(detail.yearlyText(), formatMoney(4920, "TRY"));
    EXPECT_EQ(detail.totalPaidText(), formatMoney(27 * 41, "TRY"));
    EXPECT_EQ(detail.sinceText(), "June 12, 2024");
    EXPECT_TRUE(detail.canPause());
    EXPECT_FALSE(detail.canResume());
    EXPECT_TRUE(detail.canCancel());
    EXPECT_TRUE(detail.hasCard());
    EXPECT_EQ(detail.cardNumber(), "•••• 1234");
    EXPECT_EQ(detail.cardColor(), "emerald");
    EXPECT_TRUE(detail.hasLogin());
    EXPECT_EQ(detail.loginLabel(), "Spotify account") << "no username: the name";
    EXPECT_EQ(detail.historyTitle(), "Payment history (3)");
    EXPECT_EQ(detail.notes(), "<b>not bold</b>");
    EXPECT_EQ(detail.footerText(), "Monthly · " + formatMoney(10, "USD") + "/mo");
    EXPECT_EQ(detail.priceInput(), "10");

    // Newest first.
    PaymentListModel* payments = detail.payments();
    ASSERT_EQ(payments->rowCount(), 3);
    EXPECT_EQ(payments->index(0).data(PaymentListModel::DateRole).toString(), "2025-02-12");
    EXPECT_EQ(payments->index(2).data(PaymentListModel::DateRole).toString(), "2024-12-12");
    EXPECT_TRUE(payments->index(1).data(PaymentListModel::AutoRole).toBool());
    EXPECT_EQ(payments->index(1).data(PaymentListModel::AmountRole).toString(), formatMoney(10, "USD"));
}

TEST_F(SubscriptionPanel, CustomCyclesAndCancellationInTheTexts)
{
    store->update([](const VaultDocument& d) {
        SubscriptionList list = d.subscriptions();
        list[0].cycle = "custom";
        list[0].cycleDays = 0;
        list[0].currency = "TRY";
        return d.withSubscriptions(list);
    });
    EXPECT_EQ(detail.cycleText(), "Custom (30 days)");
    store->update(cancelSubscription("spotify"));
    EXPECT_EQ(
        detail.footerText(), "Custom · " + formatMoney(10, "TRY") + "/period · Cancelled: March 10, 2025");
    EXPECT_FALSE(detail.live());
    EXPECT_EQ(detail.nextText(), "");
    EXPECT_TRUE(detail.canResume());
    EXPECT_FALSE(detail.canCancel());
    EXPECT_FALSE(detail.dueSoon());
}

TEST_F(SubscriptionPanel, MarkPaidRecordsTodayAndLeavesTheAmber)
{
    detail.markPaid();
    const Subscription* s = store->data().findSubscription("spotify");
    ASSERT_EQ(s->payments.size(), 4);
    EXPECT_EQ(s->payments.last().date, "2025-03-10");
    EXPECT_EQ(s->nextBillingDate, "2025-04-12");
    EXPECT_FALSE(detail.dueSoon());
    EXPECT_EQ(detail.payments()->rowCount(), 4);
    EXPECT_EQ(detail.payments()->index(0).data(PaymentListModel::DateRole).toString(), "2025-03-10");
    ASSERT_EQ(toasts->count(), 1);
    EXPECT_EQ(toasts->first().at(0).toString(), translate("subs.paidToast"));
    EXPECT_EQ(toasts->first().at(1).toString(), "success");
}

TEST_F(SubscriptionPanel, AddPaymentRefusesAnEmptyDayOrABadAmount)
{
    const struct {
        const char* day;
        const char* amount;
        bool accepted;
    } cases[] = {
        {"", "10", false},
        {"2025-03-01", "", false},
        {"2025-03-01", "-1", false},
        {"2025-03-01", "ten", false},
        {"2025-03-01", "0", true},
        {"2025-03-02", "12,50", true},
    };
    qsizetype count = 3;
    for (const auto& c : cases) {
        EXPECT_EQ(detail.addPayment(c.day, c.amount), c.accepted) << c.day << " " << c.amount;
        count += c.accepted ? 1 : 0;
        EXPECT_EQ(store->data().findSubscription("spotify")->payments.size(), count);
    }
    EXPECT_EQ(store->data().findSubscription("spotify")->payments.last().amount, 12.5);
    EXPECT_EQ(store->data().findSubscription("spotify")->payments.last().currency, "USD");
}

TEST_F(SubscriptionPanel, StatusActionsAndPaymentDeletion)
{
    detail.pause();
    EXPECT_EQ(detail.status(), "paused");
    EXPECT_FALSE(detail.canPause());
    detail.resume();
    EXPECT_EQ(detail.status(), "active");
    detail.cancel();
    EXPECT_EQ(detail.status(), "cancelled");

    const QString first = detail.payments()->index(0).data(PaymentListModel::IdRole).toString();
    QSignalSpy removed(detail.payments(), &QAbstractItemModel::rowsRemoved);
    detail.deletePayment(first);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(detail.paymentCount(), 2);
}

TEST_F(SubscriptionPanel, LinksVisitAndCopy)
{
    detail.visit();
    EXPECT_EQ(urls.opened, QStringList{"https://spotify.com"});

    detail.copyPassword();
    EXPECT_EQ(clipboard.writes, QStringList{"hunter2"});

    detail.openLogin();
    EXPECT_EQ(store->page(), "vault");
    EXPECT_EQ(store->focusId(), loginId);
    detail.openCard();
    EXPECT_EQ(store->page(), "wallet");
    EXPECT_EQ(store->focusId(), cardId);

    // A link to an item of the wrong type, or to none, is not shown.
    store->update([this](const VaultDocument& d) {
        SubscriptionList list = d.subscriptions();
        list[0].cardId = loginId;
        return d.withSubscriptions(list);
    });
    EXPECT_FALSE(detail.hasCard());
    store->update(lonta::deleteItem(loginId));
    EXPECT_FALSE(detail.hasLogin());
}

TEST_F(SubscriptionPanel, DeleteRemovesItAndSaysSo)
{
    detail.remove();
    EXPECT_TRUE(store->data().subscriptions().isEmpty());
    EXPECT_FALSE(detail.exists());
    EXPECT_EQ(detail.payments()->rowCount(), 0);
    ASSERT_EQ(toasts->count(), 1);
    EXPECT_EQ(toasts->first().at(0).toString(), translate("subs.deleted"));
}
