#include "vault/base64.h"
#include "vault/vault_keyring.h"
#include "vault_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace lonta::vault {
namespace {

using testing::kDataDir;
using testing::kFixturePassword;
using testing::kSmallParams;
using testing::make_keyring;
using testing::seal;
using testing::to_hex;

constexpr std::string_view kPassword = "correct password";
constexpr std::string_view kDocument = R"({"version":1,"items":[],"note":"ğüşıöç"})";

std::string encode(std::size_t length)
{
    return base64_encode(std::vector<std::uint8_t>(length, 0x5a));
}

// Flips the highest data bit of one Base64 character: the text stays
// canonical, one byte of the decoded data changes.
std::string alter_char(std::string text, std::size_t index)
{
    static constexpr std::string_view kAlphabet
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    text[index] = kAlphabet[kAlphabet.find(text[index]) ^ 0x20];
    return text;
}

TEST(OpenVaultFile, OpensWhatWasSealed)
{
    const VaultFile file = seal(kPassword, kDocument);
    Result<OpenedVault> opened = open_vault_file(file, kPassword);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->document.view(), kDocument);
    EXPECT_EQ(opened->keyring.kdf, kSmallParams);
    EXPECT_EQ(base64_encode(opened->keyring.salt), file.salt);
}

TEST(OpenVaultFile, DecryptsIntoTheRoomItIsGiven)
{
    const Result<SealedVault> sealed = unpack_vault_file(seal(kPassword, kDocument));
    ASSERT_TRUE(sealed.ok()) << sealed.error();
    const struct {
        const char* why;
        std::string room;
        bool inPlace;
    } cases[] = {
        {"none", std::string(), false},
        {"too small", std::string(3, 'x'), false},
        {"large enough, holding other text", std::string(kDocument.size() + 40, 'x'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string room = c.room;
        const char* memory = room.data();
        Result<OpenedVault> opened = open_sealed_vault(sealed.value(), kPassword, std::move(room));
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(opened->document.view(), kDocument);
        EXPECT_EQ(opened->document.view().data() == memory, c.inPlace);
    }
    EXPECT_EQ(
        open_sealed_vault(sealed.value(), "wrong password", std::string(64, 'x')).error(), "wrong_password");
}

TEST(OpenVaultFile, OpensTheCommittedFixture)
{
    // A file sealed by an earlier build: pins the format, the label and the
    // key derivation.
    const Result<VaultFile> file = read_vault_file(kDataDir / "small_params.lonta");
    ASSERT_TRUE(file.ok()) << file.error();
    Result<OpenedVault> opened = open_vault_file(file.value(), kFixturePassword);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->document.view(), testing::read_bytes(kDataDir / "small_params.txt"));
    EXPECT_EQ(opened->keyring.kdf, (KdfParams{256, 1, 1}));
}

TEST(OpenVaultFile, ReportsEachFaultWithItsCode)
{
    const VaultFile good = seal(kPassword, kDocument);
    const struct {
        const char* why;
        std::function<void(VaultFile&)> change;
        std::string_view password;
        const char* failure;
    } cases[] = {
        {"version 2 with bad Base64 everywhere",
            [](VaultFile& f) {
                f.version = 2;
                f.salt = f.nonce = f.ciphertext = "not base64!";
                f.kdf = {0, 0, 0};
            },
            kPassword, "unsupported_version"},
        {"version 0", [](VaultFile& f) { f.version = 0; }, kPassword, "unsupported_version"},
        {"salt without its padding", [](VaultFile& f) { f.salt = f.salt.substr(0, 22); }, kPassword,
            "corrupt_vault"},
        {"salt with a line break", [](VaultFile& f) { f.salt.insert(12, "\n"); }, kPassword, "corrupt_vault"},
        {"salt in the URL-safe alphabet", [](VaultFile& f) { f.salt = "-_-_-_-_-_-_-_-_-_-_-w=="; },
            kPassword, "corrupt_vault"},
        {"salt of 15 bytes", [](VaultFile& f) { f.salt = encode(15); }, kPassword, "corrupt_vault"},
        {"salt of 17 bytes", [](VaultFile& f) { f.salt = encode(17); }, kPassword, "corrupt_vault"},
        {"nonce of 23 bytes", [](VaultFile& f) { f.nonce = encode(23); }, kPassword, "corrupt_vault"},
        {"nonce of 25 bytes", [](VaultFile& f) { f.nonce = encode(25); }, kPassword, "corrupt_vault"},
        {"nonce not Base64", [](VaultFile& f) { f.nonce[3] = '*'; }, kPassword, "corrupt_vault"},
        {"ciphertext with non-zero unused bits", [](VaultFile& f) { f.ciphertext = "Zh=="; }, kPassword,
            "corrupt_vault"},
        {"bad Base64 is found before the cost is checked",
            [](VaultFile& f) {
                f.ciphertext = "Zh==";
                f.kdf.m_cost = 4;
            },
            kPassword, "corrupt_vault"},
        {"m_cost 4", [](VaultFile& f) { f.kdf.m_cost = 4; }, kPassword, "memory cost is too small"},
        {"m_cost 4, any password", [](VaultFile& f) { f.kdf.m_cost = 4; }, "nonsense",
            "memory cost is too small"},
        {"a memory cost beyond reason", [](VaultFile& f) { f.kdf.m_cost = 4294967295u; }, kPassword,
            "memory cost is too large"},
        {"a time cost beyond reason", [](VaultFile& f) { f.kdf.t_cost = 1000000; }, kPassword,
            "time cost is too large"},
        {"other parameters than those of the key",
            [](VaultFile& f) {
                f.kdf = {512, 1, 1};
            },
            kPassword, "wrong_password"},
        {"wrong password", [](VaultFile&) {}, "Correct password", "wrong_password"},
        {"empty password", [](VaultFile&) {}, "", "wrong_password"},
        {"password with a trailing space", [](VaultFile&) {}, "correct password ", "wrong_password"},
        {"empty ciphertext", [](VaultFile& f) { f.ciphertext = ""; }, kPassword, "wrong_password"},
        {"ciphertext of 15 bytes", [](VaultFile& f) { f.ciphertext = encode(15); }, kPassword,
            "wrong_password"},
        {"ciphertext of the tag's length", [](VaultFile& f) { f.ciphertext = encode(16); }, kPassword,
            "wrong_password"},
        {"another nonce", [](VaultFile& f) { f.nonce = alter_char(f.nonce, 0); }, kPassword,
            "wrong_password"},
        {"another salt", [](VaultFile& f) { f.salt = alter_char(f.salt, 5); }, kPassword, "wrong_password"},
    };
    for (const auto& c : cases) {
        VaultFile file = good;
        c.change(file);
        const Result<OpenedVault> opened = open_vault_file(file, c.password);
        ASSERT_FALSE(opened.ok()) << c.why;
        EXPECT_EQ(opened.error(), c.failure) << c.why;
    }
}

TEST(OpenVaultFile, AnyAlteredCiphertextCharacterFailsAsWrongPassword)
{
    const VaultFile good = seal(kPassword, "short secret");
    const std::size_t data_chars
        = good.ciphertext.find('=') == std::string::npos ? good.ciphertext.size() : good.ciphertext.find('=');
    for (std::size_t i = 0; i < data_chars; ++i) {
        VaultFile file = good;
        file.ciphertext = alter_char(file.ciphertext, i);
        const Result<OpenedVault> opened = open_vault_file(file, kPassword);
        ASSERT_FALSE(opened.ok()) << i;
        EXPECT_EQ(opened.error(), "wrong_password") << i;
    }
}

TEST(OpenVaultFile, MangledFilesFailWithAKnownCode)
{
    // Random damage to a real file: it fails to parse, or fails to open with
    // one of the format's codes; never a crash or a wrong document.
    const std::string good = serialise_vault_file(seal(kPassword, kDocument));
    const std::set<std::string> allowed
        = {"unsupported_version", "corrupt_vault", "wrong_password", "memory cost is too small"};
    std::mt19937 random(20240501);
    for (int round = 0; round < 1000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                text.erase(at, 1 + random() % 4);
                break;
            default:
                text.insert(at, 1, static_cast<char>(random() % 256));
                break;
            }
        }
        std::optional<VaultFile> file = parse_vault_file(text);
        if (!file)
            continue;
        // Costs are checked on their own; here they stay cheap.
        if (file->kdf != kSmallParams && file->kdf.m_cost >= 8)
            file->kdf = kSmallParams;
        const Result<OpenedVault> opened = open_vault_file(*file, kPassword);
        if (opened.ok())
            EXPECT_EQ(opened->document.view(), kDocument) << text;
        else
            EXPECT_TRUE(allowed.count(opened.error())) << opened.error() << " for " << text;
    }
}

TEST(OpenVaultFile, RejectsALabelOtherThanTheVaults)
{
    const VaultKeyring keyring = make_keyring(kPassword);
    Nonce nonce{};
    random_bytes(nonce);
    const std::string_view other_label = "zloub-kqtjm-g9";
    const auto sealed = aead_seal(keyring.key.data(), nonce,
        {reinterpret_cast<const std::uint8_t*>(other_label.data()), 14},
        {reinterpret_cast<const std::uint8_t*>(kDocument.data()), kDocument.size()});
    const VaultFile file{
        1, keyring.kdf, base64_encode(keyring.salt), base64_encode(nonce), base64_encode(sealed)};
    const Result<OpenedVault> opened = open_vault_file(file, kPassword);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "wrong_password");
}

TEST(OpenVaultFile, RejectsADocumentThatIsNotUtf8)
{
    const VaultFile file = seal(kPassword, "{\"name\":\"\xff\xfe\"}");
    const Result<OpenedVault> opened = open_vault_file(file, kPassword);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "corrupt_vault");
}

TEST(SealDocument, KeepsTheKeyringsParametersAndDrawsANewNonce)
{
    // Half the memory, two passes and one lane of what the file had, not the
    // defaults: the keyring keeps them, so later files carry them again.
    const KdfParams other{128, 2, 1};
    const VaultFile original = seal(kPassword, kDocument, other);
    Result<OpenedVault> opened = open_vault_file(original, kPassword);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->keyring.kdf, other);

    const Result<VaultFile> first = seal_document(opened->keyring, kDocument);
    const Result<VaultFile> second = seal_document(opened->keyring, kDocument);
    ASSERT_TRUE(first.ok() && second.ok());
    for (const VaultFile* file : {&first.value(), &second.value()}) {
        EXPECT_EQ(file->version, 1u);
        EXPECT_EQ(file->kdf, other);
        EXPECT_EQ(file->salt, original.salt);
        EXPECT_EQ(base64_decode(file->nonce)->size(), kNonceBytes);
        EXPECT_EQ(base64_decode(file->ciphertext)->size(), kDocument.size() + kTagBytes);
    }
    EXPECT_NE(first->nonce, second->nonce);
    EXPECT_NE(first->ciphertext, second->ciphertext);

    Result<OpenedVault> reopened = open_vault_file(second.value(), kPassword);
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ(reopened->document.view(), kDocument);
}

TEST(SealDocument, SealsAnEmptyDocumentToTheTagAlone)
{
    const VaultFile file = seal(kPassword, "");
    EXPECT_EQ(base64_decode(file.ciphertext)->size(), kTagBytes);
    Result<OpenedVault> opened = open_vault_file(file, kPassword);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->document.view(), "");
}

TEST(SealDocument, KeepsEveryByteOfTheDocument)
{
    const std::string document
        = std::string("line\r\n\ttab \"quote\" \\ back \x01\x1f nul:") + '\0' + " end ";
    const VaultFile file = seal(kPassword, document);
    Result<OpenedVault> opened = open_vault_file(file, kPassword);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->document.view(), document);
}

#ifndef _WIN32
TEST(SealDocument, RefusesADocumentAboveTheLimit)
{
    // Address space only: the pages are never touched, because the length
    // is refused before anything is read.
    const std::size_t length = kMaxDocumentBytes + 1;
    void* pages = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    const VaultKeyring keyring = make_keyring(kPassword);
    const Result<VaultFile> file = seal_document(keyring, {static_cast<const char*>(pages), length});
    ::munmap(pages, length);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error(), "encrypt_failed");
}
#endif

} // namespace
} // namespace lonta::vault
