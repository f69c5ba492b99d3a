#include "generator_history.h"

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

GeneratorHistory* GeneratorHistory::create(QQmlEngine*, QJSEngine*)
{
    auto* history = instance();
    QQmlEngine::setObjectOwnership(history, QQmlEngine::CppOwnership);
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
