#include "generator_model.h"

#include "generator_history.h"
#include "strength.h"
#include "translator.h"
#include "vault_store.h"

#include <algorithm>

namespace lonta {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString generatorValueHtml(const QString& value, const QColor& digitColor, const QColor& symbolColor)
{
    enum class Kind { Letter, Digit, Other };
    const auto kindOf = [](QChar c) {
        if (isAsciiLetter(c))
            return Kind::Letter;
        return isAsciiDigit(c) ? Kind::Digit : Kind::Other;
    };

    QString html;
    qsizetype i = 0;
    while (i < value.size()) {
        const Kind kind = kindOf(value[i]);
        qsizetype end = i + 1;
        while (end < value.size() && kindOf(value[end]) == kind)
            ++end;
        const QString run = value.mid(i, end - i).toHtmlEscaped();
        if (kind == Kind::Letter)
            html += run;
        else
            html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg((kind == Kind::Digit ? digitColor : symbolColor).name(QColor::HexRgb), run);
        i = end;
    }
    return html;
}

GeneratorModel::GeneratorModel(QObject* parent)
    : QObject(parent)
{
    regenerate();
}

void GeneratorModel::setMode(const QString& mode)
{
    const bool pin = mode == QLatin1String("pin");
    if (pin == m_pin)
        return;
    m_pin = pin;
    emit modeChanged();
    emit currentLengthChanged();
    regenerate();
}

void GeneratorModel::setLength(int length)
{
    length = std::clamp(length, kMinLength, kMaxLength);
    if (length == m_options.length)
        return;
    m_options.length = length;
    emit lengthChanged();
    if (!m_pin)
        emit currentLengthChanged();
    regenerate();
}

void GeneratorModel::setPinLength(int length)
{
    length = std::clamp(length, kMinPinLength, kMaxPinLength);
    if (length == m_pinLength)
        return;
    m_pinLength = length;
    emit pinLengthChanged();
    if (m_pin)
        emit currentLengthChanged();
    regenerate();
}

void GeneratorModel::setCurrentLength(int length)
{
    if (m_pin)
        setPinLength(length);
    else
        setLength(length);
}

void GeneratorModel::setClass(bool GeneratorOptions::*member, bool on)
{
    if (m_options.*member == on)
        return;
    GeneratorOptions next = m_options;
    next.*member = on;
    if (!next.upper && !next.lower && !next.digits && !next.symbols)
        return;
    m_options = next;
    emit optionsChanged();
    regenerate();
}

void GeneratorModel::setUpper(bool on)
{
    setClass(&GeneratorOptions::upper, on);
}

void GeneratorModel::setLower(bool on)
{
    setClass(&GeneratorOptions::lower, on);
}

void GeneratorModel::setDigits(bool on)
{
    setClass(&GeneratorOptions::digits, on);
}

void GeneratorModel::setSymbols(bool on)
{
    setClass(&GeneratorOptions::symbols, on);
}

void GeneratorModel::setAvoidAmbiguous(bool on)
{
    setClass(&GeneratorOptions::avoidAmbiguous, on);
}

void GeneratorModel::regenerate()
{
    m_value = m_pin ? generatePin(m_pinLength) : generatePassword(m_options);
    const StrengthEstimate estimate = estimateStrength(m_value);
    m_score = estimate.score;
    m_bits = estimate.bits;
    emit valueChanged();
}

void GeneratorModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    m_store = store;
    emit storeChanged();
}

void GeneratorModel::copyCurrent()
{
    if (m_store)
        m_store->copy(m_value, translate(copyLabelKey()));
    recordCopy();
}

void GeneratorModel::copyText(const QString& text)
{
    if (m_store)
        m_store->copy(text, translate(QStringLiteral("gen.password")));
}

void GeneratorModel::recordCopy()
{
    if (!m_value.isEmpty())
        GeneratorHistory::instance()->push(m_value);
}

} // namespace lonta
