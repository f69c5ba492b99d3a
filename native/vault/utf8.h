#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lonta::vault {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text with each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

// Number of Unicode code points; an ill-formed sequence counts as one.
std::size_t count_code_points(std::string_view text);

} // namespace lonta::vault
