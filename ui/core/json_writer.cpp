#include "json_writer.h"

#include <QCborValue>
#include <QLocale>
#include <cmath>

namespace lonta {

namespace {

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// A number in the form QJsonDocument gives it: integers as integers, other
// numbers in their shortest form, what is not finite as null.
void appendNumber(QByteArray& out, const QCborValue& number)
{
    if (number.isInteger()) {
        out.append(QByteArray::number(number.toInteger()));
        return;
    }
    const double d = number.toDouble();
    if (std::isfinite(d))
        out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
    else
        out.append("null");
}

} // namespace

void JsonWriter::member(QLatin1String key)
{
    separate();
    m_out.append('"');
    m_out.append(key.data(), key.size()); // our own keys need no escapes
    m_out.append("\":");
}

void JsonWriter::member(QStringView key)
{
    separate();
    string(key);
    m_out.append(':');
}

void JsonWriter::element()
{
    separate();
}

void JsonWriter::truncate(qsizetype size, bool first)
{
    m_out.truncate(size);
    m_first = first;
}

void JsonWriter::string(QStringView text)
{
    // Room for the worst case (every unit six bytes), given back at the end.
    const qsizetype at = m_out.size();
    m_out.resize(at + 2 + 6 * text.size());
    char* const begin = m_out.data() + at;
    char* to = begin;
    *to++ = '"';
    const char16_t* from = text.utf16();
    const char16_t* const end = from + text.size();
    while (from != end) {
        const char16_t u = *from++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *to++ = char(u);
                continue;
            }
            *to++ = '\\';
            switch (u) {
            case '"':
                *to++ = '"';
                break;
            case '\\':
                *to++ = '\\';
                break;
            case '\b':
                *to++ = 'b';
                break;
            case '\f':
                *to++ = 'f';
                break;
            case '\n':
                *to++ = 'n';
                break;
            case '\r':
                *to++ = 'r';
                break;
            case '\t':
                *to++ = 't';
                break;
            default:
                *to++ = 'u';
                *to++ = '0';
                *to++ = '0';
                *to++ = hexDigit(u >> 4);
                *to++ = hexDigit(u & 0xF);
            }
        } else if (u < 0x800) {
            *to++ = char(0xC0 | (u >> 6));
            *to++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *to++ = char(0xE0 | (u >> 12));
            *to++ = char(0x80 | ((u >> 6) & 0x3F));
            *to++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xDC00 && from != end && *from >= 0xDC00 && *from <= 0xDFFF) {
            const char32_t code = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*from++) - 0xDC00);
            *to++ = char(0xF0 | (code >> 18));
            *to++ = char(0x80 | ((code >> 12) & 0x3F));
            *to++ = char(0x80 | ((code >> 6) & 0x3F));
            *to++ = char(0x80 | (code & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form: written as its escape.
            *to++ = '\\';
            *to++ = 'u';
            *to++ = hexDigit((u >> 12) & 0xF);
            *to++ = hexDigit((u >> 8) & 0xF);
            *to++ = hexDigit((u >> 4) & 0xF);
            *to++ = hexDigit(u & 0xF);
        }
    }
    *to++ = '"';
    m_out.truncate(at + (to - begin));
}

void JsonWriter::number(double value)
{
    appendNumber(m_out, QCborValue::fromJsonValue(QJsonValue(value)));
}

void JsonWriter::value(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        flag(value.toBool());
        break;
    case QJsonValue::Double:
        appendNumber(m_out, QCborValue::fromJsonValue(value));
        break;
    case QJsonValue::String:
        string(value.toString());
        break;
    case QJsonValue::Array:
        array(value.toArray());
        break;
    case QJsonValue::Object:
        object(value.toObject());
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    }
}

void JsonWriter::object(const QJsonObject& object)
{
    beginObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        member(it.key());
        value(it.value());
    }
    endObject();
}

void JsonWriter::array(const QJsonArray& array)
{
    beginArray();
    for (const QJsonValue& element : array) {
        this->element();
        value(element);
    }
    endArray();
}

void JsonWriter::texts(const QStringList& texts)
{
    beginArray();
    for (const QString& text : texts) {
        element();
        string(text);
    }
    endArray();
}

} // namespace lonta
