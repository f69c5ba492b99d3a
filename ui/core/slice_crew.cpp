#include "slice_crew.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace lonta {

int sliceHelpers()
{
    return std::clamp(int(std::thread::hardware_concurrency()) * 2 / 3 - 1, 1, 15);
}

QThreadPool& openingPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(sliceHelpers());
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

qint64 steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace lonta
