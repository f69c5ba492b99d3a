#include "clock.h"
#include "item_detail_model.h"
#include "vault_store_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

QStringList labelsOf(const QList<DetailRow>& rows)
{
    QStringList labels;
    for (const DetailRow& row : rows)
        labels.append(row.label);
    return labels;
}

TEST(DetailRows, LoginInTheOrderShownWithEmptyRowsLeftOut)
{
    VaultItem login = newItem("login");
    login.password = "pw";
    login.totp = "JBSWY3DPEHPK3PXP";
    QList<DetailRow> rows = typeSectionRows(login);
    EXPECT_EQ(labelsOf(rows), (QStringList{translate("common.password"), translate("totp.label")}));
    login.username = "ali";
    rows = typeSectionRows(login);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).copyLabel, translate("common.username"));
    EXPECT_TRUE(rows.at(1).secret);
    EXPECT_EQ(rows.at(1).kind, DetailRow::Kind::Password);
    EXPECT_EQ(rows.at(2).kind, DetailRow::Kind::Totp);
    EXPECT_EQ(rows.at(2).copyLabel, translate("totp.copyLabel"));
}

TEST(DetailRows, CardRowsCopyTheGroupedNumber)
{
    VaultItem card = newItem("card");
    card.cardholder = "Ayla Demir";
    card.number = "4111-1111-1111-1111";
    card.expMonth = "7";
    card.expYear = "2028";
    card.cvv = "123";
    card.brand = "Visa";
    const QList<DetailRow> rows = typeSectionRows(card);
    EXPECT_EQ(labelsOf(rows),
        (QStringList{translate("item.cardholder"), translate("item.cardNumber"), translate("item.expiry"),
            translate("item.cvvLong"), translate("item.brand")}));
    EXPECT_EQ(rows.at(1).value, "4111 1111 1111 1111");
    EXPECT_TRUE(rows.at(1).secret);
    EXPECT_EQ(rows.at(2).value, "07/2028");
    EXPECT_EQ(rows.at(3).copyLabel, translate("item.cvv"));
    EXPECT_EQ(rows.at(0).copyLabel, translate("item.cardholder")) << "the label where none is listed";

    const QVariantMap picture = cardPictureOf(card);
    EXPECT_EQ(picture.value("number").toString(), "1111") << "only the last four digits leave the document";
}

TEST(DetailRows, IdentityJoinsNamesAndAddress)
{
    ScopedLanguage english(QStringLiteral("en"));
    VaultItem identity = newItem("identity");
    identity.firstName = "Deniz";
    identity.lastName = QString::fromUtf8("Aydın");
    identity.nationalId = "12345678901";
    identity.birthDate = "1990-03-05";
    identity.address = "Street 1";
    identity.city = "Izmir";
    identity.country = "";
    const QList<DetailRow> rows = typeSectionRows(identity);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).value, QString::fromUtf8("Deniz Aydın"));
    EXPECT_TRUE(rows.at(1).secret);
    EXPECT_EQ(rows.at(2).value, Translator::formatDate("1990-03-05"));
    EXPECT_EQ(rows.at(3).value, "Street 1, Izmir");
    EXPECT_TRUE(typeSectionRows(newItem("note")).isEmpty());
}

TEST(DetailRows, WebsitesHistoryAndFields)
{
    VaultItem login = newItem("login");
    login.urls = {"www.Example.com/login", "", "not a host at all"};
    const QList<DetailRow> sites = websiteRows(login);
    ASSERT_EQ(sites.size(), 2);
    EXPECT_EQ(sites.at(0).label, "example.com");
    EXPECT_EQ(sites.at(0).value, "www.Example.com/login");
    EXPECT_EQ(sites.at(1).label, translate("item.address"));

    for (int i = 0; i < 3; ++i)
        login.passwordHistory.append(
            {QStringLiteral("old%1").arg(i), QStringLiteral("2025-0%1-01T00:00:00.000Z").arg(i + 1), {}});
    const QList<DetailRow> history = historyRows(login);
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history.first().value, "old2") << "newest first";
    EXPECT_EQ(history.first().label, Translator::formatDate("2025-03-01"));
    EXPECT_EQ(history.first().copyLabel, translate("item.oldPassword"));

    login.fields = {CustomField{"a", "", "visible", false, {}}, CustomField{"b", "PIN", "1234", true, {}},
        CustomField{"c", "Empty", "", false, {}}};
    const QList<DetailRow> fields = customFieldRows(login);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.at(0).label, translate("item.field"));
    EXPECT_TRUE(fields.at(1).secret);
}

TEST(DetailRows, MaskShowsAtMostSixteenBullets)
{
    EXPECT_EQ(maskedValue("abc"), QString(3, QChar(0x2022)));
    EXPECT_EQ(maskedValue(QString(40, QLatin1Char('x'))), QString(16, QChar(0x2022)));
    EXPECT_EQ(maskedValue(""), "");
}

class DetailTest : public testing::VaultStoreFixture {
protected:
    void SetUp() override
    {
        VaultStoreFixture::SetUp();
        folder = Folder{"f-home", "Home", {}};
        login = newItem("login", folder.id);
        login.name = "Mail";
        login.password = QString(40, QLatin1Char('p'));
        login.username = "ali";
        card = newItem("card");
        card.name = "Bonus";
        card.number = "4111111111111111";
        card.expMonth = "05";
        card.expYear = "2026";
        Subscription netflix = newSubscription("TRY");
        netflix.name = "Netflix";
        netflix.cardId = card.id;
        netflix.loginId = login.id;
        Subscription music = newSubscription("USD");
        music.name = "Music";
        music.loginId = login.id;
        open(VaultDocument()
                 .withFolders({folder})
                 .withItems({login, card})
                 .withSubscriptions({netflix, music}));
        model.setStore(store.get());
    }

    ScopedClock clock{QDateTime(QDate(2026, 5, 14), QTime(10, 30), Qt::UTC)};
    Folder folder;
    VaultItem login, card;
    ItemDetailModel model;
};

TEST_F(DetailTest, HeaderAndSections)
{
    QAbstractItemModelTester rowsTester(
        model.typeRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester subsTester(
        model.subscriptions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItemId(login.id);
    EXPECT_TRUE(model.exists());
    EXPECT_EQ(model.title(), "Mail");
    EXPECT_EQ(model.subtitle(), translate("itemType.login") + QString::fromUtf8(" · Home"));
    EXPECT_FALSE(model.passwordChangedText().isEmpty());
    ASSERT_EQ(model.subscriptions()->rows().size(), 2);
    EXPECT_EQ(model.subscriptions()->rows().at(1).name, "Music");

    model.setItemId(card.id);
    EXPECT_EQ(model.subtitle(), translate("itemType.card"));
    EXPECT_EQ(model.expiryNotice(), ItemDetailModel::ExpiryNotice::Expiring);
    ASSERT_EQ(model.subscriptions()->rows().size(), 1) << "a card's subscriptions are those paid with it";
    EXPECT_EQ(model.subscriptions()->rows().first().name, "Netflix");
    EXPECT_TRUE(model.passwordChangedText().isEmpty());

    model.setItemId("gone");
    EXPECT_FALSE(model.exists());
}

TEST_F(DetailTest, ExpiryNotices)
{
    model.setItemId(card.id);
    const struct {
        const char* month;
        const char* year;
        ItemDetailModel::ExpiryNotice notice;
    } cases[] = {
        {"04", "2026", ItemDetailModel::ExpiryNotice::Expired},
        {"05", "2026", ItemDetailModel::ExpiryNotice::Expiring},
        {"07", "2026", ItemDetailModel::ExpiryNotice::Expiring},
        {"08", "2026", ItemDetailModel::ExpiryNotice::None},
        {"", "2026", ItemDetailModel::ExpiryNotice::None},
    };
    for (const auto& c : cases) {
        store->update([&](const VaultDocument& d) {
            ItemList items = d.items();
            items[1].expMonth = QString::fromLatin1(c.month);
            items[1].expYear = QString::fromLatin1(c.year);
            return d.withItems(items);
        });
        EXPECT_EQ(model.expiryNotice(), c.notice) << c.month << "/" << c.year;
    }
}

TEST_F(DetailTest, SecretsShowBulletsCopyInFullAndMaskAgainWhenTheItemChanges)
{
    model.setItemId(login.id);
    DetailRowModel* rows = model.typeRows();
    ASSERT_EQ(rows->rowCount(), 2);
    const QModelIndex password = rows->index(1);
    EXPECT_EQ(rows->data(password, DetailRowModel::ShownValueRole).toString(), QString(16, QChar(0x2022)));

    rows->copy(1);
    EXPECT_EQ(clipboard.writes, (QStringList{QString(40, QLatin1Char('p'))}));

    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    rows->toggleReveal(1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(rows->data(password, DetailRowModel::ShownValueRole).toString(), QString(40, QLatin1Char('p')));
    rows->toggleReveal(0); // not a secret
    EXPECT_EQ(changed.size(), 1);

    // Another item's change leaves the revealed row alone.
    store->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items[1].bank = "Other";
        return d.withItems(items);
    });
    EXPECT_TRUE(rows->data(password, DetailRowModel::RevealedRole).toBool());

    // A change of this item masks it again.
    store->update([](const VaultDocument& d) {
        ItemList items = d.items();
        items[0].notes = "changed";
        return d.withItems(items);
    });
    EXPECT_FALSE(rows->data(rows->index(1), DetailRowModel::RevealedRole).toBool());
}

TEST_F(DetailTest, TheStarAndTheHistoryPanel)
{
    model.setItemId(login.id);
    model.setHistoryExpanded(true);
    model.toggleFavourite();
    EXPECT_TRUE(model.favorite());
    EXPECT_TRUE(doc().findItem(login.id)->favorite);
    EXPECT_FALSE(model.historyExpanded()) << "a changed item shows its history folded";
}

TEST_F(DetailTest, ALinkedSubscriptionOpensOnItsPage)
{
    model.setItemId(card.id);
    const QString id = model.subscriptions()->rows().first().id;
    model.openSubscription(id);
    EXPECT_EQ(store->page(), "subscriptions");
    EXPECT_EQ(store->focusId(), id);
}

} // namespace
} // namespace lonta
