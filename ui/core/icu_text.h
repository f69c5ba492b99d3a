#pragma once

#include <QString>
#include <unicode/locid.h>
#include <unicode/unistr.h>

// QString and icu::UnicodeString are both UTF-16, so conversions are copies.
namespace lonta::icu_text {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// A BCP 47 tag such as "tr-TR" or "en-US".
inline icu::Locale locale(const QString& tag)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale result = icu::Locale::forLanguageTag(tag.toStdString(), status);
    return U_SUCCESS(status) ? result : icu::Locale::getRoot();
}

} // namespace lonta::icu_text
