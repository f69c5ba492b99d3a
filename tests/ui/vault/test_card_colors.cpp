#include "card_colors.h"

#include <gtest/gtest.h>

namespace lonta {
namespace {

::testing::AssertionResult near(const QColor& actual, const char* expectedHex, int tolerance = 1)
{
    const QColor expected = QColor::fromString(QLatin1String(expectedHex));
    const int dr = std::abs(actual.red() - expected.red());
    const int dg = std::abs(actual.green() - expected.green());
    const int db = std::abs(actual.blue() - expected.blue());
    if (dr <= tolerance && dg <= tolerance && db <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expectedHex;
}

TEST(Oklch, KnownColours)
{
    // The OKLCH coordinates of the sRGB primaries, white, black and a grey.
    const struct {
        Oklch oklch;
        const char* hex;
    } cases[] = {
        {{1.0, 0, 0}, "#ffffff"},
        {{0.0, 0, 0}, "#000000"},
        {{0.62796, 0.25768, 29.2339}, "#ff0000"},
        {{0.86644, 0.29483, 142.4953}, "#00ff00"},
        {{0.45201, 0.31321, 264.052}, "#0000ff"},
        {{0.96798, 0.21101, 109.7692}, "#ffff00"},
        {{0.59987, 0, 0}, "#808080"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(near(oklchToSrgb(c.oklch), c.hex)) << c.oklch.l << " " << c.oklch.c << " " << c.oklch.h;
}

TEST(Oklch, OutOfGamutIsClippedPerChannel)
{
    // Far more chroma than sRGB holds: the channels that overshoot stop at
    // the gamut's edge instead of wrapping round.
    const QColor red = oklchToSrgb({0.6, 0.4, 29});
    EXPECT_EQ(red.red(), 255);
    EXPECT_EQ(red.green(), 0);
    const QColor cyan = oklchToSrgb({0.9, 0.4, 195});
    EXPECT_EQ(cyan.red(), 0);
    EXPECT_EQ(cyan.green(), 255);
}

TEST(CardColorTable, SevenColoursInTheEditorsOrder)
{
    EXPECT_EQ(
        cardColorNames(), QStringList({"graphite", "ocean", "forest", "sunset", "violet", "rose", "gold"}));
    EXPECT_EQ(cardColor("nonsense").name, "graphite");
    EXPECT_EQ(cardColor("").name, "graphite");
    EXPECT_EQ(cardColor("rose").name, "rose");
}

TEST(CardColorTable, GradientsRunFromLightToDark)
{
    CardColors colours;
    // graphite is a pure grey; the others keep their hue family.
    EXPECT_TRUE(near(colours.start("graphite"), "#262626"));
    EXPECT_TRUE(near(colours.end("graphite"), "#0a0a0a"));
    for (const QString& name : cardColorNames()) {
        const QVariantList gradient = colours.gradient(name);
        ASSERT_EQ(gradient.size(), 2) << name.toStdString();
        const QColor start = gradient.at(0).value<QColor>();
        const QColor end = gradient.at(1).value<QColor>();
        EXPECT_EQ(start, colours.start(name));
        EXPECT_EQ(end, colours.end(name));
        EXPECT_GT(start.lightnessF(), end.lightnessF()) << name.toStdString();
        // White text must stay readable on the darker end.
        EXPECT_LT(end.lightnessF(), 0.5) << name.toStdString();
    }
    EXPECT_GT(colours.start("ocean").blue(), colours.start("ocean").red());
    EXPECT_GT(colours.start("forest").green(), colours.start("forest").red());
    EXPECT_GT(colours.start("sunset").red(), colours.start("sunset").blue());
    EXPECT_EQ(colours.gradient("unknown"), colours.gradient("graphite"));
}

} // namespace
} // namespace lonta
