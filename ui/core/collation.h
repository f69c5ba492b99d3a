#pragma once

#include <QString>
#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace lonta {

// Orders names as a reader of the locale expects (Turkish puts ç after c,
// ı before i). Build one per sort, not per comparison: the collator is costly.
class NameCollator {
public:
    explicit NameCollator(const QString& locale); // BCP 47 tag, e.g. "tr-TR"
    ~NameCollator();
    NameCollator(NameCollator&&) noexcept;
    NameCollator& operator=(NameCollator&&) noexcept;

    // Negative, zero or positive, like strcmp.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    std::unique_ptr<icu::Collator> m_collator;
};

} // namespace lonta
