#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The score ring of the security report: a track circle and an arc from
// twelve o'clock, clockwise, over `value` (0 to 1) of the circle.
class SecurityScoreRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    explicit SecurityScoreRing(QQuickItem* parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    qreal thickness() const { return m_thickness; }
    void setThickness(qreal thickness);

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void colorChanged();
    void trackColorChanged();
    void thicknessChanged();

private:
    qreal m_value = 0;
    QColor m_color;
    QColor m_trackColor;
    qreal m_thickness = 10;
};

} // namespace lonta
