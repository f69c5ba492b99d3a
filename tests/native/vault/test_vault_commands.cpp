/*
 * Drives the vault commands against real files in a temporary folder and checks the result text,
 * the bytes on disk and whether the state still holds a key. The fixture supplies the folder, a
 * resolver that leads the commands to it, and one VaultState that carries the key and any file
 * read ahead from call to call. A typical test places a sealed vault, unlocks it, runs a command,
 * then opens the file again with a password, independently of that state. Failures are compared
 * word for word, so a changed message breaks tests here.
 */
#include "vault/base64.h"
#include "vault/vault_commands.h"
#include "vault/vault_state.h"
#include "vault_fixture.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/stat.h>
#endif

namespace lonta::vault {
namespace {

using testing::kDataDir;
using testing::kSmallParams;
using testing::read_bytes;
using testing::resolver_for;
using testing::seal;
using testing::TempDir;
using testing::write_bytes;

constexpr const char* kPassword = "first master password";
// Holds quotes and backslashes of its own, so answering it as a JSON string means escaping it a
// second time.
constexpr const char* kDocument = R"({"version":1,"items":[{"name":"Mail","password":"p\"w\\d"}]})";

class VaultCommands : public ::testing::Test {
protected:
    // Must match the folder that the commands add below the resolver's base path, or the helpers
    // would look at a different file from the one the commands use.
    std::filesystem::path folder() const { return m_dir.path() / "com.dunmoore.lonta-app"; }
    std::filesystem::path vault() const { return folder() / "vault.lonta"; }

    // A vault on disk with cheap parameters, as if created earlier.
    void put_vault(std::string_view password = kPassword, std::string_view document = kDocument)
    {
        // write_vault_file does not make missing folders, so the folder has to exist before the
        // write.
        std::filesystem::create_directories(folder());
        // A failed ASSERT here leaves this helper only; the calling test carries on and fails at
        // its next check.
        ASSERT_TRUE(write_vault_file(vault(), seal(password, document)).ok());
    }

    std::string unlocked_with(std::string_view password)
    {
        // Uses EXPECT because ASSERT cannot return from a function with a result. On failure the
        // answer is an empty string, which avoids parsing a value that is not JSON.
        const CommandResult result = vault_unlock(m_state, m_dirs, password);
        EXPECT_TRUE(result.ok) << result.error;
        return result.ok ? nlohmann::json::parse(result.value).get<std::string>() : std::string();
    }

    // What the vault file opens to with the password, or the failure text.
    std::string opens_to(std::string_view password) const
    {
        // Reads the disk and derives the key afresh without touching m_state, so a match proves
        // which password the file is really sealed under. Documents and failure texts come back
        // the same way, so a mismatch prints the reason.
        const Result<VaultFile> file = read_vault_file(vault());
        if (!file)
            return file.error();
        Result<OpenedVault> opened = open_vault_file(file.value(), password);
        // The view points into opened, which ends with this function, so the text is copied out.
        return opened ? std::string(opened->document.view()) : opened.error();
    }

    static void expect_failure(const CommandResult& result, std::string_view text)
    {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, text);
        // A failure must not carry a document, or part of one, in its value.
        EXPECT_TRUE(result.value.empty());
    }

    // The failure of a write that a folder at the temporary file's name blocks.
    std::string blocked_by_folder() const
    {
        return "write_failed:a folder stands where the temporary file goes ("
            + (folder() / "vault.lonta.tmp").string()
            + "); remove it to save again: Is a directory (os error 21)";
    }

    static void expect_null(const CommandResult& result)
    {
        EXPECT_TRUE(result.ok) << result.error;
        // Success without data is the JSON text null, not an empty string.
        EXPECT_EQ(result.value, "null");
    }

    TempDir m_dir;
    // Initialised from m_dir, so it must stay declared after it: members are built in order of
    // declaration.
    DataDirResolver m_dirs = resolver_for(m_dir.path());
    // The test framework builds a new fixture for each test, so a test starts locked and with
    // nothing read ahead.
    VaultState m_state;
};

TEST_F(VaultCommands, StatusBeforeAnyVaultCreatesTheFolder)
{
    ASSERT_FALSE(std::filesystem::exists(folder()));
    const CommandResult status = vault_status(m_state, m_dirs);
    ASSERT_TRUE(status.ok) << status.error;
    // Compared as text, which fixes the order of the members as well as their values. dump() adds
    // the quotes and escapes the path, which matters where paths contain backslashes.
    EXPECT_EQ(status.value,
        R"({"exists":false,"unlocked":false,"path":)" + nlohmann::json(vault().string()).dump() + "}");
    // Asking for the status has a side effect: resolving the path makes the folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder()));
}

#ifndef _WIN32
TEST_F(VaultCommands, TheVaultFolderIsTheUsersAlone)
{
    // With this mask a folder made in the ordinary way gets 0755. A stricter mask inherited from
    // the shell could give 0700 by itself and hide a missing restriction.
    const mode_t old_mask = ::umask(0022);
    // Made by the vault code itself.
    ASSERT_TRUE(vault_status(m_state, m_dirs).ok);
    EXPECT_EQ(std::filesystem::status(folder()).permissions(), std::filesystem::perms::owner_all);

    // Made earlier by something else with the default mode (the instance
    // lock does): narrowed when the vault code next resolves its path.
    std::filesystem::permissions(folder(), std::filesystem::perms(0755));
    // create_directories leaves the mode of an existing folder alone, so the narrowing seen below
    // comes from the commands that follow.
    put_vault();
    unlocked_with(kPassword);
    expect_null(vault_save(m_state, m_dirs, kDocument));
    ::umask(old_mask);
    EXPECT_EQ(std::filesystem::status(folder()).permissions(), std::filesystem::perms::owner_all);
    // An ordinary new file would be 0644 under mask 0022, so 0600 has to be asked for explicitly.
    EXPECT_EQ(std::filesystem::status(vault()).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST_F(VaultCommands, StatusReportsWhateverStandsAtThePath)
{
    std::filesystem::create_directories(vault()); // a folder of that name counts
    EXPECT_EQ(nlohmann::json::parse(vault_status(m_state, m_dirs).value)["exists"], true);
    // Works because the folder is empty. It has to go before put_vault, whose rename cannot put a
    // file in place of a folder.
    std::filesystem::remove(vault());
    put_vault();
    unlocked_with(kPassword);
    const auto status = nlohmann::json::parse(vault_status(m_state, m_dirs).value);
    EXPECT_EQ(status["exists"], true);
    EXPECT_EQ(status["unlocked"], true);
}

#ifndef _WIN32
TEST_F(VaultCommands, StatusReplacesWhatIsNotUnicodeInThePath)
{
    // The byte 0xff cannot occur in UTF-8, yet a POSIX file name may hold it. JSON text must be
    // Unicode, so the status shows U+FFFD in its place.
    const auto base = m_dir.path() / "odd\xff-name";
    const CommandResult status = vault_status(m_state, resolver_for(base));
    ASSERT_TRUE(status.ok) << status.error;
    const std::string path = nlohmann::json::parse(status.value)["path"];
    EXPECT_NE(path.find("odd\xEF\xBF\xBD-name/com.dunmoore.lonta-app/vault.lonta"), std::string::npos)
        << path;
}
#endif

TEST_F(VaultCommands, EveryCommandButLockFailsWhenTheFolderCannotBeMade)
{
    // The vault is open, so save and export cannot fail with vault_locked and hide the failure
    // under test.
    put_vault();
    unlocked_with(kPassword);
    // A plain file stands where a parent folder is needed, so making the folder below it fails
    // with error 20.
    write_bytes(m_dir / "not-a-folder", "a file where the data folder should be");
    const DataDirResolver blocked = resolver_for(m_dir / "not-a-folder");
    // Stands for a resolver that has no path to give. Its exception must end up as the failure
    // text of the command and not reach the caller.
    const DataDirResolver unknown
        = []() -> std::filesystem::path { throw std::runtime_error("no home folder"); };
    const std::string backup = (m_dir / "backup.lonta").string();
    // Gives import a readable backup, so its failure cannot come from the backup itself.
    write_bytes(backup, read_bytes(vault()));

    const std::function<CommandResult(const DataDirResolver&)> commands[] = {
        [&](const DataDirResolver& d) { return vault_status(m_state, d); },
        [&](const DataDirResolver& d) { return vault_create(m_state, d, kPassword, kDocument); },
        [&](const DataDirResolver& d) { return vault_unlock(m_state, d, kPassword); },
        [&](const DataDirResolver& d) { return vault_save(m_state, d, kDocument); },
        [&](const DataDirResolver& d) {
            return vault_change_password(m_state, d, kPassword, "new password 1");
        },
        [&](const DataDirResolver& d) { return vault_export(m_state, d, backup); },
        [&](const DataDirResolver& d) { return vault_import(m_state, d, backup, kPassword); },
    };
    for (const auto& command : commands) {
        // Neither failure has a prefix such as read_failed:, because the folder is resolved before
        // the command starts its own file work.
        expect_failure(command(blocked), "Not a directory (os error 20)");
        expect_failure(command(unknown), "no home folder");
    }
    // Takes no resolver, so a lost data folder cannot stop the user from locking.
    expect_null(vault_lock(m_state));
}

TEST_F(VaultCommands, CreateWritesADefaultVaultAndUnlocks)
{
    expect_null(vault_create(m_state, m_dirs, kPassword, kDocument));
    EXPECT_TRUE(m_state.is_unlocked());
    const Result<VaultFile> file = read_vault_file(vault());
    ASSERT_TRUE(file.ok()) << file.error();
    // The caller passes no cost parameters, so these are the defaults for a new vault, in the
    // order m_cost, t_cost, p_cost.
    EXPECT_EQ(file->kdf, (KdfParams{65536, 3, 4}));
    // Parsing and writing again gives the same bytes, so the file holds nothing beyond the known
    // members in their compact form.
    EXPECT_EQ(read_bytes(vault()), serialise_vault_file(file.value()));

    // The installed key is the file's: a save seals under it.
    expect_null(vault_save(m_state, m_dirs, "saved later"));
    EXPECT_EQ(opens_to(kPassword), "saved later");
}

TEST_F(VaultCommands, CreateRefusesAnExistingVaultBeforeLookingAtThePassword)
{
    put_vault();
    const std::string before = read_bytes(vault());
    // The password is too short as well, so the answer vault_exists shows which check comes first.
    expect_failure(vault_create(m_state, m_dirs, "abc", kDocument), "vault_exists");
    EXPECT_EQ(read_bytes(vault()), before);
    EXPECT_FALSE(m_state.is_unlocked());
}

TEST_F(VaultCommands, CreateRefusesAShortPasswordAndWritesNothing)
{
    expect_failure(vault_create(m_state, m_dirs, "1234567", kDocument), "password_too_short");
    // Seven letters of two bytes each: 14 bytes but 7 characters. It is refused like the seven
    // digits above, so length is counted in characters and not in bytes.
    expect_failure(vault_create(m_state, m_dirs, "ğğğğğğğ", kDocument), "password_too_short");
    EXPECT_FALSE(std::filesystem::exists(vault()));
    EXPECT_FALSE(m_state.is_unlocked());
}

TEST_F(VaultCommands, CreateThatCannotWriteLeavesTheStateAlone)
{
    std::filesystem::create_directories(folder() / "vault.lonta.tmp");
    // Password and path are both acceptable, so the command gets as far as the write and fails
    // there.
    expect_failure(vault_create(m_state, m_dirs, kPassword, kDocument), blocked_by_folder());
    EXPECT_FALSE(std::filesystem::exists(vault()));
    // The key may be installed only after the write has succeeded; otherwise the app would count
    // as unlocked with no vault on disk.
    EXPECT_FALSE(m_state.is_unlocked());
}

TEST_F(VaultCommands, UnlockAnswersTheDocumentAsAJsonString)
{
    const std::string document = "quote \" back \\ line\n tab\t cr\r bs\b ff\f ctrl\x01\x1f ğ € 𝄞";
    put_vault(kPassword, document);
    const CommandResult result = vault_unlock(m_state, m_dirs, kPassword);
    ASSERT_TRUE(result.ok) << result.error;
    // Compared with the library's own output byte for byte, so even the choice between two valid
    // escapes has to agree.
    EXPECT_EQ(result.value, nlohmann::json(document).dump());
    EXPECT_TRUE(m_state.is_unlocked());

    // Unlocking again is allowed and installs the key anew.
    EXPECT_EQ(unlocked_with(kPassword), document);
    EXPECT_TRUE(m_state.is_unlocked());
}

TEST_F(VaultCommands, UnlockFailuresLeaveTheStateAsItWas)
{
    // A missing vault is a read failure with its own text, so the caller can tell it from a wrong
    // password.
    expect_failure(
        vault_unlock(m_state, m_dirs, kPassword), "read_failed:No such file or directory (os error 2)");

    put_vault();
    expect_failure(vault_unlock(m_state, m_dirs, "wrong password"), "wrong_password");
    EXPECT_FALSE(m_state.is_unlocked());

    unlocked_with(kPassword);
    // The same mistake with the vault already open must not lock it: the old key is replaced only
    // once the new one has opened the file.
    expect_failure(vault_unlock(m_state, m_dirs, "wrong password"), "wrong_password");
    EXPECT_TRUE(m_state.is_unlocked());
    // The key kept is still the right one.
    expect_null(vault_save(m_state, m_dirs, "after the failed unlock"));
    EXPECT_EQ(opens_to(kPassword), "after the failed unlock");
}

// A change deep in the ciphertext that keeps the file's size and first bytes:
// only a file read before it still opens.
void change_the_tail(const std::filesystem::path& path)
{
    std::string bytes = read_bytes(path);
    // The text ends with a quote and a brace, and Base64 has at most two padding signs before
    // them. Twelve from the end is therefore a real character of the ciphertext.
    char& c = bytes[bytes.size() - 12];
    // Picks a letter that differs from the present one, and both belong to the Base64 alphabet.
    // The file still parses, with changed content.
    c = c == 'A' ? 'B' : 'A';
    write_bytes(path, bytes);
}

TEST_F(VaultCommands, UnlockUsesTheFileReadAheadWhileItIsStillTheFileOnDisk)
{
    // 2015 bytes of document make at least 2688 Base64 characters, so the changed character lies
    // far from the start of the file.
    const std::string text = "the first text " + std::string(2000, '.'); // the tail well past the nonce
    put_vault(kPassword, text);
    vault_read_ahead(m_state, m_dirs);
    change_the_tail(vault());
    // This attempt works on the copy in memory and must leave it there for the next one.
    expect_failure(vault_unlock(m_state, m_dirs, "wrong password"), "wrong_password");
    // The file on disk no longer opens, so success here can come only from the copy read ahead.
    EXPECT_EQ(unlocked_with(kPassword), text) << "read ahead, and kept after a wrong password";

    // Used once: the next unlock reads the disk.
    vault_lock(m_state);
    // The failure is the proof: with the copy used up, the altered file on disk is read.
    EXPECT_FALSE(vault_unlock(m_state, m_dirs, kPassword).ok);
}

// The megabytes read ahead are freed by the caller once the answer is on its
// way, not before the unlock answers.
TEST_F(VaultCommands, UnlockLeavesTheFileReadAheadForTheCallerToFree)
{
    put_vault(kPassword, kDocument);
    vault_read_ahead(m_state, m_dirs);
    const CommandResult result = vault_unlock(m_state, m_dirs, kPassword);
    ASSERT_TRUE(result.ok);
    // Carries the used file out with the answer, so that its memory lives until the caller drops
    // the result.
    ASSERT_TRUE(result.spent);
    // A count of one means the state has let go of its share, so dropping this result really frees
    // the memory.
    EXPECT_EQ(result.spent.use_count(), 1) << "nothing else keeps it";

    vault_lock(m_state);
    EXPECT_FALSE(vault_unlock(m_state, m_dirs, kPassword).spent) << "nothing read ahead";
}

TEST_F(VaultCommands, UnlockReadsTheDiskWhenTheFileChangedAfterReadingAhead)
{
    // The first and second texts are both 14 characters long, so the first case yields a file of
    // the same size. A check by size alone would miss it and answer the old document.
    const struct {
        const char* what;
        std::function<void()> change;
        std::string expected; // the document, or the failure
    } cases[] = {
        {"sealed again, same size", [this] { put_vault(kPassword, "the other text"); }, "the other text"},
        {"sealed again, longer", [this] { put_vault(kPassword, "a longer text than before"); },
            "a longer text than before"},
        {"removed", [this] { std::filesystem::remove(vault()); },
            "read_failed:No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left the vault open, and the next two calls put back the file
        // and the copy that it changed or removed.
        vault_lock(m_state);
        put_vault(kPassword, "the first text");
        vault_read_ahead(m_state, m_dirs);
        c.change();
        const CommandResult result = vault_unlock(m_state, m_dirs, kPassword);
        // Folds both outcomes into one string, so a case can expect either a document or a
        // failure.
        EXPECT_EQ(
            result.ok ? nlohmann::json::parse(result.value).get<std::string>() : result.error, c.expected);
    }
}

TEST_F(VaultCommands, UnlockReportsEveryKindOfBadFile)
{
    VaultFile good = seal(kPassword, kDocument);
    // Changes a fresh copy on each call, so a file has just the one fault that its row names and
    // faults do not add up.
    const auto with = [&](const std::function<void(VaultFile&)>& change) {
        VaultFile file = good;
        change(file);
        return serialise_vault_file(file);
    };
    // The last two rows share p_cost 16777216. With the small m_cost the memory check answers;
    // with m_cost 4294967295 that check passes and the thread limit answers. So memory is checked
    // before threads.
    const struct {
        std::string bytes;
        const char* failure;
    } cases[] = {
        {read_bytes(kDataDir / "not_utf8.lonta"), "read_failed:stream did not contain valid UTF-8"},
        {read_bytes(kDataDir / "not_json.lonta"), "invalid_vault"},
        {with([](VaultFile& f) { f.version = 2; }), "unsupported_version"},
        {with([](VaultFile& f) { f.salt.pop_back(); }), "corrupt_vault"},
        {with([](VaultFile& f) { f.kdf.m_cost = 4; }), "memory cost is too small"},
        {with([](VaultFile& f) { f.kdf.t_cost = 0; }), "time cost is too small"},
        {with([](VaultFile& f) { f.kdf.p_cost = 0; }), "not enough threads"},
        {with([](VaultFile& f) { f.kdf.p_cost = 16777216; }), "memory cost is too small"},
        {with([](VaultFile& f) {
             f.kdf = {4294967295u, 1, 16777216};
         }),
            "too many threads"},
    };
    std::filesystem::create_directories(folder());
    for (const auto& c : cases) {
        write_bytes(vault(), c.bytes);
        expect_failure(vault_unlock(m_state, m_dirs, kPassword), c.failure);
        // The rows run on one state, so a key installed by a bad file would also show up in the
        // rows after it.
        EXPECT_FALSE(m_state.is_unlocked());
    }
}

TEST_F(VaultCommands, LockWipesTheKeyAndNeverFails)
{
    // Nothing is unlocked and there is no vault folder yet; locking still succeeds.
    expect_null(vault_lock(m_state));
    put_vault();
    unlocked_with(kPassword);
    expect_null(vault_lock(m_state));
    EXPECT_FALSE(m_state.is_unlocked());
    // The visible sign that the key is gone: the file is still there, but nothing can be sealed.
    expect_failure(vault_save(m_state, m_dirs, "x"), "vault_locked");
}

TEST_F(VaultCommands, SaveNeedsAnOpenVault)
{
    put_vault();
    const std::string before = read_bytes(vault());
    // put_vault writes the file without touching the state, so a vault exists here but is locked.
    expect_failure(vault_save(m_state, m_dirs, "anything"), "vault_locked");
    EXPECT_EQ(read_bytes(vault()), before);
}

TEST_F(VaultCommands, SaveSealsAnyTextUnderTheOpenKeyWithANewNonce)
{
    put_vault();
    unlocked_with(kPassword);
    const VaultFile before = read_vault_file(vault()).value();

    // The document is opaque to save: text that is not JSON, and even empty text, is sealed and
    // comes back as it was.
    for (const std::string_view text : {"not even JSON", "", R"({"version":1})"}) {
        expect_null(vault_save(m_state, m_dirs, text));
        EXPECT_EQ(opens_to(kPassword), text);
        const VaultFile after = read_vault_file(vault()).value();
        // The key is derived from the password with this salt and these costs. A save keeps the
        // key, so both must stay, or the password would no longer lead to it.
        EXPECT_EQ(after.salt, before.salt);
        EXPECT_EQ(after.kdf, before.kdf);
        // The key stays the same across saves, so the nonce has to change: using a nonce twice
        // under one key breaks the encryption.
        EXPECT_NE(after.nonce, before.nonce);
    }
    // A finished save has renamed the temporary file onto the vault, so none is left.
    EXPECT_FALSE(std::filesystem::exists(folder() / "vault.lonta.tmp"));
}

TEST_F(VaultCommands, SaveThatCannotWriteKeepsTheOldFileAndTheKey)
{
    put_vault();
    unlocked_with(kPassword);
    const std::string before = read_bytes(vault());
    std::filesystem::create_directories(folder() / "vault.lonta.tmp");
    expect_failure(vault_save(m_state, m_dirs, "lost?"), blocked_by_folder());
    // The new content goes to the temporary file first, so a failure there leaves the last good
    // vault whole.
    EXPECT_EQ(read_bytes(vault()), before);
    EXPECT_TRUE(m_state.is_unlocked());

    // With the obstacle gone the same session can save again without another unlock, which shows
    // that the key survived the failure.
    std::filesystem::remove(folder() / "vault.lonta.tmp");
    expect_null(vault_save(m_state, m_dirs, "not lost"));
    EXPECT_EQ(opens_to(kPassword), "not lost");
}

#ifndef _WIN32
TEST_F(VaultCommands, SaveRefusesADocumentTooLongToSeal)
{
    put_vault();
    unlocked_with(kPassword);
    const std::string before = read_bytes(vault());
    // One byte over the limit, the smallest length that must be refused.
    const std::size_t length = kMaxDocumentBytes + 1;
    // Reserves addresses without filling them, so a huge document costs almost no memory as long
    // as save refuses it by length before reading it.
    void* pages = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // The view points straight into the mapped pages, so the call has to finish before they are
    // unmapped.
    const CommandResult result = vault_save(m_state, m_dirs, {static_cast<const char*>(pages), length});
    ::munmap(pages, length);
    expect_failure(result, "encrypt_failed");
    EXPECT_EQ(read_bytes(vault()), before);
}
#endif

TEST_F(VaultCommands, ChangePasswordChecksTheCurrentOneFirst)
{
    put_vault();
    const std::string before = read_bytes(vault());
    // Both passwords are bad here, and the answer names the current one. The length of the new one
    // is judged once the current one has opened the file, as the third call shows.
    expect_failure(vault_change_password(m_state, m_dirs, "wrong", "short"), "wrong_password");
    expect_failure(vault_change_password(m_state, m_dirs, "wrong", "long enough new one"), "wrong_password");
    expect_failure(vault_change_password(m_state, m_dirs, kPassword, "1234567"), "password_too_short");
    EXPECT_EQ(read_bytes(vault()), before);
    // The third call had the right current password, but a change that fails does not unlock as a
    // side effect.
    EXPECT_FALSE(m_state.is_unlocked());

    unlocked_with(kPassword);
    expect_failure(vault_change_password(m_state, m_dirs, "wrong", "long enough new one"), "wrong_password");
    // An open vault stays open after a failed change.
    EXPECT_TRUE(m_state.is_unlocked());
    EXPECT_EQ(read_bytes(vault()), before);
}

TEST_F(VaultCommands, ChangePasswordWhileLockedRekeysTheFileAndUnlocks)
{
    put_vault();
    const VaultFile before = read_vault_file(vault()).value();
    expect_null(vault_change_password(m_state, m_dirs, kPassword, "second master password"));
    EXPECT_TRUE(m_state.is_unlocked());

    const VaultFile after = read_vault_file(vault()).value();
    // The new password gets a new salt, so the new key shares no input with the old one.
    EXPECT_NE(after.salt, before.salt);
    // put_vault used cheap costs. A change of password does not carry them over but moves the file
    // to the defaults.
    EXPECT_EQ(after.kdf, (KdfParams{65536, 3, 4}));
    EXPECT_EQ(opens_to("second master password"), kDocument);

    // Saves now seal under the new key; only the new password unlocks.
    expect_null(vault_save(m_state, m_dirs, "after the change"));
    // Fails without dropping the key installed by the change.
    expect_failure(vault_unlock(m_state, m_dirs, kPassword), "wrong_password");
    EXPECT_EQ(unlocked_with("second master password"), "after the change");
}

TEST_F(VaultCommands, ChangePasswordNeedsAReadableVault)
{
    expect_failure(vault_change_password(m_state, m_dirs, kPassword, "long enough new one"),
        "read_failed:No such file or directory (os error 2)");
    std::filesystem::create_directories(folder());
    // Valid JSON but without the required members, so the file is read and then refused for its
    // content.
    write_bytes(vault(), "{}");
    expect_failure(vault_change_password(m_state, m_dirs, kPassword, "long enough new one"), "invalid_vault");
}

TEST_F(VaultCommands, ExportCopiesTheVaultByteForByte)
{
    put_vault();
    const std::string backup = (m_dir / "backup.lonta").string();
    // Export copies a file that is already encrypted, yet it still asks for an open vault. The
    // refusal must come before the target is created.
    expect_failure(vault_export(m_state, m_dirs, backup), "vault_locked");
    EXPECT_FALSE(std::filesystem::exists(backup));

    unlocked_with(kPassword);
    // Longer than the vault file, so if the old backup were not cut to length, its dots would
    // remain after the copy.
    write_bytes(backup, "an older backup, longer than the vault file " + std::string(4000, '.'));
    expect_null(vault_export(m_state, m_dirs, backup));
    EXPECT_EQ(read_bytes(backup), read_bytes(vault()));
    EXPECT_TRUE(m_state.is_unlocked());
}

TEST_F(VaultCommands, ExportReportsAPlaceItCannotWrite)
{
    put_vault();
    unlocked_with(kPassword);
    const std::string before = read_bytes(vault());
    // A folder at the backup's path exists but cannot be opened as a file, which gives error 21
    // where a missing parent gives error 2.
    std::filesystem::create_directories(m_dir / "a-folder");
    const struct {
        std::string path;
        const char* failure;
    } cases[] = {
        {(m_dir / "missing-folder" / "backup.lonta").string(),
            "backup_failed:No such file or directory (os error 2)"},
        {(m_dir / "a-folder").string(), "backup_failed:Is a directory (os error 21)"},
    };
    for (const auto& c : cases)
        expect_failure(vault_export(m_state, m_dirs, c.path), c.failure);
    EXPECT_EQ(read_bytes(vault()), before);

    // Onto the vault file itself: nothing to do, and nothing truncated.
    expect_null(vault_export(m_state, m_dirs, vault().string()));
    EXPECT_EQ(read_bytes(vault()), before);

    // The vault file went missing behind the app's back.
    std::filesystem::remove(vault());
    // The place for the backup is fine and the vault is what is missing, but the failure has the
    // same prefix: it names the operation, not the side that failed.
    expect_failure(vault_export(m_state, m_dirs, (m_dir / "backup.lonta").string()),
        "backup_failed:No such file or directory (os error 2)");
}

TEST_F(VaultCommands, ImportTakesOverABackupWithItsOwnPassword)
{
    put_vault();
    unlocked_with(kPassword);

    // A backup of another vault, with a member this version does not know.
    VaultFile other = seal("backup password", "the backup's document", {128, 2, 1});
    std::string bytes = serialise_vault_file(other);
    // Position 1 is just after the opening brace, so the member becomes the first of the object
    // and the text stays valid JSON.
    bytes.insert(1, R"("written_by":"a later version",)");
    const std::string backup = (m_dir / "other.lonta").string();
    write_bytes(backup, bytes);

    const CommandResult result = vault_import(m_state, m_dirs, backup, "backup password");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.value, R"("the backup's document")");
    EXPECT_TRUE(m_state.is_unlocked());
    // Import writes the parsed file out again and does not copy the bytes, so the unknown member
    // is dropped. Export, by contrast, copies the bytes.
    EXPECT_EQ(read_bytes(vault()), serialise_vault_file(other));

    // The old vault has been replaced together with its password.
    expect_failure(vault_unlock(m_state, m_dirs, kPassword), "wrong_password");
    EXPECT_EQ(unlocked_with("backup password"), "the backup's document");

    // The imported keyring is the backup's: saves keep its parameters.
    expect_null(vault_save(m_state, m_dirs, "saved after import"));
    const VaultFile saved = read_vault_file(vault()).value();
    // Costs of 128, 2, 1 differ from the defaults of 65536, 3, 4, so this would catch a save that
    // fell back to the defaults.
    EXPECT_EQ(saved.kdf, (KdfParams{128, 2, 1}));
    EXPECT_EQ(saved.salt, other.salt);
}

TEST_F(VaultCommands, ImportRestoresAnExportAndNeedsNoVaultOrUnlock)
{
    put_vault();
    unlocked_with(kPassword);
    const std::string backup = (m_dir / "backup.lonta").string();
    expect_null(vault_export(m_state, m_dirs, backup));
    expect_null(vault_lock(m_state));
    // With the key and the vault both gone, the backup and its password are the sole source for
    // the import.
    std::filesystem::remove(vault());

    const CommandResult result = vault_import(m_state, m_dirs, backup, kPassword);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(nlohmann::json::parse(result.value), kDocument);
    // The exported file is already compact, so writing it out again gives the same bytes.
    EXPECT_EQ(read_bytes(vault()), read_bytes(backup));
    EXPECT_TRUE(m_state.is_unlocked());
}

TEST_F(VaultCommands, ImportFailuresChangeNothing)
{
    put_vault();
    unlocked_with(kPassword);
    const std::string before = read_bytes(vault());
    const std::string backup = (m_dir / "other.lonta").string();
    write_bytes(backup, serialise_vault_file(seal("backup password", "backup")));

    // The open vault's password does not help: the backup is opened with its own.
    expect_failure(vault_import(m_state, m_dirs, backup, kPassword), "wrong_password");
    expect_failure(vault_import(m_state, m_dirs, (m_dir / "nothing.lonta").string(), "backup password"),
        "read_failed:No such file or directory (os error 2)");
    expect_failure(vault_import(m_state, m_dirs, (kDataDir / "not_json.lonta").string(), "backup password"),
        "invalid_vault");
    std::filesystem::create_directories(folder() / "vault.lonta.tmp");
    // The backup has been opened by now and the write is what fails, so this is the case where its
    // key could wrongly have been installed.
    expect_failure(vault_import(m_state, m_dirs, backup, "backup password"), blocked_by_folder());

    EXPECT_EQ(read_bytes(vault()), before);
    EXPECT_TRUE(m_state.is_unlocked());
    std::filesystem::remove(folder() / "vault.lonta.tmp");
    expect_null(vault_save(m_state, m_dirs, "still the first vault's key"));
    // Opens with the first password, so the key of the backup never replaced the one in use.
    EXPECT_EQ(opens_to(kPassword), "still the first vault's key");
}

TEST_F(VaultCommands, RunsCommandsByName)
{
    const auto run = [&](std::string_view name, CommandArgs args = {}) {
        return run_vault_command(m_state, m_dirs, name, args);
    };
    // The arguments are looked up before the state or the vault: save and export are locked here,
    // yet they name the missing argument. Names are case-sensitive, so Password does not count as
    // password. With both missing, create names the password first.
    const struct {
        std::string_view name;
        CommandArgs args;
        const char* failure;
    } missing[] = {
        {"vault_create", {{"data", "{}"}}, "missing argument password"},
        {"vault_create", {{"password", "long enough"}}, "missing argument data"},
        {"vault_create", {}, "missing argument password"},
        {"vault_unlock", {{"Password", kPassword}}, "missing argument password"},
        {"vault_save", {}, "missing argument data"},
        {"vault_change_password", {{"next", "x"}}, "missing argument current"},
        {"vault_change_password", {{"current", "x"}}, "missing argument next"},
        {"vault_export", {}, "missing argument path"},
        {"vault_import", {{"password", "x"}}, "missing argument path"},
        {"vault_import", {{"path", "x"}}, "missing argument password"},
        {"vault_delete", {}, "unknown command vault_delete"},
        {"", {}, "unknown command "},
    };
    for (const auto& c : missing)
        expect_failure(run(c.name, c.args), c.failure);
    // The incomplete create calls above must have stopped before they wrote a vault.
    EXPECT_FALSE(std::filesystem::exists(vault()));

    put_vault();
    EXPECT_EQ(nlohmann::json::parse(run("vault_status").value)["exists"], true);
    // An argument that the command does not know is ignored.
    EXPECT_EQ(run("vault_unlock", {{"password", kPassword}, {"ignored", "extra"}}).value,
        nlohmann::json(kDocument).dump());
    expect_null(run("vault_save", {{"data", "by name"}}));
    EXPECT_EQ(opens_to(kPassword), "by name");
    const std::string backup = (m_dir / "backup.lonta").string();
    expect_null(run("vault_export", {{"path", backup}}));
    expect_null(run("vault_lock"));
    EXPECT_FALSE(m_state.is_unlocked());
    EXPECT_EQ(run("vault_import", {{"path", backup}, {"password", kPassword}}).value, R"("by name")");
    // By name the checks keep their order: the existing vault is reported ahead of the short
    // password.
    expect_failure(run("vault_create", {{"password", "abc"}, {"data", "{}"}}), "vault_exists");
    expect_failure(run("vault_change_password", {{"current", "wrong"}, {"next", "x"}}), "wrong_password");
}

// A caller in the same process takes the document as its text: the same
// bytes the JSON string holds, flagged as text, and nothing else changes.
TEST_F(VaultCommands, AnswersTheDocumentAsTextWhenAsked)
{
    put_vault();
    const std::string backup = (m_dir / "backup.lonta").string();
    std::filesystem::copy_file(vault(), backup);
    // Kept in named variables because the rows below hold references to them.
    const CommandArgs unlock{{"password", kPassword}};
    const CommandArgs import{{"path", backup}, {"password", kPassword}};
    const struct {
        const char* label;
        std::string_view name;
        const CommandArgs& args;
    } cases[] = {{"unlock", "vault_unlock", unlock}, {"import", "vault_import", import}};
    for (const auto& c : cases) {
        // Locking before each call makes it start from the same state, so the final check speaks
        // for the text call itself.
        expect_null(vault_lock(m_state));
        const CommandResult json = run_vault_command(m_state, m_dirs, c.name, c.args);
        expect_null(vault_lock(m_state));
        const CommandResult text = run_vault_command(m_state, m_dirs, c.name, c.args, DocumentForm::Text);
        ASSERT_TRUE(json.ok && text.ok) << c.label << json.error << text.error;
        EXPECT_FALSE(json.text) << c.label;
        // The JSON form has quotes around it and escapes inside; the text form below is the bare
        // document, and the flag tells the caller which one it has.
        EXPECT_EQ(json.value, nlohmann::json(kDocument).dump()) << c.label;
        EXPECT_TRUE(text.text) << c.label;
        EXPECT_EQ(text.value, kDocument) << c.label;
        EXPECT_TRUE(m_state.is_unlocked()) << c.label;
    }
    // The form asked for does not affect failures: same text, empty value.
    expect_failure(vault_unlock(m_state, m_dirs, "wrong password", DocumentForm::Text), "wrong_password");
}

TEST_F(VaultCommands, ConcurrentCallsNeverTearTheFile)
{
    put_vault();
    unlocked_with(kPassword);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // Takes t by value, since the loop changes it while the threads run. The rest is shared by
        // reference and outlives them, because they are joined before the test ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                const CommandResult result = vault_save(m_state, m_dirs, "saved " + std::to_string(t));
                // The fourth thread keeps locking the vault, so a save may find no key. That
                // refusal is allowed; other failures are not.
                EXPECT_TRUE(result.ok || result.error == "vault_locked") << result.error;
            }
        });
    }
    threads.emplace_back([&] {
        while (!stop) {
            EXPECT_TRUE(vault_status(m_state, m_dirs).ok);
            vault_lock(m_state);
            // Doubles as the check for torn files: a half-written vault would fail to parse or to
            // open.
            EXPECT_TRUE(vault_unlock(m_state, m_dirs, kPassword).ok);
        }
    });
    // Joins the three savers but not the last thread, which runs until stop is set. Joining it
    // here would wait for ever.
    for (std::size_t i = 0; i + 1 < threads.size(); ++i)
        threads[i].join();
    stop = true;
    threads.back().join();

    const std::string document = opens_to(kPassword);
    // Which save came last is open, and each of them may have met a locked vault. The result is
    // therefore one whole document out of several, possibly the first.
    EXPECT_TRUE(document == kDocument || document.rfind("saved ", 0) == 0) << document;
}

} // namespace
} // namespace lonta::vault
