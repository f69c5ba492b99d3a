#pragma once

#include <QByteArray>
#include <QColor>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>

namespace lonta {

// The embedded icon set, looked up by name ("eye-off"). Icons are line
// drawings in currentColor; they are tinted when drawn.
inline constexpr auto kIconProviderId = "lonta-icon";

bool hasIcon(const QString& name);
// The SVG text of the icon with its stroke colour replaced; empty when unknown.
QByteArray tintedIconSvg(const QString& name, const QColor& color);
// image://lonta-icon/<name>/<aarrggbb>, drawn by IconImageProvider.
QUrl iconUrl(const QString& name, const QColor& color);
// Renders an icon at the requested size; unknown names give a transparent image.
QImage renderIcon(const QString& name, const QColor& color, QSize size);

class IconImageProvider : public QQuickImageProvider {
public:
    IconImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace lonta
