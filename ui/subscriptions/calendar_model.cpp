#include "calendar_model.h"

#include "clock.h"
#include "money.h"
#include "schedule.h"
#include "translator.h"

namespace lonta {

namespace {

QDate firstOf(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

CalendarModel::CalendarModel(QObject* parent)
    : QObject(parent)
    , m_month(firstOf(Clock::today()))
    , m_selected(Clock::today())
{
    auto retext = [this] {
        const Settings settings = m_store ? m_store->data().settings() : Settings();
        m_cells.refreshTexts(settings);
        m_dayEntries.refreshTexts();
        emit textsChanged();
        emit dayChanged();
    };
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this, [this, retext] {
        retext();
        emit weekdayNamesChanged();
    });
    connect(Translator::notifier(), &TranslatorNotifier::dateFormatChanged, this, retext);
    rebuild();
}

void CalendarModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::subscriptionsChanged, this, [this] { rebuild(); });
        connect(m_store, &VaultStore::settingsChanged, this, [this] { rebuild(); });
    }
    rebuild();
    emit storeChanged();
}

QString CalendarModel::selectedDay() const
{
    return dayToString(m_selected);
}

void CalendarModel::selectDay(const QString& day)
{
    const QDate date = dayFromString(day);
    if (!date.isValid() || date == m_selected)
        return;
    m_selected = date;
    refreshDay();
    emit selectedDayChanged();
}

QString CalendarModel::summaryText() const
{
    const QString base = m_store ? m_store->data().settings().baseCurrency : QString();
    return translate(QStringLiteral("cal.summary"),
        {{QStringLiteral("month"), Translator::formatMonth(month(), QStringLiteral("long"))},
            {QStringLiteral("total"), formatMoney(m_data.total, base)},
            {QStringLiteral("paid"), formatMoney(m_data.paidTotal, base)}});
}

QString CalendarModel::monthTitle() const
{
    return Translator::capitalise(Translator::formatMonth(month(), QStringLiteral("long")));
}

QStringList CalendarModel::weekdayNames() const
{
    return shortWeekdayNames(Translator::currentLocale());
}

QString CalendarModel::dayTitle() const
{
    return Translator::formatDate(selectedDay());
}

QString CalendarModel::dayTotalText() const
{
    return lonta::dayTotalText(
        m_data.entriesOn(m_selected), m_store ? m_store->data().settings() : Settings());
}

void CalendarModel::previousMonth()
{
    showMonth(m_month.addMonths(-1));
}

void CalendarModel::nextMonth()
{
    showMonth(m_month.addMonths(1));
}

void CalendarModel::showToday()
{
    showMonth(firstOf(Clock::today()));
    selectDay(dayToString(Clock::today()));
}

void CalendarModel::moveSelection(int days)
{
    const QDate next = m_selected.addDays(days);
    if (firstOf(next) != m_month)
        showMonth(firstOf(next));
    selectDay(dayToString(next));
}

void CalendarModel::openSubscription(const QString& id)
{
    if (m_store && !id.isEmpty())
        m_store->navigate(QStringLiteral("subscriptions"), id);
}

void CalendarModel::showMonth(QDate month)
{
    if (!month.isValid() || month == m_month)
        return;
    m_month = month;
    rebuild();
    emit monthChanged();
}

void CalendarModel::rebuild()
{
    m_data = m_store ? calendarMonth(m_store->data(), m_month) : calendarMonth(VaultDocument(), m_month);
    m_cells.setCells(calendarCells(m_data), m_store ? m_store->data().settings() : Settings());
    refreshDay();
    emit textsChanged();
}

void CalendarModel::refreshDay()
{
    m_dayEntries.setEntries(m_data.entriesOn(m_selected));
    emit dayChanged();
}

} // namespace lonta
