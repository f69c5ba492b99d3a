#pragma once

#include <QStringList>

namespace lonta::shell {

// Where the embedded font files live in the resources.
inline constexpr auto kFontResourceDir = ":/lonta/fonts";

// The families the font setting chooses from, as registered.
QStringList embeddedFontFamilies();

// Registers every embedded font with the font database; returns the
// families registered. A file that does not load is reported and skipped,
// so the interface falls back to the system font for it.
QStringList registerEmbeddedFonts();

} // namespace lonta::shell
