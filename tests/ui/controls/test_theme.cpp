#include "icons.h"
#include "theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

// QFont and QSvgRenderer need a GUI application; the executable may already
// hold one made by another test.
class ThemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_theme";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv); // lives until the process ends
        }
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "needs a QGuiApplication";
    }
};

TEST_F(ThemeTest, ModeAndSystemPreferenceDecideDark)
{
    struct Case {
        const char* mode;
        bool systemDark;
        bool dark;
        const char* storedMode;
    };
    const Case cases[] = {
        {"light", false, false, "light"},
        {"light", true, false, "light"},
        {"dark", false, true, "dark"},
        {"dark", true, true, "dark"},
        {"system", false, false, "system"},
        {"system", true, true, "system"},
        {"sepia", true, true, "system"},
        {"", false, false, "system"},
    };
    for (const Case& c : cases) {
        Theme theme(nullptr);
        theme.setMode(QStringLiteral("light"));
        theme.setSystemDark(c.systemDark);
        theme.setMode(QString::fromLatin1(c.mode));
        EXPECT_EQ(theme.dark(), c.dark) << c.mode << " system dark " << c.systemDark;
        EXPECT_EQ(theme.mode(), QString::fromLatin1(c.storedMode));
        EXPECT_EQ(theme.background(), (c.dark ? darkPalette() : lightPalette()).background);
    }
}

TEST_F(ThemeTest, SystemChangeAppliesAtOnceOnlyInSystemMode)
{
    Theme theme(nullptr);
    theme.setSystemDark(false);
    theme.setMode(QStringLiteral("system"));
    QSignalSpy dark(&theme, &Theme::darkChanged);
    QSignalSpy palette(&theme, &Theme::paletteChanged);
    theme.setSystemDark(true);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(dark.count(), 1);
    EXPECT_EQ(palette.count(), 1);

    theme.setMode(QStringLiteral("light"));
    theme.setSystemDark(false);
    theme.setSystemDark(true);
    EXPECT_FALSE(theme.dark());
    EXPECT_EQ(dark.count(), 2);
}

TEST_F(ThemeTest, PalettesDifferAndStrengthColoursFollowTheScore)
{
    EXPECT_NE(lightPalette().background, darkPalette().background);
    EXPECT_NE(lightPalette().text, darkPalette().text);
    Theme theme(nullptr);
    theme.setMode(QStringLiteral("dark"));
    const QVariantList colours = theme.strengthColors();
    ASSERT_EQ(colours.size(), 5);
    EXPECT_EQ(colours[0].value<QColor>(), theme.danger());
    EXPECT_EQ(colours[1].value<QColor>(), theme.orange());
    EXPECT_EQ(colours[2].value<QColor>(), theme.warn());
    EXPECT_EQ(colours[3].value<QColor>(), theme.success());
    EXPECT_EQ(colours[4].value<QColor>(), theme.successStrong());
}

TEST_F(ThemeTest, FontSettingResolvesToAnInstalledFamily)
{
    const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // None of the product's fonts are registered in this test: every id falls back.
    for (const char* id : {"manrope", "inter", "jakarta", "unknown"})
        EXPECT_EQ(fontFamilyFor(QString::fromLatin1(id)), fallback) << id;

    Theme theme(nullptr);
    QSignalSpy font(&theme, &Theme::fontChanged);
    theme.setFontId(QStringLiteral("inter"));
    EXPECT_EQ(theme.fontId(), QStringLiteral("inter"));
    EXPECT_EQ(font.count(), 1);
    EXPECT_EQ(theme.bodyFont().family(), theme.fontFamily());
    EXPECT_EQ(theme.bodyFont().pixelSize(), theme.fontSizeBody());
}

TEST_F(ThemeTest, IconsAreTintedAndUnknownNamesDrawNothing)
{
    EXPECT_TRUE(hasIcon(QStringLiteral("eye")));
    EXPECT_FALSE(hasIcon(QStringLiteral("no-such-icon")));
    EXPECT_FALSE(hasIcon(QStringLiteral("../eye")));

    const QByteArray svg = tintedIconSvg(QStringLiteral("eye"), QColor(QStringLiteral("#5b5bd6")));
    EXPECT_TRUE(svg.contains("#5b5bd6"));
    EXPECT_FALSE(svg.contains("currentColor"));

    const QUrl url = iconUrl(QStringLiteral("eye-off"), QColor(QStringLiteral("#805b5bd6")));
    EXPECT_EQ(url.toString(), QStringLiteral("image://lonta-icon/eye-off/805b5bd6"));

    IconImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(QStringLiteral("eye/ffff0000"), &size, QSize(32, 32));
    EXPECT_EQ(size, QSize(32, 32));
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200) {
                EXPECT_GT(pixel.red(), 200);
                EXPECT_LT(pixel.green(), 40);
                ++red;
            }
        }
    }
    EXPECT_GT(red, 20);

    const QImage blank = provider.requestImage(QStringLiteral("no-such-icon/ffff0000"), &size, QSize(16, 16));
    EXPECT_EQ(blank.size(), QSize(16, 16));
    for (int y = 0; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(blank.pixelColor(x, y).alpha(), 0);
    }
}

} // namespace
} // namespace lonta
