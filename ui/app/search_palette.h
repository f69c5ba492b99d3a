#pragma once

#include "list_model.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The search palette (Ctrl+K): vault items, subscriptions and pages that
// match a query, each leading to where it lives.

inline constexpr int kPaletteItems = 8;
inline constexpr int kPaletteSubscriptions = 6;

struct PaletteEntry {
    enum class Kind { Item, Subscription, Page };

    Kind kind = Kind::Page;
    QString id; // the record's id, or the page
    QString title;
    QString hint;
    QString icon; // a page's icon
    QString itemType; // for the item icon
    QString color; // a card's colour, for the item icon
    QString url; // a login's first address or a subscription's
    QString page; // where choosing it leads
    QString focusId;

    bool isLogin() const { return kind == Kind::Item && itemType == QLatin1String("login"); }
    bool operator==(const PaletteEntry&) const = default;
};

struct PaletteResults {
    QList<PaletteEntry> items;
    QList<PaletteEntry> subscriptions;
    QList<PaletteEntry> pages;

    bool isEmpty() const { return items.isEmpty() && subscriptions.isEmpty() && pages.isEmpty(); }
};

// The pages in the palette's order.
const QStringList& palettePages();

// What the palette lists for `query`: it is trimmed and folded for search; a
// record matches when its search fields, joined by spaces and folded, contain
// it (an empty query matches all). Items (name; a login's user name and
// addresses) and subscriptions (name, category, plan) in document order, at
// most 8 and 6; the pages whose label in the interface language matches.
PaletteResults searchPalette(const VaultDocument& document, const QString& query);

// The folded search text of every item and subscription, made once per list
// so that a keystroke only searches it.
struct PaletteIndex {
    ItemList items; // the lists it was made from
    SubscriptionList subscriptions;
    QStringList itemText;
    QStringList subscriptionText;
};
PaletteIndex paletteIndex(const VaultDocument& document);
// Brings the index to the document, folding again only a list that changed.
void updatePaletteIndex(PaletteIndex& index, const VaultDocument& document);
PaletteResults searchPalette(const VaultDocument& document, const PaletteIndex& index, const QString& query);

// The palette's list: the three groups one after another, each row naming
// its group's heading. Rows follow the query and the store's items and
// subscriptions.
class SearchPaletteModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    enum Kind { ItemEntry, SubscriptionEntry, PageEntry };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        EntryIdRole,
        TitleRole,
        HintRole,
        IconRole,
        ItemDataRole, // {type, name, urls, color} for the item icon
        UrlRole,
        GroupRole, // the heading of the row's group
        IsLoginRole,
    };
    Q_ENUM(Role)

    explicit SearchPaletteModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    QString query() const { return m_query; }
    void setQuery(const QString& query);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const PaletteEntry& entry(int row) const { return m_rows.at(row).entry; }

    // Opens where the row leads. False for a row that is not there.
    Q_INVOKABLE bool choose(int row);
    // A login's password or user name through the store's copy (which copies
    // nothing when it is empty). False, and nothing happens, unless the row
    // is a login: then the keys keep their ordinary meaning.
    Q_INVOKABLE bool copyPassword(int row);
    Q_INVOKABLE bool copyUsername(int row);

signals:
    void storeChanged();
    void queryChanged();

private:
    struct Row {
        PaletteEntry entry;
        QString group;
        bool operator==(const Row&) const = default;
    };

    void refresh();
    const VaultItem* loginAt(int row) const;

    QPointer<VaultStore> m_store;
    QString m_query;
    PaletteIndex m_index;
    QList<Row> m_rows;
};

} // namespace lonta
