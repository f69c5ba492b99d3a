#include "clock.h"
#include "fakes_bridge.h"
#include "gui_app_fixture.h"
#include "security_model.h"
#include "security_report.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace lonta {
namespace {

using lonta::testing::FakeVault;

const QDateTime kNow(QDate(2026, 5, 14), QTime(10, 30), Qt::UTC);
const QString kStrong = QStringLiteral("Vx!82kd-Lm0q");
const QString kStrong2 = QStringLiteral("Q7#Rw!vP2m$L");
const QString kStrong3 = QStringLiteral("t9&Hq2!xZr8w");

// A login changed a month ago with a one-time-code key: healthy unless told.
VaultItem login(const QString& id, const QString& password)
{
    VaultItem item = newItem(QStringLiteral("login"));
    item.id = id;
    item.name = id;
    item.password = password;
    item.totp = QStringLiteral("JBSWY3DPEHPK3PXP");
    item.urls = {QStringLiteral("https://example.com")};
    item.passwordUpdatedAt = kNow.addDays(-30).toString(Qt::ISODateWithMs);
    return item;
}

VaultItem card(const QString& id, const QString& month, const QString& year)
{
    VaultItem item = newItem(QStringLiteral("card"));
    item.id = id;
    item.name = id;
    item.expMonth = month;
    item.expYear = year;
    return item;
}

VaultDocument documentOf(ItemList items)
{
    return defaultDocument().withItems(std::move(items));
}

QStringList idsOf(const SecurityReport& report, const QList<qsizetype>& positions)
{
    QStringList ids;
    for (const qsizetype p : positions)
        ids.append(report.item(p).id);
    return ids;
}

class SecurityReportTest : public ::testing::Test {
protected:
    SecurityReport analyse(ItemList items) { return analyseVault(documentOf(std::move(items)), kNow); }

    ScopedClock clock{kNow};
};

TEST_F(SecurityReportTest, ScoreIsTheHealthyShareOfPasswordedLogins)
{
    auto withPassword = [](const QString& id, const QString& password) { return login(id, password); };
    const struct {
        const char* what;
        ItemList items;
        int score;
    } cases[] = {
        {"no logins", {card("c", "01", "2030")}, 100},
        {"only empty passwords", {withPassword("a", ""), withPassword("b", "")}, 100},
        {"all healthy", {withPassword("a", kStrong), withPassword("b", kStrong2)}, 100},
        {"one of four weak",
            {withPassword("a", kStrong), withPassword("b", kStrong2), withPassword("c", kStrong3),
                withPassword("d", "abc")},
            75},
        {"two share a password", {withPassword("a", kStrong), withPassword("b", kStrong)}, 0},
        {"two of three share",
            {withPassword("a", kStrong), withPassword("b", kStrong), withPassword("c", kStrong2)}, 33},
        {"empty passwords do not count", {withPassword("a", kStrong), withPassword("b", "")}, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analyse(c.items).score, c.score) << c.what;
}

TEST_F(SecurityReportTest, LoginsWithoutPasswordAreOnlyListedAsEmpty)
{
    VaultItem blank = login("blank", "");
    blank.totp.clear();
    blank.passwordUpdatedAt = kNow.addYears(-3).toString(Qt::ISODateWithMs);
    const auto report = analyse({blank});
    EXPECT_EQ(idsOf(report, report.empty), QStringList({"blank"}));
    EXPECT_TRUE(report.weak.isEmpty());
    EXPECT_TRUE(report.old.isEmpty());
    EXPECT_TRUE(report.no2fa.isEmpty());
    EXPECT_TRUE(report.reused.isEmpty());
    EXPECT_EQ(report.score, 100);
}

TEST_F(SecurityReportTest, ReuseIsExactTextInOrderOfFirstOccurrence)
{
    const auto report = analyse({
        login("b1", kStrong2),
        login("a1", kStrong),
        login("case", kStrong.toUpper()),
        login("a2", kStrong),
        login("b2", kStrong2),
        login("a3", kStrong),
        login("spaced", kStrong + QLatin1Char(' ')),
    });
    ASSERT_EQ(report.reused.size(), 2);
    EXPECT_EQ(report.reused[0].password, kStrong2);
    EXPECT_EQ(idsOf(report, report.reused[0].logins), QStringList({"b1", "b2"}));
    EXPECT_EQ(idsOf(report, report.reused[1].logins), QStringList({"a1", "a2", "a3"}));
    EXPECT_EQ(report.reusedCount(), 5);
    EXPECT_FALSE(report.reusedIds.contains("case"));
    EXPECT_FALSE(report.reusedIds.contains("spaced"));
    EXPECT_EQ(report.score, 29); // 2 healthy of 7
}

// A large vault is looked at in slices side by side; it must read as one
// list: passwords shared across slices group together, in the order of
// their first logins, and every list keeps the items' order.
TEST_F(SecurityReportTest, ALargeVaultReadsAsOneList)
{
    ItemList items;
    for (int i = 0; i < 4000; ++i) {
        const QString id = QStringLiteral("i%1").arg(i);
        if (i % 9 == 0)
            items.append(
                card(id, QStringLiteral("06"), i % 2 ? QStringLiteral("2026") : QStringLiteral("2031")));
        else if (i % 13 == 0)
            items.append(login(id, QString()));
        else if (i % 17 == 0)
            items.append(login(id, QStringLiteral("abc%1").arg(i % 3)));
        else
            items.append(login(id, kStrong + QString::number((i * 7919) % 1500)));
    }
    const auto report = analyse(items);

    QList<qsizetype> logins, empty, weak, expiring;
    QStringList firstSeen;
    QHash<QString, QList<qsizetype>> byPassword;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaultItem& item = items.at(i);
        if (item.isCard()) {
            if (item.expYear == QLatin1String("2026"))
                expiring.append(i);
            continue;
        }
        logins.append(i);
        if (item.password.isEmpty()) {
            empty.append(i);
            continue;
        }
        if (item.password.startsWith(QLatin1String("abc")))
            weak.append(i);
        if (!byPassword.contains(item.password))
            firstSeen.append(item.password);
        byPassword[item.password].append(i);
    }
    EXPECT_EQ(report.logins, logins);
    EXPECT_EQ(report.empty, empty);
    EXPECT_EQ(report.weak, weak);
    EXPECT_EQ(report.expiringCards, expiring);
    QList<ReusedGroup> reused;
    qsizetype healthy = 0;
    for (const QString& password : firstSeen) {
        const QList<qsizetype>& group = byPassword.value(password);
        if (group.size() > 1)
            reused.append({password, group});
        else if (!password.startsWith(QLatin1String("abc")))
            ++healthy;
    }
    ASSERT_EQ(report.reused.size(), reused.size());
    for (qsizetype g = 0; g < reused.size(); ++g) {
        EXPECT_EQ(report.reused[g].password, reused[g].password) << g;
        EXPECT_EQ(report.reused[g].logins, reused[g].logins) << g;
    }
    EXPECT_EQ(report.score, qRound(100.0 * double(healthy) / double(logins.size() - empty.size())));
}

TEST_F(SecurityReportTest, AWeakReusedOldLoginCountsOnce)
{
    VaultItem a = login("a", "abc");
    a.passwordUpdatedAt = kNow.addDays(-400).toString(Qt::ISODateWithMs);
    const auto report = analyse({a, login("b", "abc"), login("c", kStrong), login("d", kStrong2)});
    EXPECT_EQ(idsOf(report, report.weak), QStringList({"a", "b"}));
    EXPECT_EQ(report.weakScores, QList<int>({0, 0}));
    EXPECT_EQ(idsOf(report, report.old), QStringList({"a"}));
    EXPECT_EQ(report.reusedCount(), 2);
    EXPECT_EQ(report.score, 50);
}

TEST_F(SecurityReportTest, OldMeansChangedMoreThan365DaysAgo)
{
    const struct {
        const char* what;
        QString stamp;
        bool old;
    } cases[] = {
        {"366 days", kNow.addDays(-366).toString(Qt::ISODateWithMs), true},
        {"364 days", kNow.addDays(-364).toString(Qt::ISODateWithMs), false},
        {"365 days to the ms", kNow.addMSecs(-kOldPasswordMs).toString(Qt::ISODateWithMs), false},
        {"365 days and 1 ms", kNow.addMSecs(-kOldPasswordMs - 1).toString(Qt::ISODateWithMs), true},
        {"with an offset", QStringLiteral("2024-01-01T10:00:00+03:00"), true},
        {"no fraction", QStringLiteral("2024-01-01T10:00:00Z"), true},
        {"missing", QString(), false},
        {"unreadable", QStringLiteral("last spring"), false},
        {"impossible day", QStringLiteral("2024-02-31T10:00:00.000Z"), false},
    };
    for (const auto& c : cases) {
        VaultItem item = login("x", kStrong);
        item.passwordUpdatedAt = c.stamp;
        const auto report = analyse({item});
        EXPECT_EQ(report.old.size() == 1, c.old) << c.what;
        EXPECT_EQ(report.score, c.old ? 0 : 100) << c.what;
    }
}

TEST_F(SecurityReportTest, AddressesKeysAndCards)
{
    VaultItem padded = login("padded", kStrong);
    padded.urls = {QStringLiteral("https://a.example"), QStringLiteral("  HTTP://Example.com/login ")};
    VaultItem secure = login("secure", kStrong2);
    secure.urls = {QStringLiteral("https://example.com"), QStringLiteral("example.org")};
    VaultItem noPassword = login("noPassword", "");
    noPassword.urls = {QStringLiteral("http://old.example")};
    VaultItem spaces = login("spaces", kStrong3);
    spaces.totp = QStringLiteral("   ");
    VaultItem invalid = login("invalid", QStringLiteral("k8#Lm2!vQz4r"));
    invalid.totp = QStringLiteral("not a key!!");

    const auto report = analyse({
        padded,
        secure,
        noPassword,
        spaces,
        invalid,
        card("in2", "07", "2026"),
        card("thisMonth", "05", "2026"),
        card("lastYear", "12", "2025"),
        card("twoDigitYear", "6", "26"),
        card("in3", "08", "2026"),
        card("noYear", "05", ""),
        card("noMonth", "", "2026"),
    });
    EXPECT_EQ(idsOf(report, report.insecureUrl), QStringList({"padded", "noPassword"}));
    EXPECT_EQ(idsOf(report, report.no2fa), QStringList({"spaces"}));
    EXPECT_EQ(
        idsOf(report, report.expiringCards), QStringList({"in2", "thisMonth", "lastYear", "twoDigitYear"}));
    // The report's moment, not the clock's, says what expires soon.
    const auto monthLater = analyseVault(documentOf({card("in3", "08", "2026")}), kNow.addMonths(1));
    EXPECT_EQ(idsOf(monthLater, monthLater.expiringCards), QStringList({"in3"}));
    EXPECT_EQ(
        idsOf(report, report.logins), QStringList({"padded", "secure", "noPassword", "spaces", "invalid"}));
    // Keys, addresses and cards do not touch the score.
    EXPECT_EQ(report.score, 100);
}

TEST(SecurityTimestamp, ReadsTheStoredFormAndOtherIsoForms)
{
    EXPECT_EQ(parseTimestampMs("1970-01-01T00:00:01.250Z"), 1250);
    EXPECT_EQ(parseTimestampMs("2026-05-14T10:30:00.000Z"), kNow.toMSecsSinceEpoch());
    EXPECT_EQ(parseTimestampMs("2026-05-14T13:30:00+03:00"), kNow.toMSecsSinceEpoch());
    EXPECT_FALSE(parseTimestampMs("2026-05-14T25:30:00.000Z"));
    EXPECT_FALSE(parseTimestampMs(""));
}

// The report of an open vault, through its store.
class SecurityStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::ensureGuiApp());
        VaultItem weak = login("weak", "abc");
        weak.name = QStringLiteral("Weak one");
        store = std::make_unique<VaultStore>(bridge,
            documentOf({weak, login("ok", kStrong), login("twin1", kStrong2), login("twin2", kStrong2),
                card("card", "06", "2026")}));
    }

    void change(const DocumentChange& change) { store->update(change); }

    static DocumentChange withoutItem(const QString& id)
    {
        return [id](const VaultDocument& d) {
            ItemList items = d.items();
            items.removeIf([&](const VaultItem& i) { return i.id == id; });
            return d.withItems(items);
        };
    }

    ScopedClock clock{kNow};
    ScopedLanguage language{QStringLiteral("en")};
    testing::ManualTimers timers;
    ScopedTimerSource timerSource{timers};
    FakeVault vault;
    NativeBridge bridge{PlatformServices{}, vault.runner()};
    std::unique_ptr<VaultStore> store;
};

TEST_F(SecurityStoreTest, OneAnalysisPerItemsVersionSharedByEveryReader)
{
    SecurityModel page;
    SecurityModel other;
    page.setStore(store.get());
    other.setStore(store.get());
    SecurityAnalysis* analysis = SecurityAnalysis::of(store.get());
    EXPECT_EQ(analysis->runs(), 1);
    EXPECT_EQ(page.weakCount(), 1);
    EXPECT_EQ(other.reusedCount(), 2);

    // A change outside the items leaves the analysis alone.
    change([](const VaultDocument& d) { return d.withCategories(d.categories() + QStringList{"Games"}); });
    analysis->report();
    EXPECT_EQ(analysis->runs(), 1);

    // Deleting the last weak login takes it off the report at once.
    change(withoutItem("weak"));
    EXPECT_EQ(page.weakCount(), 0);
    EXPECT_EQ(other.weakCount(), 0);
    EXPECT_EQ(analysis->runs(), 2);
}

// An analysis started ahead is the one readers get, and only while it is
// still the document's and the day's.
TEST_F(SecurityStoreTest, AnAnalysisStartedAheadIsTakenWhileItStillHolds)
{
    SecurityAnalysis* analysis = SecurityAnalysis::of(store.get());
    analysis->prepare();
    analysis->prepare(); // one at a time
    const auto prepared = analysis->report();
    EXPECT_EQ(analysis->runs(), 1);
    EXPECT_EQ(prepared->weak.size(), 1);
    EXPECT_EQ(prepared->reusedCount(), 2);
    EXPECT_EQ(analysis->report(), prepared);

    // The items change while it runs: a new analysis of the new items.
    analysis->prepare();
    change(withoutItem("weak"));
    const auto afterChange = analysis->report();
    EXPECT_TRUE(afterChange->weak.isEmpty());
    EXPECT_EQ(afterChange->logins.size(), 3);

    // Started on another day than it is read: ages count from the new day.
    EXPECT_TRUE(afterChange->old.isEmpty());
    change(withoutItem("ok"));
    analysis->prepare();
    ScopedClock aYearLater(kNow.addDays(365));
    const int runs = analysis->runs();
    const auto later = analysis->report();
    EXPECT_EQ(analysis->runs(), runs + 1);
    EXPECT_EQ(later->logins.size(), 2);
    EXPECT_EQ(later->old.size(), 2);
    EXPECT_EQ(analysis->report(), later);
}

// An analysis started before the store, from the items of a document being
// opened, is taken over when they are the store's items; otherwise the store
// analyses its own.
TEST_F(SecurityStoreTest, AnEarlyAnalysisOfTheStoresItemsIsTakenOver)
{
    EarlyAnalysis early(kNow);
    early.start(store->data().items());
    SecurityAnalysis* analysis = SecurityAnalysis::of(store.get());
    analysis->prepare(&early);
    const auto taken = analysis->report();
    EXPECT_FALSE(taken->document.isSameAs(store->data())) << "the early one analysed the items alone";
    EXPECT_EQ(taken->weak.size(), 1);
    EXPECT_EQ(taken->reusedCount(), 2);

    // Items that only look the same are not the store's.
    change(withoutItem("weak"));
    EarlyAnalysis stale(kNow);
    stale.start(ItemList(store->data().items().begin(), store->data().items().end()));
    analysis->prepare(&stale);
    EXPECT_TRUE(analysis->report()->document.isSameAs(store->data()));

    // Nor is one that never started.
    change(withoutItem("ok"));
    EarlyAnalysis idle(kNow);
    analysis->prepare(&idle);
    EXPECT_TRUE(analysis->report()->document.isSameAs(store->data()));
}

// An analysis still under way when the store takes it over is not waited for
// by reportIfReady(): reportReady() follows once it ends, on another thread,
// and its report is then at hand. One that the items outran is not told of.
TEST_F(SecurityStoreTest, AnAnalysisUnderWayIsToldOfOnceItEnds)
{
    SecurityAnalysis* analysis = SecurityAnalysis::of(store.get());
    QSignalSpy ready(analysis, &SecurityAnalysis::reportReady);
    std::function<void()> held;
    const auto hold = [&](std::function<void()> work) { held = std::move(work); };

    EarlyAnalysis early(kNow);
    early.start(store->data().items(), hold);
    analysis->prepare(&early);
    EXPECT_EQ(analysis->reportIfReady(), nullptr);
    ASSERT_TRUE(held);
    std::thread(held).join();
    EXPECT_TRUE(ready.isEmpty()) << "told on the thread the report is read on";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ready.size(), 1);
    const auto report = analysis->reportIfReady();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->weak.size(), 1);
    EXPECT_EQ(analysis->runs(), 1);

    EarlyAnalysis outrun(kNow);
    outrun.start(store->data().items(), hold);
    analysis->prepare(&outrun);
    change(withoutItem("weak"));
    std::thread(held).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ready.size(), 1);
    ASSERT_NE(analysis->reportIfReady(), nullptr);
    EXPECT_TRUE(analysis->reportIfReady()->weak.isEmpty());
}

// Runs of items looked at while they were read stand in for looking at them
// again only where they hold the very records: however the runs fell, the
// report is the one the items give.
TEST_F(SecurityStoreTest, RunsLookedAtWhileReadingCountOnlyWhereTheyHold)
{
    const ItemList items = store->data().items();
    const qsizetype n = items.size();
    ASSERT_GE(n, 4);
    const SecurityReport fresh = analyseVault(VaultDocument().withItems(items), kNow);
    const auto run = [&](qsizetype begin, qsizetype end) {
        ItemList part;
        for (qsizetype i = begin; i < end; ++i)
            part.appendShared(items, i);
        return part;
    };
    struct Case {
        const char* what;
        std::function<void(EarlyAnalysis&)> feed;
    };
    const QList<Case> cases{
        {"every item, in two runs",
            [&](EarlyAnalysis& e) {
                e.sliced(run(2, n), 2);
                e.sliced(run(0, 2), 0);
            }},
        {"some items", [&](EarlyAnalysis& e) { e.sliced(run(1, 3), 1); }},
        {"a run one place off", [&](EarlyAnalysis& e) { e.sliced(run(0, n - 1), 1); }},
        {"a run past the end", [&](EarlyAnalysis& e) { e.sliced(run(0, n), 2); }},
    };
    for (const Case& c : cases) {
        EarlyAnalysis early(kNow);
        c.feed(early);
        early.start(items);
        SecurityAnalysis* analysis = SecurityAnalysis::of(store.get());
        analysis->prepare(&early);
        const auto report = analysis->report();
        EXPECT_EQ(report->logins, fresh.logins) << c.what;
        EXPECT_EQ(report->weak, fresh.weak) << c.what;
        EXPECT_EQ(report->weakScores, fresh.weakScores) << c.what;
        EXPECT_EQ(report->reusedIds, fresh.reusedIds) << c.what;
        EXPECT_EQ(report->old, fresh.old) << c.what;
        EXPECT_EQ(report->no2fa, fresh.no2fa) << c.what;
        EXPECT_EQ(report->empty, fresh.empty) << c.what;
        EXPECT_EQ(report->insecureUrl, fresh.insecureUrl) << c.what;
        EXPECT_EQ(report->expiringCards, fresh.expiringCards) << c.what;
        EXPECT_EQ(report->score, fresh.score) << c.what;
        // The next case starts over from a document of its own.
        store->replaceData(store->data().withItems(ItemList()));
        store->replaceData(store->data().withItems(items));
    }
}

TEST_F(SecurityStoreTest, RowsFollowTheDocumentAsAModel)
{
    SecurityModel page;
    QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.setStore(store.get());
    SecurityRowsModel* rows = page.rows();
    EXPECT_EQ(rows->rowCount(), 7); // the headers, all closed

    auto header = [&](SecuritySection::Kind kind) {
        for (const SecurityRow& row : rows->rows())
            if (row.type == SecuritySection::Header && row.section == kind)
                return row;
        return SecurityRow{};
    };
    EXPECT_EQ(header(SecuritySection::Weak).countText, QStringLiteral("1 item"));
    EXPECT_EQ(header(SecuritySection::Reused).countText, QStringLiteral("1 group"));
    EXPECT_EQ(header(SecuritySection::Reused).tone, SecuritySection::Danger);
    EXPECT_EQ(header(SecuritySection::Old).countText, QStringLiteral("No issues"));
    EXPECT_EQ(header(SecuritySection::Old).tone, SecuritySection::Good);
    EXPECT_EQ(header(SecuritySection::Expiring).tone, SecuritySection::Warn);

    // A section without issues does not open; one with issues opens in place.
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    page.toggle(SecuritySection::Old);
    EXPECT_EQ(rows->rowCount(), 7);
    page.toggle(SecuritySection::Reused);
    ASSERT_EQ(rows->rowCount(), 10); // the group's sub-heading and its two logins
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(rows->rows().at(2).type, SecuritySection::GroupHeading);
    EXPECT_EQ(rows->rows().at(2).title, QStringLiteral("Same password on 2 accounts"));
    EXPECT_EQ(rows->rows().at(3).itemId, QStringLiteral("twin1"));
    EXPECT_TRUE(rows->rows().at(4).lastInSection);
    page.toggle(SecuritySection::Weak);
    EXPECT_EQ(rows->rows().at(1).detail, QStringLiteral("Very weak"));

    // Renaming one listed login changes that row alone.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    change([](const VaultDocument& d) {
        ItemList items = d.items();
        items[2].name = QStringLiteral("Renamed");
        return d.withItems(items);
    });
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 4);
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(SecurityStoreTest, OpeningAnItemGoesWhereItIsKept)
{
    SecurityModel page;
    page.setStore(store.get());
    page.open("card");
    EXPECT_EQ(store->page(), QStringLiteral("wallet"));
    EXPECT_EQ(store->focusId(), QStringLiteral("card"));
    page.open("weak");
    EXPECT_EQ(store->page(), QStringLiteral("vault"));
    EXPECT_EQ(store->focusId(), QStringLiteral("weak"));
}

} // namespace
} // namespace lonta
