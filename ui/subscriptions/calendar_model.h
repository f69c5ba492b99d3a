#pragma once

#include "calendar.h"
#include "calendar_day_model.h"
#include "calendar_entry_model.h"
#include "vault_store.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The payment calendar page: the month on show with its grid and totals,
// and the selected day with its payments. It only reads the document.
// Changing the month keeps the selected day; moving the selected day into
// another month shows that month.
class CalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString month READ month NOTIFY monthChanged) // YYYY-MM
    Q_PROPERTY(QString selectedDay READ selectedDay WRITE selectDay NOTIFY selectedDayChanged)
    Q_PROPERTY(lonta::CalendarDayModel* cells READ cells CONSTANT)
    Q_PROPERTY(lonta::CalendarEntryModel* dayEntries READ dayEntries CONSTANT)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY textsChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY textsChanged) // "May 2026"
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY weekdayNamesChanged)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY dayChanged)
    Q_PROPERTY(QString dayTotalText READ dayTotalText NOTIFY dayChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY monthChanged) // rows of the grid

public:
    explicit CalendarModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    QString month() const { return m_month.toString(QStringLiteral("yyyy-MM")); }
    QDate monthDate() const { return m_month; }
    QString selectedDay() const;
    Q_INVOKABLE void selectDay(const QString& day);
    CalendarDayModel* cells() { return &m_cells; }
    CalendarEntryModel* dayEntries() { return &m_dayEntries; }
    QString summaryText() const;
    QString monthTitle() const;
    QStringList weekdayNames() const;
    QString dayTitle() const;
    QString dayTotalText() const;
    int rowCount() const { return gridCellCount(m_month) / 7; }
    const CalendarMonth& shownMonth() const { return m_data; }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // The current month, with today selected.
    Q_INVOKABLE void showToday();
    // Moves the selected day by whole days (the arrow keys).
    Q_INVOKABLE void moveSelection(int days);
    Q_INVOKABLE void openSubscription(const QString& id);

signals:
    void storeChanged();
    void monthChanged();
    void selectedDayChanged();
    void textsChanged(); // the header and the month's title
    void dayChanged(); // the day panel's texts
    void weekdayNamesChanged();

private:
    void showMonth(QDate month);
    void rebuild();
    void refreshDay();

    QPointer<VaultStore> m_store;
    QDate m_month; // first day
    QDate m_selected;
    CalendarMonth m_data;
    CalendarDayModel m_cells;
    CalendarEntryModel m_dayEntries;
};

} // namespace lonta
