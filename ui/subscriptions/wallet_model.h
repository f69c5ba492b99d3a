#pragma once

#include "vault_store.h"
#include "wallet_cards.h"
#include "wallet_figures.h"
#include "wallet_rows.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The wallet page: the card strip, the selected card's details with their
// copies, its expiry badge and figures, its subscriptions and recent
// charges. The selection starts at the navigation's focus id and follows
// every later navigation that carries one; an id that names no card shows the
// first card. The reveal flag is off again whenever the selection changes.
class WalletModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasCards READ hasCards NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool reveal READ reveal WRITE setReveal NOTIFY revealChanged)
    Q_PROPERTY(QString name READ name NOTIFY detailsChanged)
    Q_PROPERTY(QString numberText READ numberText NOTIFY detailsChanged)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY detailsChanged)
    Q_PROPERTY(QString cvvText READ cvvText NOTIFY detailsChanged)
    Q_PROPERTY(QString holderText READ holderText NOTIFY detailsChanged)
    Q_PROPERTY(Badge badge READ badge NOTIFY detailsChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY detailsChanged)
    Q_PROPERTY(QString monthlyLoad READ monthlyLoad NOTIFY detailsChanged)
    Q_PROPERTY(QString last12 READ last12 NOTIFY detailsChanged)
    // The selected card's fields, as CardVisual and the card editor take them.
    Q_PROPERTY(QVariantMap card READ card NOTIFY detailsChanged)
    Q_PROPERTY(lonta::WalletCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(lonta::WalletRowsModel* subscriptions READ subscriptions CONSTANT)
    Q_PROPERTY(lonta::WalletRowsModel* charges READ charges CONSTANT)

public:
    enum class Badge { None, Expired, EndsThisMonth, Soon, Valid };
    Q_ENUM(Badge)
    static constexpr int kShownCharges = 15;

    explicit WalletModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    bool hasCards() const { return m_cards.count() > 0; }
    QString selectedId() const { return m_card.id; }
    int selectedIndex() const;
    bool reveal() const { return m_reveal; }
    void setReveal(bool reveal);

    QString name() const;
    QString numberText() const;
    QString expiryText() const;
    QString cvvText() const;
    QString holderText() const;
    Badge badge() const;
    QString badgeText() const;
    QString monthlyLoad() const;
    QString last12() const;
    QVariantMap card() const;
    WalletCardsModel* cards() { return &m_cards; }
    WalletRowsModel* subscriptions() { return &m_subscriptions; }
    WalletRowsModel* charges() { return &m_charges; }

    const WalletFigures& figures() const { return m_figures; }

    Q_INVOKABLE void select(const QString& cardId);
    // The card before (-1) or after (1) the selected one in the strip.
    Q_INVOKABLE void selectOffset(int offset);

    // Copies through the store, announced under the row's label. Nothing is
    // copied for an empty value.
    Q_INVOKABLE void copyNumber();
    Q_INVOKABLE void copyExpiry();
    Q_INVOKABLE void copyCvv();
    Q_INVOKABLE void copyHolder();

    // Goes to a subscription on the subscriptions page.
    Q_INVOKABLE void openSubscription(const QString& subscriptionId);

signals:
    void storeChanged();
    void selectionChanged();
    void revealChanged();
    void detailsChanged();

private:
    void refresh();
    void followNavigation();
    void copy(const QString& text, const char* labelKey);

    QPointer<VaultStore> m_store;
    QString m_wanted; // the id asked for; the shown card may differ
    VaultItem m_card; // the shown card; empty without cards
    QString m_base;
    bool m_reveal = false;
    WalletFigures m_figures;
    WalletCardsModel m_cards;
    WalletRowsModel m_subscriptions;
    WalletRowsModel m_charges;
};

} // namespace lonta
