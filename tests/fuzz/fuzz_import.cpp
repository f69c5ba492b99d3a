// The readers of other password managers' exports: whatever the file holds,
// reading it never crashes, a failed read adds nothing, and a good one adds
// exactly what its counts promise, the document still saving and reopening.

#include "fuzz_check.h"
#include "password_import.h"
#include "vault_document.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const lonta::ImportResult result = lonta::readImportFile(bytes);
    const lonta::VaultDocument before = lonta::defaultDocument();
    const lonta::VaultDocument after = lonta::applyImport(before, result);
    if (!result.ok()) {
        FUZZ_CHECK(result.items.isEmpty());
        FUZZ_CHECK(after.isSameAs(before));
        return 0;
    }
    const lonta::ImportCounts counts = lonta::countImport(before, result);
    FUZZ_CHECK(after.items().size() == before.items().size() + counts.items());
    FUZZ_CHECK(after.folders().size() == before.folders().size() + counts.folders);
    FUZZ_CHECK(lonta::openDocumentText(after.toJson()).has_value());
    return 0;
}
