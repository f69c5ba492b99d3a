#include "strength.h"

#include <algorithm>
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

// One pass over the text, trying at each place only the needles that start
// with its character: the security report rates thousands of passwords, and
// searching the whole text once per needle was most of its time.
bool containsAny(QStringView text, const QStringList& needles)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QStringView rest = text.sliced(at);
        for (const QString& needle : needles) {
            if (needle.front() == rest.front() && rest.startsWith(needle))
                return true;
        }
    }
    return false;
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

    const QString lowered = text.toLower();
    double bits = static_cast<double>(text.size()) * std::log2(static_cast<double>(std::max(pool, 2)));
    if (containsAny(lowered, commonPasswordWords()))
        bits *= 0.4;
    if (hasTripleRun(text))
        bits *= 0.75;
    if (containsAny(lowered, sequences()))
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
