#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace lonta {

// Time-based one-time codes (RFC 6238 over the HOTP truncation of RFC 4226).

enum class TotpAlgorithm { Sha1, Sha256, Sha512 };

struct TotpParams {
    QByteArray secret;
    int digits = 6;
    int period = 30; // seconds
    TotpAlgorithm algorithm = TotpAlgorithm::Sha1;

    bool operator==(const TotpParams&) const = default;
};

// The codes that links may ask for and still make sense.
inline constexpr int kTotpMaxDigits = 10;
inline constexpr int kTotpMaxPeriod = 86400;

// RFC 4648 Base32. Case, whitespace, "=" and "-" are ignored wherever they
// stand; any other character outside the alphabet fails. Bits left over at
// the end are dropped.
std::optional<QByteArray> decodeBase32(QStringView text);

// The key as stored in a login's `totp`: an otpauth:// link (secret,
// algorithm, digits, period from its query) or a bare Base32 secret (6
// digits, 30 s, SHA-1). Nothing for an empty text or one that cannot give a
// usable code: no secret or one that decodes to no bytes, digits outside 1 to
// 10, a period outside 1 to 86400 seconds.
std::optional<TotpParams> parseTotpKey(const QString& text);

// The code at a time (milliseconds since the Unix epoch), exactly `digits`
// decimal characters with leading zeros kept; the overload without a time
// reads the shared clock.
QString totpCode(const TotpParams& params, qint64 unixMs);
QString totpCode(const TotpParams& params);

// Seconds left in the current step: from `period` at a step boundary down to 1.
int totpSecondsRemaining(int period, qint64 unixMs);

// The first ceil(n / 2) characters, a space, the rest: "123 456", "1234 567".
QString groupTotpCode(const QString& code);

} // namespace lonta
