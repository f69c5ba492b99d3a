#include "theme.h"

#include "icons.h"
#include "system_theme.h"

#include <QFontDatabase>
#include <QQmlEngine>

namespace lonta {

namespace {
// "#RRGGBB", or "#AARRGGBB" for the translucent tints.
QColor hex(const char* text)
{
    return QColor(QLatin1String(text));
}
} // namespace

const ThemePalette& lightPalette()
{
    static const ThemePalette palette{
        .background = hex("#F5F6F8"),
        .surface = hex("#FFFFFF"),
        .raisedSurface = hex("#FFFFFF"),
        .sunkenSurface = hex("#EFF1F4"),
        .border = hex("#E3E5EA"),
        .strongBorder = hex("#CBD0D8"),
        .text = hex("#15171C"),
        .mutedText = hex("#5C6270"),
        .faintText = hex("#8E95A2"),
        .accent = hex("#5B5BD6"),
        .accentHover = hex("#4F4FC8"),
        .accentPressed = hex("#4343B4"),
        .accentText = hex("#FFFFFF"),
        .accentSoft = hex("#EEEEFD"),
        .accentSoftText = hex("#4343B4"),
        .success = hex("#1E9E57"),
        .successStrong = hex("#11703C"),
        .successSoft = hex("#E6F6EC"),
        .warn = hex("#D08A0B"),
        .warnSoft = hex("#FDF3DE"),
        .orange = hex("#E5641C"),
        .danger = hex("#D93636"),
        .dangerHover = hex("#C42A2A"),
        .dangerPressed = hex("#AE2222"),
        .dangerSoft = hex("#FDEBEB"),
        .info = hex("#2563EB"),
        .infoSoft = hex("#E8F0FE"),
        .neutral = hex("#6B7280"),
        .neutralSoft = hex("#EEF0F3"),
        .hover = hex("#0B15171C"),
        .pressed = hex("#1415171C"),
        .focusRing = hex("#995B5BD6"),
        .scrim = hex("#660F1117"),
        .shadow = hex("#1F0F1117"),
        .selection = hex("#C7C7F7"),
        .tooltip = hex("#1D1F26"),
        .tooltipText = hex("#FFFFFF"),
    };
    return palette;
}

const ThemePalette& darkPalette()
{
    static const ThemePalette palette{
        .background = hex("#111217"),
        .surface = hex("#18191F"),
        .raisedSurface = hex("#202129"),
        .sunkenSurface = hex("#0D0E12"),
        .border = hex("#2A2C35"),
        .strongBorder = hex("#3B3E4A"),
        .text = hex("#ECEDF1"),
        .mutedText = hex("#A1A6B2"),
        .faintText = hex("#6C7280"),
        .accent = hex("#6E6EEA"),
        .accentHover = hex("#7D7DF2"),
        .accentPressed = hex("#6060DA"),
        .accentText = hex("#FFFFFF"),
        .accentSoft = hex("#25264A"),
        .accentSoftText = hex("#B4B4FA"),
        .success = hex("#45C183"),
        .successStrong = hex("#249A5E"),
        .successSoft = hex("#15301F"),
        .warn = hex("#EBAA3D"),
        .warnSoft = hex("#352811"),
        .orange = hex("#F2804A"),
        .danger = hex("#E5484D"),
        .dangerHover = hex("#EC5D5E"),
        .dangerPressed = hex("#D13C41"),
        .dangerSoft = hex("#3A1C1D"),
        .info = hex("#5E9BF7"),
        .infoSoft = hex("#172743"),
        .neutral = hex("#8D929D"),
        .neutralSoft = hex("#262832"),
        .hover = hex("#0FFFFFFF"),
        .pressed = hex("#1AFFFFFF"),
        .focusRing = hex("#B38080F2"),
        .scrim = hex("#99000000"),
        .shadow = hex("#66000000"),
        .selection = hex("#3E3F86"),
        .tooltip = hex("#E9EAEE"),
        .tooltipText = hex("#15171C"),
    };
    return palette;
}

QString fontFamilyFor(const QString& fontId)
{
    // The fonts ship as variable fonts; depending on how they are registered
    // the family carries the "Variable" suffix or not.
    static const QList<std::pair<QString, QStringList>> families{
        {QStringLiteral("manrope"), {QStringLiteral("Manrope Variable"), QStringLiteral("Manrope")}},
        {QStringLiteral("montserrat"), {QStringLiteral("Montserrat Variable"), QStringLiteral("Montserrat")}},
        {QStringLiteral("jakarta"),
            {QStringLiteral("Plus Jakarta Sans Variable"), QStringLiteral("Plus Jakarta Sans")}},
        {QStringLiteral("dmsans"), {QStringLiteral("DM Sans Variable"), QStringLiteral("DM Sans")}},
        {QStringLiteral("inter"), {QStringLiteral("Inter Variable"), QStringLiteral("Inter")}},
    };
    QStringList candidates = families.first().second;
    for (const auto& [id, names] : families) {
        if (id == fontId)
            candidates = names;
    }
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : candidates) {
        if (installed.contains(name))
            return name;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

Theme::Theme(QObject* parent)
    : QObject(parent)
    , m_palette(&lightPalette())
    , m_fontFamily(fontFamilyFor(m_fontId))
    , m_system(new SystemTheme(this))
{
    m_systemDark = m_system->prefersDark();
    connect(m_system, &SystemTheme::prefersDarkChanged, this, &Theme::setSystemDark);
    updateDark();
}

Theme::~Theme() = default;

Theme* Theme::create(QQmlEngine* engine, QJSEngine*)
{
    if (engine && !engine->imageProvider(QLatin1String(kIconProviderId)))
        engine->addImageProvider(QLatin1String(kIconProviderId), new IconImageProvider);
    return new Theme(nullptr);
}

void Theme::setMode(const QString& mode)
{
    const QString next
        = (mode == QLatin1String("light") || mode == QLatin1String("dark")) ? mode : QStringLiteral("system");
    if (next == m_mode)
        return;
    m_mode = next;
    emit modeChanged();
    updateDark();
}

void Theme::setSystemDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    emit systemDarkChanged();
    updateDark();
}

void Theme::updateDark()
{
    const bool dark = m_mode == QLatin1String("dark") || (m_mode == QLatin1String("system") && m_systemDark);
    const ThemePalette* palette = dark ? &darkPalette() : &lightPalette();
    const bool changed = dark != m_dark;
    m_dark = dark;
    if (palette != m_palette) {
        m_palette = palette;
        emit paletteChanged();
    }
    if (changed)
        emit darkChanged();
}

QVariantList Theme::strengthColors() const
{
    return {
        m_palette->danger, m_palette->orange, m_palette->warn, m_palette->success, m_palette->successStrong};
}

void Theme::setFontId(const QString& fontId)
{
    const QString family = fontFamilyFor(fontId);
    if (fontId == m_fontId && family == m_fontFamily)
        return;
    m_fontId = fontId;
    m_fontFamily = family;
    emit fontChanged();
}

QString Theme::monoFamily() const
{
    // The system's fixed face is Courier New on Windows; prefer a modern one.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name :
            {"Cascadia Mono", "Consolas", "JetBrains Mono", "DejaVu Sans Mono", "Menlo"}) {
            if (installed.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QFont Theme::face(int pixelSize, QFont::Weight weight) const
{
    QFont font(m_fontFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont Theme::captionFont() const
{
    return face(fontSizeCaption(), QFont::Normal);
}

QFont Theme::smallFont() const
{
    return face(fontSizeSmall(), QFont::Normal);
}

QFont Theme::bodyFont() const
{
    return face(fontSizeBody(), QFont::Normal);
}

QFont Theme::labelFont() const
{
    return face(fontSizeSmall(), QFont::DemiBold);
}

QFont Theme::buttonFont() const
{
    return face(fontSizeBody(), QFont::DemiBold);
}

QFont Theme::subtitleFont() const
{
    return face(fontSizeSubtitle(), QFont::DemiBold);
}

QFont Theme::titleFont() const
{
    return face(fontSizeTitle(), QFont::Bold);
}

QFont Theme::headlineFont() const
{
    return face(fontSizeHeadline(), QFont::Bold);
}

QFont Theme::monoFont() const
{
    QFont font(monoFamily());
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(fontSizeBody());
    return font;
}

QUrl Theme::iconUrl(const QString& name, const QColor& color) const
{
    return lonta::iconUrl(name, color);
}

bool Theme::hasIcon(const QString& name) const
{
    return lonta::hasIcon(name);
}

} // namespace lonta
