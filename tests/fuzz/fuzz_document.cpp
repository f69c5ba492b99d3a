// The document normaliser: whatever text the vault hands over, opening never
// crashes, and a document that opens saves to text that opens again and
// saves to the same text.

#include "fuzz_check.h"
#include "vault_document.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto opened = lonta::openDocumentText(text);
    if (!opened)
        return 0;
    const QByteArray saved = opened->toJson();
    QString error;
    const auto reopened = lonta::openDocumentText(saved, &error);
    FUZZ_CHECK(reopened.has_value());
    FUZZ_CHECK(reopened->toJson() == saved);
    FUZZ_CHECK(reopened->items().size() == opened->items().size());
    FUZZ_CHECK(reopened->subscriptions().size() == opened->subscriptions().size());
    FUZZ_CHECK(reopened->settings().rates == opened->settings().rates);
    return 0;
}
