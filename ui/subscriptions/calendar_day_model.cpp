#include "calendar_day_model.h"

#include "clock.h"
#include "money.h"
#include "schedule.h"
#include "translator.h"

#include <cmath>

namespace lonta {

QList<CalendarCell> calendarCells(const CalendarMonth& month)
{
    QList<CalendarCell> cells;
    const int leading = leadingBlankCells(month.first);
    const int count = gridCellCount(month.first);
    const QDate today = Clock::today();
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        CalendarCell cell;
        cell.position = i;
        const int dayIndex = i - leading;
        if (dayIndex >= 0 && dayIndex < month.days.size()) {
            const QDate day = month.first.addDays(dayIndex);
            cell.day = dayToString(day);
            cell.today = day == today;
            cell.past = day < today;
            cell.entries = month.days.at(dayIndex);
        }
        cells.append(cell);
    }
    return cells;
}

QString dayTotalText(const QList<CalendarEntry>& entries, const Settings& settings)
{
    if (entries.isEmpty())
        return translate(QStringLiteral("cal.noPayments"));
    double total = 0;
    for (const CalendarEntry& entry : entries) {
        const double inBase = toBaseCurrency(entry.amount, entry.currency, settings);
        total += std::isfinite(inBase) ? inBase : 0.0;
    }
    return translate(QStringLiteral("cal.dayTotal"),
        {{QStringLiteral("count"), int(entries.size())},
            {QStringLiteral("total"), formatMoney(total, settings.baseCurrency)}});
}

CalendarDayModel::CalendarDayModel(QObject* parent)
    : ListModelBase(parent)
{
}

int CalendarDayModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CalendarDayModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarCell& cell = m_rows.at(index.row());
    switch (role) {
    case DayRole:
        return cell.day;
    case Qt::DisplayRole:
    case DayNumberRole:
        return cell.day.isEmpty() ? 0 : dayFromString(cell.day).day();
    case TodayRole:
        return cell.today;
    case PastRole:
        return cell.past;
    case CountRole:
        return int(cell.entries.size());
    case EntriesRole: {
        QVariantList shown;
        for (qsizetype i = 0; i < cell.entries.size() && i < kShownEntries; ++i) {
            const CalendarEntry& e = cell.entries.at(i);
            shown.append(QVariantMap{
                {QStringLiteral("subscriptionId"), e.subscriptionId},
                {QStringLiteral("name"), e.name},
                {QStringLiteral("url"), e.url},
                {QStringLiteral("paid"), e.paid},
                {QStringLiteral("tip"), e.name + QStringLiteral(" · ") + formatMoney(e.amount, e.currency)},
            });
        }
        return shown;
    }
    case MoreRole:
        return cell.entries.size() > kShownEntries ? translate(QStringLiteral("cal.more"),
                   {{QStringLiteral("count"), int(cell.entries.size()) - kShownEntries}})
                                                   : QString();
    case AccessibleNameRole:
        return cell.day.isEmpty() ? QString()
                                  : Translator::formatDate(cell.day) + QStringLiteral(", ")
                + dayTotalText(cell.entries, m_settings);
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarDayModel::roleNames() const
{
    return {
        {DayRole, "day"},
        {DayNumberRole, "dayNumber"},
        {TodayRole, "isToday"},
        {PastRole, "isPast"},
        {CountRole, "count"},
        {EntriesRole, "entries"},
        {MoreRole, "more"},
        {AccessibleNameRole, "accessibleName"},
    };
}

void CalendarDayModel::setCells(QList<CalendarCell> cells, const Settings& settings)
{
    m_settings = settings;
    syncRows(m_rows, std::move(cells), [](const CalendarCell& cell) {
        return cell.day.isEmpty() ? QString::number(cell.position) : cell.day;
    });
}

void CalendarDayModel::refreshTexts(const Settings& settings)
{
    m_settings = settings;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

} // namespace lonta
