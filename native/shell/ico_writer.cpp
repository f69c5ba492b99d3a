#include "ico_writer.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace lonta::shell {

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

void putLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray icoFromImages(const QList<QImage>& images)
{
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() != image.height() || image.width() > 256)
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return {};
        pngs.append(png);
    }
    if (pngs.isEmpty())
        return {};

    QByteArray out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // icon
    putLe16(out, quint16(pngs.size()));
    quint32 offset = kHeaderSize + kEntrySize * quint32(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const int side = images[i].width();
        out.append(char(side == 256 ? 0 : side)); // width; 0 stands for 256
        out.append(char(side == 256 ? 0 : side)); // height
        out.append(char(0)); // no palette
        out.append(char(0)); // reserved
        putLe16(out, 1); // colour planes
        putLe16(out, 32); // bits per pixel
        putLe32(out, quint32(pngs[i].size()));
        putLe32(out, offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

} // namespace lonta::shell
