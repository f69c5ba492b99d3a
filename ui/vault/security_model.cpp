#include "security_model.h"

namespace lonta {

SecurityModel::Rating SecurityModel::ratingOf(int score)
{
    if (score >= 80)
        return Rating::Good;
    if (score >= 50)
        return Rating::Fair;
    return Rating::Bad;
}

SecurityModel::SecurityModel(QObject* parent)
    : QObject(parent)
{
}

void SecurityModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    disconnect(m_analysisConnection);
    m_store = store;
    m_analysis = SecurityAnalysis::of(store);
    if (m_analysis)
        m_analysisConnection = connect(m_analysis, &SecurityAnalysis::changed, this, &SecurityModel::refresh);
    refresh();
    emit storeChanged();
}

void SecurityModel::refresh()
{
    m_report = m_analysis ? m_analysis->report() : nullptr;
    if (m_report) {
        m_rows.setRows(securityRows(*m_report, m_expanded));
    } else {
        m_rows.setRows({});
    }
    emit reportChanged();
}

void SecurityModel::toggle(int section)
{
    if (m_expanded.contains(section)) {
        m_expanded.remove(section);
    } else {
        const auto& rows = m_rows.rows();
        const bool hasIssues = std::any_of(rows.begin(), rows.end(), [&](const SecurityRow& row) {
            return row.type == SecuritySection::Header && int(row.section) == section && row.count > 0;
        });
        if (!hasIssues)
            return;
        m_expanded.insert(section);
    }
    if (m_report)
        m_rows.setRows(securityRows(*m_report, m_expanded));
}

void SecurityModel::open(const QString& itemId)
{
    if (!m_store)
        return;
    const VaultItem* item = m_store->data().findItem(itemId);
    if (!item)
        return;
    m_store->navigate(item->isCard() ? QStringLiteral("wallet") : QStringLiteral("vault"), itemId);
}

} // namespace lonta
