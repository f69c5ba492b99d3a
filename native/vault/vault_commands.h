#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lonta::vault {

class VaultState;

// The answer of a vault command: on success `value` holds JSON text (for
// example "null", a JSON string or the status object); on failure `error`
// holds the ErrorCode text, such as "wrong_password" or
// "write_failed:Permission denied (os error 13)".
struct CommandResult {
    bool ok = false;
    std::string value;
    std::string error;
    // `value` holds a document as its UTF-8 text, not as JSON (DocumentForm::Text).
    bool text = false;
    // What the command is done with but leaves for the caller to free once
    // the answer is on its way: the file an unlock read ahead (megabytes,
    // whose freeing the document need not wait for).
    std::shared_ptr<const void> spent;

    static CommandResult success(std::string json) { return {true, std::move(json), {}, false, {}}; }
    static CommandResult failure(std::string code) { return {false, {}, std::move(code), false, {}}; }
    static CommandResult document(std::string text) { return {true, std::move(text), {}, true, {}}; }
};

// How vault_unlock and vault_import answer the document: as a JSON string
// (the command bridge's form), or as the text itself for a caller in this
// process, which would only unquote the string again.
enum class DocumentForm { Json, Text };

// Gives the roaming application-data folder of the user (the parent of the
// application's own folder), or throws std::runtime_error with the text to
// report when it cannot be determined. The app uses the platform's folder;
// tests hand in a temporary one.
using DataDirResolver = std::function<std::filesystem::path()>;
DataDirResolver system_data_dir();

// Named string arguments of a command, as they arrive over the bridge.
using CommandArgs = std::map<std::string, std::string, std::less<>>;

CommandResult vault_status(VaultState& state, const DataDirResolver& dirs);
CommandResult vault_create(
    VaultState& state, const DataDirResolver& dirs, std::string_view password, std::string_view data);
CommandResult vault_unlock(VaultState& state, const DataDirResolver& dirs, std::string_view password,
    DocumentForm form = DocumentForm::Json);
CommandResult vault_lock(VaultState& state);
CommandResult vault_save(VaultState& state, const DataDirResolver& dirs, std::string_view data);
CommandResult vault_change_password(
    VaultState& state, const DataDirResolver& dirs, std::string_view current, std::string_view next);
CommandResult vault_export(VaultState& state, const DataDirResolver& dirs, std::string_view path);
CommandResult vault_import(VaultState& state, const DataDirResolver& dirs, std::string_view path,
    std::string_view password, DocumentForm form = DocumentForm::Json);

// Reads the vault file ahead of an unlock, while the lock screen waits for
// the password; vault_unlock uses what was read when the file on disk is
// still the same (its size and first bytes), and reads it again otherwise.
// Not a command: nothing to answer, and nothing happens when the vault is
// open or the file cannot be read.
void vault_read_ahead(VaultState& state, const DataDirResolver& dirs);

// Runs a command by its name with named arguments, as the bridge delivers
// them. An unknown name or a missing argument fails before the command runs
// with a plain description of the problem.
CommandResult run_vault_command(VaultState& state, const DataDirResolver& dirs, std::string_view name,
    const CommandArgs& args, DocumentForm form = DocumentForm::Json);

} // namespace lonta::vault
