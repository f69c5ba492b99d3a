#pragma once

#include "password_import.h"

namespace lonta::importing {

// A CSV export (UTF-8, no byte-order mark). With `expected` None the format
// is told by the header; otherwise the file is read as that format, and
// refused when its header is plainly another format's or names none of
// this one's columns.
ImportResult readCsvExport(const QByteArray& bytes, ImportFormat expected);

// A JSON export (UTF-8, no byte-order mark).
ImportResult readBitwardenExport(const QByteArray& bytes);

} // namespace lonta::importing
