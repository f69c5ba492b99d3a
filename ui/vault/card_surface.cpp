#include "card_surface.h"

#include "card_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lonta {

CardSurface::CardSurface(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CardSurface::setColorName(const QString& name)
{
    if (m_colorName == name)
        return;
    m_colorName = name;
    emit colorNameChanged();
    update();
}

void CardSurface::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void CardSurface::setCircles(bool on)
{
    if (m_circles == on)
        return;
    m_circles = on;
    emit circlesChanged();
    update();
}

void CardSurface::paint(QPainter* painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty())
        return;
    CardColors colours;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, colours.start(m_colorName));
    gradient.setColorAt(1, colours.end(m_colorName));
    painter->fillPath(shape, gradient);

    if (m_circles) {
        painter->setClipPath(shape);
        painter->setBrush(colours.glow());
        const qreal h = box.height();
        painter->drawEllipse(QPointF(box.right() - 0.08 * h, box.top() + 0.02 * h), 0.55 * h, 0.55 * h);
        painter->drawEllipse(QPointF(box.right() - 0.50 * h, box.top() - 0.12 * h), 0.38 * h, 0.38 * h);
    }
}

} // namespace lonta
