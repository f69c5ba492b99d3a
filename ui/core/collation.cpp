#include "collation.h"

#include "icu_text.h"

#include <unicode/coll.h>

namespace lonta {

NameCollator::NameCollator(const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(icu::Collator::createInstance(icu_text::locale(locale), status));
    if (U_FAILURE(status))
        m_collator.reset();
}

NameCollator::~NameCollator() = default;
NameCollator::NameCollator(NameCollator&&) noexcept = default;
NameCollator& NameCollator::operator=(NameCollator&&) noexcept = default;

int NameCollator::compare(const QString& a, const QString& b) const
{
    if (!m_collator)
        return QString::compare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result
        = m_collator->compare(reinterpret_cast<const char16_t*>(a.utf16()), static_cast<int32_t>(a.size()),
            reinterpret_cast<const char16_t*>(b.utf16()), static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status))
        return QString::compare(a, b);
    return static_cast<int>(result);
}

} // namespace lonta
