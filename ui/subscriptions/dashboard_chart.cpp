#include "dashboard_chart.h"

#include "clock.h"
#include "translator.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QThreadPool>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace lonta {

namespace {

using L = SpendingChartLayout;

constexpr double kFadedOpacity = 0.55;
constexpr double kLabelGap = 6; // between the drawing area and the month names
constexpr double kHatchGap = 5; // between the strokes of a projected bar, along the x axis
constexpr double kHatchPen = 1.5;

// A bar with its top corners rounded.
QPainterPath barPath(const QRectF& bar, qreal radius)
{
    QPainterPath path;
    const qreal r = std::min({radius, bar.width() / 2, bar.height()});
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.left(), bar.top(), bar.left() + r, bar.top());
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + r);
    path.lineTo(bar.right(), bar.bottom());
    path.closeSubpath();
    return path;
}

// One square of the projected bars' hatching, in device pixels: diagonal
// strokes rising to the right, `gap` apart along the x axis, drawn so that
// copies of the square join without a seam. Filling a bar with it costs one
// fill; stroking each line through the bar's outline as a clip cost a
// rasterisation per line, which the software renderer spreads over threads.
QImage hatchTile(const QColor& color, qreal gap, qreal penWidth, qreal dpr)
{
    const int side = std::max(1, int(std::lround(gap * dpr)));
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, penWidth * dpr, Qt::SolidLine, Qt::FlatCap));
    // The line x + y = side crosses the square; its neighbours x + y = 0 and
    // x + y = 2 side touch the two corners it leaves out.
    for (int k = 0; k <= 2; ++k) {
        const qreal c = qreal(k * side);
        painter.drawLine(QPointF(c - side - penWidth * dpr, side + penWidth * dpr),
            QPointF(c + penWidth * dpr, -penWidth * dpr));
    }
    return tile;
}

QString currentMonthKey()
{
    const QDate today = Clock::today();
    return QStringLiteral("%1-%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

int SpendingChartLayout::slotAt(double x) const
{
    if (bars.isEmpty() || slotWidth <= 0 || x < kLeft || x >= kWidth - kRight)
        return -1;
    return std::clamp(int((x - kLeft) / slotWidth), 0, int(bars.size()) - 1);
}

SpendingChartLayout spendingChartLayout(const QList<MonthTotal>& series)
{
    SpendingChartLayout layout;
    double largest = 0;
    for (const MonthTotal& month : series)
        largest = std::max(largest, month.total);
    layout.scale = largest < 1 ? 1 : largest;
    if (series.isEmpty())
        return layout;
    layout.slotWidth = (L::kWidth - L::kLeft - L::kRight) / double(series.size());
    const double barWidth = std::min(L::kMaxBarWidth, L::kBarShare * layout.slotWidth);
    const double height = layout.baseline() - L::kTop;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const double total = series.at(i).total;
        if (!(total > 0)) {
            layout.bars.append(QRectF());
            continue;
        }
        const double barHeight = std::min(total, layout.scale) / layout.scale * height;
        const double centre = L::kLeft + layout.slotWidth * (double(i) + 0.5);
        layout.bars.append(QRectF(centre - barWidth / 2, layout.baseline() - barHeight, barWidth, barHeight));
    }
    return layout;
}

// What the plot's shapes (all but the month names) are drawn from, copied
// so that they can be drawn on another thread.
struct SpendingChartShapes {
    QSizeF size; // the item's
    qreal dpr = 1;
    qreal plotHeight = 0;
    qreal labelHeight = 0;
    SpendingChartLayout layout;
    QList<bool> projected; // by month
    int highlighted = -1;
    QColor barColor;
    QColor gridColor;
    QColor slotColor;

    friend bool operator==(const SpendingChartShapes&, const SpendingChartShapes&) = default;

    qreal unitX() const { return size.width() / L::kWidth; }
    qreal unitY() const { return plotHeight / L::kHeight; }
};

namespace {

void drawShapes(QPainter* painter, const SpendingChartShapes& s)
{
    const qreal u = s.unitX();
    const qreal v = s.unitY();
    painter->setRenderHint(QPainter::Antialiasing);

    // The highlighted slot, behind everything.
    if (s.highlighted >= 0 && s.slotColor.alpha() > 0) {
        const double left = L::kLeft + s.layout.slotWidth * s.highlighted;
        const QRectF slot(left * u + 1, L::kTop * v / 2, s.layout.slotWidth * u - 2,
            s.plotHeight - L::kTop * v / 2 + s.labelHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(s.slotColor);
        painter->drawRoundedRect(slot, 6, 6);
    }

    // Lines on whole device pixels stay sharp at any scale.
    const qreal dpr = s.dpr;
    auto crisp = [dpr](qreal y) { return (std::floor(y * dpr) + 0.5) / dpr; };
    const qreal x0 = L::kLeft * u;
    const qreal x1 = (L::kWidth - L::kRight) * u;
    QPen grid(s.gridColor, 1);
    grid.setCosmetic(true);
    grid.setDashPattern({4, 4});
    painter->setPen(grid);
    for (const double share : {0.25, 0.5, 0.75, 1.0}) {
        const qreal y = crisp(s.layout.gridY(share) * v);
        painter->drawLine(QPointF(x0, y), QPointF(x1, y));
    }
    QPen base(s.gridColor, 1);
    base.setCosmetic(true);
    painter->setPen(base);
    const qreal baseY = crisp(s.layout.baseline() * v);
    painter->drawLine(QPointF(x0, baseY), QPointF(x1, baseY));

    // Bars of one colour are filled together (bars never overlap), and the
    // hatching of each after them: every fill is a pass of the rasteriser.
    const qreal radius = L::kMaxRadius * std::min(u, v);
    QPainterPath solid[2]; // by whether faded
    QPainterPath pale[2];
    struct Hatched {
        QRectF bar;
        QPainterPath path;
        bool faded;
    };
    QVarLengthArray<Hatched, 12> hatched;
    for (qsizetype i = 0; i < s.projected.size(); ++i) {
        const QRectF bar = s.layout.bars.value(i);
        if (bar.isNull())
            continue;
        const QRectF scaled(bar.left() * u, bar.top() * v, bar.width() * u, bar.bottom() * v - bar.top() * v);
        const QPainterPath path = barPath(scaled, radius);
        const bool faded = s.highlighted >= 0 && s.highlighted != i;
        if (!s.projected.at(i)) {
            solid[faded].addPath(path);
            continue;
        }
        // Hatched: a pale fill crossed by diagonal strokes, the strokes
        // starting from the bar's top left corner.
        pale[faded].addPath(path);
        hatched.append({scaled, path, faded});
    }
    QColor paleColor = s.barColor;
    paleColor.setAlphaF(0.14f);
    for (const bool faded : {false, true}) {
        const qreal opacity = faded ? kFadedOpacity : 1.0;
        for (const auto& [path, color] :
            {std::pair{&solid[faded], s.barColor}, std::pair{&pale[faded], paleColor}}) {
            if (path->isEmpty())
                continue;
            painter->setOpacity(opacity);
            painter->fillPath(*path, color);
        }
    }
    if (!hatched.isEmpty()) {
        QColor stroke = s.barColor;
        stroke.setAlphaF(0.8f);
        const QImage hatch = hatchTile(stroke, kHatchGap, kHatchPen, dpr);
        for (const Hatched& h : hatched) {
            QBrush strokes(hatch);
            strokes.setTransform(
                QTransform::fromTranslate(h.bar.left(), h.bar.top()).scale(1 / dpr, 1 / dpr));
            painter->setOpacity(h.faded ? kFadedOpacity : 1.0);
            painter->fillPath(h.path, strokes);
        }
    }
    painter->setOpacity(1.0);
}

// The shapes at the item's size and pixel density, on a clear ground.
QImage shapesImage(const SpendingChartShapes& s)
{
    const QSize pixels(int(std::ceil(s.size.width() * s.dpr)), int(std::ceil(s.size.height() * s.dpr)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s.dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawShapes(&painter, s);
    return image;
}

} // namespace

// The shapes drawn away from the GUI thread, where every fill of the raster
// engine would wait for other threads to take its rows. One drawing at a
// time, on a thread of the pool, of the shapes last asked for; the plot
// waits for it before it goes.
struct SpendingChartPlot::Drawn {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<SpendingChartShapes> wanted; // next
    std::optional<SpendingChartShapes> inHand; // being drawn
    SpendingChartShapes shapes; // those of `image`
    QImage image;
    bool drawing = false;

    void ask(SpendingChartShapes s, const std::shared_ptr<Drawn>& self)
    {
        std::unique_lock lock(mutex);
        if (inHand && *inHand == s) {
            wanted.reset(); // being drawn: nothing after it
            return;
        }
        if (!drawing && !image.isNull() && shapes == s)
            return;
        wanted = std::move(s);
        if (drawing)
            return;
        drawing = true;
        QThreadPool::globalInstance()->start([self] { self->draw(); });
    }

    void draw()
    {
        std::unique_lock lock(mutex);
        while (wanted) {
            inHand = std::move(wanted);
            wanted.reset();
            lock.unlock();
            QImage drawn;
            try {
                drawn = shapesImage(*inHand);
            } catch (...) {
                // Drawn again when next asked for (memory ran out).
            }
            lock.lock();
            shapes = std::move(*inHand);
            inHand.reset();
            image = std::move(drawn);
        }
        drawing = false;
        changed.notify_all();
    }

    // The image of `s`, drawn now if it is not on its way.
    QImage imageOf(const SpendingChartShapes& s, const std::shared_ptr<Drawn>& self)
    {
        ask(s, self);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !drawing; });
        return image;
    }

    void finish()
    {
        std::unique_lock lock(mutex);
        wanted.reset();
        changed.wait(lock, [&] { return !drawing; });
    }
};

SpendingChartPlot::SpendingChartPlot(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_drawn(std::make_shared<Drawn>())
{
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    setFlag(ItemAcceptsInputMethod, false);
    updateImplicitHeight();
}

SpendingChartPlot::~SpendingChartPlot()
{
    m_drawn->finish();
}

void SpendingChartPlot::setSeries(const QVariantList& series)
{
    m_seriesValue = series;
    m_series.clear();
    for (const QVariant& value : series) {
        const QVariantMap month = value.toMap();
        m_series.append(
            {month.value(QStringLiteral("key")).toString(), month.value(QStringLiteral("total")).toDouble(),
                month.value(QStringLiteral("projected")).toBool()});
    }
    m_layout = spendingChartLayout(m_series);
    m_labels.clear();
    for (const MonthTotal& month : m_series)
        m_labels.append(Translator::formatMonth(month.key, QStringLiteral("short")));
    const QString current = currentMonthKey();
    m_currentIndex = -1;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        if (!m_series.at(i).projected && m_series.at(i).key == current)
            m_currentIndex = int(i);
    }
    if (m_highlighted >= m_series.size())
        m_highlighted = -1;
    update();
    drawAhead();
    emit seriesChanged();
    emit tipChanged();
}

void SpendingChartPlot::setCurrency(const QString& currency)
{
    if (m_currency == currency)
        return;
    m_currency = currency;
    emit seriesChanged();
    emit tipChanged();
}

void SpendingChartPlot::setHighlighted(int index)
{
    if (index < -1 || index >= m_series.size())
        index = -1;
    if (m_highlighted == index)
        return;
    m_highlighted = index;
    update();
    drawAhead();
    emit highlightedChanged();
    emit tipChanged();
}

void SpendingChartPlot::setLook(QColor& member, const QColor& value)
{
    if (member == value)
        return;
    member = value;
    update();
    drawAhead();
    emit lookChanged();
}

void SpendingChartPlot::setBarColor(const QColor& color)
{
    setLook(m_barColor, color);
}

void SpendingChartPlot::setGridColor(const QColor& color)
{
    setLook(m_gridColor, color);
}

void SpendingChartPlot::setSlotColor(const QColor& color)
{
    setLook(m_slotColor, color);
}

void SpendingChartPlot::setLabelColor(const QColor& color)
{
    setLook(m_labelColor, color);
}

void SpendingChartPlot::setStrongLabelColor(const QColor& color)
{
    setLook(m_strongLabelColor, color);
}

void SpendingChartPlot::setFont(const QFont& font)
{
    if (m_font == font)
        return;
    m_font = font;
    updateImplicitHeight();
    update();
    drawAhead();
    emit lookChanged();
}

qreal SpendingChartPlot::plotHeight() const
{
    const qreal natural = L::kHeight / L::kWidth * width();
    return std::clamp(height() - labelHeight(), natural, width() / 2);
}

qreal SpendingChartPlot::labelHeight() const
{
    QFont bold = m_font;
    bold.setWeight(QFont::Bold);
    return kLabelGap + std::ceil(QFontMetricsF(bold).height());
}

QPointF SpendingChartPlot::tipAnchor() const
{
    if (m_highlighted < 0)
        return {};
    const double centre = L::kLeft + m_layout.slotWidth * (m_highlighted + 0.5);
    const QRectF& bar = m_layout.bars.at(m_highlighted);
    return {centre * unitX(), (bar.isNull() ? m_layout.baseline() : bar.top()) * unitY()};
}

QString SpendingChartPlot::tipTitle() const
{
    if (m_highlighted < 0)
        return {};
    return Translator::formatMonth(m_series.at(m_highlighted).key, QStringLiteral("long"));
}

QString SpendingChartPlot::tipAmount() const
{
    if (m_highlighted < 0)
        return {};
    return formatMoney(m_series.at(m_highlighted).total, m_currency);
}

QString SpendingChartPlot::tipNote() const
{
    if (m_highlighted < 0)
        return {};
    if (m_series.at(m_highlighted).projected)
        return translate(QStringLiteral("dash.projected"));
    if (m_highlighted == m_currentIndex)
        return translate(QStringLiteral("dash.paidPlusDue"));
    return translate(QStringLiteral("dash.actual"));
}

void SpendingChartPlot::updateImplicitHeight()
{
    setImplicitHeight(L::kHeight / L::kWidth * width() + labelHeight());
}

void SpendingChartPlot::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        updateImplicitHeight();
    if (newGeometry.size() != oldGeometry.size()) {
        drawAhead();
        emit geometryUpdated();
        emit tipChanged();
    }
}

void SpendingChartPlot::hoverMoveEvent(QHoverEvent* event)
{
    const QPointF at = event->position();
    const qreal u = unitX();
    setHighlighted(u > 0 && at.y() <= height() ? m_layout.slotAt(at.x() / u) : -1);
}

void SpendingChartPlot::hoverLeaveEvent(QHoverEvent* event)
{
    Q_UNUSED(event)
    if (!hasActiveFocus())
        setHighlighted(-1);
}

void SpendingChartPlot::keyPressEvent(QKeyEvent* event)
{
    const int last = int(m_series.size()) - 1;
    if (last < 0 || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        event->ignore();
        return;
    }
    const int from = m_highlighted >= 0 ? m_highlighted : std::max(m_currentIndex, 0);
    const int step = event->key() == Qt::Key_Left ? -1 : 1;
    setHighlighted(m_highlighted < 0 ? from : std::clamp(from + step, 0, last));
    event->accept();
}

void SpendingChartPlot::focusInEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusInEvent(event);
    // The keyboard starts on this month, with its tip showing.
    if (m_highlighted < 0 && !m_series.isEmpty())
        setHighlighted(std::max(m_currentIndex, 0));
}

void SpendingChartPlot::focusOutEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusOutEvent(event);
    setHighlighted(-1);
}

SpendingChartShapes SpendingChartPlot::shapes() const
{
    SpendingChartShapes s;
    s.size = size();
    s.dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    s.plotHeight = plotHeight();
    s.labelHeight = labelHeight();
    s.layout = m_layout;
    for (const MonthTotal& month : m_series)
        s.projected.append(month.projected);
    s.highlighted = m_highlighted;
    s.barColor = m_barColor;
    s.gridColor = m_gridColor;
    s.slotColor = m_slotColor;
    return s;
}

void SpendingChartPlot::drawAhead()
{
    SpendingChartShapes s = shapes();
    if (s.unitX() > 0 && s.unitY() > 0)
        m_drawn->ask(std::move(s), m_drawn);
}

void SpendingChartPlot::paint(QPainter* painter)
{
    const qreal u = unitX();
    const qreal v = unitY();
    if (u <= 0 || v <= 0)
        return;
    painter->drawImage(QPointF(0, 0), m_drawn->imageOf(shapes(), m_drawn));

    // The month names under their slots, this month's in bold.
    const qreal labelTop = plotHeight() + kLabelGap;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        QFont font = m_font;
        const bool current = i == m_currentIndex;
        if (current)
            font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->setPen(current || i == m_highlighted ? m_strongLabelColor : m_labelColor);
        const double left = L::kLeft + m_layout.slotWidth * double(i);
        const QRectF cell(left * u, labelTop, m_layout.slotWidth * u, labelHeight() - kLabelGap);
        painter->drawText(cell, Qt::AlignHCenter | Qt::AlignTop, m_labels.at(i));
    }
}

} // namespace lonta
