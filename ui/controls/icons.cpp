#include "icons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace lonta {

namespace {

constexpr int kNaturalSize = 24;

QString iconPath(const QString& name)
{
    return QStringLiteral(":/lonta/icons/%1.svg").arg(name);
}

bool isValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    return std::all_of(name.begin(), name.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'; });
}

} // namespace

bool hasIcon(const QString& name)
{
    return isValidName(name) && QFile::exists(iconPath(name));
}

QByteArray tintedIconSvg(const QString& name, const QColor& color)
{
    if (!isValidName(name))
        return {};
    QFile file(iconPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

QUrl iconUrl(const QString& name, const QColor& color)
{
    const QString argb = color.name(QColor::HexArgb).mid(1);
    return QUrl(QStringLiteral("image://%1/%2/%3").arg(QLatin1String(kIconProviderId), name, argb));
}

QImage renderIcon(const QString& name, const QColor& color, QSize size)
{
    if (!size.isValid() || size.isEmpty())
        size = QSize(kNaturalSize, kNaturalSize);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QByteArray svg = tintedIconSvg(name, color);
    if (svg.isEmpty())
        return image;
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const auto slash = id.indexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    QColor color(Qt::black);
    if (slash >= 0) {
        const QColor parsed(QLatin1Char('#') + id.mid(slash + 1));
        if (parsed.isValid())
            color = parsed;
    }
    QSize target = requestedSize;
    if (target.width() <= 0 && target.height() > 0)
        target.setWidth(target.height());
    if (target.height() <= 0 && target.width() > 0)
        target.setHeight(target.width());
    const QImage image = renderIcon(name, color, target);
    if (size)
        *size = image.size();
    return image;
}

} // namespace lonta
