#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

namespace lonta {

// The interface's one seam for time: the clock for dates, the timer source
// for everything that waits.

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

// A one-shot timer on the GUI thread. Every timer of the interface (the
// store's save debounce, the clipboard clear, the inactivity lock, the
// one-time-code refresh, the session's jobs) is made through a TimerSource,
// so tests move time by hand instead of waiting.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(int milliseconds) = 0; // restarts a running timer
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<OneShotTimer> makeTimer(std::function<void()> onTimeout) = 0;

    static TimerSource& system(); // QTimer based
    // The source new timers come from: the installed one, or the system's.
    static TimerSource& current();
    // Installs a source (tests); nullptr restores the system's. Timers made
    // before keep the source they came from.
    static void install(TimerSource* source);
};

// Installs a timer source for the lifetime of the object (tests).
class ScopedTimerSource {
public:
    explicit ScopedTimerSource(TimerSource& source);
    ~ScopedTimerSource();
    ScopedTimerSource(const ScopedTimerSource&) = delete;
    ScopedTimerSource& operator=(const ScopedTimerSource&) = delete;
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
