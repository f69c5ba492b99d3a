#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lonta::vault {

// Standard alphabet with "=" padding (RFC 4648 section 4).
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Decodes only the canonical padded form: length a multiple of 4, padding
// only at the end, no white space or URL-safe letters, and zero bits where
// the last character carries no data. Anything else gives nullopt.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

} // namespace lonta::vault
