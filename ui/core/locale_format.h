#pragma once

#include <QDate>
#include <QString>

// Locale formats from ICU's CLDR data. Each takes the BCP 47 tag of the
// locale ("tr-TR", "en-US") so that callers choose it; the Translator passes
// the one of the interface language.
namespace lonta::locale_format {

// A calendar day is formatted as that day, whatever the machine's time zone.
QString longDate(QDate day, const QString& locale); // March 5, 2025 / 5 Mart 2025
QString shortDate(QDate day, const QString& locale); // Mar 5 / 5 Mar
QString shortMonth(QDate day, const QString& locale); // Mar
QString longMonth(QDate day, const QString& locale); // March 2025 / Mart 2025

enum class TimeUnit { Day, Month, Year };

// "Automatic" phrasing: yesterday / today / tomorrow where the locale has a
// word for it, else "in 3 days" / "3 days ago".
QString relativeTime(int offset, TimeUnit unit, const QString& locale);

// 0.25 gives 25% / %25; no fraction digits, halves rounded away from zero.
QString percent(double fraction, const QString& locale);

} // namespace lonta::locale_format
