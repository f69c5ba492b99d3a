/*
 * Checks the operations that edit subscriptions in a vault document, using a fixture with one
 * active, one trial, one paused and one cancelled record and today fixed at 2025-03-10. An
 * operation such as markPaid(id) does not act at once: it returns a DocumentChange, which is then
 * called with a document and gives back the resulting one. The tests hold that result next to the
 * unchanged m_doc and compare the two, or pass it on to a further change. A change that does not
 * apply is recognised by isSameAs rather than by an error value.
 */
#include "schedule.h"
#include "schedule_fixture.h"
#include "subscription_ops.h"
#include "vault_document.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace lonta;
using lonta::testing::ScheduleTest;

namespace {

// Today is 2025-03-10 (ScheduleTest).
const QString kToday = QStringLiteral("2025-03-10");

// The due dates are placed around today: netflix and trial fall due on the 15th, five days ahead,
// while paused and cancelled lie in the past. Code that looked at the date and ignored the status
// would therefore touch the last two.
class SubscriptionOps : public ScheduleTest {
protected:
    SubscriptionOps()
    {
        auto netflix = subscription(
            QStringLiteral("monthly"), QStringLiteral("2025-01-15"), QStringLiteral("2025-03-15"));
        netflix.id = QStringLiteral("netflix");
        netflix.category = QStringLiteral("Entertainment");
        netflix.payments.append(newPayment(QStringLiteral("2025-02-15"), 10, QStringLiteral("USD"), true));
        // A fixed id lets deletePayment name this payment.
        netflix.payments.first().id = QStringLiteral("p1");

        auto trial = subscription(QStringLiteral("monthly"), QStringLiteral("2025-02-15"),
            QStringLiteral("2025-03-15"), QStringLiteral("trial"));
        trial.id = QStringLiteral("trial");
        trial.trialEndsAt = QStringLiteral("2025-03-15");

        // Starts on the 31st while the next date is already shortened to 30 November, so the
        // resume test can tell the start day from the stored day.
        auto paused = subscription(QStringLiteral("monthly"), QStringLiteral("2024-10-31"),
            QStringLiteral("2024-11-30"), QStringLiteral("paused"));
        paused.id = QStringLiteral("paused");

        auto cancelled = subscription(QStringLiteral("weekly"), QStringLiteral("2025-01-06"),
            QStringLiteral("2025-02-03"), QStringLiteral("cancelled"));
        cancelled.id = QStringLiteral("cancelled");
        cancelled.cancelledAt = QStringLiteral("2025-02-01");

        m_doc = VaultDocument()
                    .withSubscriptions({netflix, trial, paused, cancelled})
                    .withCategories({QStringLiteral("Entertainment"), QStringLiteral("Music")});
    }

    // Returns a reference into doc, so doc must outlive the result. EXPECT_NE does not end the
    // test, hence the static empty record: an unknown id is reported and the caller reads defaults
    // instead of dereferencing null.
    const Subscription& sub(const VaultDocument& doc, const char* id)
    {
        const Subscription* s = doc.findSubscription(QString::fromLatin1(id));
        EXPECT_NE(s, nullptr) << id;
        static const Subscription none;
        return s ? *s : none;
    }

    VaultDocument m_doc;
};

} // namespace

TEST_F(SubscriptionOps, MarkPaidRecordsTodayAndMovesOneCycleFromTheOldDate)
{
    const auto next = markPaid(QStringLiteral("netflix"))(m_doc);
    ASSERT_FALSE(next.isSameAs(m_doc));
    const auto& s = sub(next, "netflix");
    ASSERT_EQ(s.payments.size(), 2);
    const Payment& p = s.payments.last();
    EXPECT_EQ(p.date, kToday);
    EXPECT_EQ(p.amount, 10);
    EXPECT_EQ(p.currency, QStringLiteral("USD"));
    EXPECT_FALSE(p.isAuto);
    // Counted from the old due date, 15 March. One month from the payment day would give 10 April.
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-04-15"));
    // An exact match needs a clock that does not advance between the operation and this check.
    EXPECT_EQ(s.updatedAt, nowTimestamp());
    // The other records are shared untouched.
    EXPECT_EQ(sub(next, "trial"), sub(m_doc, "trial"));
}

// Paying early ends the trial at once. The payment carries today's date, but the next date still
// advances from the 15th, to 15 April.
TEST_F(SubscriptionOps, MarkPaidOnATrialDueInFiveDaysMakesItActive)
{
    const auto next = markPaid(QStringLiteral("trial"))(m_doc);
    const auto& s = sub(next, "trial");
    EXPECT_EQ(s.status, QStringLiteral("active"));
    ASSERT_EQ(s.payments.size(), 1);
    EXPECT_EQ(s.payments.first().date, kToday);
    EXPECT_EQ(s.payments.first().amount, 10);
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-04-15"));
}

TEST_F(SubscriptionOps, OperationsThatDoNotApplyReturnTheSameDocument)
{
    // The amounts sit on the edges: -0.01 is just below the accepted 0, and NaN and infinity would
    // both slip past a plain "amount < 0" check. Payment p1 belongs to netflix, so asking for it
    // under trial must find nothing. Pausing refuses trial, paused and cancelled records; resuming
    // refuses active and trial ones.
    const struct {
        const char* name;
        DocumentChange change;
    } cases[] = {
        {"markPaid paused", markPaid(QStringLiteral("paused"))},
        {"markPaid cancelled", markPaid(QStringLiteral("cancelled"))},
        {"markPaid unknown", markPaid(QStringLiteral("nope"))},
        {"addPayment empty day", addPayment(QStringLiteral("netflix"), QString(), 5)},
        {"addPayment unreadable day", addPayment(QStringLiteral("netflix"), QStringLiteral("tomorrow"), 5)},
        {"addPayment negative", addPayment(QStringLiteral("netflix"), kToday, -0.01)},
        {"addPayment NaN", addPayment(QStringLiteral("netflix"), kToday, std::nan(""))},
        {"addPayment infinite",
            addPayment(QStringLiteral("netflix"), kToday, std::numeric_limits<double>::infinity())},
        {"addPayment unknown", addPayment(QStringLiteral("nope"), kToday, 5)},
        {"deletePayment unknown payment", deletePayment(QStringLiteral("netflix"), QStringLiteral("p9"))},
        {"deletePayment other subscription", deletePayment(QStringLiteral("trial"), QStringLiteral("p1"))},
        {"pause trial", pauseSubscription(QStringLiteral("trial"))},
        {"pause paused", pauseSubscription(QStringLiteral("paused"))},
        {"pause cancelled", pauseSubscription(QStringLiteral("cancelled"))},
        {"resume active", resumeSubscription(QStringLiteral("netflix"))},
        {"resume trial", resumeSubscription(QStringLiteral("trial"))},
        {"cancel cancelled", cancelSubscription(QStringLiteral("cancelled"))},
        {"delete unknown", deleteSubscription(QStringLiteral("nope"))},
    };
    // One assertion serves the whole table, so the name is what identifies a failing case.
    for (const auto& c : cases)
        EXPECT_TRUE(c.change(m_doc).isSameAs(m_doc)) << c.name;
}

TEST_F(SubscriptionOps, AddPaymentRecordsAManualPaymentWithoutMovingTheSchedule)
{
    // Zero is a valid amount. Both values are exact in binary, so EXPECT_EQ can compare them
    // without a tolerance.
    for (const double amount : {0.0, 7.25}) {
        const auto next = addPayment(QStringLiteral("paused"), QStringLiteral("2024-12-01"), amount)(m_doc);
        const auto& s = sub(next, "paused");
        ASSERT_EQ(s.payments.size(), 1);
        EXPECT_EQ(s.payments.first().date, QStringLiteral("2024-12-01"));
        EXPECT_EQ(s.payments.first().amount, amount);
        EXPECT_EQ(s.payments.first().currency, QStringLiteral("USD"));
        EXPECT_FALSE(s.payments.first().isAuto);
        // The payment is dated one day after the due date of 2024-11-30, yet it does not count as
        // settling that cycle.
        EXPECT_EQ(s.nextBillingDate, sub(m_doc, "paused").nextBillingDate);
        EXPECT_EQ(s.status, QStringLiteral("paused"));
    }
}

TEST_F(SubscriptionOps, DeletePaymentRemovesOnlyThatPayment)
{
    auto withTwo = addPayment(QStringLiteral("netflix"), kToday, 3)(m_doc);
    const auto next = deletePayment(QStringLiteral("netflix"), QStringLiteral("p1"))(withTwo);
    const auto& s = sub(next, "netflix");
    ASSERT_EQ(s.payments.size(), 1);
    // The amounts tell the payments apart: p1 was 10 and the added one is 3, so 3 proves that the
    // right one stayed.
    EXPECT_EQ(s.payments.first().amount, 3);
    // Removing a payment does not turn the schedule back.
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-03-15"));
}

TEST_F(SubscriptionOps, PauseCancelAndResume)
{
    const auto paused = pauseSubscription(QStringLiteral("netflix"))(m_doc);
    EXPECT_EQ(sub(paused, "netflix").status, QStringLiteral("paused"));
    // Pausing leaves the due date as it was; catching up is left to resuming.
    EXPECT_EQ(sub(paused, "netflix").nextBillingDate, QStringLiteral("2025-03-15"));

    // Each round starts again from m_doc, so the cancellations do not build on one another.
    for (const char* id : {"netflix", "trial", "paused"}) {
        const auto cancelled = cancelSubscription(QString::fromLatin1(id))(m_doc);
        EXPECT_EQ(sub(cancelled, id).status, QStringLiteral("cancelled")) << id;
        EXPECT_EQ(sub(cancelled, id).cancelledAt, kToday) << id;
    }

    // Resuming catches the date up to today or later without recording the
    // skipped cycles; the anchor (31st) survives the clamped months.
    const auto resumed = resumeSubscription(QStringLiteral("paused"))(m_doc);
    // From 2024-11-30 the steps are 12-31, 01-31, 02-28 and 03-31, the first that is not before 10
    // March. Counting on from the stored 30th would end on 03-30 instead.
    const auto& r = sub(resumed, "paused");
    EXPECT_EQ(r.status, QStringLiteral("active"));
    EXPECT_EQ(r.nextBillingDate, QStringLiteral("2025-03-31"));
    EXPECT_TRUE(r.payments.isEmpty());
    EXPECT_TRUE(r.cancelledAt.isEmpty());

    const auto resumedCancelled = resumeSubscription(QStringLiteral("cancelled"))(m_doc);
    // Five weekly steps from 3 February land exactly on 10 March, which shows that a due date
    // equal to today is kept and not skipped.
    const auto& c = sub(resumedCancelled, "cancelled");
    EXPECT_EQ(c.status, QStringLiteral("active"));
    EXPECT_EQ(c.nextBillingDate, kToday); // weekly from Monday 2025-02-03
    EXPECT_TRUE(c.cancelledAt.isEmpty());
    EXPECT_TRUE(c.payments.isEmpty());
}

// Saving ties cancelledAt to the status: a cancelled record without a date gets today's, one with
// a date keeps it, and the other statuses clear it.
TEST_F(SubscriptionOps, SaveSubscriptionSetsCancelledAtByStatus)
{
    const struct {
        const char* status;
        const char* storedCancelledAt;
        const char* expected;
    } cases[] = {
        {"cancelled", "", "2025-03-10"},
        {"cancelled", "2025-01-02", "2025-01-02"},
        {"active", "2025-01-02", ""},
        {"paused", "2025-01-02", ""},
        {"trial", "", ""},
    };
    for (const auto& c : cases) {
        // Plain auto makes a copy here, so the edits do not reach m_doc.
        auto edited = sub(m_doc, "netflix");
        edited.status = QString::fromLatin1(c.status);
        edited.cancelledAt = QString::fromLatin1(c.storedCancelledAt);
        const auto next = saveSubscription(edited)(m_doc);
        EXPECT_EQ(sub(next, "netflix").cancelledAt, QString::fromLatin1(c.expected))
            << c.status << " " << c.storedCancelledAt;
    }
}

TEST_F(SubscriptionOps, SaveSubscriptionReplacesOrAppendsAndAddsANewCategory)
{
    auto edited = sub(m_doc, "netflix");
    edited.name = QStringLiteral("  Netflix Premium \n");
    edited.price = 15;
    const auto saved = saveSubscription(edited)(m_doc);
    ASSERT_EQ(saved.subscriptions().size(), 4);
    // The stored name is trimmed at both ends, and the record keeps its first place in the list.
    EXPECT_EQ(saved.subscriptions().first().name, QStringLiteral("Netflix Premium"));
    EXPECT_EQ(saved.subscriptions().first().price, 15);
    EXPECT_EQ(saved.subscriptions().first().updatedAt, nowTimestamp());
    // Entertainment is already a category, so nothing is added.
    EXPECT_EQ(saved.categories(), m_doc.categories());

    Subscription fresh = subscription(QStringLiteral("yearly"), kToday, kToday);
    fresh.id = QStringLiteral("fresh");
    fresh.name = QStringLiteral("Cloud");
    fresh.category = QStringLiteral("Storage");
    const auto added = saveSubscription(fresh)(saved);
    ASSERT_EQ(added.subscriptions().size(), 5);
    EXPECT_EQ(added.subscriptions().last().id, QStringLiteral("fresh"));
    EXPECT_EQ(added.categories(),
        (QStringList{QStringLiteral("Entertainment"), QStringLiteral("Music"), QStringLiteral("Storage")}));

    // Saving the new record again (a second click) does not duplicate it.
    const auto again = saveSubscription(fresh)(added);
    // The id decides between replacing and appending, so the count stays at 5, and Storage is not
    // listed twice.
    EXPECT_EQ(again.subscriptions().size(), 5);
    EXPECT_EQ(again.categories().size(), 3);
}

TEST_F(SubscriptionOps, DeleteSubscriptionRemovesItWithItsHistory)
{
    const auto next = deleteSubscription(QStringLiteral("netflix"))(m_doc);
    EXPECT_EQ(next.subscriptions().size(), 3);
    EXPECT_EQ(next.findSubscription(QStringLiteral("netflix")), nullptr);
}

TEST_F(SubscriptionOps, RollOverDocumentReturnsTheSameDocumentWhenNothingIsDue)
{
    // Nothing is due on 10 March: two records are five days early, and the two with past dates are
    // paused and cancelled.
    EXPECT_TRUE(rollOverDocument(m_doc).isSameAs(m_doc));

    // One day after the 15th, so exactly one cycle of netflix and the end of the trial have
    // passed.
    setToday(QDate(2025, 3, 16));
    const auto rolled = rollOverDocument(m_doc);
    ASSERT_FALSE(rolled.isSameAs(m_doc));
    EXPECT_EQ(sub(rolled, "netflix").payments.size(), 2);
    EXPECT_EQ(sub(rolled, "trial").status, QStringLiteral("active"));
    EXPECT_EQ(sub(rolled, "paused"), sub(m_doc, "paused"));
    // Rolling over twice on the same day must not record a second payment.
    EXPECT_TRUE(rollOverDocument(rolled).isSameAs(rolled));
}

TEST_F(SubscriptionOps, ChangesRoundTripThroughTheStoredForm)
{
    // Unknown members of a record survive an operation and the new payment is
    // complete when the document is written and read back.
    QJsonObject stored = sub(m_doc, "netflix").toJson();
    stored.insert(QStringLiteral("futureField"), QStringLiteral("kept"));
    // This replaces the whole list with one record, which is why first() finds it below.
    auto doc = m_doc.withSubscriptions({Subscription::fromJson(stored)});
    doc = markPaid(QStringLiteral("netflix"))(doc);
    const auto reopened = openDocumentText(doc.toJson());
    ASSERT_TRUE(reopened);
    const auto& s = reopened->subscriptions().first();
    EXPECT_EQ(s.source.value(QStringLiteral("futureField")).toString(), QStringLiteral("kept"));
    ASSERT_EQ(s.payments.size(), 2);
    EXPECT_EQ(s.payments.last().date, kToday);
    // QJsonObject::value() gives an undefined value for a missing key, which equals neither false
    // nor an empty string. These two checks therefore also prove that the keys are present.
    EXPECT_EQ(s.payments.last().toJson().value(QStringLiteral("auto")), QJsonValue(false));
    EXPECT_EQ(s.payments.last().toJson().value(QStringLiteral("note")), QJsonValue(QString()));
    EXPECT_EQ(s.nextBillingDate, QStringLiteral("2025-04-15"));
}
