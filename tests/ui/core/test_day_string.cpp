#include "day_string.h"
#include "translator.h"

#include <gtest/gtest.h>

using namespace lonta;

TEST(DayString, ReadsAndWritesCalendarDays)
{
    struct Case {
        const char* text;
        QDate day;
    } cases[] = {
        {"2024-01-31", QDate(2024, 1, 31)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2024-03", QDate(2024, 3, 1)}, // a missing day counts as 1
        {"2024", QDate(2024, 1, 1)}, // a missing month too
        {"2024--", QDate(2024, 1, 1)},
        {"2024-2-5", QDate(2024, 2, 5)},
        {"2023-02-29", QDate(2023, 3, 1)}, // carries over like a calendar
        {"2024-13-01", QDate(2025, 1, 1)},
        {"2024-00-10", QDate(2023, 12, 10)},
        {"2024-03-00", QDate(2024, 2, 29)},
        {"", QDate()},
        {"soon", QDate()},
        {"2024-03-05T00:00", QDate()},
        {"-2024-03-05", QDate()},
        {"2024-03-05-01", QDate()},
        {"0000-01-01", QDate()},
        {" 2024-03-05", QDate()},
        {"+2024-03-05", QDate()},
        {"9999-12-31", QDate(9999, 12, 31)},
        {"1-1-1", QDate(1, 1, 1)},
        // Nothing past the years a DayString holds, however it is reached.
        {"10000-01-01", QDate()},
        {"9999-12-32", QDate()},
        {"9999-13", QDate()},
        {"0001-00-01", QDate()},
        {"2024-82100000-01", QDate()},
        {"2024-01-999999999", QDate()},
        {"2024-999999999-999999999", QDate()},
        {"1234567890-01-01", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayFromString(QString::fromLatin1(c.text)), c.day) << c.text;

    EXPECT_EQ(dayToString(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(dayToString(QDate(999, 12, 1)), QStringLiteral("999-12-01"));
    EXPECT_EQ(dayToString(QDate()), QString());
}

TEST(DayString, TheTranslatorReadsDaysAsTheScheduleDoes)
{
    ScopedLanguage scope(QStringLiteral("en"));
    // A day the reader refuses is shown as stored; one it reads is formatted.
    for (const char* text : {"2025-03-05", "2025-3-5", "2024-13-01", "10000-01-01", "2024-82100000-01",
             "+2025-03-05", "0-01-01", "2025-03-05-01", "soon"}) {
        const QString day = QString::fromLatin1(text);
        const bool readable = dayFromString(day).isValid();
        EXPECT_EQ(Translator::formatDate(day, QStringLiteral("dmy")) != day, readable) << text;
        EXPECT_EQ(Translator::formatShortDate(day) != day, readable) << text;
    }
    EXPECT_EQ(Translator::formatDate(QStringLiteral("2024-13-01"), QStringLiteral("dmy")), "01/01/2025");
    EXPECT_EQ(Translator::formatMonth(QStringLiteral("10000-01")), "10000-01");
}
