#pragma once

#include "list_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace lonta {

// The newest entries first, no two equal neighbours at the front, at most
// kGeneratorHistoryLimit entries.
inline constexpr int kGeneratorHistoryLimit = 20;
QStringList pushGeneratorHistory(const QStringList& history, const QString& value);

// Values copied from the generator during this unlocked session, as a list
// model (role `value`). Held in memory only, never saved; emptied whenever
// the vault locks (it listens to the Vault provider of each engine that uses
// it). One instance per process, shared by every engine.
class GeneratorHistory : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    static GeneratorHistory* instance();
    static GeneratorHistory* create(QQmlEngine*, QJSEngine*);

    QStringList entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void push(const QString& value);
    Q_INVOKABLE void clear();

signals:
    void entriesChanged();

private:
    explicit GeneratorHistory(QObject* parent = nullptr);
    void setEntries(QStringList next);

    QStringList m_entries;
};

} // namespace lonta
