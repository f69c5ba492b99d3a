#include "calendar.h"

#include "clock.h"
#include "money.h"
#include "schedule.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace lonta {

const QList<CalendarEntry>& CalendarMonth::entriesOn(QDate day) const
{
    static const QList<CalendarEntry> none;
    if (!day.isValid() || day.year() != first.year() || day.month() != first.month())
        return none;
    return days.at(day.day() - 1);
}

CalendarMonth calendarMonth(const VaultDocument& document, QDate month)
{
    CalendarMonth out;
    out.first = QDate(month.year(), month.month(), 1);
    const QDate last = out.first.addDays(out.first.daysInMonth() - 1);
    out.days.resize(out.first.daysInMonth());
    const QString firstText = dayToString(out.first);
    const QString lastText = dayToString(last);
    const QDate plannedFrom = std::max(out.first, Clock::today());
    const Settings& settings = document.settings();

    auto add = [&](QDate day, CalendarEntry entry) {
        const double inBase = toBaseCurrency(entry.amount, entry.currency, settings);
        const double counted = std::isfinite(inBase) ? inBase : 0.0;
        out.total += counted;
        if (entry.paid)
            out.paidTotal += counted;
        out.days[day.day() - 1].append(std::move(entry));
    };

    for (const Subscription& s : document.subscriptions()) {
        for (const Payment& p : s.payments) {
            // Compared as text, as days are stored; then read for the cell.
            if (p.date < firstText || p.date > lastText)
                continue;
            const QDate day = dayFromString(p.date);
            if (!day.isValid() || day < out.first || day > last)
                continue;
            add(day, {s.id, s.name, s.url, p.amount, p.currency, true});
        }
        if (isLive(s)) {
            for (const QDate day : occurrencesBetween(s, plannedFrom, last))
                add(day, {s.id, s.name, s.url, s.price, s.currency, false});
        }
    }
    return out;
}

int leadingBlankCells(QDate month, Qt::DayOfWeek weekStart)
{
    const QDate first(month.year(), month.month(), 1);
    return (first.dayOfWeek() - int(weekStart) + 7) % 7;
}

int gridCellCount(QDate month, Qt::DayOfWeek weekStart)
{
    const int used = leadingBlankCells(month, weekStart) + month.daysInMonth();
    return (used + 6) / 7 * 7;
}

QStringList shortWeekdayNames(const QString& locale, Qt::DayOfWeek weekStart)
{
    const QLocale qLocale(QString(locale).replace(QLatin1Char('-'), QLatin1Char('_')));
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names.append(qLocale.standaloneDayName((int(weekStart) - 1 + i) % 7 + 1, QLocale::ShortFormat));
    return names;
}

} // namespace lonta
