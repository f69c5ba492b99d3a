#include "totp.h"

#include "clock.h"

#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QUrl>
#include <cmath>

namespace lonta {

namespace {

int base32Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'2' && c <= u'7')
        return c - u'2' + 26;
    return -1;
}

// A query as an HTML form would read it ("+" is a space), so a link behaves
// as it would in a browser's URLSearchParams.
QString decodeFormComponent(QString component)
{
    component.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(component.toUtf8());
}

struct QueryValue {
    bool present = false;
    QString value;
};

// The first value of a name in the query.
QueryValue queryValue(const QString& query, QStringView name)
{
    const auto pairs = QStringView(query).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QStringView pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = decodeFormComponent(pair.left(eq < 0 ? pair.size() : eq).toString());
        if (key == name)
            return {true, eq < 0 ? QString() : decodeFormComponent(pair.mid(eq + 1).toString())};
    }
    return {};
}

// A whole number within [low, high] as a link writes it, or nothing.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::floor(value) != value || value < low || value > high)
        return std::nullopt;
    return int(value);
}

QCryptographicHash::Algorithm hashOf(TotpAlgorithm algorithm)
{
    switch (algorithm) {
    case TotpAlgorithm::Sha256:
        return QCryptographicHash::Sha256;
    case TotpAlgorithm::Sha512:
        return QCryptographicHash::Sha512;
    case TotpAlgorithm::Sha1:
        break;
    }
    return QCryptographicHash::Sha1;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::optional<TotpParams> parseLink(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString query = url.query(QUrl::FullyEncoded);

    const QueryValue secretText = queryValue(query, u"secret");
    if (secretText.value.isEmpty())
        return std::nullopt;
    const auto secret = decodeBase32(secretText.value);
    if (!secret || secret->isEmpty())
        return std::nullopt;

    TotpParams params;
    params.secret = *secret;

    const QString algorithm = queryValue(query, u"algorithm").value.toUpper();
    if (algorithm == QLatin1String("SHA256"))
        params.algorithm = TotpAlgorithm::Sha256;
    else if (algorithm == QLatin1String("SHA512"))
        params.algorithm = TotpAlgorithm::Sha512;

    if (const QueryValue digits = queryValue(query, u"digits"); digits.present) {
        const auto n = wholeNumber(digits.value, 1, kTotpMaxDigits);
        if (!n)
            return std::nullopt;
        params.digits = *n;
    }
    if (const QueryValue period = queryValue(query, u"period"); period.present) {
        const auto n = wholeNumber(period.value, 1, kTotpMaxPeriod);
        if (!n)
            return std::nullopt;
        params.period = *n;
    }
    return params;
}

} // namespace

std::optional<QByteArray> decodeBase32(QStringView text)
{
    const QString upper = text.toString().toUpper();
    QByteArray bytes;
    bytes.reserve(upper.size() * 5 / 8 + 1);
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : upper) {
        if (c.isSpace() || c == u'=' || c == u'-')
            continue;
        const int value = base32Value(c.unicode());
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

std::optional<TotpParams> parseTotpKey(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1String("otpauth://"), Qt::CaseInsensitive))
        return parseLink(trimmed);
    const auto secret = decodeBase32(trimmed);
    if (!secret || secret->isEmpty())
        return std::nullopt;
    TotpParams params;
    params.secret = *secret;
    return params;
}

QString totpCode(const TotpParams& params, qint64 unixMs)
{
    if (params.secret.isEmpty() || params.digits < 1 || params.period < 1)
        return {};
    const quint64 counter = quint64(floorDiv(floorDiv(unixMs, 1000), params.period));
    QByteArray message(8, '\0');
    for (int i = 0; i < 8; ++i)
        message[7 - i] = char((counter >> (8 * i)) & 0xFF);

    const QByteArray hash
        = QMessageAuthenticationCode::hash(message, params.secret, hashOf(params.algorithm));
    const auto byte = [&](int i) { return quint32(quint8(hash.at(i))); };
    const int offset = int(byte(hash.size() - 1) & 0x0F);
    const quint32 truncated = ((byte(offset) & 0x7F) << 24) | (byte(offset + 1) << 16)
        | (byte(offset + 2) << 8) | byte(offset + 3);

    // Beyond 10 digits the modulus no longer cuts anything off.
    quint64 modulus = 1;
    for (int i = 0; i < std::min(params.digits, kTotpMaxDigits); ++i)
        modulus *= 10;
    return QString::number(quint64(truncated) % modulus).rightJustified(params.digits, QLatin1Char('0'));
}

QString totpCode(const TotpParams& params)
{
    return totpCode(params, Clock::now().toMSecsSinceEpoch());
}

int totpSecondsRemaining(int period, qint64 unixMs)
{
    if (period < 1)
        return 0;
    const qint64 seconds = floorDiv(unixMs, 1000);
    return period - int(seconds - floorDiv(seconds, period) * period);
}

QString groupTotpCode(const QString& code)
{
    const qsizetype first = (code.size() + 1) / 2;
    if (code.size() < 2)
        return code;
    return code.left(first) + QLatin1Char(' ') + code.mid(first);
}

} // namespace lonta
