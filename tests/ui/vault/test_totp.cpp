#include "clock.h"
#include "fakes_bridge.h"
#include "gui_app_fixture.h"
#include "totp.h"
#include "totp_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

// Base32 of the ASCII keys of the RFC 6238 test vectors.
constexpr const char* kSha1Key = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"; // "1234567890" x 2
constexpr const char* kSha256Key = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";
constexpr const char* kSha512Key
    = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3T"
      "QOJQGEZDGNBVGY3TQOJQGEZDGNA=";

QString link(const char* secret, const char* rest = "")
{
    return QStringLiteral("otpauth://totp/Example:alice@example.com?secret=%1&issuer=Example%2")
        .arg(QLatin1String(secret), QLatin1String(rest));
}

TEST(Base32, Rfc4648Vectors)
{
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"", ""}, {"MY======", "f"}, {"MZXQ====", "fo"}, {"MZXW6===", "foo"}, {"MZXW6YQ=", "foob"},
        {"MZXW6YTB", "fooba"}, {"MZXW6YTBOI======", "foobar"},
        {"mzxw 6ytb-oi", "foobar"}, // case, spaces and hyphens do not matter
        {"M", ""}, // leftover bits are dropped
    };
    for (const auto& c : cases) {
        const auto bytes = decodeBase32(QString::fromLatin1(c.text));
        ASSERT_TRUE(bytes.has_value()) << c.text;
        EXPECT_EQ(*bytes, QByteArray(c.bytes)) << c.text;
    }
}

TEST(Base32, RejectsCharactersOutsideTheAlphabet)
{
    for (const char* text : {"GEZD1NBV", "GEZD8NBV", "GEZD0NBV", "GEZD9NBV", "GEZD_NBV", "GEZD.NBV"}) {
        EXPECT_FALSE(decodeBase32(QString::fromLatin1(text)).has_value()) << text;
        EXPECT_FALSE(parseTotpKey(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(TotpCode, Rfc6238Vectors)
{
    // Time in seconds, then the SHA-1, SHA-256 and SHA-512 codes (8 digits, 30 s).
    const struct {
        qint64 seconds;
        const char* sha1;
        const char* sha256;
        const char* sha512;
    } cases[] = {
        {59, "94287082", "46119246", "90693936"},
        {1111111109, "07081804", "68084774", "25091201"},
        {1111111111, "14050471", "67062674", "99943326"},
        {1234567890, "89005924", "91819424", "93441116"},
        {2000000000, "69279037", "90698825", "38618901"},
        {20000000000, "65353130", "77737706", "47863826"},
    };
    const auto sha1 = parseTotpKey(link(kSha1Key, "&digits=8"));
    const auto sha256 = parseTotpKey(link(kSha256Key, "&digits=8&algorithm=SHA256"));
    const auto sha512 = parseTotpKey(link(kSha512Key, "&digits=8&algorithm=SHA512"));
    ASSERT_TRUE(sha1 && sha256 && sha512);
    EXPECT_EQ(sha1->secret.size(), 20);
    EXPECT_EQ(sha256->secret.size(), 32);
    EXPECT_EQ(sha512->secret.size(), 64);
    for (const auto& c : cases) {
        const qint64 ms = c.seconds * 1000;
        EXPECT_EQ(totpCode(*sha1, ms), QLatin1String(c.sha1)) << c.seconds;
        EXPECT_EQ(totpCode(*sha256, ms), QLatin1String(c.sha256)) << c.seconds;
        EXPECT_EQ(totpCode(*sha512, ms), QLatin1String(c.sha512)) << c.seconds;
    }
}

TEST(TotpCode, KeepsLeadingZeros)
{
    const auto params = parseTotpKey(QString::fromLatin1(kSha1Key));
    ASSERT_TRUE(params);
    // 07081804 cut to six digits.
    EXPECT_EQ(totpCode(*params, 1111111109000), QLatin1String("081804"));
    EXPECT_EQ(groupTotpCode(totpCode(*params, 1111111109000)), QLatin1String("081 804"));
}

TEST(TotpCode, GroupedLowerCaseSecretEqualsSolidUpperCase)
{
    const auto solid = parseTotpKey(QString::fromLatin1(kSha1Key));
    const auto grouped = parseTotpKey(QStringLiteral("  gezd gnbv gy3t qojq gezd gnbv gy3t qojq "));
    const auto hyphens = parseTotpKey(QStringLiteral("gezd-gnbv-gy3t-qojq-gezd-gnbv-gy3t-qojq===="));
    ASSERT_TRUE(solid && grouped && hyphens);
    EXPECT_EQ(*grouped, *solid);
    EXPECT_EQ(*hyphens, *solid);
    for (qint64 ms : {59000LL, 1234567890000LL})
        EXPECT_EQ(totpCode(*grouped, ms), totpCode(*solid, ms));
}

TEST(TotpCode, ChangesOncePerPeriod)
{
    const auto params = parseTotpKey(link(kSha1Key, "&period=60"));
    ASSERT_TRUE(params);
    EXPECT_EQ(params->period, 60);
    const qint64 step = 1111111080; // a multiple of 60 seconds
    const QString first = totpCode(*params, step * 1000);
    EXPECT_EQ(totpCode(*params, (step + 30) * 1000), first);
    EXPECT_EQ(totpCode(*params, (step + 59) * 1000 + 999), first);
    EXPECT_NE(totpCode(*params, (step + 60) * 1000), first);
}

TEST(TotpCode, SecondsRemaining)
{
    const struct {
        int period;
        qint64 ms;
        int remaining;
    } cases[] = {
        {30, 1111111110000, 30}, // at a step boundary: the whole period
        {30, 1111111109000, 1}, // one second before it
        {30, 1111111109999, 1},
        {30, 1111111110999, 30},
        {30, 1111111115000, 25},
        {60, 1111111080000, 60},
        {60, 1111111079000, 1},
        {60, 1111111134000, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(totpSecondsRemaining(c.period, c.ms), c.remaining) << c.period << " " << c.ms;
}

TEST(TotpCode, Groups)
{
    const struct {
        const char* code;
        const char* grouped;
    } cases[] = {
        {"123456", "123 456"},
        {"1234567", "1234 567"},
        {"12345678", "1234 5678"},
        {"12", "1 2"},
        {"1", "1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupTotpCode(QLatin1String(c.code)), QLatin1String(c.grouped)) << c.code;
}

TEST(ParseTotpKey, Links)
{
    const struct {
        const char* name;
        QString text;
        bool valid;
        TotpAlgorithm algorithm = TotpAlgorithm::Sha1;
        int digits = 6;
        int period = 30;
    } cases[] = {
        {"plain link", link(kSha1Key), true},
        {"sha512 in lower case", link(kSha1Key, "&algorithm=sha512"), true, TotpAlgorithm::Sha512},
        {"sha256", link(kSha1Key, "&algorithm=Sha256"), true, TotpAlgorithm::Sha256},
        {"MD5 falls back to SHA-1", link(kSha1Key, "&algorithm=MD5"), true},
        {"SHA-256 with a hyphen is SHA-1", link(kSha1Key, "&algorithm=SHA-256"), true},
        {"digits and period", link(kSha1Key, "&digits=8&period=60"), true, TotpAlgorithm::Sha1, 8, 60},
        {"ten digits", link(kSha1Key, "&digits=10"), true, TotpAlgorithm::Sha1, 10},
        {"a day", link(kSha1Key, "&period=86400"), true, TotpAlgorithm::Sha1, 6, 86400},
        {"upper-case scheme", QStringLiteral("OTPAUTH://TOTP/x?secret=GEZDGNBV"), true},
        {"hotp is read as totp", QStringLiteral("otpauth://hotp/x?secret=GEZDGNBV&counter=3"), true},
        {"percent-encoded secret", QStringLiteral("otpauth://totp/x?secret=gezd%20gnbv"), true},
        {"plus is a space", QStringLiteral("otpauth://totp/x?secret=GEZD+GNBV"), true},
        {"first secret wins", QStringLiteral("otpauth://totp/x?secret=GEZDGNBV&secret=1"), true},
        {"label with spaces", QStringLiteral("otpauth://totp/My Bank:ali?secret=GEZDGNBV"), true},
        {"no secret", QStringLiteral("otpauth://totp/Example?issuer=Example"), false},
        {"empty secret", QStringLiteral("otpauth://totp/x?secret=&digits=6"), false},
        {"secret outside the alphabet", QStringLiteral("otpauth://totp/x?secret=GEZD1NBV"), false},
        {"encoded plus is not a space", QStringLiteral("otpauth://totp/x?secret=GEZD%2BGNBV"), false},
        {"secret of no bytes", QStringLiteral("otpauth://totp/x?secret=A==="), false},
        {"zero digits", link(kSha1Key, "&digits=0"), false},
        {"eleven digits", link(kSha1Key, "&digits=11"), false},
        {"digits as text", link(kSha1Key, "&digits=six"), false},
        {"empty digits", link(kSha1Key, "&digits="), false},
        {"fractional digits", link(kSha1Key, "&digits=6.5"), false},
        {"zero period", link(kSha1Key, "&period=0"), false},
        {"negative period", link(kSha1Key, "&period=-30"), false},
        {"period over a day", link(kSha1Key, "&period=86401"), false},
        {"bad port", QStringLiteral("otpauth://totp:99999999/x?secret=GEZDGNBV"), false},
    };
    for (const auto& c : cases) {
        const auto params = parseTotpKey(c.text);
        ASSERT_EQ(params.has_value(), c.valid) << c.name;
        if (!params)
            continue;
        EXPECT_EQ(params->algorithm, c.algorithm) << c.name;
        EXPECT_EQ(params->digits, c.digits) << c.name;
        EXPECT_EQ(params->period, c.period) << c.name;
    }
}

TEST(ParseTotpKey, BareSecrets)
{
    EXPECT_FALSE(parseTotpKey(QString()).has_value());
    EXPECT_FALSE(parseTotpKey(QStringLiteral("  \n ")).has_value());
    EXPECT_FALSE(parseTotpKey(QStringLiteral("A")).has_value()); // decodes to no bytes
    EXPECT_FALSE(parseTotpKey(QStringLiteral("====")).has_value());
    const auto params = parseTotpKey(QStringLiteral("AB"));
    ASSERT_TRUE(params);
    EXPECT_EQ(params->secret.size(), 1);
    EXPECT_EQ(params->digits, 6);
    EXPECT_EQ(params->period, 30);
    EXPECT_EQ(params->algorithm, TotpAlgorithm::Sha1);
}

class TotpModelTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureGuiApp(); }

    qint64 nowMs = 1111111109000; // one second before a step boundary
    ScopedClock clock{[this] { return QDateTime::fromMSecsSinceEpoch(nowMs); }};
};

TEST_F(TotpModelTest, ShowsTheCodeAtOnceAndCountsDown)
{
    TotpModel model;
    QSignalSpy codeSpy(&model, &TotpModel::codeChanged);
    model.setKey(link(kSha1Key, "&digits=8"));
    EXPECT_TRUE(model.valid());
    EXPECT_TRUE(model.running());
    EXPECT_EQ(model.code(), QLatin1String("07081804"));
    EXPECT_EQ(model.groupedCode(), QLatin1String("0708 1804"));
    EXPECT_EQ(model.remaining(), 1);
    EXPECT_EQ(model.remainingText(), QLatin1String("1 sn"));
    EXPECT_TRUE(model.warning());
    EXPECT_GE(codeSpy.count(), 1);

    nowMs += 1000; // the step boundary: a new code and the whole period
    model.refresh();
    EXPECT_EQ(model.remaining(), 30);
    EXPECT_DOUBLE_EQ(model.fraction(), 1.0);
    EXPECT_FALSE(model.warning());
    EXPECT_NE(model.code(), QLatin1String("07081804"));
}

TEST_F(TotpModelTest, TurnsRedAtFiveSecondsAndStaysRedUntilTheStepChanges)
{
    TotpModel model;
    nowMs = 1111111110000 + 24000; // 6 seconds left
    model.setKey(QString::fromLatin1(kSha1Key));
    EXPECT_EQ(model.remaining(), 6);
    EXPECT_FALSE(model.warning());
    for (int left = 5; left >= 1; --left) {
        nowMs += 1000;
        model.refresh();
        EXPECT_EQ(model.remaining(), left);
        EXPECT_TRUE(model.warning()) << left;
    }
    nowMs += 1000;
    model.refresh();
    EXPECT_EQ(model.remaining(), 30);
    EXPECT_FALSE(model.warning());
}

TEST_F(TotpModelTest, AnInvalidKeyShowsNothingAndRunsNoTimer)
{
    TotpModel model;
    model.setKey(QString::fromLatin1(kSha1Key));
    ASSERT_TRUE(model.running());
    model.setKey(QStringLiteral("otpauth://totp/x?issuer=nobody"));
    EXPECT_FALSE(model.valid());
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.code().isEmpty());
    EXPECT_FALSE(model.warning());
    model.refresh();
    EXPECT_TRUE(model.code().isEmpty());
}

TEST_F(TotpModelTest, RunsOnlyWhileActive)
{
    TotpModel model;
    model.setActive(false);
    model.setKey(QString::fromLatin1(kSha1Key));
    EXPECT_TRUE(model.valid());
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.code().isEmpty()); // no digits before the first computation

    model.setActive(true);
    EXPECT_TRUE(model.running());
    EXPECT_EQ(model.code(), QLatin1String("081804"));

    model.setActive(false);
    EXPECT_FALSE(model.running());
}

TEST_F(TotpModelTest, TheTimerRefreshesEverySecond)
{
    lonta::testing::ManualTimers timers;
    ScopedTimerSource scoped(timers);
    TotpModel model;
    model.setKey(QString::fromLatin1(kSha1Key));
    ASSERT_EQ(model.remaining(), 1);

    QSignalSpy spy(&model, &TotpModel::codeChanged);
    nowMs += 1000;
    timers.advance(999);
    EXPECT_EQ(spy.count(), 0);
    timers.advance(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.remaining(), 30);
    // And every second after, for as long as the row is shown.
    for (int second = 1; second <= 5; ++second) {
        nowMs += 1000;
        timers.advance(1000);
    }
    EXPECT_EQ(model.remaining(), 25);
    model.setActive(false);
    nowMs += 1000;
    timers.advance(1000);
    EXPECT_EQ(model.remaining(), 0);
}

} // namespace
} // namespace lonta
