#include "text_case.h"

#include "icu_text.h"

#include <unicode/normalizer2.h>

namespace lonta::text_case {

using icu_text::fromIcu;
using icu_text::toIcu;

QString toUpper(const QString& text, const QString& locale)
{
    icu::UnicodeString u = toIcu(text);
    u.toUpper(icu_text::locale(locale));
    return fromIcu(u);
}

QString toLower(const QString& text, const QString& locale)
{
    icu::UnicodeString u = toIcu(text);
    u.toLower(icu_text::locale(locale));
    return fromIcu(u);
}

QString capitalise(const QString& text, const QString& locale)
{
    if (text.isEmpty())
        return text;
    const qsizetype first
        = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return toUpper(text.left(first), locale) + text.mid(first);
}

QString foldForSearch(const QString& text)
{
    icu::UnicodeString u = toIcu(text);
    u.toLower(icu::Locale("tr", "TR"));
    u.findAndReplace(icu::UnicodeString(u'ı'), icu::UnicodeString(u'i'));

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) {
        const icu::UnicodeString decomposed = nfd->normalize(u, status);
        if (U_SUCCESS(status))
            u = decomposed;
    }

    QString out;
    out.reserve(u.length());
    for (int32_t i = 0; i < u.length(); ++i) {
        const char16_t c = u.charAt(i);
        if (c < 0x0300 || c > 0x036F)
            out.append(QChar(c));
    }
    return out;
}

} // namespace lonta::text_case
