#pragma once

#include "security_report.h"
#include "security_rows.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace lonta {

// The security report page: the score with its rating, the counts of the
// badges and the sections as one list. Follows the shared analysis of the
// store's document, so a deleted weak login leaves the report at once.
class SecurityModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int score READ score NOTIFY reportChanged)
    Q_PROPERTY(Rating rating READ rating NOTIFY reportChanged)
    Q_PROPERTY(int loginCount READ loginCount NOTIFY reportChanged)
    Q_PROPERTY(int weakCount READ weakCount NOTIFY reportChanged)
    Q_PROPERTY(int reusedCount READ reusedCount NOTIFY reportChanged)
    Q_PROPERTY(int oldCount READ oldCount NOTIFY reportChanged)
    Q_PROPERTY(int no2faCount READ no2faCount NOTIFY reportChanged)
    Q_PROPERTY(lonta::SecurityRowsModel* rows READ rows CONSTANT)

public:
    // Good from 80, fair from 50, bad below.
    enum class Rating { Good, Fair, Bad };
    Q_ENUM(Rating)
    static Rating ratingOf(int score);

    explicit SecurityModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    int score() const { return m_report ? m_report->score : 100; }
    Rating rating() const { return ratingOf(score()); }
    int loginCount() const { return m_report ? int(m_report->logins.size()) : 0; }
    int weakCount() const { return m_report ? int(m_report->weak.size()) : 0; }
    int reusedCount() const { return m_report ? m_report->reusedCount() : 0; }
    int oldCount() const { return m_report ? int(m_report->old.size()) : 0; }
    int no2faCount() const { return m_report ? int(m_report->no2fa.size()) : 0; }
    SecurityRowsModel* rows() { return &m_rows; }

    // Opens or closes a section; a section without issues stays closed.
    Q_INVOKABLE void toggle(int section);
    Q_INVOKABLE bool isExpanded(int section) const { return m_expanded.contains(section); }
    // Shows the item where it is kept: a card in the wallet, anything else
    // in the vault, selected there.
    Q_INVOKABLE void open(const QString& itemId);

signals:
    void storeChanged();
    void reportChanged();

private:
    void refresh();

    QPointer<VaultStore> m_store;
    QPointer<SecurityAnalysis> m_analysis;
    QMetaObject::Connection m_analysisConnection;
    std::shared_ptr<const SecurityReport> m_report;
    QSet<int> m_expanded;
    SecurityRowsModel m_rows;
};

} // namespace lonta
