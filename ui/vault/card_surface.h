#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The face of a card: a rounded rectangle filled with the card colour's
// gradient from the top-left to the bottom-right corner, optionally with two
// faint circles at the top right. Drawn in C++ because a Rectangle's gradient
// runs only vertically or horizontally.
class CardSurface : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString colorName READ colorName WRITE setColorName NOTIFY colorNameChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool circles READ circles WRITE setCircles NOTIFY circlesChanged)

public:
    explicit CardSurface(QQuickItem* parent = nullptr);

    QString colorName() const { return m_colorName; }
    void setColorName(const QString& name);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool circles() const { return m_circles; }
    void setCircles(bool on);

    void paint(QPainter* painter) override;

signals:
    void colorNameChanged();
    void radiusChanged();
    void circlesChanged();

private:
    QString m_colorName = QStringLiteral("graphite");
    qreal m_radius = 0;
    bool m_circles = false;
};

} // namespace lonta
