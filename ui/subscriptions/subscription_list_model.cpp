#include "subscription_list_model.h"

#include "money.h"
#include "schedule.h"
#include "subscription_list.h"
#include "translator.h"

namespace lonta {

SubscriptionListModel::SubscriptionListModel(QObject* parent)
    : ListModelBase(parent)
{
}

int SubscriptionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SubscriptionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Subscription& s = m_rows.at(index.row());
    const bool live = isLive(s);
    switch (role) {
    case IdRole:
        return s.id;
    case Qt::DisplayRole:
    case NameRole:
        return s.name;
    case UrlRole:
        return s.url;
    case SubtitleRole:
        return categoryLine(s);
    case StatusRole:
        return s.status;
    case StatusLabelRole:
        return translate(QStringLiteral("status.") + s.status);
    case LiveRole:
        return live;
    case NextDateRole:
        return live ? Translator::formatShortDate(s.nextBillingDate) : QStringLiteral("—");
    case RelativeDayRole: {
        const std::optional<int> days = live ? daysUntilDue(s) : std::nullopt;
        return days ? Translator::formatRelativeDay(*days) : QString();
    }
    case DueSoonRole:
        return isDueSoon(s);
    case AmountRole:
        return priceWithCycle(s);
    case ApproxRole:
        return approxMonthlyText(s, m_settings);
    case AccessibleNameRole: {
        QStringList parts{s.name, translate(QStringLiteral("status.") + s.status)};
        if (live) {
            parts.append(Translator::formatShortDate(s.nextBillingDate));
            if (const std::optional<int> days = daysUntilDue(s))
                parts.append(Translator::formatRelativeDay(*days));
        }
        parts.append(priceWithCycle(s));
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SubscriptionListModel::roleNames() const
{
    return {
        {IdRole, "subscriptionId"},
        {NameRole, "name"},
        {UrlRole, "url"},
        {SubtitleRole, "subtitle"},
        {StatusRole, "status"},
        {StatusLabelRole, "statusLabel"},
        {LiveRole, "live"},
        {NextDateRole, "nextDate"},
        {RelativeDayRole, "relativeDay"},
        {DueSoonRole, "dueSoon"},
        {AmountRole, "amount"},
        {ApproxRole, "approx"},
        {AccessibleNameRole, "accessibleName"},
    };
}

void SubscriptionListModel::setRows(SubscriptionList rows, const Settings& settings)
{
    m_settings = settings;
    syncRows(m_rows, std::move(rows), [](const Subscription& s) { return s.id; });
}

void SubscriptionListModel::refreshTexts(const Settings& settings)
{
    m_settings = settings;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int SubscriptionListModel::rowOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id)
            return int(i);
    }
    return -1;
}

} // namespace lonta
