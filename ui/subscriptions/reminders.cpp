#include "reminders.h"

#include "money.h"
#include "native_bridge.h"
#include "schedule.h"
#include "translator.h"
#include "vault_items.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace lonta {

QString subscriptionReminderKey(const Subscription& subscription)
{
    return subscription.id + QLatin1Char(':') + subscription.nextBillingDate;
}

QString cardReminderKey(const VaultItem& card)
{
    return QStringLiteral("card:") + card.id + QLatin1Char(':') + card.expYear + QLatin1Char('-')
        + card.expMonth;
}

bool remindersWanted(const Settings& settings)
{
    return settings.notifications || settings.notifyTrials || settings.notifyCardExpiry;
}

QList<Reminder> reminderScan(const VaultDocument& document)
{
    QList<Reminder> due;
    const Settings& settings = document.settings();
    const QStringList& notified = document.notified();
    const QSet<QString> recorded(notified.cbegin(), notified.cend());
    const auto shown = [&](const QString& key) {
        return recorded.contains(key)
            || std::any_of(due.cbegin(), due.cend(), [&](const Reminder& r) { return r.key == key; });
    };

    for (const Subscription& subscription : document.subscriptions()) {
        const bool trial = subscription.status == QLatin1String("trial");
        if (!(trial ? settings.notifyTrials : settings.notifications))
            continue;
        if (!isLive(subscription) || !(subscription.reminderDays >= 0))
            continue;
        const std::optional<int> days = daysUntilDue(subscription);
        if (!days || *days < 0 || *days > subscription.reminderDays)
            continue;
        const QString key = subscriptionReminderKey(subscription);
        if (shown(key))
            continue;
        const QString title
            = translate(trial ? QStringLiteral("notify.trialTitle") : QStringLiteral("notify.dueTitle"),
                {{QStringLiteral("name"), subscription.name}});
        const QString body = Translator::formatRelativeDay(*days) + QStringLiteral(" \u00b7 ")
            + formatMoney(subscription.price, subscription.currency);
        due.append({key, title, body});
    }

    if (settings.notifyCardExpiry) {
        for (const VaultItem& item : document.items()) {
            if (!item.isCard())
                continue;
            const std::optional<int> months = cardMonthsLeft(item);
            if (!months || *months < 0 || *months > 1)
                continue;
            const QString key = cardReminderKey(item);
            if (shown(key))
                continue;
            due.append(
                {key, translate(QStringLiteral("notify.cardTitle"), {{QStringLiteral("name"), item.name}}),
                    translate(QStringLiteral("notify.cardBody"))});
        }
    }
    return due;
}

QStringList appendNotified(const QStringList& notified, const QStringList& keys)
{
    QStringList next = notified;
    QSet<QString> recorded(notified.cbegin(), notified.cend());
    for (const QString& key : keys) {
        if (!recorded.contains(key)) {
            recorded.insert(key);
            next.append(key);
        }
    }
    if (next.size() > kNotifiedLimit)
        next = next.sliced(next.size() - kNotifiedLimit);
    return next;
}

DocumentChange recordNotified(QStringList keys)
{
    return [keys = std::move(keys)](const VaultDocument& document) {
        QStringList next = appendNotified(document.notified(), keys);
        if (next == document.notified())
            return document;
        return document.withNotified(std::move(next));
    };
}

void runReminderScan(
    NativeBridge& bridge, const VaultDocument& document, CurrentDocument current, ReminderUpdate update)
{
    if (!bridge.hasNativeBridge() || !remindersWanted(document.settings()))
        return;
    QPointer<NativeBridge> guard(&bridge);
    bridge.notificationPermissionGranted(
        [guard, document, current = std::move(current), update = std::move(update)](bool allowed) {
            if (!allowed || !guard)
                return;
            const std::optional<VaultDocument> now = current ? current() : std::optional(document);
            if (!now)
                return;
            // Another scan may have shown some of these while permission was asked.
            const QStringList& latest = now->notified();
            const QSet<QString> recorded(latest.cbegin(), latest.cend());
            QStringList keys;
            for (const Reminder& reminder : reminderScan(document)) {
                if (recorded.contains(reminder.key))
                    continue;
                guard->showNotification(reminder.title, reminder.body);
                keys.append(reminder.key);
            }
            if (!keys.isEmpty() && update)
                update(recordNotified(std::move(keys)));
        });
}

} // namespace lonta
