/*
 * Turns the open vault's document into the texts and rows of the dashboard and keeps them current.
 * A new store or a changed document leads to refresh(), which works out the figures, derives the
 * panels' rows from them and signals at the end. The security report has its own path: refresh()
 * takes it when it is ready, otherwise takeReport() brings it in once the analysis signals. Rows
 * find their records by positions kept in m_figures, so the figures and the document passed along
 * with them must belong together.
 */
#include "dashboard_model.h"

#include "clock.h"
#include "early_subscriptions.h"
#include "schedule.h"
#include "security_report.h"
#include "translator.h"
#include "vault_items.h"

#include <QThreadPool>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>

namespace lonta {

namespace {

QVariantMap withCount(int count)
{
    return {{QStringLiteral("count"), count}};
}

QString nameOr(const QString& name, const char* fallbackKey)
{
    // A name of nothing but spaces counts as missing; other names are returned untrimmed.
    return name.trimmed().isEmpty() ? translate(QString::fromLatin1(fallbackKey)) : name;
}

QList<DashboardRow> alertRows(const QList<DashboardAlert>& alerts)
{
    QList<DashboardRow> rows;
    // mid() stops at the end of a shorter list, so fewer alerts just give fewer rows.
    for (const DashboardAlert& alert : alerts.mid(0, DashboardModel::kShownAlerts)) {
        DashboardRow row;
        row.page = alert.page;
        row.focusId = alert.focusId;
        row.emphasis = alert.danger();
        switch (alert.kind) {
        case DashboardAlert::Kind::Trial:
            // The prefix keeps a trial and a card alert apart even when their focus ids are equal.
            // The weak and reused keys carry no id, so they are unique only while each kind occurs
            // at most once.
            row.key = QStringLiteral("trial:") + alert.focusId;
            row.title = translate(QStringLiteral("dash.alert.trial"),
                {{QStringLiteral("name"), alert.name},
                    {QStringLiteral("when"), Translator::formatRelativeDay(alert.days)}});
            break;
        case DashboardAlert::Kind::Card:
            row.key = QStringLiteral("card:") + alert.focusId;
            row.title = translate(QStringLiteral("dash.alert.card"), {{QStringLiteral("name"), alert.name}});
            break;
        case DashboardAlert::Kind::Weak:
            row.key = QStringLiteral("weak");
            row.title = translate(QStringLiteral("dash.alert.weak"), withCount(alert.count));
            break;
        case DashboardAlert::Kind::Reused:
            row.key = QStringLiteral("reused");
            row.title = translate(QStringLiteral("dash.alert.reused"), withCount(alert.count));
            break;
        }
        rows.append(row);
    }
    return rows;
}

QList<DashboardRow> upcomingRows(
    const DashboardFigures& figures, const SubscriptionList& subscriptions, int shown)
{
    QList<DashboardRow> rows;
    for (const UpcomingPayment& payment : figures.upcoming.mid(0, shown)) {
        // A position in the list the figures were worked out from; another list would give the
        // wrong record or run out of range.
        const Subscription& subscription = subscriptions.at(payment.subscription);
        const QString day = dayToString(payment.date);
        // Counted from the day of the figures, not from the clock, so the wording agrees with the
        // figures even after midnight.
        const int days = daysBetween(figures.today, payment.date);
        DashboardRow row;
        // The day is part of the key so that two payments of one subscription stay distinct rows.
        row.key = subscription.id + QLatin1Char('@') + day;
        row.title = nameOr(subscription.name, "common.unnamed");
        row.subtitle
            = Translator::formatShortDate(day) + QStringLiteral(" · ") + Translator::formatRelativeDay(days);
        // With figures of 10 May, a payment on 13 May is 3 days off and stands out; one on 14 May
        // does not.
        row.emphasis = days <= 3;
        // In the subscription's own currency, while category and card totals are shown in the base
        // currency.
        row.amount = formatMoney(subscription.price, subscription.currency);
        row.page = QStringLiteral("subscriptions");
        row.focusId = subscription.id;
        row.address = subscription.url;
        rows.append(row);
    }
    return rows;
}

QList<DashboardRow> categoryRows(const DashboardFigures& figures, const QString& base)
{
    QList<DashboardRow> rows;
    // Relies on the categories coming largest first; in another order, bars could exceed 1.
    const double largest = figures.byCategory.isEmpty() ? 0 : figures.byCategory.first().total;
    for (const CategoryTotal& category : figures.byCategory) {
        DashboardRow row;
        row.key = category.category;
        row.title = category.category.isEmpty() ? QStringLiteral("\u2014") : category.category;
        row.amount = formatMoney(category.total, base);
        // Totals of 50, 20 and 0.5 give bars of 1, 0.4 and 0.02: the last would be 0.01 and is
        // raised so that it stays visible.
        row.fraction = largest > 0 ? std::max(0.02, category.total / largest) : 0.02;
        // The share is of the whole monthly spend, not of the largest category: 20 out of 80 gives
        // 0.25. Without any spend it is 0, which avoids dividing by zero.
        row.share
            = Translator::formatPercent(figures.monthlySpend > 0 ? category.total / figures.monthlySpend : 0);
        row.tooltip = row.title + QStringLiteral(": ")
            + translate(QStringLiteral("dash.perMonth"), {{QStringLiteral("value"), row.amount}});
        rows.append(row);
    }
    return rows;
}

QList<DashboardRow> cardRows(const DashboardFigures& figures, const ItemList& items, const QString& base)
{
    QList<DashboardRow> rows;
    for (const CardTotal& total : figures.byCard) {
        // Like the subscriptions above, the card is found by its position, so the items must be
        // those the totals were made from.
        const VaultItem& card = items.at(total.card);
        DashboardRow row;
        row.key = card.id;
        row.title = nameOr(card.name, "common.unnamed");
        row.subtitle = maskCardNumber(card.number) + QStringLiteral(" · ")
            + translate(QStringLiteral("dash.cardSubs"), withCount(total.count));
        row.amount = translate(QStringLiteral("dash.perMonthShort"),
            {{QStringLiteral("value"), formatMoney(total.total, base)}});
        row.page = QStringLiteral("wallet");
        row.focusId = card.id;
        row.color = card.color;
        rows.append(row);
    }
    return rows;
}

// Vaults with fewer items have their card totals worked out where they are
// asked for.
constexpr qsizetype kLeastItemsAside = 2000;

// The card totals of a large vault, a walk over every item, worked out on
// another core while the GUI thread fills the rest of the page; here, when
// no core is free.
class CardTotalsAside {
public:
    CardTotalsAside(const SubscriptionFigures& partial, const ItemList& items)
    {
        // The tests run in order: 1999 items, or no charges by card, never reach the pool, and a
        // pool without a free thread refuses the job. In each of these cases the totals are
        // computed right here. The job captures copies, so it doesn't depend on the caller's
        // references.
        if (items.size() < kLeastItemsAside || partial.byCardId.isEmpty()
            || !QThreadPool::globalInstance()->tryStart(
                [work = m_work, partial, items] { work->set_value(cardTotals(partial, items)); }))
            m_here.emplace(cardTotals(partial, items));
    }
    CardTotalsAside(const CardTotalsAside&) = delete;
    CardTotalsAside& operator=(const CardTotalsAside&) = delete;
    // Waits for a job whose result was never taken, so none outlives this object unfinished. The
    // future can be fetched only once, hence the check that take() has not done so.
    ~CardTotalsAside()
    {
        if (!m_here && !m_taken)
            m_work->get_future().wait();
    }

    // Once.
    QList<CardTotal> take()
    {
        // Set before the future is fetched, so the destructor won't fetch it a second time even if
        // get() throws.
        m_taken = true;
        return m_here ? std::move(*m_here) : m_work->get_future().get();
    }

private:
    // Shared because a promise can't be copied but the job's closure must be; it also keeps the
    // promise alive for as long as the job needs it.
    const std::shared_ptr<std::promise<QList<CardTotal>>> m_work
        = std::make_shared<std::promise<QList<CardTotal>>>();
    std::optional<QList<CardTotal>> m_here;
    bool m_taken = false;
};

} // namespace

DashboardModel::DashboardModel(QObject* parent)
    : QObject(parent)
{
    // Made without a store, for a page made while the vault opens: its
    // first rows stand by (see refreshBriefRows).
    m_upcoming.standIn(kBriefUpcoming);
    m_alerts.standIn(kShownAlerts);
}

void DashboardModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    // The old store and analysis are let go before the pointers change, or their signals would
    // still refresh this model.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    if (m_analysis)
        disconnect(m_analysis, nullptr, this, nullptr);
    m_store = store;
    m_analysis = SecurityAnalysis::of(store);
    if (m_store)
        connect(m_store, &VaultStore::dataChanged, this, &DashboardModel::refresh);
    if (m_analysis)
        connect(m_analysis, &SecurityAnalysis::reportReady, this, &DashboardModel::takeReport);
    // Runs before storeChanged is emitted, so listeners already find the new store's figures.
    refresh();
    emit storeChanged();
}

void DashboardModel::setBrief(bool brief)
{
    if (m_brief == brief)
        return;
    m_brief = brief;
    // Only the rows are redone; the figures are kept from the last refresh().
    refreshBriefRows(m_store ? m_store->data() : VaultDocument());
    emit briefChanged();
}

// The rows a brief dashboard leaves out, from the figures it has.
void DashboardModel::refreshBriefRows(const VaultDocument& document)
{
    if (!m_store) {
        // A page made while the vault opens: its first rows stand by, so
        // that opening fills them instead of making them.
        m_upcoming.standIn(kBriefUpcoming);
        m_categories.setRows({});
        m_cards.setRows({});
        return;
    }
    m_upcoming.setRows(
        upcomingRows(m_figures, document.subscriptions(), m_brief ? kBriefUpcoming : kShownUpcoming));
    m_categories.setRows(m_brief ? QList<DashboardRow>() : categoryRows(m_figures, m_base));
    m_cards.setRows(m_brief ? QList<DashboardRow>() : cardRows(m_figures, document.items(), m_base));
}

void DashboardModel::refresh()
{
    // One copy serves the whole pass, so all positions in the figures refer to the same lists.
    const VaultDocument document = m_store ? m_store->data() : VaultDocument();
    const QDate today = Clock::today();
    std::optional<SubscriptionFigures> early;
    // The early figures can be taken once, and only for the same subscriptions, equal settings and
    // the same day. Otherwise, as on later refreshes, they are worked out below.
    if (const std::shared_ptr<EarlySubscriptions> opening = EarlySubscriptions::handedTo(m_store))
        early = opening->takeFigures(document, today);
    if (!early)
        early = subscriptionFigures(document.subscriptions(), document.settings(), today);
    m_figures = early->figures;
    // Early figures are made from a document without its items, so the item count and the card
    // totals have to be added here.
    m_figures.itemCount = int(document.items().size());
    CardTotalsAside byCard(*early, document.items());
    // Must be set before the rows are built, since their amounts are formatted with it.
    m_base = document.settings().baseCurrency;
    m_empty = document.items().isEmpty() && document.subscriptions().isEmpty();

    m_greeting = translate(greetingKey(Clock::now().toLocalTime().time().hour()));
    m_summary = translate(QStringLiteral("dash.summary"),
        {
            {QStringLiteral("month"),
                Translator::formatMonth(dayToString(m_figures.today), QStringLiteral("long"))},
            {QStringLiteral("items"), m_figures.itemCount},
            {QStringLiteral("subs"), m_figures.liveCount},
        });

    m_series.clear();
    for (const MonthTotal& month : m_figures.series) {
        m_series.append(QVariantMap{
            {QStringLiteral("key"), month.key},
            {QStringLiteral("total"), month.total},
            {QStringLiteral("projected"), month.projected},
        });
    }

    // When brief, the card panel is empty, so the totals can be collected later and the job gets
    // more time.
    if (!m_brief)
        m_figures.byCard = byCard.take(); // its rows need them
    refreshBriefRows(document);
    // A vault just opened has its analysis under way on another core: the
    // page comes up without it, and takes it when it ends.
    m_security = m_analysis ? m_analysis->reportIfReady()
                            : std::make_shared<const SecurityReport>(analyseVault(document));
    refreshAlerts(document);
    // Still needed when brief: hasCardCharges() reads them, and setBrief(false) builds the card
    // rows from them without a refresh.
    if (m_brief)
        m_figures.byCard = byCard.take();
    // Comes last because nearly all properties share this signal and are read again on it.
    emit figuresChanged();
}

QString DashboardModel::baseCurrency() const
{
    return m_base;
}

QString DashboardModel::monthlySpend() const
{
    return formatMoney(m_figures.monthlySpend, m_base);
}

QString DashboardModel::activeSubs() const
{
    return translate(QStringLiteral("dash.activeSubs"), withCount(m_figures.liveCount));
}

QString DashboardModel::yearly() const
{
    // A projection of the current monthly spend, not a sum of payments: 25.50 a month gives 306 a
    // year.
    return formatMoney(m_figures.monthlySpend * 12, m_base);
}

QString DashboardModel::leftThisMonth() const
{
    return formatMoney(m_figures.leftThisMonth, m_base);
}

QString DashboardModel::paymentsThisMonth() const
{
    return translate(QStringLiteral("dash.payments"), withCount(m_figures.paymentsThisMonth));
}

// The alerts of the security report and the subscriptions; until the
// report is there, they stand by as on a page without a store.
void DashboardModel::refreshAlerts(const VaultDocument& document)
{
    if (!m_store || !m_security) {
        // Cleared too, so that figures() doesn't keep alerts of an earlier document while blank
        // rows are shown.
        m_figures.alerts.clear();
        m_alerts.standIn(kShownAlerts);
        return;
    }
    m_figures.alerts = dashboardAlerts(document, *m_security);
    m_alerts.setRows(alertRows(m_figures.alerts));
}

void DashboardModel::takeReport()
{
    // Once a report is held, further signals change nothing until refresh() fetches anew.
    if (!m_store || m_security || !m_analysis)
        return;
    m_security = m_analysis->reportIfReady();
    if (!m_security)
        return;
    refreshAlerts(m_store->data());
    emit figuresChanged();
}

QString DashboardModel::health() const
{
    if (!m_security)
        return QStringLiteral("\u2014");
    // The formatter takes a fraction, so a score of 87 is passed as 0.87.
    return Translator::formatPercent(m_security->score / 100.0);
}

QString DashboardModel::healthSub() const
{
    if (!m_security)
        return QString();
    // Without logins, counts of weak and reused passwords would say nothing, so a text of its own
    // is shown.
    if (m_security->logins.isEmpty())
        return translate(QStringLiteral("dash.noLogins"));
    return translate(QStringLiteral("dash.healthSub"),
        {
            {QStringLiteral("weak"), int(m_security->weak.size())},
            {QStringLiteral("reused"), m_security->reusedCount()},
        });
}

void DashboardModel::open(const QString& page, const QString& focusId)
{
    if (m_store && !page.isEmpty())
        m_store->navigate(page, focusId);
}

} // namespace lonta
