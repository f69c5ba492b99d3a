#pragma once

#include "payment_list_model.h"
#include "vault_records.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The side panel of one subscription: its figures and texts, its linked card
// and login, its payment history, and the operations it offers. Every
// action is one change through the store. With no such subscription (none
// chosen, or it was deleted) `exists` is false and the actions do nothing.
class SubscriptionDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(
        QString subscriptionId READ subscriptionId WRITE setSubscriptionId NOTIFY subscriptionIdChanged)
    Q_PROPERTY(lonta::PaymentListModel* payments READ payments CONSTANT)

    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    // "Monthly", "Custom (10 days)", with " · ≈ ₺410,00" for a foreign currency.
    Q_PROPERTY(QString cycleText READ cycleText NOTIFY changed)
    Q_PROPERTY(QString nextText READ nextText NOTIFY changed) // "Next payment: May 18, 2026"
    Q_PROPERTY(QString relativeDay READ relativeDay NOTIFY changed)
    Q_PROPERTY(bool dueSoon READ dueSoon NOTIFY changed)
    Q_PROPERTY(QString averageMonthlyText READ averageMonthlyText NOTIFY changed)
    Q_PROPERTY(QString yearlyText READ yearlyText NOTIFY changed)
    Q_PROPERTY(QString totalPaidText READ totalPaidText NOTIFY changed)
    Q_PROPERTY(QString sinceText READ sinceText NOTIFY changed)
    Q_PROPERTY(bool canPause READ canPause NOTIFY changed)
    Q_PROPERTY(bool canResume READ canResume NOTIFY changed)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY changed)
    Q_PROPERTY(QString cardName READ cardName NOTIFY changed)
    Q_PROPERTY(QString cardNumber READ cardNumber NOTIFY changed) // masked
    Q_PROPERTY(QString cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(bool hasLogin READ hasLogin NOTIFY changed)
    Q_PROPERTY(QString loginName READ loginName NOTIFY changed)
    Q_PROPERTY(QString loginAddress READ loginAddress NOTIFY changed)
    Q_PROPERTY(QString loginLabel READ loginLabel NOTIFY changed) // the username, else the name
    Q_PROPERTY(int paymentCount READ paymentCount NOTIFY changed)
    Q_PROPERTY(QString historyTitle READ historyTitle NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    // What the add-payment row starts with: today and the price.
    Q_PROPERTY(QString today READ today NOTIFY changed)
    Q_PROPERTY(QString priceInput READ priceInput NOTIFY changed)

public:
    explicit SubscriptionDetailModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    QString subscriptionId() const { return m_id; }
    void setSubscriptionId(const QString& id);
    PaymentListModel* payments() { return &m_payments; }

    bool exists() const { return m_exists; }
    QString name() const { return m_s.name; }
    QString url() const { return m_s.url; }
    QString subtitle() const;
    QString status() const { return m_s.status; }
    QString statusLabel() const;
    bool live() const;
    QString priceText() const;
    QString cycleText() const;
    QString nextText() const;
    QString relativeDay() const;
    bool dueSoon() const;
    QString averageMonthlyText() const;
    QString yearlyText() const;
    QString totalPaidText() const;
    QString sinceText() const;
    bool canPause() const;
    bool canResume() const;
    bool canCancel() const;
    bool hasCard() const { return m_card.has_value(); }
    QString cardName() const;
    QString cardNumber() const;
    QString cardColor() const;
    bool hasLogin() const { return m_login.has_value(); }
    QString loginName() const;
    QString loginAddress() const;
    QString loginLabel() const;
    int paymentCount() const { return int(m_s.payments.size()); }
    QString historyTitle() const;
    QString notes() const { return m_s.notes; }
    QString footerText() const;
    QString today() const;
    QString priceInput() const;

    Q_INVOKABLE void markPaid();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void cancel();
    // Opens the address in the browser ("https://" in front without a scheme).
    Q_INVOKABLE void visit();
    Q_INVOKABLE void openCard();
    Q_INVOKABLE void openLogin();
    Q_INVOKABLE void copyPassword();
    // False, and nothing recorded, for an empty day or an amount that is not
    // a number of 0 or more; the row then stays open.
    Q_INVOKABLE bool addPayment(const QString& day, const QString& amount);
    Q_INVOKABLE void deletePayment(const QString& paymentId);
    // Deletes the subscription with its history and says so.
    Q_INVOKABLE void remove();

signals:
    void storeChanged();
    void subscriptionIdChanged();
    void changed();

private:
    void refresh();
    void apply(const DocumentChange& change);

    QPointer<VaultStore> m_store;
    QString m_id;
    bool m_exists = false;
    Subscription m_s;
    Settings m_settings;
    std::optional<VaultItem> m_card;
    std::optional<VaultItem> m_login;
    PaymentListModel m_payments;
};

// An amount as typed: a number with "." or "," as the decimal separator.
// Nothing for empty or other text.
std::optional<double> parseAmount(const QString& text);
// An amount for an input field: plain digits with "." and no needless zeros.
QString amountInput(double amount);

} // namespace lonta
