#pragma once

#include "list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One line of a dashboard panel: an alert, an upcoming payment, a category
// or a card. Each panel uses the fields it shows; texts are ready to show.
struct DashboardRow {
    QString key;
    QString title;
    QString subtitle;
    QString amount;
    QString share; // a category's share of the monthly spend
    QString tooltip;
    double fraction = 0; // a category's bar, 0.02 to 1
    bool emphasis = false; // a danger alert, a payment within three days
    QString page; // where a click leads
    QString focusId;
    QString address; // the site icon's address and the card chip's colour
    QString color;

    bool operator==(const DashboardRow&) const = default;
};

class DashboardRowsModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from DashboardModel")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        AmountRole,
        ShareRole,
        TooltipRole,
        FractionRole,
        EmphasisRole,
        PageRole,
        FocusIdRole,
        AddressRole,
        ColorRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<DashboardRow> rows);
    // Blank rows that stand in for rows to come, in a page made before its
    // document: the next setRows() puts the rows to come in their places,
    // row for row, so the views already made for them only take new texts.
    void standIn(int count);
    const QList<DashboardRow>& rows() const { return m_rows; }

private:
    QList<DashboardRow> m_rows;
    bool m_standingIn = false;
};

} // namespace lonta
