#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace lonta {

// A CSV file read into rows of fields, by libcsv in strict mode: fields may
// be quoted, with doubled quotes inside and line breaks kept; rows end at CR,
// LF or CRLF; blank lines are skipped. Nothing is trimmed, so a password's
// leading or trailing spaces survive. The bytes are UTF-8 without a
// byte-order mark.
struct CsvTable {
    QList<QStringList> rows; // of a broken file, the rows before the fault
    bool ok = true;
    // Where a broken file stopped being readable (1-based line), 0 when ok.
    int errorLine = 0;
};

CsvTable readCsv(const QByteArray& bytes);

// KeePass 1.x style escapes (\" and \\ inside quoted fields) turned into
// standard CSV, so that readCsv can take the file.
QByteArray unescapeBackslashCsv(const QByteArray& bytes);

} // namespace lonta
