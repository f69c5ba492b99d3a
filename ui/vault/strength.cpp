#include "strength.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>

namespace lonta {

namespace {

const QStringList& sequences()
{
    static const QStringList list{
        QStringLiteral("012"),
        QStringLiteral("123"),
        QStringLiteral("234"),
        QStringLiteral("345"),
        QStringLiteral("456"),
        QStringLiteral("567"),
        QStringLiteral("678"),
        QStringLiteral("789"),
        QStringLiteral("abc"),
        QStringLiteral("bcd"),
        QStringLiteral("cde"),
        QStringLiteral("qwe"),
        QStringLiteral("asd"),
        QStringLiteral("zxc"),
    };
    return list;
}

bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Needles looked for in a text, by the character each starts with, so that
// one pass over the text tries at each place only the needles that can
// start there: the security report rates thousands of passwords.
class Needles {
public:
    explicit Needles(const QStringList& needles)
        : m_needles(needles)
    {
        for (const QString& needle : m_needles) {
            const char16_t first = needle.front().unicode();
            (first < kAscii ? m_byFirst[first] : m_beyondAscii).append(needle);
        }
    }

    bool foundIn(QStringView text) const
    {
        const char16_t* const end = text.utf16() + text.size();
        for (const char16_t* at = text.utf16(); at < end; ++at) {
            const auto& candidates = *at < kAscii ? m_byFirst[*at] : m_beyondAscii;
            for (const QStringView needle : candidates) {
                if (needle.size() <= end - at
                    && std::equal(needle.utf16(), needle.utf16() + needle.size(), at))
                    return true;
            }
        }
        return false;
    }

private:
    static constexpr char16_t kAscii = 128;

    const QStringList m_needles; // owns the texts the views below look at
    std::array<QVarLengthArray<QStringView, 2>, kAscii> m_byFirst;
    QVarLengthArray<QStringView, 2> m_beyondAscii;
};

const Needles& commonWordNeedles()
{
    static const Needles needles(commonPasswordWords());
    return needles;
}

const Needles& sequenceNeedles()
{
    static const Needles needles(sequences());
    return needles;
}

// The text in lower case, in `buffer` when the text is ASCII (as most
// passwords are) and otherwise by the full Unicode rules in `lowered`.
QStringView lowerCase(const QString& text, QVarLengthArray<char16_t, 64>& buffer, QString& lowered)
{
    buffer.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 128) {
            lowered = text.toLower();
            return lowered;
        }
        buffer[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return QStringView(buffer.data(), buffer.size());
}

bool hasTripleRun(const QString& text)
{
    for (qsizetype i = 2; i < text.size(); ++i) {
        if (text[i] == text[i - 1] && text[i] == text[i - 2])
            return true;
    }
    return false;
}

} // namespace

const QStringList& commonPasswordWords()
{
    static const QStringList words{
        QStringLiteral("password"),
        QStringLiteral("parola"),
        QStringLiteral("sifre"),
        QStringLiteral("şifre"),
        QStringLiteral("123456"),
        QStringLiteral("qwerty"),
        QStringLiteral("admin"),
        QStringLiteral("welcome"),
        QStringLiteral("letmein"),
        QStringLiteral("iloveyou"),
        QStringLiteral("monkey"),
        QStringLiteral("dragon"),
        QStringLiteral("football"),
        QStringLiteral("galatasaray"),
        QStringLiteral("fenerbahce"),
        QStringLiteral("besiktas"),
        QStringLiteral("abc123"),
    };
    return words;
}

StrengthEstimate estimateStrength(const QString& text)
{
    if (text.isEmpty())
        return {};

    bool lower = false, upper = false, digit = false, other = false;
    for (QChar c : text) {
        if (isAsciiLower(c))
            lower = true;
        else if (isAsciiUpper(c))
            upper = true;
        else if (isAsciiDigit(c))
            digit = true;
        else
            other = true;
    }
    const int pool = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 33 : 0);

    QVarLengthArray<char16_t, 64> buffer;
    QString unicodeLowered;
    const QStringView lowered = lowerCase(text, buffer, unicodeLowered);
    double bits = static_cast<double>(text.size()) * std::log2(static_cast<double>(std::max(pool, 2)));
    if (commonWordNeedles().foundIn(lowered))
        bits *= 0.4;
    if (hasTripleRun(text))
        bits *= 0.75;
    if (sequenceNeedles().foundIn(lowered))
        bits *= 0.8;
    if (std::all_of(text.begin(), text.end(), isAsciiDigit))
        bits *= 0.7;

    StrengthEstimate estimate;
    estimate.bits = static_cast<int>(std::floor(bits + 0.5));
    if (estimate.bits < 28)
        estimate.score = 0;
    else if (estimate.bits < 40)
        estimate.score = 1;
    else if (estimate.bits < 60)
        estimate.score = 2;
    else if (estimate.bits < 80)
        estimate.score = 3;
    else
        estimate.score = 4;
    return estimate;
}

} // namespace lonta
