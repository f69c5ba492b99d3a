#pragma once

#include "money.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace lonta {

// Where the bars of the spending chart stand, in the units of its 600 × 180
// drawing area: margins 8 left and right, 12 at the top, 1 at the bottom.
struct SpendingChartLayout {
    static constexpr double kWidth = 600;
    static constexpr double kHeight = 180;
    static constexpr double kLeft = 8;
    static constexpr double kRight = 8;
    static constexpr double kTop = 12;
    static constexpr double kBottom = 1;
    static constexpr double kMaxBarWidth = 28;
    static constexpr double kBarShare = 0.55;
    static constexpr double kMaxRadius = 4;

    double scale = 1; // the total at the top of the scale
    double slotWidth = 0;
    QList<QRectF> bars; // one per month; empty for a total of 0

    double baseline() const { return kHeight - kBottom; }
    // The y of a share (0.25 for 25 %) of the scale.
    double gridY(double share) const { return kTop + (1 - share) * (baseline() - kTop); }
    // The month under an x, or -1.
    int slotAt(double x) const;

    friend bool operator==(const SpendingChartLayout&, const SpendingChartLayout&) = default;
};

SpendingChartLayout spendingChartLayout(const QList<MonthTotal>& series);

struct SpendingChartShapes;

// The dashboard's spending chart: one bar per month, solid for recorded
// months and hatched for projected ones, over dashed grid lines, with the
// month names below. It scales with its width and draws at the screen's
// pixel density. A month is highlighted by the pointer or, with the
// keyboard focus, by Left and Right; the tip's texts describe it. Given more
// height than its width asks for, the drawing area grows taller, up to half
// its width, so that the chart fills its panel.
class SpendingChartPlot : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY seriesChanged)
    Q_PROPERTY(int highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY seriesChanged)
    Q_PROPERTY(QColor barColor MEMBER m_barColor WRITE setBarColor NOTIFY lookChanged)
    Q_PROPERTY(QColor gridColor MEMBER m_gridColor WRITE setGridColor NOTIFY lookChanged)
    Q_PROPERTY(QColor slotColor MEMBER m_slotColor WRITE setSlotColor NOTIFY lookChanged)
    Q_PROPERTY(QColor labelColor MEMBER m_labelColor WRITE setLabelColor NOTIFY lookChanged)
    Q_PROPERTY(QColor strongLabelColor MEMBER m_strongLabelColor WRITE setStrongLabelColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font WRITE setFont NOTIFY lookChanged)
    // The height of the drawing area (from 0.3 to 0.5 of the width) and of
    // the month names under it.
    Q_PROPERTY(qreal plotHeight READ plotHeight NOTIFY geometryUpdated)
    Q_PROPERTY(qreal labelHeight READ labelHeight NOTIFY lookChanged)
    // The highlighted month's tip: where it points (the top centre of the
    // bar, or of the base line), and its three lines.
    Q_PROPERTY(QPointF tipAnchor READ tipAnchor NOTIFY tipChanged)
    Q_PROPERTY(QString tipTitle READ tipTitle NOTIFY tipChanged)
    Q_PROPERTY(QString tipAmount READ tipAmount NOTIFY tipChanged)
    Q_PROPERTY(QString tipNote READ tipNote NOTIFY tipChanged)

public:
    explicit SpendingChartPlot(QQuickItem* parent = nullptr);
    ~SpendingChartPlot() override;

    QVariantList series() const { return m_seriesValue; }
    void setSeries(const QVariantList& series);
    QString currency() const { return m_currency; }
    void setCurrency(const QString& currency);
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int index);
    int currentIndex() const { return m_currentIndex; }

    void setBarColor(const QColor& color);
    void setGridColor(const QColor& color);
    void setSlotColor(const QColor& color);
    void setLabelColor(const QColor& color);
    void setStrongLabelColor(const QColor& color);
    void setFont(const QFont& font);

    qreal plotHeight() const;
    qreal labelHeight() const;
    QPointF tipAnchor() const;
    QString tipTitle() const;
    QString tipAmount() const;
    QString tipNote() const;

    const QList<MonthTotal>& months() const { return m_series; }
    void paint(QPainter* painter) override;

signals:
    void seriesChanged();
    void highlightedChanged();
    void lookChanged();
    void geometryUpdated();
    void tipChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Pixels per drawing unit, across and down.
    qreal unitX() const { return width() / SpendingChartLayout::kWidth; }
    qreal unitY() const { return plotHeight() / SpendingChartLayout::kHeight; }
    void updateImplicitHeight();
    void setLook(QColor& member, const QColor& value);
    SpendingChartShapes shapes() const;
    // Starts drawing the shapes as they now stand, unless they are drawn
    // or on their way.
    void drawAhead();

    struct Drawn;
    std::shared_ptr<Drawn> m_drawn;

    QVariantList m_seriesValue;
    QList<MonthTotal> m_series;
    QStringList m_labels;
    SpendingChartLayout m_layout;
    QString m_currency;
    int m_highlighted = -1;
    int m_currentIndex = -1;
    QColor m_barColor;
    QColor m_gridColor;
    QColor m_slotColor;
    QColor m_labelColor;
    QColor m_strongLabelColor;
    QFont m_font;
};

} // namespace lonta
