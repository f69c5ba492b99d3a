#include "password_generator.h"

#include <QStringList>
#include <algorithm>
#include <sodium.h>
#include <stdexcept>

namespace lonta {

namespace {

RandomSource::Draw& customDraw()
{
    static RandomSource::Draw draw;
    return draw;
}

std::uint32_t secureDraw()
{
    // sodium_init is idempotent and thread-safe; it picks the OS generator.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("no secure random source");
    return randombytes_random();
}

const QString kLookAlikes = QStringLiteral("O0Il1|`'\"");

QString withoutLookAlikes(const QString& set, bool avoidAmbiguous)
{
    if (!avoidAmbiguous)
        return set;
    QString out;
    out.reserve(set.size());
    for (QChar c : set) {
        if (!kLookAlikes.contains(c))
            out.append(c);
    }
    return out;
}

QChar pick(const QString& set)
{
    return set.at(static_cast<qsizetype>(randomBelow(static_cast<std::uint32_t>(set.size()))));
}

} // namespace

std::uint32_t RandomSource::next()
{
    const auto& draw = customDraw();
    return draw ? draw() : secureDraw();
}

void RandomSource::set(Draw draw)
{
    customDraw() = std::move(draw);
}

ScopedRandomSource::ScopedRandomSource(RandomSource::Draw draw)
{
    RandomSource::set(std::move(draw));
}

ScopedRandomSource::~ScopedRandomSource()
{
    RandomSource::set({});
}

std::uint32_t randomBelow(std::uint32_t n)
{
    if (n <= 1)
        return 0;
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = (range / n) * n;
    std::uint64_t value = RandomSource::next();
    while (value >= limit)
        value = RandomSource::next();
    return static_cast<std::uint32_t>(value % n);
}

QString upperSet(bool avoidAmbiguous)
{
    return withoutLookAlikes(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), avoidAmbiguous);
}

QString lowerSet(bool avoidAmbiguous)
{
    return withoutLookAlikes(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), avoidAmbiguous);
}

QString digitSet(bool avoidAmbiguous)
{
    return withoutLookAlikes(QStringLiteral("0123456789"), avoidAmbiguous);
}

QString symbolSet(bool avoidAmbiguous)
{
    return withoutLookAlikes(QStringLiteral("!@#$%^&*()-_=+[]{};:,.?/~"), avoidAmbiguous);
}

QString generatePassword(const GeneratorOptions& options)
{
    QStringList sets;
    if (options.upper)
        sets << upperSet(options.avoidAmbiguous);
    if (options.lower)
        sets << lowerSet(options.avoidAmbiguous);
    if (options.digits)
        sets << digitSet(options.avoidAmbiguous);
    if (options.symbols)
        sets << symbolSet(options.avoidAmbiguous);
    if (sets.isEmpty() || options.length <= 0)
        return {};

    const QString pool = sets.join(QString());
    QString result;
    result.reserve(std::max<qsizetype>(options.length, sets.size()));
    for (const QString& set : sets)
        result.append(pick(set));
    while (result.size() < options.length)
        result.append(pick(pool));

    for (qsizetype i = result.size() - 1; i >= 1; --i) {
        const auto j = static_cast<qsizetype>(randomBelow(static_cast<std::uint32_t>(i + 1)));
        std::swap(result[i], result[j]);
    }
    return result.left(options.length);
}

QString generatePin(int length)
{
    QString pin;
    pin.reserve(std::max(length, 0));
    for (int i = 0; i < length; ++i)
        pin.append(QChar(u'0' + static_cast<char16_t>(randomBelow(10))));
    return pin;
}

} // namespace lonta
