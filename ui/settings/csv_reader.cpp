#include "csv_reader.h"

#include <csv.h>

namespace lonta {

namespace {

struct Collector {
    QList<QStringList> rows;
    QStringList row;
    int line = 1; // the line being fed
    int recordStart = 1; // the line where the current record began
};

void onField(void* data, size_t length, void* user)
{
    auto* c = static_cast<Collector*>(user);
    c->row.append(QString::fromUtf8(static_cast<const char*>(data), qsizetype(length)));
}

void onRow(int, void* user)
{
    auto* c = static_cast<Collector*>(user);
    c->rows.append(std::move(c->row));
    c->row = QStringList();
    c->recordStart = c->line + 1;
}

// libcsv trims spaces and tabs around unquoted fields by default; a password
// may begin or end with one.
int noSpaces(unsigned char)
{
    return 0;
}

class Parser {
public:
    Parser() { m_ok = csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI) == 0; }
    ~Parser()
    {
        if (m_ok)
            csv_free(&m_parser);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool ok() const { return m_ok; }
    csv_parser* get() { return &m_parser; }

private:
    csv_parser m_parser{};
    bool m_ok = false;
};

} // namespace

CsvTable readCsv(const QByteArray& bytes)
{
    CsvTable table;
    Parser parser;
    if (!parser.ok()) {
        table.ok = false;
        table.errorLine = 1;
        return table;
    }
    csv_set_space_func(parser.get(), noSpaces);

    // Fed a line at a time so that an error can name its line.
    Collector c;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', pos);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        const auto length = size_t(end - pos);
        if (csv_parse(parser.get(), bytes.constData() + pos, length, onField, onRow, &c) != length) {
            table.ok = false;
            table.errorLine = c.line;
            table.rows = std::move(c.rows);
            return table;
        }
        pos = end;
        ++c.line;
    }
    --c.line;
    if (csv_fini(parser.get(), onField, onRow, &c) != 0) {
        // An open quote ran to the end of the file: name the line it opened on.
        table.ok = false;
        table.errorLine = c.recordStart;
    }
    table.rows = std::move(c.rows);
    return table;
}

QByteArray unescapeBackslashCsv(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        const char next = i + 1 < bytes.size() ? bytes.at(i + 1) : '\0';
        if (ch == '\\' && next == '"') {
            out.append("\"\"");
            ++i;
        } else if (ch == '\\' && next == '\\') {
            out.append('\\');
            ++i;
        } else {
            out.append(ch);
        }
    }
    return out;
}

} // namespace lonta
