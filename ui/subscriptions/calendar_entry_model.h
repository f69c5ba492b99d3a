#pragma once

#include "calendar.h"
#include "list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The payments of the selected day in the calendar's day panel.
class CalendarEntryModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CalendarModel")

public:
    enum Role {
        SubscriptionIdRole = Qt::UserRole + 1,
        NameRole,
        UrlRole,
        PaidRole,
        StateRole, // "Paid" or "Planned"
        AmountRole, // in the entry's own currency
    };
    Q_ENUM(Role)

    explicit CalendarEntryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(const QList<CalendarEntry>& entries);
    void refreshTexts();

private:
    struct Row {
        int position = 0;
        CalendarEntry entry;
        bool operator==(const Row&) const = default;
    };
    QList<Row> m_rows;
};

} // namespace lonta
