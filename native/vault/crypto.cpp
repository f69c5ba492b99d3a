#include "vault/crypto.h"

#include <algorithm>
#include <argon2.h>
#include <new>
#include <sodium.h>
#include <stdexcept>

namespace lonta::vault {

namespace {

// Lanes are computed on their own threads. libargon2 starts one thread per
// lane and slice, so a hostile file with a huge lane count would spend its
// time creating threads; such files are computed on the calling thread.
constexpr std::uint32_t kMaxThreads = 64;

// A copy of the password that libargon2 may read and then clears.
class PasswordCopy {
public:
    explicit PasswordCopy(std::string_view password)
        : m_size(password.size())
    {
        m_bytes = static_cast<std::uint8_t*>(sodium_malloc(std::max<std::size_t>(m_size, 1)));
        if (m_bytes == nullptr)
            throw std::bad_alloc();
        std::copy(password.begin(), password.end(), m_bytes);
    }
    PasswordCopy(const PasswordCopy&) = delete;
    PasswordCopy& operator=(const PasswordCopy&) = delete;
    ~PasswordCopy() { sodium_free(m_bytes); }

    std::uint8_t* data() { return m_bytes; }
    std::size_t size() const { return m_size; }

private:
    std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
};

} // namespace

void ensure_sodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

void wipe_bytes(void* data, std::size_t size)
{
    sodium_memzero(data, size);
}

void wipe(std::string& text)
{
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

SecretString::SecretString(SecretString&& other) noexcept
    : m_text(std::move(other.m_text))
{
    wipe(other.m_text);
}

SecretString& SecretString::operator=(SecretString&& other) noexcept
{
    if (this != &other) {
        wipe(m_text);
        m_text = std::move(other.m_text);
        wipe(other.m_text);
    }
    return *this;
}

SecretString::~SecretString()
{
    wipe(m_text);
}

SecretKey::SecretKey()
{
    ensure_sodium();
    m_bytes = static_cast<std::uint8_t*>(sodium_malloc(kKeyBytes));
    if (m_bytes == nullptr)
        throw std::bad_alloc();
    sodium_memzero(m_bytes, kKeyBytes);
}

SecretKey::SecretKey(SecretKey&& other) noexcept
    : m_bytes(other.m_bytes)
{
    other.m_bytes = nullptr;
}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept
{
    if (this != &other) {
        sodium_free(m_bytes);
        m_bytes = other.m_bytes;
        other.m_bytes = nullptr;
    }
    return *this;
}

SecretKey::~SecretKey()
{
    sodium_free(m_bytes); // zeroes before releasing; accepts nullptr
}

void random_bytes(std::span<std::uint8_t> out)
{
    ensure_sodium();
    randombytes_buf(out.data(), out.size());
}

Result<SecretKey> derive_key(std::string_view password, const Salt& salt, const KdfParams& params)
{
    if (params.m_cost < 8
        || static_cast<std::uint64_t>(params.m_cost) < 8 * static_cast<std::uint64_t>(params.p_cost))
        return Failure{"memory cost is too small"};
    if (params.t_cost == 0)
        return Failure{"time cost is too small"};
    if (params.p_cost == 0)
        return Failure{"not enough threads"};
    if (params.p_cost >= 16777216)
        return Failure{"too many threads"};
    if (params.m_cost > kMaxMemoryCost)
        return Failure{"memory cost is too large"};
    if (params.t_cost > kMaxTimeCost)
        return Failure{"time cost is too large"};

    if (password.size() > ARGON2_MAX_PWD_LENGTH)
        return Failure{argon2_error_message(ARGON2_PWD_TOO_LONG)};

    SecretKey key;
    PasswordCopy pwd(password);
    Salt salt_copy = salt;

    argon2_context context{};
    context.out = key.data();
    context.outlen = static_cast<std::uint32_t>(SecretKey::size());
    context.pwd = pwd.data();
    context.pwdlen = static_cast<std::uint32_t>(pwd.size());
    context.salt = salt_copy.data();
    context.saltlen = static_cast<std::uint32_t>(salt_copy.size());
    context.t_cost = params.t_cost;
    context.m_cost = params.m_cost;
    context.lanes = params.p_cost;
    context.threads = params.p_cost <= kMaxThreads ? params.p_cost : 1;
    context.version = ARGON2_VERSION_13;
    context.flags = ARGON2_FLAG_CLEAR_PASSWORD;

    const int rc = argon2_ctx(&context, Argon2_id);
    if (rc != ARGON2_OK)
        return Failure{argon2_error_message(rc)};
    return key;
}

std::vector<std::uint8_t> aead_seal(const std::uint8_t* key, const Nonce& nonce,
    std::span<const std::uint8_t> ad, std::span<const std::uint8_t> plaintext)
{
    ensure_sodium();
    std::vector<std::uint8_t> sealed(plaintext.size() + kTagBytes);
    unsigned long long sealed_length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), &sealed_length, plaintext.data(),
        plaintext.size(), ad.data(), ad.size(), nullptr, nonce.data(), key);
    sealed.resize(static_cast<std::size_t>(sealed_length));
    return sealed;
}

bool aead_open(const std::uint8_t* key, const Nonce& nonce, std::span<const std::uint8_t> ad,
    std::span<const std::uint8_t> ciphertext, std::string& plaintext)
{
    ensure_sodium();
    wipe(plaintext);
    if (ciphertext.size() < kTagBytes)
        return false;
    plaintext.resize(ciphertext.size() - kTagBytes);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plaintext.data()),
            &length, nullptr, ciphertext.data(), ciphertext.size(), ad.data(), ad.size(), nonce.data(), key)
        != 0) {
        wipe(plaintext);
        return false;
    }
    plaintext.resize(static_cast<std::size_t>(length));
    return true;
}

} // namespace lonta::vault
