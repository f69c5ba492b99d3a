#include "reminders.h"
#include "schedule.h"
#include "schedule_fixture.h"
#include "subscription_ops.h"
#include "translator.h"
#include "vault_document.h"

#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::ScheduleTest;

namespace {

// Today is 2025-03-10 (ScheduleTest).
class Reminders : public ScheduleTest {
protected:
    Reminders()
        : m_language(QStringLiteral("en"))
    {
    }

    static Subscription due(const char* id, const QString& next, double reminderDays,
        const QString& status = QStringLiteral("active"))
    {
        Subscription s = subscription(QStringLiteral("monthly"), QStringLiteral("2025-01-01"), next, status);
        s.id = QString::fromLatin1(id);
        s.name = QString::fromLatin1(id);
        s.reminderDays = reminderDays;
        return s;
    }

    static VaultItem card(const char* id, const QString& month, const QString& year)
    {
        VaultItem c = newItem(QStringLiteral("card"));
        c.id = QString::fromLatin1(id);
        c.name = QString::fromLatin1(id);
        c.expMonth = month;
        c.expYear = year;
        return c;
    }

    static QStringList keys(const QList<Reminder>& reminders)
    {
        QStringList out;
        for (const Reminder& r : reminders)
            out.append(r.key);
        return out;
    }

    static VaultDocument withSwitches(VaultDocument doc, bool payments, bool trials, bool cards)
    {
        Settings settings = doc.settings();
        settings.notifications = payments;
        settings.notifyTrials = trials;
        settings.notifyCardExpiry = cards;
        return doc.withSettings(settings);
    }

    ScopedLanguage m_language;
};

struct SubscriptionCase {
    const char* name;
    const char* next;
    double reminderDays;
    const char* status;
    bool payments;
    bool trials;
    bool reminded;
};

TEST_F(Reminders, SubscriptionRulesAsATable)
{
    const SubscriptionCase cases[] = {
        {"three days, window three", "2025-03-13", 3, "active", true, true, true},
        {"four days, window three", "2025-03-14", 3, "active", true, true, false},
        {"today, window zero", "2025-03-10", 0, "active", true, true, true},
        {"tomorrow, window zero", "2025-03-11", 0, "active", true, true, false},
        {"window -1 means never", "2025-03-10", -1, "active", true, true, false},
        {"overdue", "2025-03-09", 3, "active", true, true, false},
        {"paused", "2025-03-11", 3, "paused", true, true, false},
        {"cancelled", "2025-03-11", 3, "cancelled", true, true, false},
        {"trial, trials off, payments on", "2025-03-11", 3, "trial", true, false, false},
        {"trial, trials on, payments off", "2025-03-11", 3, "trial", false, true, true},
        {"active, payments off, trials on", "2025-03-11", 3, "active", false, true, false},
        {"no billing date", "", 3, "active", true, true, false},
    };
    for (const SubscriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Subscription s
            = due("s", QString::fromLatin1(c.next), c.reminderDays, QString::fromLatin1(c.status));
        const VaultDocument doc
            = withSwitches(VaultDocument().withSubscriptions({s}), c.payments, c.trials, true);
        const QList<Reminder> found = reminderScan(doc);
        EXPECT_EQ(found.size(), c.reminded ? 1 : 0);
        if (c.reminded && !found.isEmpty()) {
            EXPECT_EQ(found.first().key, QStringLiteral("s:") + QString::fromLatin1(c.next));
        }
    }
}

TEST_F(Reminders, TextsOfAChargeAndATrial)
{
    Subscription paid = due("Netflix", QStringLiteral("2025-03-13"), 3);
    paid.price = 15.49;
    Subscription trial = due("Claude", QStringLiteral("2025-03-11"), 3, QStringLiteral("trial"));
    trial.price = 20;
    const QList<Reminder> found = reminderScan(VaultDocument().withSubscriptions({paid, trial}));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].title, QStringLiteral("Netflix payment is coming up"));
    EXPECT_EQ(found[0].body, QStringLiteral("In 3 days \u00b7 $15.49"));
    EXPECT_EQ(found[1].title, QStringLiteral("Claude trial is ending"));
    EXPECT_EQ(found[1].body, QStringLiteral("Tomorrow \u00b7 $20.00"));
}

TEST_F(Reminders, OncePerBillingDateAndAgainAfterMarkPaid)
{
    VaultDocument doc = VaultDocument().withSubscriptions({due("s", QStringLiteral("2025-03-13"), 3)});
    const QList<Reminder> first = reminderScan(doc);
    ASSERT_EQ(keys(first), QStringList{QStringLiteral("s:2025-03-13")});
    doc = recordNotified(keys(first))(doc);

    // The following scans and days up to the charge stay quiet.
    EXPECT_TRUE(reminderScan(doc).isEmpty());
    setToday(QDate(2025, 3, 12));
    EXPECT_TRUE(reminderScan(doc).isEmpty());

    // Paid: the next date is a month on, reminded when it comes within 3 days.
    doc = markPaid(QStringLiteral("s"))(doc);
    EXPECT_EQ(doc.subscriptions().first().nextBillingDate, QStringLiteral("2025-04-01"));
    EXPECT_TRUE(reminderScan(doc).isEmpty());
    setToday(QDate(2025, 3, 29));
    EXPECT_EQ(keys(reminderScan(doc)), QStringList{QStringLiteral("s:2025-04-01")});
}

TEST_F(Reminders, CardsThisMonthAndNextOnly)
{
    const VaultDocument doc = VaultDocument().withItems({
        card("this", QStringLiteral("3"), QStringLiteral("2025")),
        card("next", QStringLiteral("04"), QStringLiteral("25")),
        card("expired", QStringLiteral("2"), QStringLiteral("2025")),
        card("twoMonths", QStringLiteral("5"), QStringLiteral("2025")),
        card("noExpiry", QString(), QString()),
        newItem(QStringLiteral("login")),
    });
    EXPECT_EQ(keys(reminderScan(doc)),
        (QStringList{QStringLiteral("card:this:2025-3"), QStringLiteral("card:next:25-04")}));
    const QList<Reminder> found = reminderScan(doc);
    EXPECT_EQ(found.first().title, QStringLiteral("this card is expiring"));
    EXPECT_EQ(found.first().body, translate(QStringLiteral("notify.cardBody")));

    EXPECT_TRUE(reminderScan(withSwitches(doc, true, true, false)).isEmpty());
}

TEST_F(Reminders, ANewExpiryMakesANewKey)
{
    setToday(QDate(2026, 7, 2));
    VaultItem c = card("c", QStringLiteral("7"), QStringLiteral("2026"));
    VaultDocument doc = VaultDocument().withItems({c});
    doc = recordNotified(keys(reminderScan(doc)))(doc);
    EXPECT_EQ(doc.notified(), QStringList{QStringLiteral("card:c:2026-7")});
    EXPECT_TRUE(reminderScan(doc).isEmpty());

    c.expMonth = QStringLiteral("8");
    doc = doc.withItems({c});
    EXPECT_EQ(keys(reminderScan(doc)), QStringList{QStringLiteral("card:c:2026-8")});
}

TEST_F(Reminders, TheListKeepsTheLast500)
{
    QStringList old;
    for (int i = 0; i < 499; ++i)
        old.append(QStringLiteral("old-%1").arg(i));
    const VaultDocument doc = VaultDocument().withNotified(old);
    const VaultDocument next
        = recordNotified({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})(doc);
    ASSERT_EQ(next.notified().size(), 500);
    EXPECT_EQ(next.notified().first(), QStringLiteral("old-2"));
    EXPECT_EQ(next.notified().last(), QStringLiteral("c"));
}

TEST_F(Reminders, RecordingKnownKeysChangesNothing)
{
    const VaultDocument doc = VaultDocument().withNotified({QStringLiteral("a")});
    EXPECT_TRUE(recordNotified({QStringLiteral("a")})(doc).isSameAs(doc));
    EXPECT_EQ(appendNotified({QStringLiteral("a")}, {QStringLiteral("b"), QStringLiteral("b")}),
        (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

} // namespace
