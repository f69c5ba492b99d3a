// Reading plain records straight from their text: whatever the text, a
// record read so is the record read from the parsed object, and writes what
// that one writes.

#include "fuzz_check.h"
#include "vault_records.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cstddef>
#include <cstdint>

namespace {

template <typename R> void checkRecord(const QByteArray& text)
{
    const std::optional<R> straight = R::fromPlainText(text);
    if (!straight)
        return;
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError);
    FUZZ_CHECK(parsed.isObject());
    const R expected = R::fromJson(parsed.object());
    FUZZ_CHECK(expected.plain);
    FUZZ_CHECK(*straight == expected);
    FUZZ_CHECK(straight->toJson() == expected.toJson());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkRecord<lonta::VaultItem>(text);
    checkRecord<lonta::Subscription>(text);
    return 0;
}
