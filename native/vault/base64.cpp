#include "vault/base64.h"

#include <array>

namespace lonta::vault {

namespace {

// Each letter's six bits; 0xFF for everything outside the alphabet.
constexpr std::array<std::uint8_t, 256> kDecode = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(0xFF);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}();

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

// The same reasoning holds for decoding: the file's ciphertext is a few
// megabytes of public text, and a table reads it several times faster than
// libsodium's constant-time decoder. Only the canonical form is accepted:
// the standard alphabet, a length that is a multiple of four, padding only
// at the end and no stray bits before it.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.empty())
        return std::vector<std::uint8_t>{};

    std::size_t padding = 0;
    // A non-empty multiple of four, so at least four characters.
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 - padding);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* out = bytes.data();
    // Groups of four letters without padding; a letter outside the alphabet
    // reads as 0xFF and shows in the or of the group.
    const std::size_t whole = text.size() / 4 - (padding ? 1 : 0);
    std::uint32_t invalid = 0;
    for (std::size_t group = 0; group < whole; ++group, in += 4) {
        const std::uint32_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        invalid |= a | b | c | d;
        const std::uint32_t bits = (a << 18) | (b << 12) | (c << 6) | d;
        *out++ = std::uint8_t(bits >> 16);
        *out++ = std::uint8_t(bits >> 8);
        *out++ = std::uint8_t(bits);
    }
    if (padding) {
        const std::uint32_t a = kDecode[in[0]], b = kDecode[in[1]];
        const std::uint32_t c = padding == 1 ? kDecode[in[2]] : 0;
        invalid |= a | b | c;
        const std::uint32_t bits = (a << 18) | (b << 12) | (c << 6);
        // The bits after the last whole byte must be zero.
        if ((invalid & 0x80) == 0 && (bits & (padding == 1 ? 0xFF : 0xFFFF)) != 0)
            return std::nullopt;
        *out++ = std::uint8_t(bits >> 16);
        if (padding == 1)
            *out++ = std::uint8_t(bits >> 8);
    }
    if (invalid & 0x80)
        return std::nullopt;
    return bytes;
}

} // namespace lonta::vault
