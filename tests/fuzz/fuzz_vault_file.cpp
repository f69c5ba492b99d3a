// The vault file reader, with the encodings it rests on: whatever the bytes,
// reading never crashes; a file that reads writes back to text that reads to
// the same file and writes the same again; a Base64 member that decodes
// re-encodes to the same text; and the UTF-8 checks agree with each other.

#include "fuzz_check.h"
#include "vault/base64.h"
#include "vault/utf8.h"
#include "vault/vault_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace lonta::vault;

namespace {

void checkUtf8(std::string_view text)
{
    const bool valid = is_valid_utf8(text);
    const std::string lossy = utf8_lossy(text);
    FUZZ_CHECK(is_valid_utf8(lossy));
    FUZZ_CHECK(valid == (lossy == text));
    FUZZ_CHECK(count_code_points(lossy) == count_code_points(text));
}

void checkBase64(std::string_view text)
{
    const auto bytes = base64_decode(text);
    if (bytes)
        FUZZ_CHECK(base64_encode(*bytes) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkUtf8(text);
    checkBase64(text);
    if (!is_valid_utf8(text))
        return 0; // read_vault_file stops here with read_failed

    const auto file = parse_vault_file(text);
    if (!file)
        return 0;
    const std::string written = serialise_vault_file(*file);
    FUZZ_CHECK(is_valid_utf8(written));
    const auto again = parse_vault_file(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *file);
    FUZZ_CHECK(serialise_vault_file(*again) == written);

    checkBase64(file->salt);
    checkBase64(file->nonce);
    checkBase64(file->ciphertext);
    return 0;
}
