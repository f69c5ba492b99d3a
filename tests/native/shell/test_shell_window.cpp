#include "shell.h"

#include <cstdlib>
#include <gtest/gtest.h>

using lonta::shell::centredGeometry;

namespace {

struct PlacementCase {
    const char* what;
    QRect freeArea;
    QRect expected;
};

TEST(WindowPlacement, CentredAtItsSizeOrWhatTheScreenAllows)
{
    const QSize wanted(1280, 820);
    const QSize minimum(960, 640);
    const PlacementCase cases[] = {
        {"full HD", QRect(0, 0, 1920, 1080), QRect(320, 130, 1280, 820)},
        {"second screen with a panel", QRect(1920, 32, 2560, 1408), QRect(2560, 326, 1280, 820)},
        {"small screen", QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 700)},
        {"tiny screen", QRect(0, 0, 800, 600), QRect(0, 0, 960, 640)},
        {"tiny screen below a panel", QRect(0, 40, 800, 560), QRect(0, 40, 960, 640)},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = centredGeometry(c.freeArea, wanted, minimum);
        EXPECT_EQ(placed.size(), c.expected.size());
        // Centred to within the pixel that an odd difference leaves over.
        EXPECT_LE(std::abs(placed.x() - c.expected.x()), 1);
        EXPECT_LE(std::abs(placed.y() - c.expected.y()), 1);
    }
}

} // namespace
