#pragma once

#include "vault/crypto.h"
#include "vault/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lonta::vault {

// The container on disk: the sealed document and what is needed to derive
// its key again.
struct VaultFile {
    std::uint32_t version = 1;
    KdfParams kdf;
    std::string salt; // Base64 of 16 bytes
    std::string nonce; // Base64 of 24 bytes
    std::string ciphertext; // Base64 of the encrypted document and its tag

    friend bool operator==(const VaultFile&, const VaultFile&) = default;
};

// Strict reading of a VaultFile from JSON text: every member present once,
// unknown members skipped, integers 0..4294967295, nothing but white space
// after the object, and at most 512 levels of nesting counting the file's
// own object. nullopt on any violation.
std::optional<VaultFile> parse_vault_file(std::string_view text);

// The compact form: no white space, members in their fixed order.
std::string serialise_vault_file(const VaultFile& file);

// Fails with "read_failed:<system text>" or "invalid_vault".
Result<VaultFile> read_vault_file(const std::filesystem::path& path);
// The vault file whose whole content is `text`, as read_vault_file reads it
// once it has the text.
Result<VaultFile> read_vault_text(std::string_view text);

// Atomic replacement through "<target without extension>.lonta.tmp"; fails
// with "write_failed:<system text>" and leaves the target as it was.
Status write_vault_file(const std::filesystem::path& target, const VaultFile& file);

// The temporary twin of a target path.
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

} // namespace lonta::vault
