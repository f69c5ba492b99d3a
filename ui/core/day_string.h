#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace lonta {

// The one reader and writer of a DayString (a local calendar day as text,
// YYYY-MM-DD with the year as its plain number), for the schedule, the
// translator and everything else that reads a stored day.

// Parts are split at the hyphens and are plain digits; a missing month or
// day counts as 1, and a month or day out of range carries over as on a
// calendar (2024-02-30 is March 1st). The year, and the day it all comes to,
// must lie within years 1 to 9999; anything else, like empty or unreadable
// text, gives an invalid date.
QDate dayFromString(QStringView text);

// YYYY-MM-DD with the year as its plain number; an invalid date gives the
// empty text (no date).
QString dayToString(QDate day);

} // namespace lonta
