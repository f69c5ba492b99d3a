#pragma once

#include "vault/crypto.h"
#include "vault/result.h"
#include "vault/vault_file.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lonta::vault {

// Associated data of every encryption; not stored in the file, so a file
// opens only if it was sealed under exactly this label.
inline constexpr std::string_view VAULT_MAGIC = "zloub-kqtjm-g8";

// Largest document we seal. Files of this size stay well below what
// read_vault_file accepts, so nothing is ever written that could not be
// read back.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{512} << 20;

// The key of an open vault with the salt and parameters it came from.
// Move-only; the key lives in guarded memory and is zeroed when released.
struct VaultKeyring {
    SecretKey key;
    Salt salt{};
    KdfParams kdf;
};

// A fresh salt and the default parameters; "password_too_short" below 8
// code points, or a failure text of the password hash.
Result<VaultKeyring> new_keyring(std::string_view password);

// Encrypts the document under the keyring with a new nonce; "encrypt_failed"
// when the document is too long.
Result<VaultFile> seal_document(const VaultKeyring& keyring, std::string_view document);

struct OpenedVault {
    SecretString document;
    VaultKeyring keyring;
};

// A vault file with its parts decoded: all an unlock needs besides the
// password. Nothing in it is secret.
struct SealedVault {
    KdfParams kdf;
    Salt salt{};
    Nonce nonce{};
    std::vector<std::uint8_t> ciphertext; // the encrypted document and its tag
};

// "unsupported_version" or "corrupt_vault".
Result<SealedVault> unpack_vault_file(const VaultFile& file);

// "corrupt_vault", "wrong_password" or a failure text of the password hash.
// The document is decrypted into `room` when it is large enough: memory
// made ready beforehand, so that the unlock does not wait for fresh pages.
Result<OpenedVault> open_sealed_vault(
    const SealedVault& sealed, std::string_view password, std::string room = {});

// "unsupported_version", "corrupt_vault", "wrong_password" or a failure
// text of the password hash.
Result<OpenedVault> open_vault_file(const VaultFile& file, std::string_view password);

} // namespace lonta::vault
