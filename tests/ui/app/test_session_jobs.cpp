// The background jobs of an open vault: the rollover and the reminder scan,
// on hand-moved timers and a hand-set clock.

#include "dashboard_figures.h"
#include "early_subscriptions.h"
#include "fakes_bridge.h"
#include "fakes_notifications.h"
#include "native_bridge.h"
#include "schedule.h"
#include "session.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace lonta;
using lonta::testing::FakeNotifications;
using lonta::testing::FakeVault;
using lonta::testing::ManualTimers;

namespace {

constexpr qint64 kHour = 3600000;
constexpr qint64 kHalfHour = 1800000;

class SessionJobs : public ::testing::Test {
protected:
    SessionJobs()
    {
        lonta::testing::ensureApp();
        bridge.setTimerSource(&timers);
    }

    // Today moves with the hand-moved timers, from 2025-03-10 09:00.
    QDateTime now() const { return m_start.addMSecs(timers.now()); }

    static Subscription monthly(const char* id, const QString& next, double reminderDays = 3)
    {
        Subscription s = newSubscription(QStringLiteral("USD"), QStringLiteral("Music"));
        s.id = QString::fromLatin1(id);
        s.name = QString::fromLatin1(id);
        s.price = 10;
        s.startDate = QStringLiteral("2025-01-07");
        s.nextBillingDate = next;
        s.reminderDays = reminderDays;
        return s;
    }

    static VaultDocument switches(VaultDocument doc, bool payments, bool trials, bool cards)
    {
        Settings settings = doc.settings();
        settings.notifications = payments;
        settings.notifyTrials = trials;
        settings.notifyCardExpiry = cards;
        return doc.withSettings(settings);
    }

    void open(VaultDocument doc, NativeBridge* withBridge, bool awaitRollover = true)
    {
        // Hours pass without input here: no inactivity lock.
        Settings settings = doc.settings();
        settings.autoLockMinutes = 0;
        store = std::make_unique<VaultStore>(bridge, doc.withSettings(settings));
        session = std::make_unique<Session>(*store, withBridge, timers);
        if (awaitRollover)
            awaitRolledOver();
    }
    void open(VaultDocument doc) { open(std::move(doc), &bridge); }

    // The rollover works on the thread pool; its answer comes as an event.
    void awaitRolledOver()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !session->rollingOver(); }, 10000));
    }

    const Subscription& sub(const char* id) const
    {
        return *store->data().findSubscription(QString::fromLatin1(id));
    }

    ScopedLanguage language{QStringLiteral("en")};
    QDateTime m_start{QDate(2025, 3, 10), QTime(9, 0)};
    ManualTimers timers;
    ScopedClock clock{[this] { return now(); }};
    FakeVault vault;
    FakeNotifications notifications;
    NativeBridge bridge{PlatformServices{nullptr, nullptr, &notifications, nullptr}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    std::unique_ptr<Session> session;
};

TEST_F(SessionJobs, RollsOverAtOnceThenHourly)
{
    // Due three days ago: paid by the rollover before any timer runs.
    open(switches(VaultDocument().withSubscriptions({monthly("late", QStringLiteral("2025-03-07"))}), false,
        false, false));
    EXPECT_EQ(sub("late").nextBillingDate, QStringLiteral("2025-04-07"));
    ASSERT_EQ(sub("late").payments.size(), 1);
    EXPECT_EQ(sub("late").payments.first().date, QStringLiteral("2025-03-07"));
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Saving);
    EXPECT_TRUE(session->rolloverRunning());

    // Nothing overdue: the hourly run changes nothing and saves nothing.
    const int revision = store->revision();
    for (int hour = 0; hour < 2; ++hour) {
        timers.advance(kHour);
        awaitRolledOver();
    }
    EXPECT_EQ(store->revision(), revision);

    // A charge falls due in the night; the next hourly run records it.
    store->update([](const VaultDocument& doc) {
        Subscription s = *doc.findSubscription(QStringLiteral("late"));
        s.nextBillingDate = QStringLiteral("2025-03-10"); // today: not overdue yet
        return doc.withSubscriptions({s});
    });
    EXPECT_EQ(sub("late").payments.size(), 1);
    for (int hour = 0; hour < 20; ++hour) { // past midnight, to 2025-03-11 07:00
        timers.advance(kHour);
        awaitRolledOver();
    }
    EXPECT_EQ(sub("late").nextBillingDate, QStringLiteral("2025-04-07"));
    EXPECT_EQ(sub("late").payments.size(), 2);
}

// The rollover an unlock worked out while the vault opened is applied as the
// session starts, and only to the subscriptions it was worked out from.
TEST_F(SessionJobs, TheRolloverWorkedOutAheadIsAppliedAtOnce)
{
    const VaultDocument doc
        = switches(VaultDocument().withSubscriptions({monthly("late", QStringLiteral("2025-03-07"))}), false,
            false, false);
    Settings settings = doc.settings();
    settings.autoLockMinutes = 0;
    store = std::make_unique<VaultStore>(bridge, doc.withSettings(settings));
    auto early = std::make_shared<EarlySubscriptions>(now());
    early->start(store->data().withItems(ItemList()));
    early->result().wait();
    EarlySubscriptions::handTo(store.get(), early);
    session = std::make_unique<Session>(*store, &bridge, timers);
    EXPECT_FALSE(session->rollingOver()) << "nothing left to wait for";
    EXPECT_EQ(sub("late").nextBillingDate, QStringLiteral("2025-04-07"));
    ASSERT_EQ(sub("late").payments.size(), 1);
    EXPECT_EQ(store->saveState(), VaultStore::SaveState::Saving);
    // The dashboard's figures were worked out from these very subscriptions.
    EXPECT_TRUE(early->result().get().after.subscriptions().isSharedWith(store->data().subscriptions()));

    // Worked out from other subscriptions, it is not used: the session works
    // the rollover out itself.
    session.reset();
    store = std::make_unique<VaultStore>(bridge, doc.withSettings(settings));
    auto stale = std::make_shared<EarlySubscriptions>(now());
    stale->start(doc.withSubscriptions({monthly("late", QStringLiteral("2025-02-07"))}));
    stale->result().wait();
    EarlySubscriptions::handTo(store.get(), stale);
    session = std::make_unique<Session>(*store, &bridge, timers);
    awaitRolledOver();
    EXPECT_EQ(sub("late").nextBillingDate, QStringLiteral("2025-04-07"));
    EXPECT_EQ(sub("late").payments.size(), 1);
}

// A large vault's subscriptions are rolled over, and what the dashboard's
// figures take from them worked out, run by run as they are read. Joined,
// the runs give what the whole list gives, to the last bit of every sum, and
// a run of records that are not the list's own (an opening that started
// over) is never taken for them.
TEST_F(SessionJobs, RunsWorkedOutAsTheyAreReadMakeTheWholeRolloverAndFigures)
{
    SubscriptionList base;
    for (int i = 0; i < 6; ++i) {
        const QByteArray id = "s" + QByteArray::number(i);
        Subscription s
            = monthly(id.constData(), i % 2 ? QStringLiteral("2025-04-01") : QStringLiteral("2025-01-07"));
        // Sums whose last bits tell the order they were added in.
        s.price = 0.1 + 0.37 * i;
        s.currency = i % 3 ? QStringLiteral("USD") : QStringLiteral("EUR");
        s.category = i % 2 ? QStringLiteral("Music") : QStringLiteral("Video");
        s.cardId = i < 4 ? QStringLiteral("card") : QString();
        base.append(s);
    }
    const auto expectFigures
        = [&](const SubscriptionFigures& early, const VaultDocument& after, const char* what) {
              const SubscriptionFigures own
                  = subscriptionFigures(after.subscriptions(), after.settings(), now().toLocalTime().date());
              const DashboardFigures& a = early.figures;
              const DashboardFigures& b = own.figures;
              EXPECT_EQ(a.today, b.today) << what;
              EXPECT_EQ(a.liveCount, b.liveCount) << what;
              EXPECT_EQ(a.monthlySpend, b.monthlySpend) << what;
              EXPECT_EQ(a.upcoming, b.upcoming) << what;
              EXPECT_EQ(a.leftThisMonth, b.leftThisMonth) << what;
              EXPECT_EQ(a.paymentsThisMonth, b.paymentsThisMonth) << what;
              EXPECT_EQ(a.byCategory, b.byCategory) << what;
              EXPECT_EQ(a.series, b.series) << what;
              EXPECT_EQ(early.byCardId, own.byCardId) << what;
              EXPECT_FALSE(b.upcoming.isEmpty()) << what;
              EXPECT_GT(b.series.first().total + b.series.last().total, 0) << what;
          };
    const auto part = [](const SubscriptionList& from, qsizetype first, qsizetype last) {
        SubscriptionList run;
        for (qsizetype i = first; i < last; ++i)
            run.appendShared(from, i);
        return run;
    };
    SubscriptionList others;
    for (int i = 0; i < 2; ++i)
        others.append(monthly(i ? "s1" : "s0", QStringLiteral("2024-06-07")));
    using Runs = QList<std::pair<SubscriptionList, qsizetype>>;
    struct Case {
        const char* what;
        Runs runs;
    };
    const QList<Case> cases{
        {"runs over the whole list", {{part(base, 0, 2), 0}, {part(base, 2, 5), 2}, {part(base, 5, 6), 5}}},
        {"handed over in another order",
            {{part(base, 2, 5), 2}, {part(base, 5, 6), 5}, {part(base, 0, 2), 0}}},
        {"beside a run of other records", {{others, 0}, {part(base, 0, 2), 0}, {part(base, 2, 6), 2}}},
        {"a run of other records alone", {{others, 0}, {part(base, 2, 6), 2}}},
        {"a part with no run", {{part(base, 0, 2), 0}, {part(base, 3, 6), 3}}},
        {"no runs", {}},
    };
    const std::optional<SubscriptionList> whole = rollOverDue(base, now());
    ASSERT_TRUE(whole);
    for (const Case& c : cases) {
        auto early = std::make_shared<EarlySubscriptions>(now());
        for (const auto& [run, first] : c.runs)
            early->sliced(run, first);
        early->start(VaultDocument().withSubscriptions(base));
        const EarlySubscriptions::Result& result = early->result().get();
        ASSERT_TRUE(result.rolled) << c.what;
        const SubscriptionList& rolled = *result.rolled;
        ASSERT_EQ(rolled.size(), base.size()) << c.what;
        for (qsizetype i = 0; i < base.size(); ++i) {
            EXPECT_EQ(rolled.at(i).id, whole->at(i).id) << c.what << " " << i;
            EXPECT_EQ(rolled.at(i).nextBillingDate, whole->at(i).nextBillingDate) << c.what << " " << i;
            ASSERT_EQ(rolled.at(i).payments.size(), whole->at(i).payments.size()) << c.what << " " << i;
            for (qsizetype k = 0; k < rolled.at(i).payments.size(); ++k)
                EXPECT_EQ(rolled.at(i).payments.at(k).date, whole->at(i).payments.at(k).date) << c.what;
            if (i % 2) {
                EXPECT_TRUE(rolled.sameRecord(i, base, i)) << c.what << ": not due, not copied";
            }
        }
        EXPECT_TRUE(result.after.subscriptions().isSharedWith(rolled)) << c.what;
        expectFigures(result.figures, result.after, c.what);
    }

    // Nothing due in any run: nothing rolled over.
    SubscriptionList current = part(base, 1, 2) + part(base, 3, 4);
    auto early = std::make_shared<EarlySubscriptions>(now());
    early->sliced(part(current, 0, 1), 0);
    early->sliced(part(current, 1, 2), 1);
    early->start(VaultDocument().withSubscriptions(current));
    EXPECT_FALSE(early->result().get().rolled);
    expectFigures(early->result().get().figures, early->result().get().after, "nothing due");
}

TEST_F(SessionJobs, AChangeMadeWhileTheRolloverWorksIsKept)
{
    open(switches(VaultDocument().withSubscriptions({monthly("late", QStringLiteral("2025-03-07"))}), false,
             false, false),
        &bridge, false);
    ASSERT_TRUE(session->rollingOver());
    store->update([](const VaultDocument& doc) {
        SubscriptionList subs = doc.subscriptions();
        subs.append(monthly("new", QStringLiteral("2025-03-20")));
        return doc.withSubscriptions(subs);
    });
    awaitRolledOver();
    ASSERT_EQ(store->data().subscriptions().size(), 2);
    EXPECT_EQ(sub("late").nextBillingDate, QStringLiteral("2025-04-07"));
    EXPECT_EQ(sub("late").payments.size(), 1);
    EXPECT_EQ(sub("new").nextBillingDate, QStringLiteral("2025-03-20"));
}

TEST_F(SessionJobs, TheFirstReminderScanSeesTheRolledOverDates)
{
    // Overdue by three days; a week on it is due in four, inside its window.
    Subscription weekly = monthly("weekly", QStringLiteral("2025-03-07"), 7);
    weekly.cycle = QStringLiteral("weekly");
    open(VaultDocument().withSubscriptions({weekly}), &bridge, false);
    EXPECT_EQ(session->reminderScans(), 0) << "not before the rollover has landed";
    awaitRolledOver();
    EXPECT_EQ(sub("weekly").nextBillingDate, QStringLiteral("2025-03-14"));
    EXPECT_GE(session->reminderScans(), 1);
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(store->data().notified(), QStringList{QStringLiteral("weekly:2025-03-14")});
}

TEST_F(SessionJobs, AllSwitchesOffMeansNoScanAndNoQuestion)
{
    open(switches(VaultDocument().withSubscriptions({monthly("soon", QStringLiteral("2025-03-11"))}), false,
        false, false));
    timers.advance(kHour * 3);
    EXPECT_EQ(notifications.asked, 0);
    EXPECT_EQ(session->reminderScans(), 0);
    EXPECT_FALSE(session->reminderScanRunning());

    // One switch on: a scan at once, then every 30 minutes.
    store->updateSettings({{QStringLiteral("notifications"), true}});
    // Recording the key changes `notified`, which scans once more.
    EXPECT_EQ(notifications.asked, 2);
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(notifications.shown.first().first, QStringLiteral("soon payment is coming up"));
    EXPECT_EQ(store->data().notified(), QStringList{QStringLiteral("soon:2025-03-11")});
    EXPECT_TRUE(session->reminderScanRunning());

    const int asked = notifications.asked;
    timers.advance(kHalfHour);
    EXPECT_EQ(notifications.asked, asked + 1);
    EXPECT_EQ(notifications.shown.size(), 1) << "each reminder once";

    store->updateSettings({{QStringLiteral("notifications"), false}});
    EXPECT_FALSE(session->reminderScanRunning());
    const int before = notifications.asked;
    timers.advance(kHour * 2);
    EXPECT_EQ(notifications.asked, before);
}

TEST_F(SessionJobs, AChangeScansAtOnceAndStartsThe30MinutesAfresh)
{
    open(VaultDocument());
    EXPECT_EQ(session->reminderScans(), 1);
    timers.advance(kHalfHour - 1000);
    EXPECT_EQ(session->reminderScans(), 1);

    // A new subscription due tomorrow is reminded of at once.
    store->update([](const VaultDocument& doc) {
        return doc.withSubscriptions({monthly("new", QStringLiteral("2025-03-11"))});
    });
    EXPECT_EQ(notifications.shown.size(), 1);
    const int scans = session->reminderScans();
    timers.advance(kHalfHour - 1);
    EXPECT_EQ(session->reminderScans(), scans);
    timers.advance(1);
    EXPECT_EQ(session->reminderScans(), scans + 1);

    // A change of something else (folders, categories) does not scan.
    store->update([](const VaultDocument& doc) { return doc.withCategories({QStringLiteral("X")}); });
    EXPECT_EQ(session->reminderScans(), scans + 1);
}

TEST_F(SessionJobs, NotAllowedShowsAndRecordsNothing)
{
    notifications.granted = false;
    open(VaultDocument().withSubscriptions({monthly("soon", QStringLiteral("2025-03-11"))}));
    EXPECT_EQ(notifications.asked, 1);
    EXPECT_TRUE(notifications.shown.isEmpty());
    EXPECT_TRUE(store->data().notified().isEmpty());

    // Allowed later: the reminder comes with the next scan.
    notifications.granted = true;
    timers.advance(kHalfHour);
    EXPECT_EQ(notifications.shown.size(), 1);
}

TEST_F(SessionJobs, OverlappingScansShowAReminderOnce)
{
    notifications.holdAnswers = true;
    open(VaultDocument().withSubscriptions({monthly("soon", QStringLiteral("2025-03-11"))}));
    timers.advance(kHalfHour); // a second scan while the first still waits
    ASSERT_EQ(notifications.held.size(), 2u);
    notifications.holdAnswers = false;
    notifications.releaseHeld();
    EXPECT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(store->data().notified(), QStringList{QStringLiteral("soon:2025-03-11")});
}

TEST_F(SessionJobs, NoNativeBridgeNoReminders)
{
    NativeBridge web{PlatformServices{nullptr, nullptr, &notifications, nullptr}, vault.runner(), false};
    open(VaultDocument().withSubscriptions({monthly("soon", QStringLiteral("2025-03-11"))}), &web);
    timers.advance(kHour);
    EXPECT_EQ(notifications.asked, 0);
    EXPECT_FALSE(session->reminderScanRunning());
}

TEST_F(SessionJobs, BothStopAtLock)
{
    open(VaultDocument().withSubscriptions({monthly("later", QStringLiteral("2025-04-01"))}));
    EXPECT_TRUE(session->rolloverRunning());
    EXPECT_TRUE(session->reminderScanRunning());

    store->lock();
    EXPECT_FALSE(session->rolloverRunning());
    EXPECT_FALSE(session->reminderScanRunning());

    // The root drops the session once the vault is locked; nothing runs on.
    session.reset();
    const int asked = notifications.asked;
    timers.advance(kHour * 5);
    EXPECT_EQ(notifications.asked, asked);
}

TEST_F(SessionJobs, AnAnswerAfterTheLockShowsNothing)
{
    notifications.holdAnswers = true;
    open(VaultDocument().withSubscriptions({monthly("soon", QStringLiteral("2025-03-11"))}));
    session.reset();
    store.reset();
    notifications.releaseHeld();
    EXPECT_TRUE(notifications.shown.isEmpty());
}

} // namespace
