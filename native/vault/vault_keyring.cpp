#include "vault/vault_keyring.h"

#include "vault/base64.h"
#include "vault/utf8.h"

#include <algorithm>

namespace lonta::vault {

namespace {

constexpr std::size_t kMinPasswordCodePoints = 8;

std::span<const std::uint8_t> magic_bytes()
{
    return {reinterpret_cast<const std::uint8_t*>(VAULT_MAGIC.data()), VAULT_MAGIC.size()};
}

template <std::size_t N> std::optional<std::array<std::uint8_t, N>> decode_exact(std::string_view text)
{
    auto bytes = base64_decode(text);
    if (!bytes || bytes->size() != N)
        return std::nullopt;
    std::array<std::uint8_t, N> out{};
    std::copy(bytes->begin(), bytes->end(), out.begin());
    return out;
}

} // namespace

Result<VaultKeyring> new_keyring(std::string_view password)
{
    if (count_code_points(password) < kMinPasswordCodePoints)
        return Failure{"password_too_short"};
    VaultKeyring keyring;
    random_bytes(keyring.salt);
    keyring.kdf = kDefaultKdfParams;
    Result<SecretKey> key = derive_key(password, keyring.salt, keyring.kdf);
    if (!key)
        return key.failure();
    keyring.key = std::move(key).value();
    return keyring;
}

Result<VaultFile> seal_document(const VaultKeyring& keyring, std::string_view document)
{
    if (document.size() > kMaxDocumentBytes)
        return Failure{"encrypt_failed"};
    Nonce nonce{};
    random_bytes(nonce);
    const std::vector<std::uint8_t> sealed = aead_seal(keyring.key.data(), nonce, magic_bytes(),
        {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});

    VaultFile file;
    file.version = 1;
    file.kdf = keyring.kdf;
    file.salt = base64_encode(keyring.salt);
    file.nonce = base64_encode(nonce);
    file.ciphertext = base64_encode(sealed);
    return file;
}

Result<SealedVault> unpack_vault_file(const VaultFile& file)
{
    if (file.version != 1)
        return Failure{"unsupported_version"};

    const auto salt = decode_exact<kSaltBytes>(file.salt);
    if (!salt)
        return Failure{"corrupt_vault"};
    const auto nonce = decode_exact<kNonceBytes>(file.nonce);
    if (!nonce)
        return Failure{"corrupt_vault"};
    auto ciphertext = base64_decode(file.ciphertext);
    if (!ciphertext)
        return Failure{"corrupt_vault"};
    return SealedVault{file.kdf, *salt, *nonce, std::move(*ciphertext)};
}

Result<OpenedVault> open_sealed_vault(const SealedVault& sealed, std::string_view password, std::string room)
{
    Result<SecretKey> key = derive_key(password, sealed.salt, sealed.kdf);
    if (!key)
        return key.failure();

    OpenedVault opened{
        SecretString{std::move(room)}, VaultKeyring{std::move(key).value(), sealed.salt, sealed.kdf}};
    // Decrypted straight into the text we hand back, so no other copy of the
    // document is left in memory; it is wiped if it is not handed back.
    if (!aead_open(
            opened.keyring.key.data(), sealed.nonce, magic_bytes(), sealed.ciphertext, opened.document.str()))
        return Failure{"wrong_password"};
    if (!is_valid_utf8(opened.document.view()))
        return Failure{"corrupt_vault"};
    return opened;
}

Result<OpenedVault> open_vault_file(const VaultFile& file, std::string_view password)
{
    const Result<SealedVault> sealed = unpack_vault_file(file);
    if (!sealed)
        return sealed.failure();
    return open_sealed_vault(sealed.value(), password);
}

} // namespace lonta::vault
