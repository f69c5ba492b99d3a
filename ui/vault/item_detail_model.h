#pragma once

#include "detail_row_model.h"
#include "linked_subscription_model.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The rows of the item view's sections, in their order; rows with an empty
// value are left out.
// Login details (user name, password, one-time code), card details or
// identity details by the item's type; a note has none.
QList<DetailRow> typeSectionRows(const VaultItem& item);
// A login's non-empty addresses, labelled by their host.
QList<DetailRow> websiteRows(const VaultItem& item);
// Earlier passwords, newest first.
QList<DetailRow> historyRows(const VaultItem& item);
QList<DetailRow> customFieldRows(const VaultItem& item);
// The card as its picture needs it with the number hidden: only the last four
// digits of the number leave the document.
QVariantMap cardPictureOf(const VaultItem& item);

// The read-only view of one item (ItemDetail): its header, its sections as
// row models, its notes, linked subscriptions and dates. Secret rows start
// masked and mask again whenever the item changes.
class ItemDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY itemChanged)
    Q_PROPERTY(QString type READ type NOTIFY itemChanged)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    // The type label and, when the folder exists, " · " and its name.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY itemChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY itemChanged)
    // { type, name, urls, color } for ItemIcon.
    Q_PROPERTY(QVariantMap iconItem READ iconItem NOTIFY itemChanged)
    Q_PROPERTY(QVariantMap cardPicture READ cardPicture NOTIFY itemChanged)
    Q_PROPERTY(ExpiryNotice expiryNotice READ expiryNotice NOTIFY itemChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY itemChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY itemChanged)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY itemChanged)
    // Logins only; empty otherwise.
    Q_PROPERTY(QString passwordChangedText READ passwordChangedText NOTIFY itemChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY itemChanged)
    Q_PROPERTY(
        bool historyExpanded READ historyExpanded WRITE setHistoryExpanded NOTIFY historyExpandedChanged)
    Q_PROPERTY(lonta::DetailRowModel* typeRows READ typeRows CONSTANT)
    Q_PROPERTY(lonta::DetailRowModel* websites READ websites CONSTANT)
    Q_PROPERTY(lonta::DetailRowModel* history READ history CONSTANT)
    Q_PROPERTY(lonta::DetailRowModel* fields READ fields CONSTANT)
    Q_PROPERTY(lonta::LinkedSubscriptionModel* subscriptions READ subscriptions CONSTANT)

public:
    enum class ExpiryNotice { None, Expiring, Expired };
    Q_ENUM(ExpiryNotice)

    explicit ItemDetailModel(QObject* parent = nullptr);
    ~ItemDetailModel() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& itemId);

    bool exists() const { return m_exists; }
    QString type() const { return m_item.type; }
    QString title() const;
    QString subtitle() const { return m_subtitle; }
    bool favorite() const { return m_item.favorite; }
    QVariantMap iconItem() const;
    QVariantMap cardPicture() const { return cardPictureOf(m_item); }
    ExpiryNotice expiryNotice() const;
    QString notes() const { return m_item.notes; }
    QString createdText() const;
    QString updatedText() const;
    QString passwordChangedText() const;
    int historyCount() const { return int(m_item.passwordHistory.size()); }
    bool historyExpanded() const { return m_historyExpanded; }
    void setHistoryExpanded(bool expanded);

    DetailRowModel* typeRows() const { return m_typeRows; }
    DetailRowModel* websites() const { return m_websites; }
    DetailRowModel* history() const { return m_history; }
    DetailRowModel* fields() const { return m_fields; }
    LinkedSubscriptionModel* subscriptions() const { return m_subscriptions; }

    // The star: flips favorite at once.
    Q_INVOKABLE void toggleFavourite();
    // A linked subscription's row: opens it on the subscriptions page.
    Q_INVOKABLE void openSubscription(const QString& subscriptionId);

signals:
    void storeChanged();
    void itemIdChanged();
    void itemChanged();
    void historyExpandedChanged();

private:
    void reload(bool force);
    void refreshSubtitle();
    void refreshSubscriptions();

    QPointer<VaultStore> m_store;
    QString m_itemId;
    VaultItem m_item;
    bool m_exists = false;
    QString m_subtitle;
    bool m_historyExpanded = false;
    DetailRowModel* m_typeRows;
    DetailRowModel* m_websites;
    DetailRowModel* m_history;
    DetailRowModel* m_fields;
    LinkedSubscriptionModel* m_subscriptions;
};

} // namespace lonta
