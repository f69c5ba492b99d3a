#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lonta {

// Compact JSON written straight into one buffer, byte for byte as
// QJsonDocument::toJson(Compact) writes the same values: the same escapes,
// the same number forms. The document's own writer uses it to write records
// from their fields without building a QJsonObject for each first.
//
// The caller writes an object's members in the order a QJsonObject keeps
// them (sorted by key), and commas through member() and element().
class JsonWriter {
public:
    explicit JsonWriter(QByteArray& out)
        : m_out(out)
    {
    }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The key of the next member of the open object (ASCII), and its colon.
    void member(QLatin1String key);
    void member(QStringView key);
    // Before the next element of the open array.
    void element();

    void string(QStringView text);
    // A number as QJsonValue(double) holds it: integral values as integers.
    void number(double value);
    void flag(bool value) { m_out.append(value ? "true" : "false"); }
    void null() { m_out.append("null"); }
    // Any JSON value, as QJsonDocument writes it.
    void value(const QJsonValue& value);
    void object(const QJsonObject& object);
    void array(const QJsonArray& array);
    void texts(const QStringList& texts);
    // A value already written as compact JSON.
    void raw(QByteArrayView json) { m_out.append(json); }

    qsizetype size() const { return m_out.size(); }
    // Drops what was written after `size` (a record written again another way).
    void truncate(qsizetype size, bool first);
    bool atFirst() const { return m_first; }

private:
    void open(char c)
    {
        m_out.append(c);
        m_first = true;
    }
    void close(char c)
    {
        m_out.append(c);
        m_first = false;
    }
    void separate()
    {
        if (!m_first)
            m_out.append(',');
        m_first = false;
    }

    QByteArray& m_out;
    bool m_first = true;
};

} // namespace lonta
