#include "vault/crypto.h"
#include "vault/vault_keyring.h"
#include "vault_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace lonta::vault {
namespace {

using testing::from_hex;
using testing::kSmallParams;
using testing::to_hex;

Salt salt_of(std::string_view text)
{
    Salt salt{};
    std::copy(text.begin(), text.end(), salt.begin());
    return salt;
}

// Argon2id of "password" / "somesalt12345678", 64 MiB, 3 passes, 4 lanes:
// the value independent implementations agree on (and the argon2 command).
TEST(DeriveKey, MatchesTheArgon2idKnownAnswer)
{
    const Result<SecretKey> key = derive_key("password", salt_of("somesalt12345678"), {65536, 3, 4});
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ(to_hex(key->data(), SecretKey::size()),
        "64d388aeb007b664336c2357dfdd47c496340c12d8ee87dd33f05ae923aa5718");
}

TEST(DeriveKey, UsesThePasswordBytesExactlyAsGiven)
{
    const Salt salt = salt_of("0123456789abcdef");
    const auto hex = [&](std::string_view password) {
        const Result<SecretKey> key = derive_key(password, salt, kSmallParams);
        EXPECT_TRUE(key.ok());
        return to_hex(key->data(), SecretKey::size());
    };
    // No trimming, no normalisation: precomposed and decomposed "ğ" differ.
    EXPECT_NE(hex("secret"), hex("secret "));
    EXPECT_NE(hex("\xc4\x9f"), hex("g\xcc\x86"));
    EXPECT_EQ(hex("secret"), hex("secret"));
    EXPECT_NE(hex(""), hex("secret"));
}

TEST(DeriveKey, ChecksParametersInOrderBeforeComputing)
{
    const struct {
        KdfParams params;
        const char* failure;
    } cases[] = {
        {{4, 1, 1}, "memory cost is too small"},
        {{7, 0, 0}, "memory cost is too small"},
        {{31, 1, 4}, "memory cost is too small"}, // below 8 per lane
        {{8, 0, 1}, "time cost is too small"},
        {{8, 0, 0}, "time cost is too small"}, // time is checked before threads
        {{8, 1, 0}, "not enough threads"},
        {{4294967295u, 1, 16777216}, "too many threads"},
        {{4194305, 1, 1}, "memory cost is too large"}, // refused before any memory is taken
        {{4294967295u, 4294967295u, 1}, "memory cost is too large"},
        {{256, 65, 1}, "time cost is too large"},
        {{256, 4294967295u, 1}, "time cost is too large"},
    };
    for (const auto& c : cases) {
        const Result<SecretKey> key = derive_key("password", salt_of("somesalt12345678"), c.params);
        ASSERT_FALSE(key.ok()) << c.failure;
        EXPECT_EQ(key.error(), c.failure);
    }
}

TEST(DeriveKey, AcceptsTheEdgesOfTheAllowedRange)
{
    // Many lanes are computed without a thread each; the result is the same.
    for (const KdfParams params : {KdfParams{8, 1, 1}, KdfParams{256, 64, 1}, KdfParams{1024, 1, 128}}) {
        const Result<SecretKey> key = derive_key("password", salt_of("somesalt12345678"), params);
        EXPECT_TRUE(key.ok()) << params.m_cost << "/" << params.t_cost << "/" << params.p_cost;
    }
}

// draft-irtf-cfrg-xchacha, section A.3.1.
TEST(Aead, MatchesTheXChaCha20Poly1305KnownAnswer)
{
    const auto key = from_hex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
    const auto nonce_bytes = from_hex("404142434445464748494a4b4c4d4e4f5051525354555657");
    const auto ad = from_hex("50515253c0c1c2c3c4c5c6c7");
    const std::string plaintext
        = "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for "
          "the future, sunscreen would be it.";
    const std::string expected = "bd6d179d3e83d43b9576579493c0e939572a1700252bfaccbed2902c21396cbb"
                                 "731c7f1b0b4aa6440bf3a82f4eda7e39ae64c6708c54c216cb96b72e1213b452"
                                 "2f8c9ba40db5d945b11b69b982c1bb9e3f3fac2bc369488f76b2383565d3fff9"
                                 "21f9664c97637da9768812f615c68b13b52e"
                                 "c0875924c1c7987947deafd8780acf49";
    Nonce nonce{};
    std::copy(nonce_bytes.begin(), nonce_bytes.end(), nonce.begin());

    const auto sealed = aead_seal(
        key.data(), nonce, ad, {reinterpret_cast<const std::uint8_t*>(plaintext.data()), plaintext.size()});
    EXPECT_EQ(to_hex(sealed.data(), sealed.size()), expected);

    std::string opened;
    ASSERT_TRUE(aead_open(key.data(), nonce, ad, sealed, opened));
    EXPECT_EQ(opened, plaintext);

    // Other associated data, such as a different label, does not verify.
    const auto other_ad = from_hex("50515253c0c1c2c3c4c5c6c8");
    EXPECT_FALSE(aead_open(key.data(), nonce, other_ad, sealed, opened));
    EXPECT_TRUE(opened.empty());
}

TEST(NewKeyring, RefusesFewerThanEightCodePoints)
{
    for (const std::string_view password :
        {"", "1234567", "ğğğğğğğ" /* 14 bytes */, "𝄞𝄞𝄞𝄞𝄞𝄞𝄞" /* 28 bytes, 14 UTF-16 units */}) {
        const Result<VaultKeyring> keyring = new_keyring(password);
        ASSERT_FALSE(keyring.ok()) << password;
        EXPECT_EQ(keyring.error(), "password_too_short") << password;
    }
}

TEST(NewKeyring, MakesADefaultKeyringFromEightTurkishLetters)
{
    const Result<VaultKeyring> keyring = new_keyring("ğğğğğğğğ"); // 16 bytes, 8 characters
    ASSERT_TRUE(keyring.ok()) << keyring.error();
    EXPECT_EQ(keyring->kdf, (KdfParams{65536, 3, 4}));
    const Result<SecretKey> again = derive_key("ğğğğğğğğ", keyring->salt, keyring->kdf);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(to_hex(again->data(), 32), to_hex(keyring->key.data(), 32));
}

} // namespace
} // namespace lonta::vault
