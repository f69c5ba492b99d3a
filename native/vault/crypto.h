#pragma once

#include "vault/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lonta::vault {

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;

using Salt = std::array<std::uint8_t, kSaltBytes>;
using Nonce = std::array<std::uint8_t, kNonceBytes>;

// Argon2id cost parameters as stored in a vault file.
struct KdfParams {
    std::uint32_t m_cost = 65536; // KiB
    std::uint32_t t_cost = 3; // passes
    std::uint32_t p_cost = 4; // lanes

    friend bool operator==(const KdfParams&, const KdfParams&) = default;
};

// The parameters of every keyring this program makes.
inline constexpr KdfParams kDefaultKdfParams{65536, 3, 4};

// A stored file may name any cost; beyond these we refuse rather than hang
// or exhaust memory.
inline constexpr std::uint32_t kMaxMemoryCost = 4194304; // 4 GiB in KiB
inline constexpr std::uint32_t kMaxTimeCost = 64;

// Initialises libsodium once per process; safe from any thread.
void ensure_sodium();

// Overwrites `size` bytes at `data` with zeros, in a way the optimiser may
// not drop although the buffer is released right after.
void wipe_bytes(void* data, std::size_t size);

// Overwrites the whole buffer of `text` (up to its capacity) with zeros and
// empties it.
void wipe(std::string& text);

// Text that holds a secret (a password, a decrypted document): wiped when it
// is destroyed, moved from or assigned over.
class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string text)
        : m_text(std::move(text))
    {
    }
    SecretString(SecretString&& other) noexcept;
    SecretString& operator=(SecretString&& other) noexcept;
    SecretString(const SecretString&) = delete;
    SecretString& operator=(const SecretString&) = delete;
    ~SecretString();

    std::string_view view() const { return m_text; }
    std::string& str() { return m_text; }

private:
    std::string m_text;
};

// A 32-byte cipher key in guarded memory: sodium_malloc places it between
// guard pages and locks it into RAM so it is never swapped out, and
// sodium_free zeroes it on release.
class SecretKey {
public:
    SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    std::uint8_t* data() { return m_bytes; }
    const std::uint8_t* data() const { return m_bytes; }
    static constexpr std::size_t size() { return kKeyBytes; }

private:
    std::uint8_t* m_bytes = nullptr;
};

// Fills `out` from the operating system's secure random generator.
void random_bytes(std::span<std::uint8_t> out);

// Argon2id (version 0x13) of the password's bytes as given, with a 32-byte
// tag. The parameter checks come first and fail with a plain description.
Result<SecretKey> derive_key(std::string_view password, const Salt& salt, const KdfParams& params);

// XChaCha20-Poly1305 (IETF): ciphertext followed by the 16-byte tag.
std::vector<std::uint8_t> aead_seal(const std::uint8_t* key, const Nonce& nonce,
    std::span<const std::uint8_t> ad, std::span<const std::uint8_t> plaintext);

// Decrypts into `plaintext` (resized to fit); false when the tag does not
// verify, with `plaintext` then wiped and empty.
bool aead_open(const std::uint8_t* key, const Nonce& nonce, std::span<const std::uint8_t> ad,
    std::span<const std::uint8_t> ciphertext, std::string& plaintext);

} // namespace lonta::vault
