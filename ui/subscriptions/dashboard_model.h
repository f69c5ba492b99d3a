#pragma once

#include "dashboard_figures.h"
#include "dashboard_rows.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace lonta {

class SecurityAnalysis;

// The dashboard: the figures of the open document as texts ready to show,
// the panels' lists and the chart's series. Recomputed whenever the document
// changes; the security figures come from the store's shared analysis. The
// analysis of a vault just opened is not waited for: until it ends, the
// health tile shows no figure and the alerts stand by.
class DashboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    // While brief, the panels that lie below the first screen hold only
    // what that screen can show: the first upcoming payments, and no
    // categories or cards. A page sets it until it has drawn its first
    // frame.
    Q_PROPERTY(bool brief READ isBrief WRITE setBrief NOTIFY briefChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY figuresChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY figuresChanged)
    Q_PROPERTY(QString baseCurrency READ baseCurrency NOTIFY figuresChanged)
    Q_PROPERTY(QString monthlySpend READ monthlySpend NOTIFY figuresChanged)
    Q_PROPERTY(QString activeSubs READ activeSubs NOTIFY figuresChanged)
    Q_PROPERTY(QString yearly READ yearly NOTIFY figuresChanged)
    Q_PROPERTY(QString leftThisMonth READ leftThisMonth NOTIFY figuresChanged)
    Q_PROPERTY(QString paymentsThisMonth READ paymentsThisMonth NOTIFY figuresChanged)
    Q_PROPERTY(QString health READ health NOTIFY figuresChanged)
    Q_PROPERTY(QString healthSub READ healthSub NOTIFY figuresChanged)
    // Whether the security figures (the health tile, the alerts) are there.
    Q_PROPERTY(bool securityKnown READ securityKnown NOTIFY figuresChanged)
    Q_PROPERTY(bool hasLiveSubscriptions READ hasLiveSubscriptions NOTIFY figuresChanged)
    // Whether some card pays for a live subscription, brief or not.
    Q_PROPERTY(bool hasCardCharges READ hasCardCharges NOTIFY figuresChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY figuresChanged)
    // The chart's twelve months: [{key, total, projected}, …].
    Q_PROPERTY(QVariantList series READ series NOTIFY figuresChanged)
    Q_PROPERTY(lonta::DashboardRowsModel* alerts READ alerts CONSTANT)
    Q_PROPERTY(lonta::DashboardRowsModel* upcoming READ upcoming CONSTANT)
    Q_PROPERTY(lonta::DashboardRowsModel* categories READ categories CONSTANT)
    Q_PROPERTY(lonta::DashboardRowsModel* cards READ cards CONSTANT)

public:
    static constexpr int kShownAlerts = 4;
    static constexpr int kShownUpcoming = 12;
    static constexpr int kBriefUpcoming = 6;

    explicit DashboardModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    bool isBrief() const { return m_brief; }
    void setBrief(bool brief);

    QString greeting() const { return m_greeting; }
    QString summary() const { return m_summary; }
    QString baseCurrency() const;
    QString monthlySpend() const;
    QString activeSubs() const;
    QString yearly() const;
    QString leftThisMonth() const;
    QString paymentsThisMonth() const;
    QString health() const;
    QString healthSub() const;
    bool securityKnown() const { return m_security != nullptr; }
    bool hasLiveSubscriptions() const { return m_figures.liveCount > 0; }
    bool hasCardCharges() const { return !m_figures.byCard.isEmpty(); }
    bool isReady() const { return m_empty; }
    QVariantList series() const { return m_series; }
    DashboardRowsModel* alerts() { return &m_alerts; }
    DashboardRowsModel* upcoming() { return &m_upcoming; }
    DashboardRowsModel* categories() { return &m_categories; }
    DashboardRowsModel* cards() { return &m_cards; }

    const DashboardFigures& figures() const { return m_figures; }

    // Goes to a page, focused on a record when given one.
    Q_INVOKABLE void open(const QString& page, const QString& focusId = QString());

signals:
    void storeChanged();
    void briefChanged();
    void figuresChanged();

private:
    void refresh();
    void refreshBriefRows(const VaultDocument& document);
    void refreshAlerts(const VaultDocument& document);
    void takeReport();

    QPointer<VaultStore> m_store;
    QPointer<SecurityAnalysis> m_analysis;
    DashboardFigures m_figures;
    std::shared_ptr<const SecurityReport> m_security;
    QString m_base;
    QString m_greeting;
    QString m_summary;
    bool m_empty = true;
    bool m_brief = false;
    QVariantList m_series;
    DashboardRowsModel m_alerts;
    DashboardRowsModel m_upcoming;
    DashboardRowsModel m_categories;
    DashboardRowsModel m_cards;
};

} // namespace lonta
