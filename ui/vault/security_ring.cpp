#include "security_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace lonta {

SecurityScoreRing::SecurityScoreRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SecurityScoreRing::setValue(qreal value)
{
    value = std::clamp(value, qreal(0), qreal(1));
    if (qFuzzyCompare(m_value, value))
        return;
    m_value = value;
    update();
    emit valueChanged();
}

void SecurityScoreRing::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SecurityScoreRing::setTrackColor(const QColor& color)
{
    if (m_trackColor == color)
        return;
    m_trackColor = color;
    update();
    emit trackColorChanged();
}

void SecurityScoreRing::setThickness(qreal thickness)
{
    if (qFuzzyCompare(m_thickness, thickness))
        return;
    m_thickness = thickness;
    update();
    emit thicknessChanged();
}

void SecurityScoreRing::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height());
    if (side <= m_thickness)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_thickness / 2;
    const QRectF circle(
        (width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_thickness, side - m_thickness);

    QPen pen(m_trackColor, m_thickness);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawEllipse(circle);

    if (m_value <= 0)
        return;
    pen.setColor(m_color);
    pen.setCapStyle(m_value < 1 ? Qt::RoundCap : Qt::FlatCap);
    painter->setPen(pen);
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawArc(circle, 90 * 16, -qRound(m_value * 360 * 16));
}

} // namespace lonta
