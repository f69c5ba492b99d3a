/*
 * Checks the vault file's JSON format, its reading from disk and its replacement on disk. The
 * format tests set hand-written text against VaultFile values, in both directions, so a fault
 * shared by reader and writer still shows. The reading tests separate failures to read, which
 * start with read_failed:, from content that is refused as invalid_vault. The writing tests follow
 * the sequence of temporary file, then rename, and check after each obstacle that the target still
 * has its old content; on POSIX they also check links and file modes.
 */
#include "vault/file_io.h"
#include "vault/vault_file.h"
#include "vault_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lonta::vault {
namespace {

using testing::kDataDir;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

// Reading and writing treat these three as plain text and do not decode them: a nonce of "!"
// parses too.
constexpr const char* kSalt = "AAECAwQFBgcICQoLDA0ODw==";
constexpr const char* kNonce = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYX";
constexpr const char* kCipher = "3q2+7w==";

// Written by hand and not with the serialiser, so that it can serve as the expected text. The kdf
// part goes in unchecked, which lets tests put malformed JSON there.
std::string compact(const std::string& kdf = R"({"m_cost":65536,"t_cost":3,"p_cost":4})")
{
    return std::string(R"({"version":1,"kdf":)") + kdf + R"(,"salt":")" + kSalt + R"(","nonce":")" + kNonce
        + R"(","ciphertext":")" + kCipher + R"("})";
}

// The value that compact() should parse to; the two must be changed together.
VaultFile expected_file(KdfParams kdf = {65536, 3, 4}, std::uint32_t version = 1)
{
    return VaultFile{version, kdf, kSalt, kNonce, kCipher};
}

TEST(VaultFileFormat, WritesTheCompactFormInFixedOrder)
{
    EXPECT_EQ(serialise_vault_file(expected_file()), compact());

    // Strings that are not Base64 are still written as valid JSON.
    const VaultFile odd{7, {1, 2, 3}, "quote \" back \\", "line\nbreak", "ğ\x01"};
    const std::string text = serialise_vault_file(odd);
    EXPECT_EQ(text,
        R"({"version":7,"kdf":{"m_cost":1,"t_cost":2,"p_cost":3},"salt":"quote \" back \\",)"
        R"("nonce":"line\nbreak","ciphertext":"ğ\u0001"})");
    EXPECT_EQ(parse_vault_file(text), odd);
}

TEST(VaultFileFormat, ReadsWellFormedVariants)
{
    // The reader is looser than the writer: it takes the members in any order, with white space,
    // and skips unknown ones. It checks shape and not meaning, so m_cost 0 and version 2 get
    // through. 4294967295 is the largest 32-bit number; one more is refused in the next test.
    const struct {
        std::string text;
        VaultFile file;
        const char* why;
    } cases[] = {
        {compact(), expected_file(), "compact"},
        {R"( { "ciphertext" : "3q2+7w==", "nonce":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYX",)"
         "\n\t\"salt\":\"AAECAwQFBgcICQoLDA0ODw==\", \"kdf\":{\"p_cost\":4,\"t_cost\":3,\"m_cost\":65536},"
         "\r\n\"version\":1 }\n\n",
            expected_file(), "any order, white space around"},
        {R"({"extra":[1,{"version":2}],"version":1,"kdf":{"m_cost":65536,"note":{"t_cost":0},"t_cost":3,"p_cost":4},)"
         R"("salt":"AAECAwQFBgcICQoLDA0ODw==","nonce":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYX","ciphertext":"3q2+7w==",)"
         R"("more":null,"more":true})",
            expected_file(), "unknown members at every level, even repeated, skipped"},
        {compact(R"({"m_cost":0,"t_cost":4294967295,"p_cost":7})"), expected_file({0, 4294967295u, 7}),
            "numbers at the ends of the range (checked later)"},
        {R"({"version":2,"kdf":{"m_cost":1,"t_cost":1,"p_cost":1},"salt":"","nonce":"!","ciphertext":"?"})",
            VaultFile{2, {1, 1, 1}, "", "!", "?"}, "other versions and bad Base64 are for opening to judge"},
        {std::string(
             R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"\u0041","nonce":"",)")
                + R"("ciphertext":""})",
            VaultFile{1, {65536, 3, 4}, "A", "", ""}, "escaped strings"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_vault_file(c.text);
        // Has to stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.why;
        EXPECT_EQ(*parsed, c.file) << c.why;
    }
}

TEST(VaultFileFormat, RejectsMalformedFiles)
{
    const std::string good = compact();
    // A known member given twice is refused even when both values agree, unlike the unknown ones
    // above, because the reader would have to choose between them. Numbers must be plain digits:
    // 65536.0 and 6.5536e4 both equal 65536 and are still refused.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"   ", "white space only"},
        {"plain notes, not JSON", "not JSON"},
        {"[]", "array"},
        {"1", "number"},
        {R"("vault")", "string"},
        {good.substr(0, good.size() - 1), "cut short"},
        {good + "x", "text after the object"},
        {good + "{}", "a second object"},
        {good + ",", "comma after the object"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","nonce":"b","ciphertext":"c"})",
            "nonce given twice"},
        {R"({"version":1,"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","ciphertext":"c"})",
            "version given twice"},
        {compact(R"({"m_cost":65536,"t_cost":3,"p_cost":4,"p_cost":4})"), "p_cost given twice"},
        {R"({"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","ciphertext":"c"})",
            "no version"},
        {R"({"version":1,"salt":"a","nonce":"b","ciphertext":"c"})", "no kdf"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"nonce":"b","ciphertext":"c"})",
            "no salt"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","ciphertext":"c"})",
            "no nonce"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b"})",
            "no ciphertext"},
        {compact(R"({"m_cost":65536,"p_cost":4})"), "no t_cost"},
        {compact(R"({"m_cost":65536,"t_cost":3,"p_cost":4294967296})"), "number above 32 bits"},
        {compact(R"({"m_cost":65536,"t_cost":-3,"p_cost":4})"), "negative number"},
        {compact(R"({"m_cost":65536.0,"t_cost":3,"p_cost":4})"), "fraction notation"},
        {compact(R"({"m_cost":6.5536e4,"t_cost":3,"p_cost":4})"), "exponent notation"},
        {compact(R"({"m_cost":"65536","t_cost":3,"p_cost":4})"), "number as a string"},
        {compact(R"({"m_cost":null,"t_cost":3,"p_cost":4})"), "null number"},
        {compact("[65536,3,4]"), "kdf as an array"},
        {compact("null"), "kdf null"},
        {R"({"version":"1","kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","ciphertext":"c"})",
            "version as a string"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":["a"],"nonce":"b","ciphertext":"c"})",
            "salt as an array"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":7,"ciphertext":"c"})",
            "nonce as a number"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","ciphertext":{}})",
            "ciphertext as an object"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"\ud800","nonce":"b","ciphertext":"c"})",
            "lone surrogate escape"},
        {"// comment\n" + good, "comment"},
        {R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4,},"salt":"a","nonce":"b","ciphertext":"c"})",
            "trailing comma"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parse_vault_file(c.text).has_value()) << c.why;
}

// Long Base64 strings (a real ciphertext runs to megabytes) are read apart
// from the rest of the text; the file must read exactly as it would whole.
TEST(VaultFileFormat, LongBase64StringsReadAsTheyStand)
{
    // 6006 characters, including the signs + / = that are neither letters nor digits. The length
    // is not a multiple of four, which the parser leaves for opening to judge.
    const std::string big = std::string(6000, 'A') + "+/9z==";
    // Ends with a comma, so each case adds just the members that it is about.
    const std::string head = R"({"version":1,"kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":")"
        + std::string(kSalt) + R"(","nonce":")" + kNonce + R"(",)";
    const auto with_cipher = [&](const std::string& cipher) {
        return VaultFile{1, {65536, 3, 4}, kSalt, kNonce, cipher};
    };
    // An empty file means that the text must be refused. The accepted rows place long strings
    // where a shortcut could go wrong: as unknown values, as a key, and with an escape inside,
    // where \/ has to come back as a single slash.
    const struct {
        std::string text;
        std::optional<VaultFile> file;
        const char* why;
    } cases[] = {
        {head + R"("ciphertext":")" + big + R"("})", with_cipher(big), "a long ciphertext"},
        {head + R"("ciphertext" :  ")" + big + "\"\n}", with_cipher(big), "white space around it"},
        {head + R"("x":[")" + big + R"(",")" + big + R"("],")" + big + R"(":")" + big
                + R"(","ciphertext":"c"})",
            with_cipher("c"), "long strings as unknown values and as a key"},
        {head + R"("ciphertext":")" + big.substr(0, 3000) + "\\/" + big.substr(3000) + R"("})",
            with_cipher(big.substr(0, 3000) + "/" + big.substr(3000)), "an escape in it"},
        {head + R"("ciphertext":")" + big + R"(","ciphertext":")" + big + R"("})", std::nullopt,
            "given twice"},
        {R"({"version":")" + big
                + R"(","kdf":{"m_cost":65536,"t_cost":3,"p_cost":4},"salt":"a","nonce":"b","ciphertext":"c"})",
            std::nullopt, "a long string where a number belongs"},
        {head + R"("ciphertext":")" + big, std::nullopt, "cut short inside it"},
        {head + R"("ciphertext":")" + big + R"(" x})", std::nullopt, "text after it"},
        {head + R"("ciphertext":")" + big + R"("})" + R"(")" + big + R"(")", std::nullopt,
            "a second long string after the object"},
    };
    // Comparing the optionals covers both outcomes: a refusal matches an empty one, and a parsed
    // file must match in every member.
    for (const auto& c : cases)
        EXPECT_EQ(parse_vault_file(c.text), c.file) << c.why;
}

TEST(VaultFileFormat, LimitsNestingTo512Levels)
{
    // The file's own object is the first level.
    const auto nested = [](std::size_t levels) {
        // substr(1) drops the opening brace of the compact text, so its members follow the junk
        // member inside the same object.
        return R"({"junk":)" + std::string(levels, '[') + std::string(levels, ']') + ","
            + compact().substr(1);
    };
    // 511 arrays inside the file's object make 512 levels, which is the last depth accepted. With
    // 512 arrays it is 513.
    const auto within = parse_vault_file(nested(511));
    ASSERT_TRUE(within.has_value());
    EXPECT_EQ(*within, expected_file());
    EXPECT_FALSE(parse_vault_file(nested(512)).has_value());
    // Mixes 300 arrays with 300 objects and closes none of them. The text is malformed at any
    // depth, so this checks just that it is refused.
    EXPECT_FALSE(parse_vault_file(R"({"junk":)" + std::string(300, '[') + std::string(300, '{')).has_value());
}

TEST(ReadVaultFile, RefusesADeeplyNestedFileAsInvalid)
{
    // Well-formed otherwise: a hundred thousand arrays in an unknown member.
    TempDir dir;
    const auto path = dir / "deep.lonta";
    // A parser that calls itself for each level could run out of stack here and crash. The depth
    // limit has to stop it first.
    write_bytes(path,
        R"({"junk":)" + std::string(100'000, '[') + std::string(100'000, ']') + "," + compact().substr(1));
    const Result<VaultFile> file = read_vault_file(path);
    ASSERT_FALSE(file.ok());
    // The file was read without trouble, so the depth counts against its content.
    EXPECT_EQ(file.error(), "invalid_vault");
}

TEST(ReadVaultFile, ReportsUnreadableAndMalformedFiles)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "a-folder");
    // A missing file and a missing parent folder give the same text. Bytes that are not UTF-8
    // count as a failure to read, while text that is not JSON is an invalid vault.
    const struct {
        std::filesystem::path path;
        const char* failure;
    } cases[] = {
        {dir / "missing.lonta", "read_failed:No such file or directory (os error 2)"},
        {dir / "a-folder", "read_failed:Is a directory (os error 21)"},
        {dir / "missing-folder" / "vault.lonta", "read_failed:No such file or directory (os error 2)"},
        {kDataDir / "not_utf8.lonta", "read_failed:stream did not contain valid UTF-8"},
        {kDataDir / "not_json.lonta", "invalid_vault"},
    };
    for (const auto& c : cases) {
        const Result<VaultFile> file = read_vault_file(c.path);
        ASSERT_FALSE(file.ok()) << c.path;
        EXPECT_EQ(file.error(), c.failure);
    }
}

TEST(ReadVaultFile, RefusesHugeFilesWithoutReadingThem)
{
    TempDir dir;
    const auto path = dir / "huge.lonta";
    // Sparse: takes no disk space, but is larger than any vault we accept.
    write_bytes(path, "{");
    // One byte over the limit. The added part reads as zeros, so the content would be invalid if
    // it were parsed.
    std::filesystem::resize_file(path, kMaxFileBytes + 1);
    const Result<VaultFile> file = read_vault_file(path);
    ASSERT_FALSE(file.ok());
    // The size error and not invalid_vault shows that the length was checked before the content.
    EXPECT_EQ(file.error(), "read_failed:File too large (os error 27)");

    // A file without a size, such as a device, is cut off at the limit.
    const Result<std::string> endless = read_whole_file("/dev/zero", 1 << 20);
    ASSERT_FALSE(endless.ok());
    // /dev/zero never ends, so the limit of 1048576 bytes has to hold while reading.
    // read_whole_file gives the bare text; read_vault_file puts read_failed: in front.
    EXPECT_EQ(endless.error(), "File too large (os error 27)");
}

TEST(WriteVaultFile, ReplacesTheTargetAndClearsAStaleTemporaryFile)
{
    TempDir dir;
    const auto target = dir / "vault.lonta";
    const auto temporary = dir / "vault.lonta.tmp";
    // The temporary file lies in the same folder as the target, which keeps the rename within one
    // file system.
    EXPECT_EQ(temporary_path_for(target), temporary);

    ASSERT_TRUE(write_vault_file(target, expected_file()).ok());
    EXPECT_EQ(read_bytes(target), compact());
    EXPECT_FALSE(std::filesystem::exists(temporary));

    // A stale, longer temporary file from an earlier failure is truncated.
    write_bytes(temporary, std::string(10000, 'z'));
    // Other costs than in the first write, so the target shows which of the two writes it holds.
    const VaultFile second = expected_file({1024, 2, 1});
    ASSERT_TRUE(write_vault_file(target, second).ok());
    EXPECT_EQ(read_bytes(target), serialise_vault_file(second));
    EXPECT_FALSE(std::filesystem::exists(temporary));

    const Result<VaultFile> back = read_vault_file(target);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), second);
}

TEST(WriteVaultFile, FailureLeavesTheTargetAsItWas)
{
    TempDir dir;
    const auto target = dir / "vault.lonta";
    // Not a valid vault, which does not matter: a write replaces the target without looking at
    // what it holds.
    write_bytes(target, "previous content");

    // The temporary file cannot be created: a folder stands in its way, and
    // the failure says so.
    std::filesystem::create_directories(dir / "vault.lonta.tmp" / "inside");
    Status written = write_vault_file(target, expected_file());
    ASSERT_FALSE(written.ok());
    // The text names the folder and tells the user what to do, because later saves would fail in
    // the same way until it is removed.
    EXPECT_EQ(written.error(),
        "write_failed:a folder stands where the temporary file goes (" + (dir / "vault.lonta.tmp").string()
            + "); remove it to save again: Is a directory (os error 21)");
    EXPECT_EQ(read_bytes(target), "previous content");
    // The obstacle is not deleted, since it may hold something of the user's.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "vault.lonta.tmp" / "inside"));

    // The folder does not exist at all.
    written = write_vault_file(dir / "no-such-folder" / "vault.lonta", expected_file());
    ASSERT_FALSE(written.ok());
    // The advice about a folder in the way is left out when that is not the cause.
    EXPECT_EQ(written.error(), "write_failed:No such file or directory (os error 2)");

    // The rename fails: the target is a folder with something in it. The
    // temporary file stays behind; the next write replaces it.
    const auto blocked = dir / "blocked.lonta";
    // A folder with something in it cannot be replaced by a rename, so the failure comes at the
    // last step, after the temporary file is complete.
    std::filesystem::create_directories(blocked / "inside");
    written = write_vault_file(blocked, expected_file());
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "write_failed:Is a directory (os error 21)");
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(read_bytes(dir / "blocked.lonta.tmp"), compact());
}

#ifndef _WIN32
mode_t mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    // lstat does not follow links, so the mode belongs to the entry at this very path.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // Drops the bits for the file type and keeps the permissions, so the result can be compared
    // with 0600.
    return info.st_mode & 07777;
}

// Restores the process umask when a test is done with it.
class ScopedUmask {
public:
    // umask sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so it affects other threads too.
    explicit ScopedUmask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    // A copy would put the old mask back a second time, perhaps in the middle of another test.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(WriteVaultFile, NeverWritesThroughALinkAtTheTemporaryName)
{
    TempDir dir;
    const auto target = dir / "vault.lonta";
    const auto temporary = dir / "vault.lonta.tmp";
    write_bytes(dir / "elsewhere", "not the vault's to touch");
    // Writing through the first link would overwrite a file elsewhere; through the second it would
    // create one.
    const struct {
        const char* why;
        std::filesystem::path points_to;
    } cases[] = {
        {"to an existing file", dir / "elsewhere"},
        {"to a file not yet there", dir / "would-be-created"},
    };
    for (const auto& c : cases) {
        // Throws if the name is taken, so the second case also relies on the first write having
        // removed its link.
        std::filesystem::create_symlink(c.points_to, temporary);
        ASSERT_TRUE(write_vault_file(target, expected_file()).ok()) << c.why;
        EXPECT_EQ(read_bytes(target), compact()) << c.why;
        // Renaming the link itself would leave the target as a link that leads elsewhere.
        EXPECT_FALSE(std::filesystem::is_symlink(target)) << c.why;
        // symlink_status looks at the link and not at where it leads. A plain exists() would call
        // a link to a missing file absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary))) << c.why;
    }
    EXPECT_EQ(read_bytes(dir / "elsewhere"), "not the vault's to touch");
    EXPECT_FALSE(std::filesystem::exists(dir / "would-be-created"));
}

TEST(WriteVaultFile, VaultAndTemporaryFileAreTheUsersAlone)
{
    // An ordinary new file would be 0644 under this mask, so the 0600 expected below cannot come
    // from the mask.
    const ScopedUmask lenient(0022);
    TempDir dir;
    const auto target = dir / "vault.lonta";
    ASSERT_TRUE(write_vault_file(target, expected_file()).ok());
    EXPECT_EQ(mode_of(target), 0600u);

    // A temporary file left behind by a failed rename is the user's alone too.
    const auto blocked = dir / "blocked.lonta";
    std::filesystem::create_directories(blocked / "inside");
    ASSERT_FALSE(write_vault_file(blocked, expected_file()).ok());
    EXPECT_EQ(mode_of(dir / "blocked.lonta.tmp"), 0600u);

    // So is a backup, new or written over a file others could read.
    const auto backup = dir / "backup.lonta";
    ASSERT_TRUE(write_whole_file(backup, compact()).ok());
    EXPECT_EQ(mode_of(backup), 0600u);
    // Opens the backup to other readers first. A mode given when a file is created has no effect
    // on an existing one, so the rewrite has to narrow it separately.
    std::filesystem::permissions(backup, std::filesystem::perms(0644));
    ASSERT_TRUE(write_whole_file(backup, compact()).ok());
    EXPECT_EQ(mode_of(backup), 0600u);
}

TEST(WriteVaultFile, FailsInAFolderThatCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the other write failures cover this path";
    TempDir dir;
    const auto target = dir / "vault.lonta";
    write_bytes(target, "previous content");
    // Mode 0500: the folder can be listed and entered, but no temporary file can be made in it.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Status written = write_vault_file(target, expected_file());
    // Put back before the checks, so that the temporary folder can still be emptied if one of them
    // ends the test.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "write_failed:Permission denied (os error 13)");
    EXPECT_EQ(read_bytes(target), "previous content");
}
#endif

} // namespace
} // namespace lonta::vault
