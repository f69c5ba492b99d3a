#include "vault/base64.h"

#include "vault/crypto.h"

#include <sodium.h>

namespace lonta::vault {

namespace {

bool is_alphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    ensure_sodium();
    const std::size_t length = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(length, '\0'); // includes the terminating NUL libsodium writes
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(length - 1);
    return text;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    ensure_sodium();
    if (text.size() % 4 != 0)
        return std::nullopt;

    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!is_alphabet(text[i]))
            return std::nullopt;
    }

    const std::size_t expected = text.size() / 4 * 3 - padding;
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::size_t decoded = 0;
    // libsodium checks the padding length and that the unused bits are zero.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &decoded, nullptr,
            sodium_base64_VARIANT_ORIGINAL)
            != 0
        || decoded != expected)
        return std::nullopt;
    bytes.resize(decoded);
    return bytes;
}

} // namespace lonta::vault
