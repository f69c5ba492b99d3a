#pragma once

#include "vault_document.h"
#include "vault_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lonta {

// The payment calendar's month: the payments of each day and the month's
// totals. Past days show what was recorded; today and later days also the
// charges the live schedules predict.

// One payment on a day: recorded (paid) or predicted (planned).
struct CalendarEntry {
    QString subscriptionId;
    QString name;
    QString url;
    double amount = 0;
    QString currency;
    bool paid = false;

    bool operator==(const CalendarEntry&) const = default;
};

struct CalendarMonth {
    QDate first; // the month's first day
    // One list per day of the month (index 0 is the 1st); subscriptions in
    // document order, each one's recorded payments before its planned ones.
    QList<QList<CalendarEntry>> days;
    double total = 0; // every entry, in the base currency
    double paidTotal = 0; // the recorded ones

    const QList<CalendarEntry>& entriesOn(QDate day) const;
};

// The entries of the month holding `month` (any day of it), with today from
// the shared clock.
CalendarMonth calendarMonth(const VaultDocument& document, QDate month);

// Empty cells before the 1st in a grid whose rows start on `weekStart`:
// none when the month starts on that day, six when it starts the day before.
int leadingBlankCells(QDate month, Qt::DayOfWeek weekStart = Qt::Monday);
// Cells of the whole grid: the blanks, the days and the blanks that fill the
// last row.
int gridCellCount(QDate month, Qt::DayOfWeek weekStart = Qt::Monday);
// The short weekday names of a locale ("tr-TR"), the row's first day first.
QStringList shortWeekdayNames(const QString& locale, Qt::DayOfWeek weekStart = Qt::Monday);

} // namespace lonta
