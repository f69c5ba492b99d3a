#pragma once

#include "dashboard_figures.h"
#include "vault_document.h"

#include <QDate>
#include <QDateTime>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lonta {

class VaultStore;

// What an unlock works out from the subscriptions before its store exists,
// on the threads that open the vault while the items are still being read:
// the rollover of the charges that fell due, and the dashboard's figures of
// the subscriptions as they stand after it (of a large vault's
// subscriptions, both run by run as they are read, but for the sums). Handed to the store, the
// session takes the rollover over and the dashboard the figures, each only
// for the very subscriptions they were worked out from; the work is done
// before the document it comes with. The moment it works at is fixed when it
// is made.
class EarlySubscriptions {
public:
    struct Result {
        SubscriptionList base;
        std::optional<SubscriptionList> rolled; // nothing when nothing was due
        VaultDocument after; // the document but for its items, rolled over
        SubscriptionFigures figures; // of `after`
    };

    explicit EarlySubscriptions(QDateTime now);

    // A run of an opening's subscriptions as it is read, with the position
    // of its first (OpeningHooks::subscriptionsSliced): its rollover and
    // what the figures take from it (SubscriptionParts) are worked out there
    // and then, on the thread that read it, and start() takes them for those
    // very records. Any thread, several at once.
    void sliced(const SubscriptionList& subscriptions, qsizetype first);
    // From the document of an opening but for its items (OpeningHooks::restRead),
    // worked out on the calling thread. Any thread; a later call replaces an
    // earlier one.
    void start(const VaultDocument& withoutItems);

    // GUI thread. What is handed over stays with the store until the event
    // loop next runs.
    static void handTo(VaultStore* store, std::shared_ptr<EarlySubscriptions> early);
    static std::shared_ptr<EarlySubscriptions> handedTo(VaultStore* store);

    // The work started or done, shared; invalid when none was started.
    std::shared_future<Result> result() const;
    // The rollover of `base` worked out at `now`, when it is done and was
    // worked out from these very subscriptions: its outcome (nothing inside
    // when nothing was due); else nothing.
    std::optional<std::optional<SubscriptionList>> rolloverOf(const SubscriptionList& base) const;
    // The figures of `document` on `today`, once, when they are done and
    // fit: its very subscriptions, equal settings, the same day.
    std::optional<SubscriptionFigures> takeFigures(const VaultDocument& document, QDate today);

    struct Run; // what sliced() rolled over

private:
    // The work, when it is done; else invalid.
    std::shared_future<Result> done() const;

    const QDateTime m_now;
    const QDate m_today;
    mutable std::mutex m_mutex;
    std::shared_future<Result> m_result;
    std::vector<std::shared_ptr<const Run>> m_runs;
    bool m_figuresTaken = false;
};

} // namespace lonta
