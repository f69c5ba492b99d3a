#include "subscription_detail_model.h"

#include "money.h"
#include "native_bridge.h"
#include "schedule.h"
#include "subscription_list.h"
#include "subscription_ops.h"
#include "translator.h"
#include "vault_items.h"

#include <QRegularExpression>
#include <cmath>

namespace lonta {

namespace {

const QString kMoreSeparator = QStringLiteral(" · ");

QString dayCount(double days)
{
    return QString::number(days, 'g', 10);
}

} // namespace

std::optional<double> parseAmount(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString amountInput(double amount)
{
    if (!std::isfinite(amount))
        return {};
    return QString::number(amount, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

SubscriptionDetailModel::SubscriptionDetailModel(QObject* parent)
    : QObject(parent)
{
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this, [this] {
        m_payments.refreshTexts();
        emit changed();
    });
    connect(Translator::notifier(), &TranslatorNotifier::dateFormatChanged, this, [this] {
        m_payments.refreshTexts();
        emit changed();
    });
}

void SubscriptionDetailModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::subscriptionsChanged, this, [this] { refresh(); });
        connect(m_store, &VaultStore::itemsChanged, this, [this] { refresh(); });
        connect(m_store, &VaultStore::settingsChanged, this, [this] { refresh(); });
    }
    refresh();
    emit storeChanged();
}

void SubscriptionDetailModel::setSubscriptionId(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    refresh();
    emit subscriptionIdChanged();
}

void SubscriptionDetailModel::refresh()
{
    const Subscription* found = m_store && !m_id.isEmpty() ? m_store->data().findSubscription(m_id) : nullptr;
    m_exists = found != nullptr;
    m_s = found ? *found : Subscription();
    m_settings = m_store ? m_store->data().settings() : Settings();
    m_card.reset();
    m_login.reset();
    if (found) {
        const VaultItem* card = m_s.cardId.isEmpty() ? nullptr : m_store->data().findItem(m_s.cardId);
        if (card && card->isCard())
            m_card = *card;
        const VaultItem* login = m_s.loginId.isEmpty() ? nullptr : m_store->data().findItem(m_s.loginId);
        if (login && login->isLogin())
            m_login = *login;
    }
    m_payments.setPayments(m_s.payments);
    emit changed();
}

QString SubscriptionDetailModel::subtitle() const
{
    return categoryLine(m_s);
}

QString SubscriptionDetailModel::statusLabel() const
{
    return m_exists ? translate(QStringLiteral("status.") + m_s.status) : QString();
}

bool SubscriptionDetailModel::live() const
{
    return m_exists && isLive(m_s);
}

QString SubscriptionDetailModel::priceText() const
{
    return m_exists ? formatMoney(m_s.price, m_s.currency) : QString();
}

QString SubscriptionDetailModel::cycleText() const
{
    if (!m_exists)
        return {};
    QString text = cycleName(m_s);
    if (knownCycle(m_s.cycle) == QLatin1String("custom")) {
        text += QLatin1Char(' ')
            + translate(
                QStringLiteral("subs.everyDays"), {{QStringLiteral("days"), dayCount(customCycleDays(m_s))}});
    }
    if (m_s.currency != m_settings.baseCurrency) {
        text += QStringLiteral(" · ≈ ")
            + formatMoney(toBaseCurrency(m_s.price, m_s.currency, m_settings), m_settings.baseCurrency);
    }
    return text;
}

QString SubscriptionDetailModel::nextText() const
{
    if (!live())
        return {};
    const QString key = m_s.status == QLatin1String("trial") ? QStringLiteral("subs.trialEnds")
                                                             : QStringLiteral("subs.nextPayment");
    return translate(key, {{QStringLiteral("date"), Translator::formatDate(m_s.nextBillingDate)}});
}

QString SubscriptionDetailModel::relativeDay() const
{
    const std::optional<int> days = live() ? daysUntilDue(m_s) : std::nullopt;
    return days ? Translator::formatRelativeDay(*days) : QString();
}

bool SubscriptionDetailModel::dueSoon() const
{
    return m_exists && isDueSoon(m_s);
}

QString SubscriptionDetailModel::averageMonthlyText() const
{
    if (!m_exists)
        return {};
    return formatMoney(toBaseCurrency(monthlyCost(m_s), m_s.currency, m_settings), m_settings.baseCurrency);
}

QString SubscriptionDetailModel::yearlyText() const
{
    if (!m_exists)
        return {};
    return formatMoney(
        toBaseCurrency(monthlyCost(m_s), m_s.currency, m_settings) * 12, m_settings.baseCurrency);
}

QString SubscriptionDetailModel::totalPaidText() const
{
    return m_exists ? formatMoney(totalPaid(m_s, m_settings), m_settings.baseCurrency) : QString();
}

QString SubscriptionDetailModel::sinceText() const
{
    return m_exists ? Translator::formatDate(m_s.startDate) : QString();
}

bool SubscriptionDetailModel::canPause() const
{
    return m_exists && m_s.status == QLatin1String("active");
}

bool SubscriptionDetailModel::canResume() const
{
    return m_exists && (m_s.status == QLatin1String("paused") || m_s.status == QLatin1String("cancelled"));
}

bool SubscriptionDetailModel::canCancel() const
{
    return m_exists && m_s.status != QLatin1String("cancelled");
}

QString SubscriptionDetailModel::cardName() const
{
    return m_card ? m_card->name : QString();
}

QString SubscriptionDetailModel::cardNumber() const
{
    return m_card ? maskCardNumber(m_card->number) : QString();
}

QString SubscriptionDetailModel::cardColor() const
{
    return m_card ? m_card->color : QString();
}

QString SubscriptionDetailModel::loginName() const
{
    return m_login ? m_login->name : QString();
}

QString SubscriptionDetailModel::loginAddress() const
{
    return m_login ? m_login->urls.value(0) : QString();
}

QString SubscriptionDetailModel::loginLabel() const
{
    if (!m_login)
        return {};
    return m_login->username.isEmpty() ? m_login->name : m_login->username;
}

QString SubscriptionDetailModel::historyTitle() const
{
    return translate(QStringLiteral("subs.history"), {{QStringLiteral("count"), paymentCount()}});
}

QString SubscriptionDetailModel::footerText() const
{
    if (!m_exists)
        return {};
    QString text = cycleName(m_s) + kMoreSeparator + priceWithCycle(m_s);
    if (!m_s.cancelledAt.isEmpty()) {
        text += translate(QStringLiteral("subs.cancelledOn"),
            {{QStringLiteral("date"), Translator::formatDate(m_s.cancelledAt)}});
    }
    return text;
}

QString SubscriptionDetailModel::today() const
{
    return todayString();
}

QString SubscriptionDetailModel::priceInput() const
{
    return m_exists ? amountInput(m_s.price) : QString();
}

void SubscriptionDetailModel::apply(const DocumentChange& change)
{
    if (m_store && m_exists)
        m_store->update(change);
}

void SubscriptionDetailModel::markPaid()
{
    if (!live())
        return;
    apply(lonta::markPaid(m_id));
    m_store->toast(translate(QStringLiteral("subs.paidToast")), QStringLiteral("success"));
}

void SubscriptionDetailModel::pause()
{
    apply(pauseSubscription(m_id));
}

void SubscriptionDetailModel::resume()
{
    apply(resumeSubscription(m_id));
}

void SubscriptionDetailModel::cancel()
{
    apply(cancelSubscription(m_id));
}

void SubscriptionDetailModel::visit()
{
    NativeBridge* bridge = NativeBridge::instance();
    if (bridge && m_exists && !m_s.url.trimmed().isEmpty())
        bridge->openExternal(m_s.url.trimmed());
}

void SubscriptionDetailModel::openCard()
{
    if (m_store && m_card)
        m_store->navigate(QStringLiteral("wallet"), m_card->id);
}

void SubscriptionDetailModel::openLogin()
{
    if (m_store && m_login)
        m_store->navigate(QStringLiteral("vault"), m_login->id);
}

void SubscriptionDetailModel::copyPassword()
{
    if (m_store && m_login)
        m_store->copy(m_login->password, translate(QStringLiteral("common.password")));
}

bool SubscriptionDetailModel::addPayment(const QString& day, const QString& amount)
{
    const std::optional<double> value = parseAmount(amount);
    if (!m_store || !m_exists || day.isEmpty() || !value || *value < 0)
        return false;
    m_store->update(lonta::addPayment(m_id, day, *value));
    return true;
}

void SubscriptionDetailModel::deletePayment(const QString& paymentId)
{
    apply(lonta::deletePayment(m_id, paymentId));
}

void SubscriptionDetailModel::remove()
{
    if (!m_store || !m_exists)
        return;
    m_store->update(deleteSubscription(m_id));
    m_store->toast(translate(QStringLiteral("subs.deleted")));
}

} // namespace lonta
