#include "subscription_draft.h"

#include "schedule.h"
#include "subscription_detail_model.h"
#include "subscription_editor.h"
#include "subscription_ops.h"
#include "translator.h"
#include "vault_items.h"

#include <cmath>
#include <limits>

namespace lonta {

namespace {

QVariantMap option(const QVariant& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// The custom cycle's length as typed: 1 when empty or 0, and at least 1.
double cycleDaysFrom(const QString& text)
{
    const std::optional<double> days = parseAmount(text);
    if (!days || *days == 0)
        return 1;
    return std::max(1.0, *days);
}

} // namespace

SubscriptionDraft::SubscriptionDraft(QObject* parent)
    : QObject(parent)
{
}

void SubscriptionDraft::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::itemsChanged, this, &SubscriptionDraft::optionsChanged);
        connect(m_store, &VaultStore::categoriesChanged, this, &SubscriptionDraft::optionsChanged);
        connect(m_store, &VaultStore::settingsChanged, this, &SubscriptionDraft::optionsChanged);
    }
    emit storeChanged();
    emit optionsChanged();
}

void SubscriptionDraft::beginNew()
{
    m_record = m_store ? newEditorSubscription(m_store->data()) : newSubscription(QString());
    m_isNew = true;
    m_nextByHand = false;
    m_amountText = amountInput(m_record.price);
    m_cycleDaysText = amountInput(m_record.cycleDays);
    m_newCategoryOpen = false;
    m_newCategoryName.clear();
    emit changed();
}

bool SubscriptionDraft::beginEdit(const QString& id)
{
    const Subscription* stored = m_store ? m_store->data().findSubscription(id) : nullptr;
    if (!stored)
        return false;
    m_record = *stored;
    m_isNew = false;
    // An existing subscription keeps its date whatever else is edited.
    m_nextByHand = true;
    m_amountText = amountInput(m_record.price);
    m_cycleDaysText = amountInput(m_record.cycleDays);
    m_newCategoryOpen = false;
    m_newCategoryName.clear();
    emit changed();
    return true;
}

QString SubscriptionDraft::title() const
{
    return translate(m_isNew ? QStringLiteral("subs.newTitle") : QStringLiteral("subs.editTitle"));
}

template <typename Edit> void SubscriptionDraft::edit(Edit&& change, bool scheduleChanged)
{
    change(m_record);
    keepNextDateInStep(m_record, m_nextByHand, scheduleChanged);
    emit changed();
}

void SubscriptionDraft::setName(const QString& name)
{
    edit([&](Subscription& s) { s.name = name; }, false);
}

void SubscriptionDraft::setPlan(const QString& plan)
{
    edit([&](Subscription& s) { s.plan = plan; }, false);
}

void SubscriptionDraft::setUrl(const QString& url)
{
    edit([&](Subscription& s) { s.url = url; }, false);
}

void SubscriptionDraft::setCategory(const QString& category)
{
    edit([&](Subscription& s) { s.category = category; }, false);
}

void SubscriptionDraft::setAmountText(const QString& text)
{
    m_amountText = text;
    const std::optional<double> price = parseAmount(text);
    edit([&](Subscription& s) { s.price = price.value_or(std::numeric_limits<double>::quiet_NaN()); }, false);
}

void SubscriptionDraft::setCurrency(const QString& currency)
{
    edit([&](Subscription& s) { s.currency = currency; }, false);
}

void SubscriptionDraft::setCycle(const QString& cycle)
{
    edit([&](Subscription& s) { s.cycle = cycle; }, true);
}

void SubscriptionDraft::setCycleDaysText(const QString& text)
{
    m_cycleDaysText = text;
    edit([&](Subscription& s) { s.cycleDays = cycleDaysFrom(text); }, true);
}

void SubscriptionDraft::setStatus(const QString& status)
{
    edit([&](Subscription& s) { s.status = status; }, false);
}

void SubscriptionDraft::setStartDate(const QString& day)
{
    edit([&](Subscription& s) { s.startDate = day; }, true);
}

void SubscriptionDraft::setTrialEndsAt(const QString& day)
{
    edit([&](Subscription& s) { s.trialEndsAt = day; }, false);
}

void SubscriptionDraft::pickNextDate(const QString& day)
{
    m_nextByHand = true;
    edit([&](Subscription& s) { s.nextBillingDate = day; }, false);
}

void SubscriptionDraft::setCardId(const QString& id)
{
    edit([&](Subscription& s) { s.cardId = id; }, false);
}

void SubscriptionDraft::setLoginId(const QString& id)
{
    edit([&](Subscription& s) { s.loginId = id; }, false);
}

void SubscriptionDraft::setReminderDays(int days)
{
    edit([&](Subscription& s) { s.reminderDays = days; }, false);
}

void SubscriptionDraft::setNotes(const QString& notes)
{
    edit([&](Subscription& s) { s.notes = notes; }, false);
}

void SubscriptionDraft::setNewCategoryName(const QString& name)
{
    m_newCategoryName = name;
    emit changed();
}

void SubscriptionDraft::openNewCategory()
{
    m_newCategoryOpen = true;
    emit changed();
}

void SubscriptionDraft::closeNewCategory()
{
    m_newCategoryOpen = false;
    m_newCategoryName.clear();
    emit changed();
}

bool SubscriptionDraft::hasCards() const
{
    if (!m_store)
        return false;
    const ItemList& items = m_store->data().items();
    return std::any_of(items.begin(), items.end(), [](const VaultItem& item) { return item.isCard(); });
}

void SubscriptionDraft::applyQuickPick(int index)
{
    if (index < 0 || index >= quickPicks().size())
        return;
    const QuickPick& pick = quickPicks().at(index);
    const QStringList categories = m_store ? m_store->data().categories() : QStringList();
    edit(
        [&](Subscription& s) {
            s.name = pick.name;
            s.url = pick.url;
            s.category = quickPickCategory(pick, categories, s.category);
        },
        false);
}

QVariantList SubscriptionDraft::quickPickOptions() const
{
    QVariantList list;
    for (const QuickPick& pick : quickPicks())
        list.append(QVariantMap{{QStringLiteral("name"), pick.name}, {QStringLiteral("url"), pick.url}});
    return list;
}

QVariantList SubscriptionDraft::categoryOptions() const
{
    QVariantList list;
    if (m_store) {
        for (const QString& category : m_store->data().categories())
            list.append(option(category, category));
    }
    return list;
}

QVariantList SubscriptionDraft::currencyOptions() const
{
    QVariantList list;
    for (const QString& code : editorCurrencies(m_store ? m_store->data().settings() : Settings()))
        list.append(option(code, code));
    return list;
}

QVariantList SubscriptionDraft::cycleOptions() const
{
    QVariantList list;
    for (const char* cycle : {"weekly", "monthly", "quarterly", "semiannual", "yearly", "custom"}) {
        const QString value = QString::fromLatin1(cycle);
        list.append(option(value, translate(QStringLiteral("cycle.") + value)));
    }
    return list;
}

QVariantList SubscriptionDraft::statusOptions() const
{
    QVariantList list;
    for (const char* status : {"active", "trial", "paused", "cancelled"}) {
        const QString value = QString::fromLatin1(status);
        list.append(option(value, translate(QStringLiteral("status.") + value)));
    }
    return list;
}

QVariantList SubscriptionDraft::cardOptions() const
{
    QVariantList list{option(QString(), translate(QStringLiteral("common.none")))};
    if (m_store) {
        for (const VaultItem& item : m_store->data().items()) {
            if (item.isCard())
                list.append(option(item.id, item.name + QLatin1Char(' ') + maskCardNumber(item.number)));
        }
    }
    return list;
}

QVariantList SubscriptionDraft::loginOptions() const
{
    QVariantList list{option(QString(), translate(QStringLiteral("common.none")))};
    if (m_store) {
        for (const VaultItem& item : m_store->data().items()) {
            if (item.isLogin()) {
                list.append(option(item.id,
                    item.username.isEmpty() ? item.name : item.name + QStringLiteral(" · ") + item.username));
            }
        }
    }
    return list;
}

QVariantList SubscriptionDraft::reminderOptions() const
{
    QVariantList list;
    for (const int days : reminderChoices()) {
        QString label;
        if (days < 0)
            label = translate(QStringLiteral("subs.noReminder"));
        else if (days == 0)
            label = translate(QStringLiteral("subs.onDay"));
        else
            label = translate(QStringLiteral("subs.daysBefore"), {{QStringLiteral("count"), days}});
        list.append(option(days, label));
    }
    return list;
}

Subscription SubscriptionDraft::record() const
{
    Subscription out = m_record;
    const QString typed = m_newCategoryName.trimmed();
    if (m_newCategoryOpen && !typed.isEmpty())
        out.category = typed;
    return out;
}

QString SubscriptionDraft::saveError() const
{
    return editorSaveError(m_record);
}

bool SubscriptionDraft::save()
{
    const QString error = saveError();
    if (!error.isEmpty()) {
        if (m_store)
            m_store->toast(translate(error), QStringLiteral("error"));
        return false;
    }
    if (!m_store)
        return false;
    const Subscription stored = record();
    m_store->update(saveSubscription(stored));
    m_store->toast(translate(m_isNew ? QStringLiteral("subs.added") : QStringLiteral("subs.updated")),
        QStringLiteral("success"));
    emit saved(stored.id);
    return true;
}

} // namespace lonta
