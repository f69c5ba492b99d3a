// End-to-end flows of the dashboard, the security report and the wallet
// through the real root: following figures to the pages where the user acts,
// the report following the open document, and the card strip by keyboard and
// by assistive technology.

#include "app_harness.h"
#include "clock.h"
#include "money.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_items.h"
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
using lonta::testing::findAllIn;

namespace {

const QString kPassword = QStringLiteral("correct horse 42");
const QDate kToday(2026, 5, 14);

VaultItem login(const QString& id, const QString& name, const QString& password)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.id = id;
    item.name = name;
    item.password = password;
    item.totp = QStringLiteral("JBSWY3DPEHPK3PXP");
    item.passwordUpdatedAt = QStringLiteral("2026-04-01T10:00:00.000Z");
    return item;
}

VaultItem card(const QString& id, const QString& name, const QString& number)
{
    VaultItem item = newItem(QStringLiteral("card"));
    item.id = id;
    item.name = name;
    item.number = number;
    item.expMonth = QStringLiteral("09");
    item.expYear = QStringLiteral("2029");
    item.cvv = QStringLiteral("321");
    return item;
}

QByteArray flowDocument()
{
    Subscription music = newSubscription(QStringLiteral("TRY"), QStringLiteral("Music"));
    music.id = QStringLiteral("music");
    music.name = QStringLiteral("Music");
    music.price = 99;
    music.nextBillingDate = QStringLiteral("2026-05-20");
    music.startDate = QStringLiteral("2025-05-20");
    music.cardId = QStringLiteral("second");
    Settings settings = defaultSettings();
    settings.language = QStringLiteral("en");
    settings.baseCurrency = QStringLiteral("TRY");
    return defaultDocument()
        .withSettings(settings)
        .withItems({
            login("weak", QStringLiteral("Old forum"), QStringLiteral("abc")),
            login("strong", QStringLiteral("Mail"), QStringLiteral("Vx!82kd-Lm0q")),
            card("first", QStringLiteral("Everyday"), QStringLiteral("4111 1111 1111 1111")),
            card("second", QStringLiteral("Travel"), QStringLiteral("5500 0000 0000 0004")),
        })
        .withSubscriptions({music})
        .toJson();
}

class ReportsFlowTest : public ::testing::Test {
protected:
    ReportsFlowTest()
        : app(englishLight())
    {
    }

    static AppHarness::Options englishLight()
    {
        AppHarness::Options options;
        options.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(app.createVault(kPassword, flowDocument()));
        ASSERT_TRUE(app.load());
        ASSERT_TRUE(app.waitForState("locked"));
        app.rootState()->submit(kPassword);
        ASSERT_TRUE(app.waitForState("unlocked"));
        AppHarness::settle();
    }

    QObject* page() const
    {
        QQuickItem* loader = app.item(QStringLiteral("pageLoader"));
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }

    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> out;
        findAllIn(app.window()->contentItem(), name, out);
        return out;
    }

    ScopedClock clock{QDateTime(kToday, QTime(10, 0))};
    ScopedLanguage language{QStringLiteral("en")};
    AppHarness app;
};

TEST_F(ReportsFlowTest, FromTheDashboardToTheReportAndOnToTheVault)
{
    EXPECT_EQ(app.store()->page(), QStringLiteral("dashboard"));
    QQuickItem* health = app.item(QStringLiteral("tileHealth"));
    ASSERT_TRUE(health);
    EXPECT_EQ(accessibleName(health), QStringLiteral("Vault health: 50%, 1 weak · 0 reused"));

    const QList<QQuickItem*> alerts = all(QStringLiteral("alertBar"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(accessibleName(alerts[0]), QStringLiteral("1 weak password"));
    ASSERT_TRUE(accessibleAction(health));
    EXPECT_EQ(app.store()->page(), QStringLiteral("security"));
    AppHarness::settle();

    EXPECT_EQ(app.item(QStringLiteral("scoreText"))->property("text").toString(), QStringLiteral("50"));
    EXPECT_EQ(app.item(QStringLiteral("ratingText"))->property("text").toString(), translate("sec.fair"));

    // A section without issues cannot be pressed; one with issues opens.
    QQuickItem* reused = app.item(QStringLiteral("sectionHeader1"));
    ASSERT_TRUE(reused);
    EXPECT_FALSE(reused->isEnabled());
    QQuickItem* weak = app.item(QStringLiteral("sectionHeader0"));
    ASSERT_TRUE(weak);
    EXPECT_EQ(accessibleName(weak), translate("sec.weak") + QStringLiteral(", 1 item"));
    EXPECT_TRUE(all(QStringLiteral("securityItem")).isEmpty());
    ASSERT_TRUE(accessibleAction(weak));
    AppHarness::settle();
    const QList<QQuickItem*> rows = all(QStringLiteral("securityItem"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(accessibleName(rows[0]), QStringLiteral("Old forum, Very weak"));

    // Changing the weak password takes it off the report at once.
    app.store()->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items[0].password = QStringLiteral("k8#Lm2!vQz4r");
        return d.withItems(items);
    });
    AppHarness::settle();
    EXPECT_EQ(app.item(QStringLiteral("scoreText"))->property("text").toString(), QStringLiteral("100"));
    EXPECT_TRUE(all(QStringLiteral("securityItem")).isEmpty());
    EXPECT_EQ(app.item(QStringLiteral("badgeWeak"))->property("text").toString(), QStringLiteral("0 weak"));
}

TEST_F(ReportsFlowTest, AnItemOfTheReportOpensWhereItIsKept)
{
    app.store()->navigate(QStringLiteral("security"));
    AppHarness::settle();
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("sectionHeader0"))));
    AppHarness::settle();
    const QList<QQuickItem*> rows = all(QStringLiteral("securityItem"));
    ASSERT_EQ(rows.size(), 1);
    app.click(rows[0]);
    EXPECT_EQ(app.store()->page(), QStringLiteral("vault"));
    EXPECT_EQ(app.store()->focusId(), QStringLiteral("weak"));
}

TEST_F(ReportsFlowTest, TheWalletFollowsTheDashboardAndTheKeyboard)
{
    // The panels below the first screen have their rows once the page is up.
    EXPECT_EQ(all(QStringLiteral("categoryRow")).size(), 1);
    const QList<QQuickItem*> payments = all(QStringLiteral("paymentRow"));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_TRUE(accessibleName(payments[0]).startsWith(QStringLiteral("Music, ")))
        << accessibleName(payments[0]).toStdString();

    // The card panel's row opens the wallet on that card.
    const QList<QQuickItem*> cardRows = all(QStringLiteral("cardRow"));
    ASSERT_EQ(cardRows.size(), 1);
    QQuickItem* travel = nullptr;
    for (QQuickItem* item : cardRows)
        if (accessibleName(item).startsWith(QStringLiteral("Travel, ")))
            travel = item;
    ASSERT_TRUE(travel);
    ASSERT_TRUE(accessibleAction(travel));
    EXPECT_EQ(app.store()->page(), QStringLiteral("wallet"));
    AppHarness::settle();
    QObject* wallet = page()->property("wallet").value<QObject*>();
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->property("selectedId").toString(), QStringLiteral("second"));

    // The selected card is marked; Left moves the selection and hides secrets.
    app.click(app.item(QStringLiteral("revealButton")));
    EXPECT_TRUE(wallet->property("reveal").toBool());
    EXPECT_EQ(app.item(QStringLiteral("numberRow"))->property("value").toString(),
        QStringLiteral("5500 0000 0000 0004"));
    QQuickItem* strip = app.item(QStringLiteral("cardStrip"));
    ASSERT_TRUE(strip);
    strip->forceActiveFocus();
    app.key(Qt::Key_Left);
    EXPECT_EQ(wallet->property("selectedId").toString(), QStringLiteral("first"));
    EXPECT_FALSE(wallet->property("reveal").toBool());
    EXPECT_EQ(app.item(QStringLiteral("numberRow"))->property("value").toString(),
        QStringLiteral("\u2022\u2022\u2022\u2022 1111"));
    app.key(Qt::Key_Right);
    EXPECT_EQ(wallet->property("selectedId").toString(), QStringLiteral("second"));

    // The subscription on the card leads to the subscriptions page.
    const QList<QQuickItem*> subRows = all(QStringLiteral("subscriptionRow"));
    QQuickItem* music = nullptr;
    for (QQuickItem* item : subRows)
        if (accessibleName(item).startsWith(QStringLiteral("Music, ")))
            music = item;
    ASSERT_TRUE(music);
    ASSERT_TRUE(accessibleAction(music));
    EXPECT_EQ(app.store()->page(), QStringLiteral("subscriptions"));
    EXPECT_EQ(app.store()->focusId(), QStringLiteral("music"));
}

TEST_F(ReportsFlowTest, TheChartIsReachedByKeyboard)
{
    QObject* dashboard = page();
    ASSERT_TRUE(dashboard);
    QQuickItem* chart = app.item(QStringLiteral("spendingChart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(accessibleName(chart), translate("dash.chartLabel"));
    chart->forceActiveFocus();
    EXPECT_EQ(chart->property("highlighted").toInt(), 5);
    EXPECT_TRUE(app.item(QStringLiteral("chartTip"))->isVisible());
    app.key(Qt::Key_Right);
    EXPECT_EQ(chart->property("highlighted").toInt(), 6);
    EXPECT_EQ(chart->property("tipNote").toString(), translate("dash.projected"));
    EXPECT_EQ(chart->property("tipAmount").toString(), formatMoney(99, QStringLiteral("TRY")));
}

} // namespace

namespace {

TEST_F(ReportsFlowTest, TheCardDialogAddsAndEditsThroughTheItemEditor)
{
    app.store()->navigate(QStringLiteral("wallet"));
    AppHarness::settle();
    QObject* wallet = page()->property("wallet").value<QObject*>();
    ASSERT_TRUE(wallet);
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("addCardButton"))));
    AppHarness::settle();
    QObject* dialog = app.find(QStringLiteral("cardDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), translate("wallet.newCard"));
    QObject* loader = app.find(QStringLiteral("cardEditorLoader"));
    ASSERT_TRUE(loader);
    QObject* editor = loader->property("item").value<QObject*>();
    if (!editor)
        GTEST_SKIP() << "the item editor is not part of this build";

    // A new card: saved, the dialog closes and the card is selected.
    QObject* draft = editor->property("draft").value<QObject*>();
    ASSERT_TRUE(draft);
    draft->setProperty("name", QStringLiteral("Shopping"));
    draft->setProperty("number", QStringLiteral("4111111111111111"));
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("cardDialogSave"))));
    AppHarness::settle();
    // Its closing transition runs on the wall clock, which a loaded machine stretches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000));
    const VaultItem* added = app.store()->data().findItem(wallet->property("selectedId").toString());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QStringLiteral("Shopping"));
    EXPECT_TRUE(added->isCard());
    EXPECT_TRUE(added->folderId.isEmpty());
    EXPECT_EQ(app.store()->data().items().size(), 5);
    const QString addedId = added->id;

    // Editing the selected card keeps it selected.
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("editCardButton"))));
    AppHarness::settle();
    EXPECT_EQ(dialog->property("title").toString(), translate("wallet.editCard"));
    editor = loader->property("item").value<QObject*>();
    ASSERT_TRUE(editor);
    draft = editor->property("draft").value<QObject*>();
    EXPECT_EQ(draft->property("name").toString(), QStringLiteral("Shopping"));
    draft->setProperty("name", QStringLiteral("Shopping card"));
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("cardDialogSave"))));
    AppHarness::settle();
    EXPECT_EQ(wallet->property("selectedId").toString(), addedId);
    EXPECT_EQ(wallet->property("name").toString(), QStringLiteral("Shopping card"));

    // Cancelling changes nothing.
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("editCardButton"))));
    AppHarness::settle();
    ASSERT_TRUE(accessibleAction(app.item(QStringLiteral("cardDialogCancel"))));
    AppHarness::settle();
    // Its closing transition runs on the wall clock, which a loaded machine stretches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000));
    EXPECT_EQ(app.store()->data().items().size(), 5);
}

} // namespace
