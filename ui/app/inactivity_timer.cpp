#include "inactivity_timer.h"

#include "clock.h"

#include <climits>
#include <cmath>

namespace lonta {

namespace {

int intervalFor(double minutes)
{
    if (!std::isfinite(minutes) || minutes <= 0)
        return 0;
    const double ms = minutes * 60000.0;
    return ms >= double(INT_MAX) ? INT_MAX : std::max(1, int(ms));
}

} // namespace

InactivityTimer::InactivityTimer(TimerSource& timers, std::function<void()> onTimeout)
    : m_timer(timers.makeTimer(std::move(onTimeout)))
{
}

InactivityTimer::~InactivityTimer() = default;

void InactivityTimer::setMinutes(double minutes)
{
    const int next = intervalFor(minutes);
    if (next == m_intervalMs)
        return;
    m_intervalMs = next;
    restart();
}

void InactivityTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void InactivityTimer::touch()
{
    // Also after a timeout whose lock failed: the vault is still open, so
    // the next input starts the count again.
    restart();
}

bool InactivityTimer::isRunning() const
{
    return m_timer->isActive();
}

void InactivityTimer::restart()
{
    if (m_enabled && m_intervalMs > 0)
        m_timer->start(m_intervalMs);
    else
        m_timer->stop();
}

} // namespace lonta
