#include "subscription_ops.h"

#include "clock.h"
#include "schedule.h"

#include <algorithm>
#include <cmath>

namespace lonta {

namespace {

// Applies `edit` to a copy of the subscription with that id. `edit` returns
// false to leave the document as it is.
template <typename Edit>
VaultDocument changeSubscription(const VaultDocument& doc, const QString& id, Edit edit)
{
    const auto& subscriptions = doc.subscriptions();
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        if (subscriptions[i].id != id)
            continue;
        Subscription copy = subscriptions[i];
        if (!edit(copy))
            return doc;
        copy.updatedAt = nowTimestamp();
        SubscriptionList next = subscriptions;
        next[i] = std::move(copy);
        return doc.withSubscriptions(std::move(next));
    }
    return doc;
}

bool isStatus(const Subscription& sub, const char* status)
{
    return sub.status == QLatin1String(status);
}

} // namespace

DocumentChange markPaid(const QString& subscriptionId)
{
    return [subscriptionId](const VaultDocument& doc) {
        return changeSubscription(doc, subscriptionId, [](Subscription& sub) {
            if (!isLive(sub))
                return false;
            sub.payments.append(
                newPayment(todayString(), std::isfinite(sub.price) ? sub.price : 0.0, sub.currency, false));
            // Without a readable date there is no cycle to move on from.
            const QString next = advanceBillingDate(sub.nextBillingDate, sub);
            if (!next.isEmpty())
                sub.nextBillingDate = next;
            if (isStatus(sub, "trial"))
                sub.status = QStringLiteral("active");
            return true;
        });
    };
}

DocumentChange addPayment(const QString& subscriptionId, const QString& day, double amount)
{
    return [subscriptionId, day, amount](const VaultDocument& doc) {
        const QDate date = dayFromString(day);
        if (!date.isValid() || !std::isfinite(amount) || amount < 0)
            return doc;
        return changeSubscription(doc, subscriptionId, [&](Subscription& sub) {
            sub.payments.append(newPayment(dayToString(date), amount, sub.currency, false));
            return true;
        });
    };
}

DocumentChange deletePayment(const QString& subscriptionId, const QString& paymentId)
{
    return [subscriptionId, paymentId](const VaultDocument& doc) {
        return changeSubscription(doc, subscriptionId, [&](Subscription& sub) {
            return sub.payments.removeIf([&](const Payment& p) { return p.id == paymentId; }) > 0;
        });
    };
}

DocumentChange pauseSubscription(const QString& subscriptionId)
{
    return [subscriptionId](const VaultDocument& doc) {
        return changeSubscription(doc, subscriptionId, [](Subscription& sub) {
            if (!isStatus(sub, "active"))
                return false;
            sub.status = QStringLiteral("paused");
            return true;
        });
    };
}

DocumentChange resumeSubscription(const QString& subscriptionId)
{
    return [subscriptionId](const VaultDocument& doc) {
        return changeSubscription(doc, subscriptionId, [](Subscription& sub) {
            if (!isStatus(sub, "paused") && !isStatus(sub, "cancelled"))
                return false;
            sub.status = QStringLiteral("active");
            sub.cancelledAt.clear();
            sub.nextBillingDate = catchUpDate(sub.nextBillingDate, sub);
            return true;
        });
    };
}

DocumentChange cancelSubscription(const QString& subscriptionId)
{
    return [subscriptionId](const VaultDocument& doc) {
        return changeSubscription(doc, subscriptionId, [](Subscription& sub) {
            if (isStatus(sub, "cancelled"))
                return false;
            sub.status = QStringLiteral("cancelled");
            sub.cancelledAt = todayString();
            return true;
        });
    };
}

DocumentChange saveSubscription(const Subscription& edited)
{
    return [edited](const VaultDocument& doc) {
        Subscription record = edited;
        record.name = record.name.trimmed();
        record.updatedAt = nowTimestamp();
        if (isStatus(record, "cancelled")) {
            if (record.cancelledAt.isEmpty())
                record.cancelledAt = todayString();
        } else {
            record.cancelledAt.clear();
        }

        SubscriptionList subscriptions = doc.subscriptions();
        const qsizetype existing
            = subscriptions.indexWhere([&](const Subscription& s) { return s.id == record.id; });
        // An id already in the list is replaced, so that a repeated save of a
        // new record cannot leave two subscriptions with one id.
        if (existing >= 0)
            subscriptions.replace(existing, std::move(record));
        else
            subscriptions.append(std::move(record));

        VaultDocument next = doc.withSubscriptions(std::move(subscriptions));
        if (!edited.category.isEmpty() && !doc.categories().contains(edited.category)) {
            QStringList categories = doc.categories();
            categories.append(edited.category);
            next = next.withCategories(std::move(categories));
        }
        return next;
    };
}

DocumentChange deleteSubscription(const QString& subscriptionId)
{
    return [subscriptionId](const VaultDocument& doc) {
        SubscriptionList subscriptions = doc.subscriptions();
        if (subscriptions.removeIf([&](const Subscription& s) { return s.id == subscriptionId; }) == 0)
            return doc;
        return doc.withSubscriptions(std::move(subscriptions));
    };
}

VaultDocument rollOverDocument(const VaultDocument& document)
{
    auto rolled = rollOverDue(document.subscriptions());
    if (!rolled)
        return document;
    return document.withSubscriptions(std::move(*rolled));
}

} // namespace lonta
