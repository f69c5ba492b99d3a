#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace lonta {

// The texts of one interface language, addressed by dotted keys ("nav.vault").
// The JSON may be flat ("nav.vault": "…") or nested ({"nav": {"vault": "…"}});
// nested objects are namespaces and either form gives the same keys.
class Catalogue {
public:
    Catalogue() = default;

    // Fails (and says why in error) on malformed JSON or on a leaf that is
    // not a string: a broken catalogue must not pass as a half-empty one.
    static std::optional<Catalogue> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::optional<Catalogue> fromFile(const QString& path, QString* error = nullptr);

    // An empty text is a text: it is found.
    std::optional<QString> find(const QString& key) const;
    bool contains(const QString& key) const { return m_texts.contains(key); }

    QStringList keys() const; // sorted
    qsizetype size() const { return m_texts.size(); }

private:
    QHash<QString, QString> m_texts;
};

} // namespace lonta
