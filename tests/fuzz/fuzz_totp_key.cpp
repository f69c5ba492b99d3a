// The one-time-code key reader: whatever a login's `totp` holds, reading it
// never crashes, and a key it accepts gives codes of exactly its digits.

#include "fuzz_check.h"
#include "totp.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto params = lonta::parseTotpKey(text);
    if (!params)
        return 0;
    FUZZ_CHECK(!params->secret.isEmpty());
    FUZZ_CHECK(params->digits >= 1 && params->digits <= lonta::kTotpMaxDigits);
    FUZZ_CHECK(params->period >= 1 && params->period <= lonta::kTotpMaxPeriod);
    for (const qint64 at : {qint64(0), qint64(1'700'000'000'000), qint64(253'402'300'799'000)}) {
        const QString code = lonta::totpCode(*params, at);
        FUZZ_CHECK(code.size() == params->digits);
        for (const QChar c : code)
            FUZZ_CHECK(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    return 0;
}
