// The list models' common diffing against the store: a model over the
// document's items, as every screen's list model is built.

#include "fakes_bridge.h"
#include "list_model.h"
#include "native_bridge.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

// The items of the open document, one row each, named.
class ItemRows : public ListModelBase {
public:
    // Takes a copy of the items as they are now. Later changes are measured against this copy.
    explicit ItemRows(VaultStore& store)
        : m_store(store)
        , m_rows(store.data().items())
    {
        // When the signal arrives the store already has the new items while m_rows still has the
        // old ones, and syncRows works from that difference. Rows are matched by id, so a renamed
        // item counts as the same row changed. Passing this as context ends the connection with
        // the model.
        connect(&store, &VaultStore::itemsChanged, this, [this] {
            syncRows(m_rows, m_store.data().items(), [](const VaultItem& item) { return item.id; });
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: a row has no children, so a valid parent must give 0.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Turns away invalid, foreign and out-of-range indexes before at() is reached, which would
        // assert on them.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_rows.at(index.row()).name;
    }

private:
    // Held by reference, so the store must outlive the model.
    VaultStore& m_store;
    ItemList m_rows;
};

// Only the name is set here; the id that rows are matched by comes from newItem.
VaultItem named(const QString& name)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.name = name;
    return item;
}

class ListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lonta::testing::ensureApp();
        // Set before the store is built on the bridge, so the store starts out with the manual
        // timers.
        bridge.setTimerSource(&timers);
        ItemList items;
        // Gives rows 0 to 1999, named after their position, which lets the tests tell where a row
        // came from.
        for (int i = 0; i < 2000; ++i)
            items.append(named(QStringLiteral("item %1").arg(i)));
        store = std::make_unique<VaultStore>(bridge, defaultDocument().withItems(items));
        model = std::make_unique<ItemRows>(*store);
        // Watches the model from here on and aborts the test if a signal or index breaks the rules
        // of QAbstractItemModel.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Changes a copy of the items and returns a new document holding it, so the change goes
    // through the store's normal update. The tests count signals right after this call, without
    // running an event loop, so they rely on the update being announced before it returns.
    void edit(const std::function<void(ItemList&)>& change)
    {
        store->update([&](const VaultDocument& document) {
            ItemList items = document.items();
            change(items);
            return document.withItems(items);
        });
    }

    // The order matters: members are destroyed from the last to the first, so the tester goes
    // before the model, the model before the store, and the store before the bridge it uses.
    ManualTimers timers;
    FakeVault vault;
    NativeBridge bridge{PlatformServices{}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    std::unique_ptr<ItemRows> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(ListModelTest, EditingOneRecordOfALongListChangesOneRow)
{
    // The spies are created after the setup, so they count only what the edit causes.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    edit([](ItemList& items) { items[1234].name = QStringLiteral("renamed"); });
    ASSERT_EQ(changed.count(), 1);
    // Arguments 0 and 1 are the first and last changed index. Both being 1234 means that exactly
    // one row was announced.
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1234);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1234);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model->index(1234).data().toString(), "renamed");
}

TEST_F(ListModelTest, AChangeElsewhereInTheDocumentLeavesTheModelAlone)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // Two changes that touch the document but not its items: one in the settings, one in the
    // categories. Views on the items should not redraw for either.
    store->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    store->update(
        [](const VaultDocument& d) { return d.withCategories(d.categories() + QStringList{"New"}); });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ListModelTest, AddingAndRemovingAreOneInsertAndOneRemoval)
{
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy count(model.get(), &ListModelBase::countChanged);

    // The arguments of rowsInserted are parent, first and last, so one new row at 10 reads as 10
    // and 10.
    edit([](ItemList& items) { items.insert(10, named("new one")); });
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 10);
    EXPECT_EQ(inserted.first().at(2).toInt(), 10);
    EXPECT_EQ(model->count(), 2001);

    // Three neighbouring rows from 500 on are reported as one range, 500 to 502, and 2001 - 3
    // leaves 1998.
    edit([](ItemList& items) { items.remove(500, 3); });
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 500);
    EXPECT_EQ(removed.first().at(2).toInt(), 502);
    EXPECT_EQ(model->count(), 1998);
    // One countChanged for the insertion and one for the removal, however many rows were in the
    // range.
    EXPECT_EQ(count.count(), 2);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ListModelTest, ARearrangedListIsReset)
{
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // The ids stay the same and only their order is reversed. That is announced as a single reset,
    // after which the last item, 1999, is in row 0.
    edit([](ItemList& items) {
        items
            = ItemList(std::make_reverse_iterator(items.cend()), std::make_reverse_iterator(items.cbegin()));
    });
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->index(0).data().toString(), "item 1999");
}
