#pragma once

#include <functional>
#include <memory>

namespace lonta {

class OneShotTimer;
class TimerSource;

// Locks after a stretch without input: every touch() starts the full length
// again. Runs only while enabled and while the length is above zero.
class InactivityTimer {
public:
    InactivityTimer(TimerSource& timers, std::function<void()> onTimeout);
    ~InactivityTimer();

    // Minutes of the setting; 0 (or less, or not a number) means never. A
    // change of length starts the timer afresh.
    void setMinutes(double minutes);
    void setEnabled(bool enabled);
    void touch();

    bool isRunning() const;
    int intervalMs() const { return m_intervalMs; } // 0 = never

private:
    void restart();

    std::unique_ptr<OneShotTimer> m_timer;
    int m_intervalMs = 0;
    bool m_enabled = false;
};

} // namespace lonta
