#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace lonta {

class SystemTheme;

// The semantic colours of one appearance.
struct ThemePalette {
    QColor background; // window background behind everything
    QColor surface; // cards, sidebar, inputs
    QColor raisedSurface; // dialogs, popups, toasts
    QColor sunkenSurface; // wells: segmented track, code blocks
    QColor border;
    QColor strongBorder; // input outlines on hover
    QColor text;
    QColor mutedText;
    QColor faintText; // placeholders, disabled text
    QColor accent;
    QColor accentHover;
    QColor accentPressed;
    QColor accentText; // text on the accent
    QColor accentSoft; // selected rows, active icon buttons
    QColor accentSoftText; // text on accentSoft
    QColor success;
    QColor successStrong;
    QColor successSoft;
    QColor warn;
    QColor warnSoft;
    QColor orange;
    QColor danger;
    QColor dangerHover;
    QColor dangerPressed;
    QColor dangerSoft;
    QColor info;
    QColor infoSoft;
    QColor neutral;
    QColor neutralSoft; // neutral badges, meter track
    QColor hover; // tint laid over a hovered control
    QColor pressed; // tint laid over a pressed control
    QColor focusRing;
    QColor scrim; // behind modal dialogs
    QColor shadow;
    QColor selection; // selected text background
    QColor tooltip;
    QColor tooltipText;
};

const ThemePalette& lightPalette();
const ThemePalette& darkPalette();

// Maps a font setting ("manrope", "inter", ...) to the family to draw with;
// unknown values give Manrope. Falls back to the system's sans-serif face
// when the family is not installed.
QString fontFamilyFor(const QString& fontId);

// The design system: colours of the current appearance, radii, spacing, type
// scale, motion and the icon set. Every colour a QML file draws comes from
// here. `mode` follows the user's theme setting; with "system" the
// appearance tracks the operating system's preference as it changes.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)

    Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor sunkenSurface READ sunkenSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
    Q_PROPERTY(QColor strongBorder READ strongBorder NOTIFY paletteChanged)
    Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
    Q_PROPERTY(QColor mutedText READ mutedText NOTIFY paletteChanged)
    Q_PROPERTY(QColor faintText READ faintText NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentHover READ accentHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentPressed READ accentPressed NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentSoftText READ accentSoftText NOTIFY paletteChanged)
    Q_PROPERTY(QColor success READ success NOTIFY paletteChanged)
    Q_PROPERTY(QColor successStrong READ successStrong NOTIFY paletteChanged)
    Q_PROPERTY(QColor successSoft READ successSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor warn READ warn NOTIFY paletteChanged)
    Q_PROPERTY(QColor warnSoft READ warnSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY paletteChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY paletteChanged)
    Q_PROPERTY(QColor dangerHover READ dangerHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor dangerPressed READ dangerPressed NOTIFY paletteChanged)
    Q_PROPERTY(QColor dangerSoft READ dangerSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor info READ info NOTIFY paletteChanged)
    Q_PROPERTY(QColor infoSoft READ infoSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor neutral READ neutral NOTIFY paletteChanged)
    Q_PROPERTY(QColor neutralSoft READ neutralSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor hover READ hover NOTIFY paletteChanged)
    Q_PROPERTY(QColor pressed READ pressed NOTIFY paletteChanged)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY paletteChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY paletteChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY paletteChanged)
    Q_PROPERTY(QColor selection READ selection NOTIFY paletteChanged)
    Q_PROPERTY(QColor tooltip READ tooltip NOTIFY paletteChanged)
    Q_PROPERTY(QColor tooltipText READ tooltipText NOTIFY paletteChanged)
    Q_PROPERTY(QColor transparent READ transparent CONSTANT)
    // Score 0 to 4 of a strength estimate: red, orange, amber, green, dark green.
    Q_PROPERTY(QVariantList strengthColors READ strengthColors NOTIFY paletteChanged)

    Q_PROPERTY(int radiusSmall READ radiusSmall CONSTANT)
    Q_PROPERTY(int radius READ radius CONSTANT)
    Q_PROPERTY(int radiusLarge READ radiusLarge CONSTANT)

    Q_PROPERTY(int spacingXs READ spacingXs CONSTANT)
    Q_PROPERTY(int spacingS READ spacingS CONSTANT)
    Q_PROPERTY(int spacingM READ spacingM CONSTANT)
    Q_PROPERTY(int spacingL READ spacingL CONSTANT)
    Q_PROPERTY(int spacingXl READ spacingXl CONSTANT)
    Q_PROPERTY(int spacingXxl READ spacingXxl CONSTANT)

    Q_PROPERTY(int controlHeight READ controlHeight CONSTANT)
    Q_PROPERTY(int controlHeightSmall READ controlHeightSmall CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int iconSizeSmall READ iconSizeSmall CONSTANT)
    Q_PROPERTY(int borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(int focusRingWidth READ focusRingWidth CONSTANT)

    Q_PROPERTY(int durationFast READ durationFast CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(int tooltipDelay READ tooltipDelay CONSTANT)

    // The font setting's id and the family it resolves to.
    Q_PROPERTY(QString fontId READ fontId WRITE setFontId NOTIFY fontChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY fontChanged)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    Q_PROPERTY(int fontSizeCaption READ fontSizeCaption CONSTANT)
    Q_PROPERTY(int fontSizeSmall READ fontSizeSmall CONSTANT)
    Q_PROPERTY(int fontSizeBody READ fontSizeBody CONSTANT)
    Q_PROPERTY(int fontSizeSubtitle READ fontSizeSubtitle CONSTANT)
    Q_PROPERTY(int fontSizeTitle READ fontSizeTitle CONSTANT)
    Q_PROPERTY(int fontSizeHeadline READ fontSizeHeadline CONSTANT)
    // Ready-made faces of the type scale in the chosen family.
    Q_PROPERTY(QFont captionFont READ captionFont NOTIFY fontChanged)
    Q_PROPERTY(QFont smallFont READ smallFont NOTIFY fontChanged)
    Q_PROPERTY(QFont bodyFont READ bodyFont NOTIFY fontChanged)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY fontChanged)
    Q_PROPERTY(QFont buttonFont READ buttonFont NOTIFY fontChanged)
    Q_PROPERTY(QFont subtitleFont READ subtitleFont NOTIFY fontChanged)
    Q_PROPERTY(QFont titleFont READ titleFont NOTIFY fontChanged)
    Q_PROPERTY(QFont headlineFont READ headlineFont NOTIFY fontChanged)
    Q_PROPERTY(QFont monoFont READ monoFont CONSTANT)

public:
    // No default argument: the QML engine must go through create().
    explicit Theme(QObject* parent);
    ~Theme() override;
    // Used by the QML engine: also installs the icon image provider on it.
    static Theme* create(QQmlEngine* engine, QJSEngine*);

    QString mode() const { return m_mode; }
    // "light", "dark" or "system"; anything else counts as "system".
    void setMode(const QString& mode);
    bool dark() const { return m_dark; }
    bool systemDark() const { return m_systemDark; }
    // What the operating system prefers; fed by the system watcher, and by tests.
    void setSystemDark(bool dark);

    QColor background() const { return m_palette->background; }
    QColor surface() const { return m_palette->surface; }
    QColor raisedSurface() const { return m_palette->raisedSurface; }
    QColor sunkenSurface() const { return m_palette->sunkenSurface; }
    QColor border() const { return m_palette->border; }
    QColor strongBorder() const { return m_palette->strongBorder; }
    QColor text() const { return m_palette->text; }
    QColor mutedText() const { return m_palette->mutedText; }
    QColor faintText() const { return m_palette->faintText; }
    QColor accent() const { return m_palette->accent; }
    QColor accentHover() const { return m_palette->accentHover; }
    QColor accentPressed() const { return m_palette->accentPressed; }
    QColor accentText() const { return m_palette->accentText; }
    QColor accentSoft() const { return m_palette->accentSoft; }
    QColor accentSoftText() const { return m_palette->accentSoftText; }
    QColor success() const { return m_palette->success; }
    QColor successStrong() const { return m_palette->successStrong; }
    QColor successSoft() const { return m_palette->successSoft; }
    QColor warn() const { return m_palette->warn; }
    QColor warnSoft() const { return m_palette->warnSoft; }
    QColor orange() const { return m_palette->orange; }
    QColor danger() const { return m_palette->danger; }
    QColor dangerHover() const { return m_palette->dangerHover; }
    QColor dangerPressed() const { return m_palette->dangerPressed; }
    QColor dangerSoft() const { return m_palette->dangerSoft; }
    QColor info() const { return m_palette->info; }
    QColor infoSoft() const { return m_palette->infoSoft; }
    QColor neutral() const { return m_palette->neutral; }
    QColor neutralSoft() const { return m_palette->neutralSoft; }
    QColor hover() const { return m_palette->hover; }
    QColor pressed() const { return m_palette->pressed; }
    QColor focusRing() const { return m_palette->focusRing; }
    QColor scrim() const { return m_palette->scrim; }
    QColor shadow() const { return m_palette->shadow; }
    QColor selection() const { return m_palette->selection; }
    QColor tooltip() const { return m_palette->tooltip; }
    QColor tooltipText() const { return m_palette->tooltipText; }
    QVariantList strengthColors() const;
    QColor transparent() const { return QColor(Qt::transparent); }

    int radiusSmall() const { return 6; }
    int radius() const { return 8; }
    int radiusLarge() const { return 12; }

    int spacingXs() const { return 4; }
    int spacingS() const { return 8; }
    int spacingM() const { return 12; }
    int spacingL() const { return 16; }
    int spacingXl() const { return 24; }
    int spacingXxl() const { return 32; }

    int controlHeight() const { return 36; }
    int controlHeightSmall() const { return 28; }
    int iconSize() const { return 18; }
    int iconSizeSmall() const { return 16; }
    int borderWidth() const { return 1; }
    int focusRingWidth() const { return 2; }

    int durationFast() const { return 150; }
    int duration() const { return 200; }
    int tooltipDelay() const { return 400; }

    QString fontId() const { return m_fontId; }
    void setFontId(const QString& fontId);
    QString fontFamily() const { return m_fontFamily; }
    QString monoFamily() const;
    int fontSizeCaption() const { return 12; }
    int fontSizeSmall() const { return 13; }
    int fontSizeBody() const { return 14; }
    int fontSizeSubtitle() const { return 16; }
    int fontSizeTitle() const { return 22; }
    int fontSizeHeadline() const { return 28; }
    QFont captionFont() const;
    QFont smallFont() const;
    QFont bodyFont() const;
    QFont labelFont() const;
    QFont buttonFont() const;
    QFont subtitleFont() const;
    QFont titleFont() const;
    QFont headlineFont() const;
    QFont monoFont() const;

    // image:// address of an embedded icon tinted in a colour, for Image.source.
    Q_INVOKABLE QUrl iconUrl(const QString& name, const QColor& color) const;
    Q_INVOKABLE bool hasIcon(const QString& name) const;

signals:
    void modeChanged();
    void darkChanged();
    void systemDarkChanged();
    void paletteChanged();
    void fontChanged();

private:
    void updateDark();
    QFont face(int pixelSize, QFont::Weight weight) const;

    QString m_mode = QStringLiteral("system");
    bool m_systemDark = false;
    bool m_dark = false;
    const ThemePalette* m_palette;
    QString m_fontId = QStringLiteral("manrope");
    QString m_fontFamily;
    SystemTheme* m_system = nullptr;
};

} // namespace lonta
