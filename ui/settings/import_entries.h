#pragma once

#include "password_import.h"

#include <QHash>

// Pieces shared by the CSV and the JSON readers.

namespace lonta::importing {

// A read that failed: no items, the document will not change.
ImportResult failure(ImportFormat format, ImportError error, int line = 0);

// The bytes without a UTF-8 byte-order mark, or the error that stops any
// reading: an empty file, or one that is not UTF-8 text.
struct PreparedBytes {
    QByteArray bytes;
    ImportError error = ImportError::None;
};
PreparedBytes prepareBytes(const QByteArray& bytes);

// An IsoTimestamp from ISO-8601 text or from milliseconds since the epoch;
// "" when the text gives no time.
QString timestampFromIso(const QString& text);
QString timestampFromEpochMs(const QString& text);

// Source times where the file has them; the factory's "now" otherwise. A
// login's password counts as changed when last modified, failing a better
// date.
void setTimes(
    VaultItem& item, const QString& created, const QString& modified, const QString& passwordChanged = {});

// Line breaks as "\n", whatever the exporting system wrote.
QString unixLineBreaks(QString text);

CustomField makeField(const QString& label, const QString& value, bool hidden = false);

// Puts a one-time-code key found among a login's extra values into `totp`,
// where the login has none yet: an otpauth:// link that gives a code, or a
// Base32 secret under a label such as "TOTP" or "OTP". True when taken.
bool takeAsTotp(VaultItem& item, const QString& label, const QString& value);

// A login's name when the file gives none: the host of its first address,
// else the address itself.
QString nameFromAddress(const QStringList& urls);

// The file's groups as folders, one per distinct name.
class FolderList {
public:
    // The id of the folder with this name, made on first use; "" for a
    // blank name.
    QString idFor(const QString& name);
    const QList<Folder>& folders() const { return m_folders; }

private:
    QList<Folder> m_folders;
    QHash<QString, QString> m_idByName;
};

} // namespace lonta::importing
