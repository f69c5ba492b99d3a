#include "csv_reader.h"

#include <gtest/gtest.h>

using namespace lonta;

namespace {

using Rows = QList<QStringList>;

TEST(CsvReader, ReadsRowsOfFields)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"no final line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"CRLF rows", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"blank lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
        {"quoted comma and doubled quote", "\"x, \"\"y\"\"\",z\n", {{"x, \"y\"", "z"}}},
        {"line breaks kept inside quotes", "\"one\ntwo\",\"three\r\nfour\"\n",
            {{"one\ntwo", "three\r\nfour"}}},
        {"spaces are data", " a , b\n", {{" a ", " b"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"rows of different lengths", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
        {"UTF-8 text", "\xc5\x9fifre,\xc3\xa7\n", {{QStringLiteral("şifre"), QStringLiteral("ç")}}},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsv(c.bytes);
        EXPECT_TRUE(table.ok) << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }
}

TEST(CsvReader, NamesTheLineWhereABrokenFileStops)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
    };
    const Case cases[] = {
        {"quote inside an unquoted field", "a,b\nc,d\"e\nf,g\n", 2},
        {"text after a closing quote", "a,b\n\"c\"x,d\n", 2},
        {"quote never closed", "a,b\nc,d\n\"e,f\ng,h\n", 3},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsv(c.bytes);
        EXPECT_FALSE(table.ok) << c.name;
        EXPECT_EQ(table.errorLine, c.line) << c.name;
    }
}

TEST(CsvReader, TurnsBackslashEscapesIntoStandardQuoting)
{
    struct Case {
        QByteArray escaped;
        QStringList fields;
    };
    const Case cases[] = {
        {R"("a\"b","c")", {"a\"b", "c"}},
        {R"("ends with backslash\\","x")", {"ends with backslash\\", "x"}},
        {R"("quote then comma\",still","x")", {"quote then comma\",still", "x"}},
        {R"("lone \ stays","\\\"")", {"lone \\ stays", "\\\""}},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsv(unescapeBackslashCsv(c.escaped));
        ASSERT_TRUE(table.ok) << c.escaped.constData();
        ASSERT_EQ(table.rows.size(), 1);
        EXPECT_EQ(table.rows.first(), c.fields) << c.escaped.constData();
    }
}

} // namespace
