// Build-time tool: renders the application icon SVG into a Windows .ico.
//   lonta-make-ico <icon.svg> <out.ico>
#include "ico_writer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Painting into an image needs no application object and no platform.
    if (argc != 3) {
        std::fprintf(stderr, "usage: lonta-make-ico <icon.svg> <out.ico>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QList<QImage> images;
    for (int side : {16, 20, 24, 32, 40, 48, 64, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        images.append(image);
    }
    const QByteArray ico = lonta::shell::icoFromImages(images);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (ico.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
