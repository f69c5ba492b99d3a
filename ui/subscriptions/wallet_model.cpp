#include "wallet_model.h"

#include "money.h"
#include "schedule.h"
#include "translator.h"
#include "vault_items.h"

#include <QHash>

namespace lonta {

namespace {

const QString kDash = QStringLiteral("\u2014");

QVariantMap cardFields(const VaultItem& card)
{
    return {
        {QStringLiteral("id"), card.id},
        {QStringLiteral("type"), card.type},
        {QStringLiteral("name"), card.name},
        {QStringLiteral("bank"), card.bank},
        {QStringLiteral("brand"), card.brand},
        {QStringLiteral("number"), card.number},
        {QStringLiteral("cardholder"), card.cardholder},
        {QStringLiteral("expMonth"), card.expMonth},
        {QStringLiteral("expYear"), card.expYear},
        {QStringLiteral("color"), card.color},
        {QStringLiteral("kind"), card.kind},
    };
}

QString nameOf(const QString& name)
{
    return name.trimmed().isEmpty() ? translate(QStringLiteral("common.unnamed")) : name;
}

QList<WalletCardRow> cardRows(const VaultDocument& document, const QString& selectedId)
{
    QList<WalletCardRow> rows;
    QHash<QString, int> live;
    for (const Subscription& subscription : document.subscriptions()) {
        if (!subscription.cardId.isEmpty() && isLive(subscription))
            ++live[subscription.cardId];
    }
    for (const VaultItem& item : document.items()) {
        if (!item.isCard())
            continue;
        WalletCardRow row;
        row.id = item.id;
        row.card = cardFields(item);
        row.kind = lookupText(QStringLiteral("cardKind.") + item.kind, QString());
        row.subscriptions
            = translate(QStringLiteral("wallet.subsCount"), {{QStringLiteral("count"), live.value(item.id)}});
        QStringList parts{nameOf(item.name), maskCardNumber(item.number)};
        if (!row.kind.isEmpty())
            parts.append(row.kind);
        parts.append(row.subscriptions);
        row.accessibleName = parts.join(QStringLiteral(", "));
        row.selected = item.id == selectedId;
        rows.append(row);
    }
    return rows;
}

QList<WalletRow> subscriptionRows(const VaultDocument& document, const WalletFigures& figures)
{
    QList<WalletRow> rows;
    for (const qsizetype position : figures.subscriptions) {
        const Subscription& subscription = document.subscriptions().at(position);
        WalletRow row;
        row.key = subscription.id;
        row.title = nameOf(subscription.name);
        row.active = isLive(subscription);
        row.subtitle = row.active ? translate(QStringLiteral("wallet.nextOn"),
                           {{QStringLiteral("date"), Translator::formatDate(subscription.nextBillingDate)}})
                                  : translate(QStringLiteral("wallet.inactive"));
        row.amount = formatMoney(subscription.price, subscription.currency) + QLatin1Char('/')
            + lookupText(QStringLiteral("cycleShort.") + subscription.cycle, subscription.cycle);
        row.address = subscription.url;
        row.focusId = subscription.id;
        rows.append(row);
    }
    return rows;
}

QList<WalletRow> chargeRows(const VaultDocument& document, const WalletFigures& figures)
{
    QList<WalletRow> rows;
    for (const WalletCharge& charge : figures.charges.mid(0, WalletModel::kShownCharges)) {
        const Subscription& subscription = document.subscriptions().at(charge.subscription);
        const Payment& payment = subscription.payments.at(charge.payment);
        WalletRow row;
        row.key = subscription.id + QLatin1Char('/') + payment.id + QLatin1Char('/')
            + QString::number(charge.payment);
        row.title = nameOf(subscription.name);
        row.subtitle = Translator::formatDate(payment.date);
        row.amount = formatMoney(payment.amount, payment.currency);
        row.automatic = payment.isAuto;
        row.focusId = subscription.id;
        rows.append(row);
    }
    return rows;
}

} // namespace

WalletModel::WalletModel(QObject* parent)
    : QObject(parent)
{
}

void WalletModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::dataChanged, this, &WalletModel::refresh);
        connect(m_store, &VaultStore::navChanged, this, &WalletModel::followNavigation);
        m_wanted = m_store->focusId();
    }
    refresh();
    emit storeChanged();
}

void WalletModel::followNavigation()
{
    if (!m_store || m_store->focusId().isEmpty())
        return;
    select(m_store->focusId());
}

void WalletModel::select(const QString& cardId)
{
    m_wanted = cardId;
    refresh();
}

void WalletModel::selectOffset(int offset)
{
    const auto& rows = m_cards.rows();
    if (rows.isEmpty())
        return;
    const int at = std::clamp(selectedIndex() + offset, 0, int(rows.size()) - 1);
    select(rows.at(at).id);
}

int WalletModel::selectedIndex() const
{
    const auto& rows = m_cards.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == m_card.id)
            return int(i);
    }
    return -1;
}

void WalletModel::setReveal(bool reveal)
{
    if (m_reveal == reveal)
        return;
    m_reveal = reveal;
    emit revealChanged();
    emit detailsChanged();
}

void WalletModel::refresh()
{
    const VaultDocument document = m_store ? m_store->data() : VaultDocument();
    const qsizetype position = selectedCardPosition(document.items(), m_wanted);
    const VaultItem next = position >= 0 ? document.items().at(position) : VaultItem();
    const bool selectionMoved = next.id != m_card.id;
    m_card = next;
    m_base = document.settings().baseCurrency;
    m_figures = walletFigures(document, m_card.id);

    m_cards.setRows(cardRows(document, m_card.id));
    m_subscriptions.setRows(subscriptionRows(document, m_figures));
    m_charges.setRows(chargeRows(document, m_figures));
    if (selectionMoved && m_reveal) {
        m_reveal = false;
        emit revealChanged();
    }
    emit selectionChanged();
    emit detailsChanged();
}

QString WalletModel::name() const
{
    return m_card.id.isEmpty() ? QString() : nameOf(m_card.name);
}

QString WalletModel::numberText() const
{
    return walletNumberText(m_card.number, m_reveal);
}

QString WalletModel::expiryText() const
{
    return walletExpiryText(m_card.expMonth, m_card.expYear);
}

QString WalletModel::cvvText() const
{
    if (!m_reveal)
        return QStringLiteral("\u2022\u2022\u2022");
    return m_card.cvv.isEmpty() ? kDash : m_card.cvv;
}

QString WalletModel::holderText() const
{
    return m_card.cardholder.isEmpty() ? kDash : m_card.cardholder;
}

WalletModel::Badge WalletModel::badge() const
{
    return Badge(int(expiryBadge(m_figures.monthsLeft)));
}

QString WalletModel::badgeText() const
{
    switch (badge()) {
    case Badge::None:
        return QString();
    case Badge::Expired:
        return translate(QStringLiteral("wallet.expired"));
    case Badge::EndsThisMonth:
        return translate(QStringLiteral("wallet.endsThisMonth"));
    case Badge::Soon:
    case Badge::Valid:
        return translate(
            QStringLiteral("wallet.validFor"), {{QStringLiteral("count"), *m_figures.monthsLeft}});
    }
    return QString();
}

QString WalletModel::monthlyLoad() const
{
    return formatMoney(m_figures.monthlyLoad, m_base);
}

QString WalletModel::last12() const
{
    return formatMoney(m_figures.last12, m_base);
}

QVariantMap WalletModel::card() const
{
    return m_card.id.isEmpty() ? QVariantMap() : cardFields(m_card);
}

void WalletModel::copy(const QString& text, const char* labelKey)
{
    if (m_store)
        m_store->copy(text, translate(QString::fromLatin1(labelKey)));
}

void WalletModel::copyNumber()
{
    copy(cardDigits(m_card.number), "item.cardNumber");
}

void WalletModel::copyExpiry()
{
    copy(walletExpiryCopy(m_card.expMonth, m_card.expYear), "item.expiry");
}

void WalletModel::copyCvv()
{
    copy(m_card.cvv, "item.cvv");
}

void WalletModel::copyHolder()
{
    copy(m_card.cardholder, "item.cardholder");
}

void WalletModel::openSubscription(const QString& subscriptionId)
{
    if (m_store && !subscriptionId.isEmpty())
        m_store->navigate(QStringLiteral("subscriptions"), subscriptionId);
}

} // namespace lonta
