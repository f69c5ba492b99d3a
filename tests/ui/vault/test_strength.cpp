#include "strength.h"

#include <QString>
#include <gtest/gtest.h>

namespace lonta {
namespace {

struct StrengthCase {
    const char* name;
    const char16_t* text;
    int score;
    int bits;
};

void PrintTo(const StrengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrengthTable : public testing::TestWithParam<StrengthCase> { };

TEST_P(StrengthTable, ScoreAndBits)
{
    const StrengthCase& c = GetParam();
    const StrengthEstimate estimate = estimateStrength(QString::fromUtf16(c.text));
    EXPECT_EQ(estimate.bits, c.bits);
    EXPECT_EQ(estimate.score, c.score);
}

// bits = length × log2(pool), then the pattern factors, rounded half up.
INSTANTIATE_TEST_SUITE_P(Examples, StrengthTable,
    testing::Values(StrengthCase{"empty", u"", 0, 0},
        StrengthCase{"twenty of four classes", u"Xk7#mQ2$vL9@pR4&tW6!", 4, 131},
        StrengthCase{"seven of upper and lower case reach 40", u"kfmQtwR", 2, 40},
        StrengthCase{"ten of three classes reach 60", u"kfmQtwR7vh", 3, 60},
        StrengthCase{"twelve lower case", u"kfmqtwrynvhx", 2, 56},
        StrengthCase{"seventeen lower case reach 80", u"kfmqtwrynvhxjgpsu", 4, 80},
        StrengthCase{"eight digits", u"73916482", 0, 19},
        StrengthCase{"twelve digit pin", u"739164829517", 1, 28},
        StrengthCase{"common word in any case", u"xkPassword9", 0, 26},
        StrengthCase{"common turkish word after lower-casing", u"\u015EIFRE", 0, 12},
        StrengthCase{"common word, sequence and digits only together", u"123456", 0, 4},
        StrengthCase{"three in a row", u"kfmqtwwwynvh", 2, 42},
        StrengthCase{"two in a row is no run", u"kfmqtwwynvhx", 2, 56},
        StrengthCase{"keyboard sequence in capitals", u"QWEkfmtrynvh", 2, 55},
        StrengthCase{"reversed letters are no sequence", u"CBAkfmtrynvh", 3, 68},
        StrengthCase{"turkish letter counts as other", u"kfmqtwrynvh\u015F", 3, 71},
        StrengthCase{"punctuation counts as other", u"kfmqtwrynvh!", 3, 71},
        StrengthCase{"club name", u"galatasaray", 0, 21},
        StrengthCase{"club name with year", u"Fenerbahce1907", 1, 33},
        StrengthCase{"run of one letter", u"aaaa", 0, 14},
        StrengthCase{"sequence at the very end", u"kfmtrynvhxzabc", 2, 53},
        StrengthCase{"common word cut short by the end", u"kfmtrynvhxzpasswor", 4, 85}),
    [](const testing::TestParamInfo<StrengthCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(Strength, ScoreBoundaries)
{
    // 6 lower-case letters: 6 × log2(26) = 28.2 → 28 bits, the first score-1 value.
    EXPECT_EQ(estimateStrength(QStringLiteral("kfmqtw")), (StrengthEstimate{1, 28}));
    // 5 letters stay below.
    EXPECT_EQ(estimateStrength(QStringLiteral("kfmqt")), (StrengthEstimate{0, 24}));
}

TEST(Strength, CommonWordsAreTheSeventeen)
{
    const QStringList& words = commonPasswordWords();
    EXPECT_EQ(words.size(), 17);
    EXPECT_TRUE(words.contains(QStringLiteral("şifre")));
    EXPECT_TRUE(words.contains(QStringLiteral("abc123")));
    for (const QString& word : words)
        EXPECT_EQ(word, word.toLower()) << word.toStdString();
}

} // namespace
} // namespace lonta
