#pragma once

#include <QString>

// Case mapping by the rules of a locale (BCP 47 tag): Turkish maps i to İ
// and I to ı, English does not.
namespace lonta::text_case {

QString toUpper(const QString& text, const QString& locale);
QString toLower(const QString& text, const QString& locale);

// The first character upper-cased, the rest kept as it is.
QString capitalise(const QString& text, const QString& locale);

// The form in which searches compare texts: lower-cased by Turkish rules
// whatever the interface language, dotless ı made i, accents dropped (NFD
// without U+0300..U+036F). İ, I, ı and i all become i.
QString foldForSearch(const QString& text);

} // namespace lonta::text_case
