#include "card_colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lonta {

namespace {

double encodeSrgb(double linear)
{
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(v, 0.0, 1.0);
}

// Precomputed once: the table is asked for on every repaint of a card.
struct ConvertedColor {
    QColor start;
    QColor end;
};

const QList<ConvertedColor>& convertedTable()
{
    static const QList<ConvertedColor> table = [] {
        QList<ConvertedColor> converted;
        for (const CardColor& colour : cardColorTable())
            converted.append({oklchToSrgb(colour.start), oklchToSrgb(colour.end)});
        return converted;
    }();
    return table;
}

// The converted entry at the same place as cardColor(name) in the table.
const ConvertedColor& converted(const QString& name)
{
    return convertedTable().at(&cardColor(name) - cardColorTable().constData());
}

} // namespace

QColor oklchToSrgb(const Oklch& colour)
{
    const double hue = colour.h * std::numbers::pi / 180.0;
    const double a = colour.c * std::cos(hue);
    const double b = colour.c * std::sin(hue);

    const double l_ = colour.l + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = colour.l - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = colour.l - 0.0894841775 * a - 1.2914855480 * b;
    const double l = l_ * l_ * l_;
    const double m = m_ * m_ * m_;
    const double s = s_ * s_ * s_;

    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double bl = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;

    return QColor::fromRgbF(float(encodeSrgb(r)), float(encodeSrgb(g)), float(encodeSrgb(bl)));
}

const QList<CardColor>& cardColorTable()
{
    static const QList<CardColor> table{
        {QStringLiteral("graphite"), {0.269, 0, 0}, {0.145, 0, 0}},
        {QStringLiteral("ocean"), {0.588, 0.158, 241.966}, {0.379, 0.146, 265.522}},
        {QStringLiteral("forest"), {0.596, 0.145, 163.225}, {0.386, 0.063, 188.416}},
        {QStringLiteral("sunset"), {0.705, 0.213, 47.604}, {0.514, 0.222, 16.935}},
        {QStringLiteral("violet"), {0.606, 0.25, 292.717}, {0.359, 0.144, 278.697}},
        {QStringLiteral("rose"), {0.656, 0.241, 354.308}, {0.452, 0.211, 324.591}},
        {QStringLiteral("gold"), {0.828, 0.189, 84.429}, {0.554, 0.135, 66.442}},
    };
    return table;
}

QStringList cardColorNames()
{
    QStringList names;
    for (const CardColor& colour : cardColorTable())
        names.append(colour.name);
    return names;
}

const CardColor& cardColor(const QString& name)
{
    const auto& table = cardColorTable();
    const auto it
        = std::find_if(table.begin(), table.end(), [&](const CardColor& c) { return c.name == name; });
    return it != table.end() ? *it : table.first();
}

QColor CardColors::text() const
{
    return QColor(255, 255, 255);
}

QColor CardColors::glow() const
{
    return QColor(255, 255, 255, 26);
}

QColor CardColors::chipLight() const
{
    return QColor(0xF3, 0xD9, 0x8B);
}

QColor CardColors::chipDark() const
{
    return QColor(0xC9, 0x9A, 0x3C);
}

QColor CardColors::chipLine() const
{
    return QColor(0x8A, 0x65, 0x1E, 110);
}

QVariantList CardColors::gradient(const QString& name) const
{
    const ConvertedColor& colour = converted(name);
    return {colour.start, colour.end};
}

QColor CardColors::start(const QString& name) const
{
    return converted(name).start;
}

QColor CardColors::end(const QString& name) const
{
    return converted(name).end;
}

} // namespace lonta
