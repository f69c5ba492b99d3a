#include "vault/utf8.h"

#include <cstdint>
#include <cstring>

namespace lonta::vault {

namespace {

// Length of the well-formed sequence starting at `pos`, or 0 if the bytes
// there do not start one; `bad` then receives the length of the maximal
// ill-formed prefix, which is replaced as a unit.
std::size_t sequence_length(std::string_view text, std::size_t pos, std::size_t& bad)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    bad = 1;
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size())
            return 0;
        const std::uint8_t next = byte(pos + i);
        const std::uint8_t lo = i == 1 ? low : 0x80;
        const std::uint8_t hi = i == 1 ? high : 0xBF;
        if (next < lo || next > hi)
            return 0;
        bad = i + 1;
    }
    return length;
}

} // namespace

bool is_valid_utf8(std::string_view text)
{
    std::size_t pos = 0;
    std::size_t bad = 0;
    while (pos < text.size()) {
        // Runs of ASCII (the whole of a vault file) eight bytes at a time.
        while (pos + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, 8);
            if (word & 0x8080808080808080u)
                break;
            pos += 8;
        }
        if (pos == text.size())
            break;
        const std::size_t length = sequence_length(text, pos, bad);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string utf8_lossy(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    std::size_t bad = 0;
    while (pos < text.size()) {
        const std::size_t length = sequence_length(text, pos, bad);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            pos += bad;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::size_t count_code_points(std::string_view text)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    std::size_t bad = 0;
    while (pos < text.size()) {
        const std::size_t length = sequence_length(text, pos, bad);
        pos += length == 0 ? bad : length;
        ++count;
    }
    return count;
}

} // namespace lonta::vault
