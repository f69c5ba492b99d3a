#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace lonta {

struct GeneratorOptions {
    int length = 20;
    bool upper = true;
    bool lower = true;
    bool digits = true;
    bool symbols = true;
    bool avoidAmbiguous = true;
};

// The source of random 32-bit numbers behind every generated secret. The app
// uses the operating system's secure generator (through libsodium); tests may
// install a scripted source to check the rejection step.
class RandomSource {
public:
    using Draw = std::function<std::uint32_t()>;

    static std::uint32_t next();
    // An empty function restores the secure source.
    static void set(Draw draw);
};

class ScopedRandomSource {
public:
    explicit ScopedRandomSource(RandomSource::Draw draw);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;
};

// A uniformly distributed number in [0, n). Draws above the largest multiple
// of n are thrown away so that no remainder is favoured. n must be at least 1.
std::uint32_t randomBelow(std::uint32_t n);

// The character classes in their fixed order, with or without look-alikes.
QString upperSet(bool avoidAmbiguous);
QString lowerSet(bool avoidAmbiguous);
QString digitSet(bool avoidAmbiguous);
QString symbolSet(bool avoidAmbiguous);

// Exactly options.length characters with at least one of each enabled class;
// empty when no class is enabled.
QString generatePassword(const GeneratorOptions& options);
// length decimal digits.
QString generatePin(int length);

} // namespace lonta
