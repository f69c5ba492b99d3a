#pragma once

#include "calendar.h"
#include "list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One cell of the month grid: a day with its entries, or a blank before the
// 1st or after the last day.
struct CalendarCell {
    int position = 0;
    QString day; // DayString; empty for a blank
    bool today = false;
    bool past = false;
    QList<CalendarEntry> entries;

    bool operator==(const CalendarCell&) const = default;
};

// The cells of a month grid, rows of seven starting on Monday.
QList<CalendarCell> calendarCells(const CalendarMonth& month);

// The month grid of the calendar page.
class CalendarDayModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CalendarModel")

public:
    static constexpr int kShownEntries = 3;

    enum Role {
        DayRole = Qt::UserRole + 1, // "" for a blank
        DayNumberRole,
        TodayRole,
        PastRole,
        CountRole,
        // The first three entries: [{ subscriptionId, name, url, paid, tip }]
        EntriesRole,
        MoreRole, // "+2 more", or ""
        AccessibleNameRole, // the date, its number of payments and their total
    };
    Q_ENUM(Role)

    explicit CalendarDayModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCells(QList<CalendarCell> cells, const Settings& settings);
    void refreshTexts(const Settings& settings);

private:
    QList<CalendarCell> m_rows;
    Settings m_settings;
};

// What a day's payments come to: "2 payments · ₺328,99", or "No payments on
// this day".
QString dayTotalText(const QList<CalendarEntry>& entries, const Settings& settings);

} // namespace lonta
