#include "clock.h"

namespace lonta {

namespace {
Clock::Source& source()
{
    static Clock::Source s;
    return s;
}
} // namespace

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
