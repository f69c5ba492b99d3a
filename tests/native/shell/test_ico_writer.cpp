#include "ico_writer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

using lonta::shell::icoFromImages;

namespace {

QImage square(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

quint16 le16(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 le32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

TEST(IcoWriter, DirectoryPointsAtEachPng)
{
    const QList<QImage> images{square(16, Qt::red), square(48, Qt::green), square(256, Qt::blue)};
    const QByteArray ico = icoFromImages(images);
    ASSERT_GT(ico.size(), 6 + 3 * 16);
    EXPECT_EQ(le16(ico, 0), 0);
    EXPECT_EQ(le16(ico, 2), 1);
    EXPECT_EQ(le16(ico, 4), 3);
    const int sides[] = {16, 48, 0}; // 256 is written as 0
    for (int i = 0; i < 3; ++i) {
        const int entry = 6 + i * 16;
        EXPECT_EQ(quint8(ico[entry]), sides[i]);
        EXPECT_EQ(quint8(ico[entry + 1]), sides[i]);
        EXPECT_EQ(le16(ico, entry + 6), 32);
        const quint32 size = le32(ico, entry + 8);
        const quint32 offset = le32(ico, entry + 12);
        ASSERT_LE(offset + size, quint32(ico.size()));
        const QImage decoded = QImage::fromData(ico.mid(offset, size), "PNG");
        EXPECT_EQ(decoded.size(), images[i].size());
        EXPECT_EQ(decoded.pixelColor(3, 3), images[i].pixelColor(3, 3));
    }
}

TEST(IcoWriter, RefusesWhatAnIconCannotHold)
{
    EXPECT_TRUE(icoFromImages({}).isEmpty());
    EXPECT_TRUE(icoFromImages({QImage()}).isEmpty());
    EXPECT_TRUE(icoFromImages({square(512, Qt::red)}).isEmpty());
    EXPECT_TRUE(icoFromImages({QImage(32, 16, QImage::Format_ARGB32)}).isEmpty());
}

} // namespace
