#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace lonta {

// The newest entries first, no two equal neighbours at the front, at most
// kGeneratorHistoryLimit entries.
inline constexpr int kGeneratorHistoryLimit = 20;
QStringList pushGeneratorHistory(const QStringList& history, const QString& value);

// Values copied from the generator during this unlocked session. Held in
// memory only, never saved; emptied whenever the vault locks (it listens to
// the Vault provider of each engine that uses it). One instance per process,
// shared by every engine.
class GeneratorHistory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)

public:
    static GeneratorHistory* instance();
    static GeneratorHistory* create(QQmlEngine*, QJSEngine*);

    QStringList entries() const { return m_entries; }

    Q_INVOKABLE void push(const QString& value);
    Q_INVOKABLE void clear();

signals:
    void entriesChanged();

private:
    explicit GeneratorHistory(QObject* parent = nullptr);
    QStringList m_entries;
};

} // namespace lonta
