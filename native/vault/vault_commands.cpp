#include "vault/vault_commands.h"

#include "vault/file_io.h"
#include "vault/os_error.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"
#include "vault/vault_path.h"
#include "vault/vault_state.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace lonta::vault {

namespace {

// The two-character escape of `c`, or empty when it has none.
std::string_view short_escape(char c)
{
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return {};
    }
}

bool is_control(char c)
{
    return static_cast<unsigned char>(c) < 0x20;
}

std::size_t quoted_length(std::string_view text)
{
    std::size_t length = 2;
    for (const char c : text) {
        const std::size_t escaped = short_escape(c).size();
        length += escaped != 0 ? escaped : is_control(c) ? 6 : 1;
    }
    return length;
}

// The text as a JSON string. Sized exactly up front: the document passes
// through here, and a growing buffer would leave stray copies of it in
// freed memory.
std::string json_quote(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(quoted_length(text));
    out += '"';
    for (const char c : text) {
        if (const std::string_view escape = short_escape(c); !escape.empty()) {
            out += escape;
        } else if (is_control(c)) {
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// The opened document in the form the caller asked for. The text form is
// the decrypted text itself, handed over rather than copied (it is sized
// exactly, as decryption made it); whoever takes the answer wipes it.
CommandResult document_result(SecretString& document, DocumentForm form)
{
    if (form == DocumentForm::Json)
        return CommandResult::success(json_quote(document.view()));
    return CommandResult::document(std::move(document.str()));
}

CommandResult null_result()
{
    return CommandResult::success("null");
}

CommandResult fail(std::string text)
{
    return CommandResult::failure(std::move(text));
}

bool exists_at(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::status(path, ignored));
}

// Unexpected trouble (memory exhausted, a library refusing to start) ends
// the command with a failure rather than the process. Locks are scoped, so
// they are released, and the keyring is left as it was.
template <class Body> CommandResult guarded(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return fail(os_error_text(std::make_error_code(std::errc::not_enough_memory)));
    } catch (const std::system_error& error) {
        return fail(os_error_text(error.code()));
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

// Writes the vault file and installs the keyring that goes with it as one
// step under the state's lock, so the file on disk always matches the key
// installed last and no save can interleave with the replacement.
CommandResult replace_vault(VaultState& state, const std::filesystem::path& path, const VaultFile& file,
    VaultKeyring keyring, bool must_not_exist)
{
    return state.with_lock([&](std::optional<VaultKeyring>& slot) {
        if (must_not_exist && exists_at(path))
            return fail("vault_exists");
        if (Status written = write_vault_file(path, file); !written)
            return fail(written.error());
        slot = std::move(keyring);
        return null_result();
    });
}

} // namespace

CommandResult vault_status(VaultState& state, const DataDirResolver& dirs)
{
    return guarded([&] {
        const Result<std::filesystem::path> path = vault_path(dirs);
        if (!path)
            return fail(path.error());
        const bool exists = exists_at(path.value());
        const bool unlocked = state.is_unlocked();
        std::string json = "{\"exists\":";
        json += exists ? "true" : "false";
        json += ",\"unlocked\":";
        json += unlocked ? "true" : "false";
        json += ",\"path\":";
        json += json_quote(path_to_utf8(path.value()));
        json += '}';
        return CommandResult::success(std::move(json));
    });
}

CommandResult vault_create(
    VaultState& state, const DataDirResolver& dirs, std::string_view password, std::string_view data)
{
    return guarded([&] {
        const Result<std::filesystem::path> path = vault_path(dirs);
        if (!path)
            return fail(path.error());
        if (exists_at(path.value()))
            return fail("vault_exists");
        Result<VaultKeyring> keyring = new_keyring(password);
        if (!keyring)
            return fail(keyring.error());
        const Result<VaultFile> sealed = seal_document(keyring.value(), data);
        if (!sealed)
            return fail(sealed.error());
        return replace_vault(state, path.value(), sealed.value(), std::move(keyring).value(), true);
    });
}

namespace {

// Enough of a vault file to reach past its nonce.
constexpr std::size_t kHeadBytes = 512;

// The file read ahead, if the file at `path` still has its size and first
// bytes.
std::shared_ptr<const ReadAhead> matching_read_ahead(
    const VaultState& state, const std::filesystem::path& path)
{
    std::shared_ptr<const ReadAhead> ahead = state.read_ahead();
    if (!ahead || ahead->path != path)
        return nullptr;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size != ahead->size)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return head == ahead->head ? ahead : nullptr;
}

} // namespace

void vault_read_ahead(VaultState& state, const DataDirResolver& dirs)
{
    // Nothing is kept when anything goes wrong: the unlock reads the file
    // itself and reports what it finds.
    try {
        const Result<std::filesystem::path> path = vault_path(dirs);
        if (!path || state.is_unlocked())
            return;
        Result<std::string> text = read_whole_file(path.value());
        if (!text)
            return;
        Result<VaultFile> file = read_vault_text(text.value());
        if (!file)
            return;
        Result<SealedVault> sealed = unpack_vault_file(file.value());
        if (!sealed)
            return;
        auto ahead = std::make_shared<ReadAhead>();
        ahead->path = path.value();
        ahead->size = text.value().size();
        ahead->head = text.value().substr(0, kHeadBytes);
        ahead->sealed = std::move(sealed).value();
        if (ahead->sealed.ciphertext.size() > kTagBytes) {
            ahead->room.assign(ahead->sealed.ciphertext.size() - kTagBytes, '\0');
            ahead->room.clear(); // keeps its memory
        }
        state.keep_read_ahead(std::move(ahead));
    } catch (const std::exception&) {
        state.drop_read_ahead();
    }
}

CommandResult vault_unlock(
    VaultState& state, const DataDirResolver& dirs, std::string_view password, DocumentForm form)
{
    return guarded([&] {
        const Result<std::filesystem::path> path = vault_path(dirs);
        if (!path)
            return fail(path.error());
        // The file read ahead when it is still the file on disk; a wrong
        // password leaves it there for the next attempt (without its room
        // for the document, which the first attempt takes).
        const std::shared_ptr<const ReadAhead> ahead = matching_read_ahead(state, path.value());
        std::optional<SealedVault> read;
        if (!ahead) {
            Result<VaultFile> file = read_vault_file(path.value());
            if (!file)
                return fail(file.error());
            Result<SealedVault> sealed = unpack_vault_file(file.value());
            if (!sealed)
                return fail(sealed.error());
            read = std::move(sealed).value();
        }
        Result<OpenedVault> opened = ahead
            ? open_sealed_vault(ahead->sealed, password, state.take_read_ahead_room())
            : open_sealed_vault(*read, password);
        if (!opened)
            return fail(opened.error());
        state.drop_read_ahead();
        CommandResult answer = document_result(opened->document, form);
        answer.spent = ahead;
        state.install(std::move(opened->keyring));
        return answer;
    });
}

CommandResult vault_lock(VaultState& state)
{
    state.lock();
    return null_result();
}

CommandResult vault_save(VaultState& state, const DataDirResolver& dirs, std::string_view data)
{
    return guarded([&] {
        // Held throughout, so saves never overlap and a lock waits for a
        // running save to finish.
        return state.with_lock([&](std::optional<VaultKeyring>& keyring) {
            if (!keyring)
                return fail("vault_locked");
            const Result<std::filesystem::path> path = vault_path(dirs);
            if (!path)
                return fail(path.error());
            const Result<VaultFile> sealed = seal_document(*keyring, data);
            if (!sealed)
                return fail(sealed.error());
            if (Status written = write_vault_file(path.value(), sealed.value()); !written)
                return fail(written.error());
            return null_result();
        });
    });
}

CommandResult vault_change_password(
    VaultState& state, const DataDirResolver& dirs, std::string_view current, std::string_view next)
{
    return guarded([&] {
        const Result<std::filesystem::path> path = vault_path(dirs);
        if (!path)
            return fail(path.error());
        const Result<VaultFile> file = read_vault_file(path.value());
        if (!file)
            return fail(file.error());
        SecretString document;
        {
            // The old key is needed only to decrypt; it is zeroed on leaving.
            Result<OpenedVault> opened = open_vault_file(file.value(), current);
            if (!opened)
                return fail(opened.error());
            document = std::move(opened->document);
        }
        Result<VaultKeyring> keyring = new_keyring(next);
        if (!keyring)
            return fail(keyring.error());
        const Result<VaultFile> sealed = seal_document(keyring.value(), document.view());
        if (!sealed)
            return fail(sealed.error());
        return replace_vault(state, path.value(), sealed.value(), std::move(keyring).value(), false);
    });
}

CommandResult vault_export(VaultState& state, const DataDirResolver& dirs, std::string_view path)
{
    return guarded([&] {
        if (!state.is_unlocked())
            return fail("vault_locked");
        const Result<std::filesystem::path> vault = vault_path(dirs);
        if (!vault)
            return fail(vault.error());
        const std::filesystem::path target = path_from_utf8(path);
        const Result<std::string> bytes = read_whole_file(vault.value());
        if (!bytes)
            return fail("backup_failed:" + bytes.error());
        // Exporting onto the vault file itself: it already is its own copy,
        // and truncating it to write it again could lose it.
        std::error_code ignored;
        if (std::filesystem::equivalent(vault.value(), target, ignored))
            return null_result();
        if (Status written = write_whole_file(target, bytes.value()); !written)
            return fail("backup_failed:" + written.error());
        return null_result();
    });
}

CommandResult vault_import(VaultState& state, const DataDirResolver& dirs, std::string_view path,
    std::string_view password, DocumentForm form)
{
    return guarded([&] {
        const Result<VaultFile> file = read_vault_file(path_from_utf8(path));
        if (!file)
            return fail(file.error());
        Result<OpenedVault> opened = open_vault_file(file.value(), password);
        if (!opened)
            return fail(opened.error());
        const Result<std::filesystem::path> vault = vault_path(dirs);
        if (!vault)
            return fail(vault.error());
        CommandResult replaced
            = replace_vault(state, vault.value(), file.value(), std::move(opened->keyring), false);
        if (!replaced.ok)
            return replaced;
        return document_result(opened->document, form);
    });
}

CommandResult run_vault_command(VaultState& state, const DataDirResolver& dirs, std::string_view name,
    const CommandArgs& args, DocumentForm form)
{
    std::string missing;
    const auto arg = [&](std::string_view key) -> std::string_view {
        const auto found = args.find(key);
        if (found != args.end())
            return found->second;
        if (missing.empty())
            missing = key;
        return {};
    };
    const auto missing_failure = [&] { return fail("missing argument " + missing); };

    // Whatever may write or replace the vault file lets go of a file read
    // ahead (the unlock would notice the change, but need not hold it).
    if (name != "vault_status" && name != "vault_unlock" && name != "vault_lock")
        state.drop_read_ahead();
    if (name == "vault_status")
        return vault_status(state, dirs);
    if (name == "vault_lock")
        return vault_lock(state);
    if (name == "vault_create") {
        const auto password = arg("password");
        const auto data = arg("data");
        return missing.empty() ? vault_create(state, dirs, password, data) : missing_failure();
    }
    if (name == "vault_unlock") {
        const auto password = arg("password");
        return missing.empty() ? vault_unlock(state, dirs, password, form) : missing_failure();
    }
    if (name == "vault_save") {
        const auto data = arg("data");
        return missing.empty() ? vault_save(state, dirs, data) : missing_failure();
    }
    if (name == "vault_change_password") {
        const auto current = arg("current");
        const auto next = arg("next");
        return missing.empty() ? vault_change_password(state, dirs, current, next) : missing_failure();
    }
    if (name == "vault_export") {
        const auto path = arg("path");
        return missing.empty() ? vault_export(state, dirs, path) : missing_failure();
    }
    if (name == "vault_import") {
        const auto path = arg("path");
        const auto password = arg("password");
        return missing.empty() ? vault_import(state, dirs, path, password, form) : missing_failure();
    }
    return fail("unknown command " + std::string(name));
}

} // namespace lonta::vault
