#include "day_string.h"

#include <optional>

namespace lonta {

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// Nine digits always fit an int, and no real part is longer.
constexpr qsizetype kMaxDigits = 9;

// Digits only, no sign or spaces; an empty part is "missing".
std::optional<int> readPart(QStringView part, int missing)
{
    if (part.isEmpty())
        return missing;
    if (part.size() > kMaxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool inRange(QDate day)
{
    return day.isValid() && day.year() >= kFirstYear && day.year() <= kLastYear;
}

void appendTwoDigits(QString& out, int n)
{
    out.append(QLatin1Char(char('0' + n / 10)));
    out.append(QLatin1Char(char('0' + n % 10)));
}

} // namespace

QDate dayFromString(QStringView text)
{
    if (text.isEmpty())
        return {};
    const qsizetype firstDash = text.indexOf(QLatin1Char('-'));
    const QStringView yearPart = firstDash < 0 ? text : text.left(firstDash);
    QStringView monthPart;
    QStringView dayPart;
    if (firstDash >= 0) {
        const QStringView rest = text.mid(firstDash + 1);
        const qsizetype secondDash = rest.indexOf(QLatin1Char('-'));
        monthPart = secondDash < 0 ? rest : rest.left(secondDash);
        if (secondDash >= 0) {
            dayPart = rest.mid(secondDash + 1);
            if (dayPart.contains(QLatin1Char('-')))
                return {};
        }
    }
    if (yearPart.isEmpty())
        return {};
    const auto year = readPart(yearPart, 1);
    const auto month = readPart(monthPart, 1);
    const auto day = readPart(dayPart, 1);
    if (!year || !month || !day || *year < kFirstYear || *year > kLastYear)
        return {};
    if (*month >= 1 && *month <= 12 && *day >= 1 && *day <= 28)
        return QDate(*year, *month, *day);
    // Out-of-range parts carry over the way a calendar counts, but not past
    // the years a DayString can hold: day arithmetic stays within an int.
    const QDate carried = QDate(*year, 1, 1).addMonths(*month - 1).addDays(*day - 1);
    return inRange(carried) ? carried : QDate();
}

QString dayToString(QDate day)
{
    if (!day.isValid())
        return {};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    if (year >= 1000 && year <= 9999) {
        // The common case, written in place: the rollover writes one per payment.
        QString out(10, Qt::Uninitialized);
        QChar* p = out.data();
        p[0] = QLatin1Char(char('0' + year / 1000));
        p[1] = QLatin1Char(char('0' + year / 100 % 10));
        p[2] = QLatin1Char(char('0' + year / 10 % 10));
        p[3] = QLatin1Char(char('0' + year % 10));
        p[4] = QLatin1Char('-');
        p[5] = QLatin1Char(char('0' + month / 10));
        p[6] = QLatin1Char(char('0' + month % 10));
        p[7] = QLatin1Char('-');
        p[8] = QLatin1Char(char('0' + dayOfMonth / 10));
        p[9] = QLatin1Char(char('0' + dayOfMonth % 10));
        return out;
    }
    QString out = QString::number(year);
    out.reserve(out.size() + 6);
    out.append(QLatin1Char('-'));
    appendTwoDigits(out, month);
    out.append(QLatin1Char('-'));
    appendTwoDigits(out, dayOfMonth);
    return out;
}

} // namespace lonta
