#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace lonta {

// The one source of "now" for every rule that depends on the date or time.
// The app reads the system clock; tests install a fixed or stepping clock.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    static QDate today(); // the local calendar day of now()

    // Replaces the source; an empty function restores the system clock.
    static void set(Source source);
};

// Sets a fixed clock for the lifetime of the object (tests).
class ScopedClock {
public:
    explicit ScopedClock(QDateTime fixed);
    explicit ScopedClock(Clock::Source source);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace lonta
