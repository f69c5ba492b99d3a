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

// A plain table encoder: everything we encode (salt, nonce, ciphertext) is
// public, so libsodium's constant-time encoder would only cost speed on
// every save.
std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group
            = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2)
            group |= std::uint32_t{bytes[i + 1]} << 8;
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        if (rest == 2)
            *out++ = kAlphabet[(group >> 6) & 63];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    ensure_sodium();
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.empty())
        return std::vector<std::uint8_t>{};

    std::size_t padding = 0;
    // A non-empty multiple of four, so at least four characters.
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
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
