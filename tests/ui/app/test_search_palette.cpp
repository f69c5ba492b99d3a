// The search palette's matching, its grouped list and its actions.

#include "fakes_bridge.h"
#include "native_bridge.h"
#include "search_palette.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace lonta;
using lonta::testing::FakeClipboard;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

VaultItem item(const QString& type, const QString& id, const QString& name)
{
    VaultItem i = newItem(type);
    i.id = id;
    i.name = name;
    return i;
}

VaultItem login(const QString& id, const QString& name, const QString& user, const QStringList& urls,
    const QString& password = QStringLiteral("pw"))
{
    VaultItem i = item(QStringLiteral("login"), id, name);
    i.username = user;
    i.urls = urls;
    i.password = password;
    return i;
}

Subscription subscription(
    const QString& id, const QString& name, const QString& category = {}, const QString& plan = {})
{
    Subscription s = newSubscription(QStringLiteral("USD"), category);
    s.id = id;
    s.name = name;
    s.plan = plan;
    s.price = 9.99;
    return s;
}

QStringList ids(const QList<PaletteEntry>& entries)
{
    QStringList out;
    for (const PaletteEntry& e : entries)
        out.append(e.id);
    return out;
}

VaultDocument largeDocument()
{
    ItemList items;
    for (int i = 0; i < 10; ++i)
        items.append(
            item(QStringLiteral("note"), QStringLiteral("n%1").arg(i), QStringLiteral("Note %1").arg(i)));
    SubscriptionList subs;
    for (int i = 0; i < 7; ++i)
        subs.append(subscription(QStringLiteral("s%1").arg(i), QStringLiteral("Service %1").arg(i)));
    return VaultDocument().withItems(items).withSubscriptions(subs);
}

TEST(SearchPalette, AnEmptyQueryListsTheFirst8Items6SubscriptionsAndEveryPage)
{
    ScopedLanguage language(QStringLiteral("en"));
    for (const QString& query : {QString(), QStringLiteral("   ")}) {
        const PaletteResults r = searchPalette(largeDocument(), query);
        EXPECT_EQ(ids(r.items), (QStringList{"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"}));
        EXPECT_EQ(ids(r.subscriptions), (QStringList{"s0", "s1", "s2", "s3", "s4", "s5"}));
        EXPECT_EQ(ids(r.pages),
            (QStringList{"dashboard", "vault", "subscriptions", "calendar", "wallet", "generator", "security",
                "settings"}));
    }
}

struct MatchCase {
    const char* language;
    const char* query;
    QStringList items;
    QStringList subscriptions;
    QStringList pages;
};

TEST(SearchPalette, MatchingAsATable)
{
    const VaultDocument doc
        = VaultDocument()
              .withItems({
                  login("ist", QStringLiteral("İSTANBUL Kart"), QStringLiteral("ayse"),
                      {QStringLiteral("https://istanbulkart.istanbul")}),
                  login("gh", QStringLiteral("Code"), QStringLiteral("octo@example.com"),
                      {QStringLiteral("https://old.example"), QStringLiteral("github.com")}),
                  item(QStringLiteral("card"), QStringLiteral("visa"), QStringLiteral("Visa")),
                  item(QStringLiteral("note"), QStringLiteral("wifi"), QStringLiteral("Wi-Fi")),
              })
              .withSubscriptions({
                  subscription(
                      "sp", QStringLiteral("Spotify"), QStringLiteral("Music"), QStringLiteral("Family")),
                  subscription("nf", QStringLiteral("Netflix"), QStringLiteral("Entertainment"),
                      QStringLiteral("Premium")),
              });
    const MatchCase cases[] = {
        {"en", "istanbul", {"ist"}, {}, {}},
        {"tr", "istanbul", {"ist"}, {}, {}},
        {"en", "  OCTO@ ", {"gh"}, {}, {}},
        {"en", "github", {"gh"}, {}, {}}, // the second address counts too
        {"en", "code octo", {"gh"}, {}, {}}, // fields joined by a space
        {"en", "visa", {"visa"}, {}, {}},
        {"en", "music", {}, {"sp"}, {}},
        {"en", "premium", {}, {"nf"}, {}},
        {"en", "subscr", {}, {}, {"subscriptions"}},
        {"tr", "abonelik", {}, {}, {"subscriptions"}},
        {"tr", "ayar", {}, {}, {"settings"}},
        {"en", "ayar", {}, {}, {}},
        {"en", "card", {}, {}, {"wallet"}}, // "My cards"; the card item's type is no search field
        {"en", "zzz", {}, {}, {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.query);
        ScopedLanguage language(QString::fromLatin1(c.language));
        const PaletteResults r = searchPalette(doc, QString::fromUtf8(c.query));
        EXPECT_EQ(ids(r.items), c.items);
        EXPECT_EQ(ids(r.subscriptions), c.subscriptions);
        EXPECT_EQ(ids(r.pages), c.pages);
    }
}

TEST(SearchPalette, EntriesSayWhereTheyLeadAndWhatTheyAre)
{
    ScopedLanguage language(QStringLiteral("en"));
    Subscription yearly = subscription("y", QStringLiteral("Cloud"));
    yearly.cycle = QStringLiteral("yearly");
    yearly.url = QStringLiteral("cloud.example");
    const VaultDocument doc
        = VaultDocument()
              .withItems({login("l", QStringLiteral("Mail"), QStringLiteral("me"), {}),
                  item(QStringLiteral("card"), QStringLiteral("c"), QStringLiteral("Visa")),
                  item(QStringLiteral("identity"), QStringLiteral("i"), QStringLiteral("Me"))})
              .withSubscriptions({yearly});
    const PaletteResults r = searchPalette(doc, {});
    ASSERT_EQ(r.items.size(), 3);
    EXPECT_EQ(r.items[0].hint, QStringLiteral("me"));
    EXPECT_EQ(r.items[0].page, QStringLiteral("vault"));
    EXPECT_TRUE(r.items[0].isLogin());
    EXPECT_EQ(r.items[1].hint, QStringLiteral("Card"));
    EXPECT_EQ(r.items[1].page, QStringLiteral("wallet"));
    EXPECT_EQ(r.items[1].focusId, QStringLiteral("c"));
    EXPECT_EQ(r.items[2].hint, QStringLiteral("Identity"));
    ASSERT_EQ(r.subscriptions.size(), 1);
    EXPECT_EQ(r.subscriptions[0].hint, QStringLiteral("$9.99/yr"));
    EXPECT_EQ(r.subscriptions[0].page, QStringLiteral("subscriptions"));
    EXPECT_EQ(r.subscriptions[0].focusId, QStringLiteral("y"));
    EXPECT_EQ(r.pages.first().title, QStringLiteral("Overview"));
    EXPECT_TRUE(r.pages.first().focusId.isEmpty());
}

class PaletteModel : public ::testing::Test {
protected:
    PaletteModel()
    {
        lonta::testing::ensureApp();
        bridge.setTimerSource(&timers);
        store = std::make_unique<VaultStore>(bridge,
            VaultDocument()
                .withItems({login("a", QStringLiteral("Alpha"), QStringLiteral("ann"), {}),
                    login("e", QStringLiteral("Empty"), QStringLiteral("eve"), {}, QString()),
                    item(QStringLiteral("note"), QStringLiteral("n"), QStringLiteral("Alps note"))})
                .withSubscriptions({subscription("s", QStringLiteral("Alpine"))}));
        model.setStore(store.get());
    }

    int rowOf(const QString& id) const
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.entry(row).id == id)
                return row;
        return -1;
    }

    ScopedLanguage language{QStringLiteral("en")};
    FakeVault vault;
    ManualTimers timers;
    FakeClipboard clipboard;
    NativeBridge bridge{PlatformServices{&clipboard, nullptr, nullptr, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    SearchPaletteModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PaletteModel, GroupsInOrderUnderTheirHeadings)
{
    model.setQuery(QStringLiteral("alp"));
    ASSERT_EQ(model.rowCount(), 3);
    const auto group
        = [this](int row) { return model.index(row).data(SearchPaletteModel::GroupRole).toString(); };
    EXPECT_EQ(group(0), QStringLiteral("Vault"));
    EXPECT_EQ(group(1), QStringLiteral("Vault"));
    EXPECT_EQ(group(2), QStringLiteral("Subscriptions"));
    EXPECT_EQ(model.index(0).data(SearchPaletteModel::KindRole).toInt(), SearchPaletteModel::ItemEntry);
    EXPECT_EQ(
        model.index(2).data(SearchPaletteModel::KindRole).toInt(), SearchPaletteModel::SubscriptionEntry);
    const QVariantMap icon = model.index(0).data(SearchPaletteModel::ItemDataRole).toMap();
    EXPECT_EQ(icon.value("type").toString(), QStringLiteral("login"));

    model.setQuery(QStringLiteral("nothing like it"));
    EXPECT_EQ(model.count(), 0);
}

TEST_F(PaletteModel, EditingOneRecordChangesOneRow)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const int row = rowOf(QStringLiteral("e"));
    store->update([](const VaultDocument& doc) {
        ItemList items = doc.items();
        items[1].username = QStringLiteral("evelyn");
        return doc.withItems(items);
    });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), row);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.index(row).data(SearchPaletteModel::HintRole).toString(), QStringLiteral("evelyn"));

    // The folded search text follows the edit too.
    model.setQuery(QStringLiteral("EVELYN"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.entry(0).id, QStringLiteral("e"));
}

TEST_F(PaletteModel, ChoosingNavigatesWithTheFocus)
{
    EXPECT_TRUE(model.choose(rowOf(QStringLiteral("s"))));
    EXPECT_EQ(store->page(), QStringLiteral("subscriptions"));
    EXPECT_EQ(store->focusId(), QStringLiteral("s"));
    EXPECT_TRUE(model.choose(rowOf(QStringLiteral("settings"))));
    EXPECT_EQ(store->page(), QStringLiteral("settings"));
    EXPECT_TRUE(store->focusId().isEmpty());
    EXPECT_FALSE(model.choose(99));
}

TEST_F(PaletteModel, CopyingWorksOnLoginsOnly)
{
    EXPECT_TRUE(model.copyPassword(rowOf(QStringLiteral("a"))));
    EXPECT_TRUE(model.copyUsername(rowOf(QStringLiteral("a"))));
    EXPECT_EQ(clipboard.writes, (QStringList{QStringLiteral("pw"), QStringLiteral("ann")}));

    // An empty password: the palette closes, nothing is copied.
    EXPECT_TRUE(model.copyPassword(rowOf(QStringLiteral("e"))));
    EXPECT_EQ(clipboard.writes.size(), 2);

    // Elsewhere the keys keep their meaning.
    EXPECT_FALSE(model.copyPassword(rowOf(QStringLiteral("n"))));
    EXPECT_FALSE(model.copyUsername(rowOf(QStringLiteral("s"))));
    EXPECT_FALSE(model.copyPassword(-1));
    EXPECT_EQ(clipboard.writes.size(), 2);
}

} // namespace
