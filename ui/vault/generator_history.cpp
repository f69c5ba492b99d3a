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
    : QObject(parent)
{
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
    const QStringList next = pushGeneratorHistory(m_entries, value);
    if (next == m_entries)
        return;
    m_entries = next;
    emit entriesChanged();
}

void GeneratorHistory::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    emit entriesChanged();
}

} // namespace lonta
