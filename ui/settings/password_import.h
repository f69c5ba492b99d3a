#pragma once

#include "vault_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lonta {

// Bringing passwords in from another password manager's or a browser's
// export file. Reading is pure: file bytes in, new items and folders out,
// the vault untouched. Only importChange() changes a document, in one step.
// Nothing here logs or keeps the file's content.

enum class ImportFormat {
    None, // nothing was recognised
    KeePassXc, // CSV: Group, Title, Username, Password, URL, Notes, TOTP, Icon, Last Modified, Created
    KeePass, // KeePass 2's "KeePass CSV (1.x)": Account, Login Name, Password, Web Site, Comments
    Bitwarden, // unencrypted JSON export
    Chromium, // Chrome, Edge and the other Chromium browsers: name, url, username, password, note
    Firefox, // url, username, password, httpRealm, formActionOrigin, guid, time...
};

enum class ImportError {
    None,
    EmptyFile,
    UnknownFormat, // not text, or JSON that is not a Bitwarden export
    NoKnownColumns, // a CSV whose header names none of the columns we know
    EncryptedExport, // a Bitwarden export made with encryption
    BrokenFile, // a CSV or JSON syntax error, or a file cut short
    NoEntries, // a well-formed export without a single entry
};

struct ImportResult {
    ImportFormat format = ImportFormat::None;
    ImportError error = ImportError::None;
    int errorLine = 0; // the line where a broken CSV stopped, 0 when not known
    // The groups the file brings; empty when it has none.
    QList<Folder> folders;
    // New items; folderId is the id of one of `folders`, or empty.
    ItemList items;

    bool ok() const { return error == ImportError::None; }
};

// Reads an export file of any of the known formats, told apart by the CSV
// header or the JSON shape, never by the file name.
ImportResult readImportFile(const QByteArray& bytes);

// One reader per format. Each refuses a file that is plainly another
// format's (UnknownFormat) or names none of its columns (NoKnownColumns).
ImportResult readKeePassXcCsv(const QByteArray& bytes);
ImportResult readKeePassCsv(const QByteArray& bytes);
ImportResult readBitwardenJson(const QByteArray& bytes);
ImportResult readChromiumCsv(const QByteArray& bytes);
ImportResult readFirefoxCsv(const QByteArray& bytes);

// "keepassxc", "keepass", "bitwarden", "chromium", "firefox"; "" for None.
// The catalogue names a format under import.format.<key>.
QString importFormatKey(ImportFormat format);
// "empty_file", "unknown_format", ...; "" for None. The catalogue holds the
// message under import.errors.<code>.
QString importErrorCode(ImportError error);
// The message for a failed read in the current language.
QString importErrorMessage(const ImportResult& result);

// The folder that takes a file's items when it brings no groups of its own:
// the source and today's date on the shared clock, "Bitwarden 2025-01-31".
QString importFolderName(ImportFormat format);

// Same type, name (trimmed, any case), user name and first address.
bool looksLikeDuplicate(const VaultItem& a, const VaultItem& b);

struct ImportOptions {
    bool skipDuplicates = true;
};

// What an import adds, for the preview and the notice. The type counts and
// `folders` (new folders) follow the duplicates choice; `duplicates` counts
// the file's items that look like ones already in the vault, either way.
struct ImportCounts {
    int logins = 0;
    int cards = 0;
    int identities = 0;
    int notes = 0;
    int folders = 0;
    int duplicates = 0;

    int items() const { return logins + cards + identities + notes; }
    bool operator==(const ImportCounts&) const = default;
};

ImportCounts countImport(
    const VaultDocument& document, const ImportResult& result, const ImportOptions& options = {});

// Adds the file's items with fresh ids. When the file brings groups, items
// keep them (a folder of the same name already in the vault is reused);
// otherwise everything goes into the folder importFolderName() gives, again
// reusing one of that name. The same document when nothing is added, and for
// a failed read.
VaultDocument applyImport(
    const VaultDocument& document, const ImportResult& result, const ImportOptions& options = {});
DocumentChange importChange(ImportResult result, ImportOptions options = {});

} // namespace lonta
