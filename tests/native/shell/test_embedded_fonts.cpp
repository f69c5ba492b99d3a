#include "embedded_fonts.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

using lonta::shell::embeddedFontFamilies;
using lonta::shell::registerEmbeddedFonts;

namespace {

const QStringList& registered()
{
    static const QStringList families = registerEmbeddedFonts();
    return families;
}

// How much ink a line of text leaves: more for a heavier weight.
qint64 ink(const QString& family, int weight)
{
    QFont font(family);
    font.setPixelSize(24);
    font.setWeight(QFont::Weight(weight));
    QImage image(900, 60, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(10, 42, QStringLiteral("Lonta keeps passwords and subscriptions"));
    painter.end();
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - line[x];
    }
    return sum;
}

TEST(EmbeddedFonts, RegistersTheFiveFamilies)
{
    for (const QString& family : embeddedFontFamilies())
        EXPECT_TRUE(registered().contains(family)) << family.toStdString();
    EXPECT_EQ(registered().size(), embeddedFontFamilies().size()) << registered().join(u", ").toStdString();
}

// Every weight is a real face of its own, not the variable font's default
// (Thin for Montserrat) drawn with fake bold.
TEST(EmbeddedFonts, EachWeightDrawsHeavierThanTheLast)
{
    registered();
    for (const QString& family : embeddedFontFamilies()) {
        SCOPED_TRACE(family.toStdString());
        qint64 previous = 0;
        for (int weight : {400, 500, 600, 700}) {
            const QRawFont raw = QRawFont::fromFont([&] {
                QFont font(family);
                font.setWeight(QFont::Weight(weight));
                return font;
            }());
            EXPECT_EQ(raw.familyName(), family);
            EXPECT_EQ(raw.weight(), weight);
            const qint64 drawn = ink(family, weight);
            EXPECT_GT(drawn, previous) << "weight " << weight;
            previous = drawn;
        }
    }
}

struct ScriptCase {
    const char* family;
    const char* sample;
};

// Each family covers the scripts of its subsets in one file; Turkish letters
// everywhere.
TEST(EmbeddedFonts, CoverTheirScripts)
{
    const char* turkish = "ğĞşŞıİçÇöÖüÜ₺€";
    const char* cyrillic = "Привет";
    const char* greek = "Καλημέρα";
    const char* vietnamese = "Tiếng Việt";
    const ScriptCase cases[] = {
        {"Inter", turkish},
        {"Inter", cyrillic},
        {"Inter", greek},
        {"Inter", vietnamese},
        {"Manrope", turkish},
        {"Manrope", cyrillic},
        {"Manrope", greek},
        {"Manrope", vietnamese},
        {"Montserrat", turkish},
        {"Montserrat", cyrillic},
        {"Montserrat", vietnamese},
        {"DM Sans", turkish},
        {"Plus Jakarta Sans", turkish},
        {"Plus Jakarta Sans", vietnamese},
    };
    registered();
    for (const ScriptCase& c : cases) {
        QFont font(QString::fromLatin1(c.family));
        for (int weight : {400, 700}) {
            font.setWeight(QFont::Weight(weight));
            const QRawFont raw = QRawFont::fromFont(font);
            for (QChar ch : QString::fromUtf8(c.sample)) {
                if (ch.isSpace())
                    continue;
                EXPECT_TRUE(raw.supportsCharacter(ch))
                    << c.family << " " << weight << " lacks " << QString(ch).toStdString();
            }
        }
    }
}

} // namespace
