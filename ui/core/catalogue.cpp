#include "catalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace lonta {

namespace {

bool flatten(const QJsonObject& object, const QString& prefix, QHash<QString, QString>& out, QString* error)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (it->isObject()) {
            if (!flatten(it->toObject(), key, out, error))
                return false;
        } else if (it->isString()) {
            if (out.contains(key)) {
                if (error)
                    *error = QStringLiteral("duplicate key %1").arg(key);
                return false;
            }
            out.insert(key, it->toString());
        } else {
            if (error)
                *error = QStringLiteral("%1 is not a text").arg(key);
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Catalogue> Catalogue::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("a catalogue is a JSON object");
        return std::nullopt;
    }
    Catalogue catalogue;
    if (!flatten(document.object(), QString(), catalogue.m_texts, error))
        return std::nullopt;
    return catalogue;
}

std::optional<Catalogue> Catalogue::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

std::optional<QString> Catalogue::find(const QString& key) const
{
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

QStringList Catalogue::keys() const
{
    QStringList list = m_texts.keys();
    list.sort();
    return list;
}

} // namespace lonta
