// The DayString reader: whatever the text, reading never crashes; a day it
// reads lies within years 1 to 9999 and writes back to text that reads to
// the same day; and day differences never wrap.

#include "day_string.h"
#include "fuzz_check.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QDate day = lonta::dayFromString(text);
    if (!day.isValid())
        return 0;
    FUZZ_CHECK(day.year() >= 1 && day.year() <= 9999);
    const QString written = lonta::dayToString(day);
    FUZZ_CHECK(lonta::dayFromString(written) == day);
    FUZZ_CHECK(lonta::dayToString(lonta::dayFromString(written)) == written);
    // Within the readable years every difference fits an int.
    const qint64 span = QDate(1, 1, 1).daysTo(day);
    FUZZ_CHECK(span >= 0 && span <= QDate(1, 1, 1).daysTo(QDate(9999, 12, 31)));
    return 0;
}
