#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// A colour in OKLCH: lightness 0 to 1, chroma, hue in degrees.
struct Oklch {
    double l = 0;
    double c = 0;
    double h = 0;
};

// The nearest sRGB colour: OKLab to linear sRGB, the sRGB transfer curve,
// and each channel clipped to the gamut.
QColor oklchToSrgb(const Oklch& colour);

// One colour a card can have; its picture runs from start (top left) to end
// (bottom right).
struct CardColor {
    QString name;
    Oklch start;
    Oklch end;
};

// The seven card colours in the order the editor offers them.
const QList<CardColor>& cardColorTable();
QStringList cardColorNames();
// The table entry of a name; unknown names get graphite, the default.
const CardColor& cardColor(const QString& name);

// The card colours for QML: CardColors.gradient("ocean") -> [start, end], and
// the fixed colours drawn on every card whatever its colour or the theme.
class CardColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor glow READ glow CONSTANT)
    Q_PROPERTY(QColor chipLight READ chipLight CONSTANT)
    Q_PROPERTY(QColor chipDark READ chipDark CONSTANT)
    Q_PROPERTY(QColor chipLine READ chipLine CONSTANT)

public:
    using QObject::QObject;

    QStringList names() const { return cardColorNames(); }
    QColor text() const; // all text on a card
    QColor glow() const; // the faint circles
    QColor chipLight() const;
    QColor chipDark() const;
    QColor chipLine() const; // the contact lines of the chip

    Q_INVOKABLE QVariantList gradient(const QString& name) const;
    Q_INVOKABLE QColor start(const QString& name) const;
    Q_INVOKABLE QColor end(const QString& name) const;
};

} // namespace lonta
