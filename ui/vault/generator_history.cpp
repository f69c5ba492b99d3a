#include "generator_history.h"

#include "vault_store.h"

#include <QQmlEngine>

namespace lonta {

QStringList pushGeneratorHistory(const QStringList& history, const QString& value)
{
    if (!history.isEmpty() && history.first() == value)
        return history;
    QStringList next = history;
    next.prepend(value);
    while (next.size() > kGeneratorHistoryLimit)
        next.removeLast();
    return next;
}

GeneratorHistory::GeneratorHistory(QObject* parent)
    : ListModelBase(parent)
{
}

int GeneratorHistory::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant GeneratorHistory::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == ValueRole || role == Qt::DisplayRole)
        return m_entries.at(index.row());
    return {};
}

QHash<int, QByteArray> GeneratorHistory::roleNames() const
{
    return {{ValueRole, "value"}};
}

void GeneratorHistory::setEntries(QStringList next)
{
    if (next == m_entries)
        return;
    const auto key = [](const QString& value) { return value; };
    // A full list drops its oldest entry first, so that a push is one
    // removal at the bottom and one insert at the top, not a reset.
    if (!next.isEmpty() && next.size() == m_entries.size())
        syncRows(m_entries, m_entries.first(m_entries.size() - 1), key);
    syncRows(m_entries, std::move(next), key);
    emit entriesChanged();
}

GeneratorHistory* GeneratorHistory::instance()
{
    static GeneratorHistory history;
    return &history;
}

GeneratorHistory* GeneratorHistory::create(QQmlEngine* engine, QJSEngine*)
{
    auto* history = instance();
    QQmlEngine::setObjectOwnership(history, QQmlEngine::CppOwnership);
    // However the vault locks (button, shortcut, inactivity), the store
    // reports it through the engine's Vault provider; the history goes then.
    if (engine) {
        const int vaultType = qmlTypeId("Lonta.Core", 1, 0, "Vault");
        if (auto* vault = engine->singletonInstance<VaultProvider*>(vaultType))
            connect(
                vault, &VaultProvider::lockedOut, history, &GeneratorHistory::clear, Qt::UniqueConnection);
    }
    return history;
}

void GeneratorHistory::push(const QString& value)
{
    setEntries(pushGeneratorHistory(m_entries, value));
}

void GeneratorHistory::clear()
{
    setEntries({});
}

} // namespace lonta
