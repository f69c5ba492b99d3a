#include "clock.h"

#include <QTimer>

namespace lonta {

namespace {
Clock::Source& source()
{
    static Clock::Source s;
    return s;
}
class QtOneShotTimer final : public OneShotTimer {
public:
    explicit QtOneShotTimer(std::function<void()> onTimeout)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<OneShotTimer> makeTimer(std::function<void()> onTimeout) override
    {
        return std::make_unique<QtOneShotTimer>(std::move(onTimeout));
    }
};

TimerSource* g_timers = nullptr;

} // namespace

TimerSource& TimerSource::system()
{
    static QtTimerSource source;
    return source;
}

TimerSource& TimerSource::current()
{
    return g_timers ? *g_timers : system();
}

void TimerSource::install(TimerSource* source)
{
    g_timers = source;
}

ScopedTimerSource::ScopedTimerSource(TimerSource& source)
{
    TimerSource::install(&source);
}

ScopedTimerSource::~ScopedTimerSource()
{
    TimerSource::install(nullptr);
}

QDateTime Clock::now()
{
    const auto& s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().toLocalTime().date();
}

void Clock::set(Source s)
{
    source() = std::move(s);
}

ScopedClock::ScopedClock(QDateTime fixed)
{
    Clock::set([fixed] { return fixed; });
}

ScopedClock::ScopedClock(Clock::Source s)
{
    Clock::set(std::move(s));
}

ScopedClock::~ScopedClock()
{
    Clock::set({});
}

} // namespace lonta
