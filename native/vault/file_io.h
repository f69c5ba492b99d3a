#pragma once

#include "vault/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lonta::vault {

// Largest file the vault code reads whole. Far above any real vault, low
// enough that a huge or endless file fails cleanly instead of exhausting
// memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// Reads the whole file, failing with the system error text alone (no code).
// A file above `limit` bytes fails with the system's "file too large".
Result<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit = kMaxFileBytes);

// Writes `bytes` to `temporary`, flushes it to the disk and renames it over
// `target` in one step, then flushes the folder so the rename itself is
// durable. A stale `temporary` is removed first and the new one is created
// exclusively, never through a link, readable by the user alone. Failure
// gives the system error text alone (a folder at `temporary` is named as
// such); `target` then keeps its content and `temporary` may remain.
Status replace_file(
    const std::filesystem::path& target, const std::filesystem::path& temporary, std::string_view bytes);

// Creates or truncates `path` and writes `bytes` into it, flushed to the
// disk; a regular file ends up readable by the user alone. Failure gives the
// system error text alone.
Status write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// A path given as UTF-8 text (as command arguments arrive).
std::filesystem::path path_from_utf8(std::string_view text);

// The path as UTF-8 text; anything that is not valid Unicode becomes U+FFFD.
std::string path_to_utf8(const std::filesystem::path& path);

} // namespace lonta::vault
