/*
 * Pins the process's time zone and the current day, so that date calculations give the same
 * results on every machine. ZoneAndClock sets TZ for its lifetime and holds the fixed clock;
 * ScheduleTest owns one, starting each test at noon on 2025-03-10 in Berlin time, and lets a test
 * move the day. TZ belongs to the whole process, so tests using this must not run side by side in
 * threads.
 */
#pragma once

#include "clock.h"
#include "vault_records.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace lonta::testing {

// Runs a test in a time zone with daylight-saving changes and on a fixed
// local day, restoring the process's zone afterwards.
class ZoneAndClock {
public:
    explicit ZoneAndClock(const char* zone)
        : m_previous(
            qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt)
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has already read, so it has to be told to read TZ again
        // after each change.
        tzset();
    }
    ~ZoneAndClock()
    {
        m_clock.reset();
        if (m_previous)
            qputenv("TZ", *m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneAndClock(const ZoneAndClock&) = delete;
    ZoneAndClock& operator=(const ZoneAndClock&) = delete;

    // Today becomes `day`, at `time` local time.
    void setToday(QDate day, QTime time = QTime(12, 0))
    {
        // The old clock is ended before the new one is made; a plain assignment would destroy it
        // only after its successor had started.
        m_clock.reset();
        m_clock = std::make_unique<ScopedClock>(QDateTime(day, time));
    }

private:
    std::optional<QByteArray> m_previous;
    std::unique_ptr<ScopedClock> m_clock;
};

class ScheduleTest : public ::testing::Test {
protected:
    ScheduleTest() { m_zone.setToday(QDate(2025, 3, 10)); }

    void setToday(QDate day, QTime time = QTime(12, 0)) { m_zone.setToday(day, time); }

    static Subscription subscription(const QString& cycle, const QString& startDate, const QString& next,
        const QString& status = QStringLiteral("active"))
    {
        Subscription s;
        s.id = QStringLiteral("sub-") + cycle + QLatin1Char('-') + next;
        s.name = QStringLiteral("Service");
        s.price = 10;
        s.currency = QStringLiteral("USD");
        s.cycle = cycle;
        s.startDate = startDate;
        s.nextBillingDate = next;
        s.status = status;
        s.updatedAt = QStringLiteral("2020-01-01T00:00:00.000Z");
        return s;
    }

private:
    ZoneAndClock m_zone{"Europe/Berlin"};
};

} // namespace lonta::testing
