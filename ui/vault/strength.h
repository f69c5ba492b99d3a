#pragma once

#include <QString>
#include <QStringList>

namespace lonta {

struct StrengthEstimate {
    int score = 0; // 0 (very weak) to 4 (very strong)
    int bits = 0;

    friend bool operator==(const StrengthEstimate&, const StrengthEstimate&) = default;
};

// Words whose presence, in any case, cuts an estimate to 0.4 of its bits.
const QStringList& commonPasswordWords();

// A rough entropy figure from the character classes used and the length,
// lowered for common words, repeated characters, sequences and all digits.
StrengthEstimate estimateStrength(const QString& text);

} // namespace lonta
