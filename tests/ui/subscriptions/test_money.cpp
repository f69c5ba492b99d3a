#include "money.h"
#include "schedule.h"
#include "schedule_fixture.h"
#include "translator.h"
#include "vault_document.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace lonta;
using lonta::testing::ScheduleTest;

namespace {

Settings settingsWith(const char* base, CurrencyRates rates = defaultRates())
{
    Settings s;
    s.baseCurrency = QString::fromLatin1(base);
    s.rates = std::move(rates);
    return s;
}

Subscription priced(double price, const char* currency, const char* cycle = "monthly",
    const char* status = "active", double cycleDays = 30)
{
    Subscription s;
    s.price = price;
    s.currency = QString::fromLatin1(currency);
    s.cycle = QString::fromLatin1(cycle);
    s.status = QString::fromLatin1(status);
    s.cycleDays = cycleDays;
    return s;
}

Payment paid(const char* date, double amount, const char* currency)
{
    return newPayment(QString::fromLatin1(date), amount, QString::fromLatin1(currency), false);
}

} // namespace

TEST(Money, BuiltInCurrencies)
{
    EXPECT_EQ(builtInCurrencies(),
        (QStringList{
            QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP")}));
}

TEST(Money, ToBaseCurrency)
{
    auto withoutGbp = defaultRates();
    withoutGbp.remove(QStringLiteral("GBP"));
    auto withChf = defaultRates();
    withChf.insert(QStringLiteral("CHF"), 1);
    auto zeroBase = defaultRates();
    zeroBase[QStringLiteral("USD")] = 0;
    auto noBase = defaultRates();
    noBase.remove(QStringLiteral("USD"));
    auto zeroEur = defaultRates();
    zeroEur[QStringLiteral("EUR")] = 0;

    const struct {
        const char* name;
        double amount;
        const char* code;
        Settings settings;
        double expected;
    } cases[] = {
        {"usdToTry", 10, "USD", settingsWith("TRY"), 410},
        {"eurToUsd", 10, "EUR", settingsWith("USD"), 10.0 * 48 / 41},
        {"tryToUsd", 100, "TRY", settingsWith("USD"), 100.0 / 41},
        {"baseUnchanged", 12.34, "USD", settingsWith("USD"), 12.34},
        {"baseUnchangedAtRateZero", 12.34, "USD", settingsWith("USD", zeroBase), 12.34},
        {"baseUnchangedWithoutRate", 12.34, "USD", settingsWith("USD", noBase), 12.34},
        {"removedGbpCountsOneToOne", 20, "GBP", settingsWith("USD", withoutGbp), 20},
        {"unknownCodeCountsOneToOne", 20, "XYZ", settingsWith("TRY"), 20},
        {"rateZeroCountsOneToOne", 20, "EUR", settingsWith("TRY", zeroEur), 20},
        {"userChfAtOneIsLikeTry", 50, "CHF", settingsWith("TRY", withChf), 50},
        {"userChfAtOneInUsd", 41, "CHF", settingsWith("USD", withChf), 1},
        // A base rate of 0 would divide by zero: it counts as 1.
        {"zeroBaseRateCountsAsOne", 10, "EUR", settingsWith("USD", zeroBase), 480},
        {"missingBaseRateCountsAsOne", 10, "EUR", settingsWith("USD", noBase), 480},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(toBaseCurrency(c.amount, QString::fromLatin1(c.code), c.settings), c.expected)
            << c.name;
}

TEST(Money, MonthlyCostOfEveryCycle)
{
    const struct {
        Subscription sub;
        double expected;
    } cases[] = {
        {priced(10, "USD", "weekly"), 10.0 * 52 / 12},
        {priced(10, "USD", "monthly"), 10},
        {priced(30, "USD", "quarterly"), 10},
        {priced(60, "USD", "semiannual"), 10},
        {priced(120, "USD", "yearly"), 10},
        {priced(30, "USD", "custom", "active", 90), 30 * 30.4375 / 90},
        {priced(30, "USD", "custom", "active", 0), 30.4375},
        {priced(30, "USD", "custom", "active", -5), 30 * 30.4375},
        {priced(30, "USD", "custom", "active", std::nan("")), 30.4375},
        {priced(30, "USD", "biweekly", "active", 15), 30 * 30.4375 / 15}, // unknown cycle: like custom
        {priced(std::nan(""), "USD", "monthly"), 0},
        {priced(std::numeric_limits<double>::infinity(), "USD", "weekly"), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(monthlyCost(c.sub), c.expected)
            << c.sub.cycle.toStdString() << " " << c.sub.cycleDays;
    EXPECT_NEAR(monthlyCost(priced(10, "USD", "weekly")), 43.333, 0.001);
    EXPECT_NEAR(monthlyCost(priced(30, "USD", "custom", "active", 90)), 10.1458, 0.0001);
}

TEST(Money, LiveMonthlyTotalCountsLiveSubscriptionsInTheBaseCurrency)
{
    const SubscriptionList subs{
        priced(10, "USD"), // 410
        priced(120, "TRY", "yearly", "trial"), // 10, a trial at its full price
        priced(99, "USD", "monthly", "paused"), // not live
        priced(99, "EUR", "monthly", "cancelled"), priced(std::nan(""), "EUR"), // broken: 0
        priced(5, "GBP", "custom", "active", 0), // 5 * 30.4375 / 30 * 55
    };
    EXPECT_DOUBLE_EQ(liveMonthlyTotal(subs, settingsWith("TRY")), 410 + 10 + 5 * 30.4375 / 30 * 55);
    EXPECT_DOUBLE_EQ(liveMonthlyTotal({}, settingsWith("TRY")), 0);
}

TEST(Money, TotalPaidConvertsEachPaymentInItsOwnCurrency)
{
    auto sub = priced(10, "USD");
    sub.payments = {paid("2025-01-01", 10, "USD"), paid("2025-02-01", 48, "TRY"),
        paid("2025-03-01", 1, "EUR"), paid("2025-03-02", std::nan(""), "USD")};
    EXPECT_DOUBLE_EQ(totalPaid(sub, settingsWith("TRY")), 410 + 48 + 48);
    EXPECT_DOUBLE_EQ(totalPaid(priced(10, "USD"), settingsWith("TRY")), 0);
}

class MonthlyPaymentTotals : public ScheduleTest { };

TEST_F(MonthlyPaymentTotals, SumsEveryStatusPerMonthWithinTheWindow)
{
    // Today is 2025-03-10: six months run from 2024-10 to 2025-03.
    auto active = priced(10, "USD");
    active.payments = {paid("2024-09-30", 1000, "TRY"), // just before the window
        paid("2024-10-01", 10, "USD"), paid("2025-03-10", 1, "USD"), paid("2025-03-31", 2, "TRY")};
    auto paused = priced(10, "USD", "monthly", "paused");
    paused.payments = {paid("2024-12-24", 100, "TRY")};
    auto cancelled = priced(10, "USD", "monthly", "cancelled");
    cancelled.payments = {paid("2024-12-05", 1, "EUR"), paid("2025-04-01", 500, "TRY"), // after
        paid("", 7, "TRY"), paid("2025-01-15", std::nan(""), "TRY")};
    // Dates that do not start with a year and a month count nowhere.
    for (const char* odd : {"2025-00-15", "2025-13-01", "2025-3-01", "2025/03/01", "202-03-01", "2025-0"})
        paused.payments.append(paid(odd, 1000, "TRY"));
    // Runs of one currency and changes between them convert alike.
    paused.payments.append({paid("2024-11-02", 1, "USD"), paid("2024-11-03", 1, "USD"),
        paid("2024-11-04", 5, "TRY"), paid("2024-11-05", 1, "USD"), paid("2024-11-06", 3, "XYZ")});

    const auto totals = monthlyPaymentTotals({active, paused, cancelled}, settingsWith("TRY"), 6);
    const QList<MonthTotal> expected{
        {QStringLiteral("2024-10"), 410, false},
        {QStringLiteral("2024-11"), 3 * 41 + 5 + 3, false},
        {QStringLiteral("2024-12"), 148, false},
        {QStringLiteral("2025-01"), 0, false},
        {QStringLiteral("2025-02"), 0, false},
        {QStringLiteral("2025-03"), 43, false},
    };
    EXPECT_EQ(totals, expected);
}

TEST_F(MonthlyPaymentTotals, WindowCrossesTheYearAndHandlesEmptyRequests)
{
    setToday(QDate(2025, 1, 31));
    const auto totals = monthlyPaymentTotals({}, settingsWith("TRY"), 3);
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0].key, QStringLiteral("2024-11"));
    EXPECT_EQ(totals[2].key, QStringLiteral("2025-01"));
    EXPECT_TRUE(monthlyPaymentTotals({}, settingsWith("TRY"), 0).isEmpty());
    EXPECT_TRUE(monthlyPaymentTotals({}, settingsWith("TRY"), -2).isEmpty());
}

TEST(Money, FormatMoneyInBothLocales)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        double amount;
        const char* code;
        const char* locale;
        QString expected;
    } cases[] = {
        {410, "TRY", "tr-TR", QStringLiteral("₺410,00")},
        {10.0 * 48 / 41, "USD", "en-US", QStringLiteral("$11.71")},
        {100.0 / 41, "USD", "en-US", QStringLiteral("$2.44")},
        {10.0 * 48 / 41, "USD", "tr-TR", QStringLiteral("$11,71")},
        {1234567.125, "EUR", "tr-TR", QStringLiteral("€1.234.567,13")},
        {1234567.125, "EUR", "en-US", QStringLiteral("€1,234,567.13")},
        {9.5, "GBP", "en-US", QStringLiteral("£9.50")},
        {410, "TRY", "en-US", QStringLiteral("TRY") + nbsp + QStringLiteral("410.00")},
        {0, "usd", "en-US", QStringLiteral("$0.00")}, // codes in either case
        {1234.5, "JPY", "en-US", QStringLiteral("¥1,235")}, // no minor digits
        {1.2345, "KWD", "en-US", QStringLiteral("KWD") + nbsp + QStringLiteral("1.23")}, // three cut to two
        {12.5, "XYZ", "en-US", QStringLiteral("XYZ") + nbsp + QStringLiteral("12.50")}, // unknown: the code
        {12.5, "XYZ", "tr-TR", QStringLiteral("XYZ") + nbsp + QStringLiteral("12,50")},
        {-3.5, "USD", "en-US", QStringLiteral("-$3.50")},
        // Not a currency code: the plain form, in every locale.
        {12.5, "X1Z", "tr-TR", QStringLiteral("12.50 X1Z")},
        {12.5, "X1Z", "en-US", QStringLiteral("12.50 X1Z")},
        {1234.5, "EURO", "tr-TR", QStringLiteral("1234.50 EURO")},
        {3, "ÇŞĞ", "tr-TR", QStringLiteral("3.00 ÇŞĞ")},
        {3, "", "en-US", QStringLiteral("3.00 ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMoney(c.amount, QString::fromUtf8(c.code), QString::fromLatin1(c.locale)), c.expected)
            << c.code << " " << c.locale << " " << c.amount;
}

TEST(Money, FormatMoneyFollowsTheInterfaceLanguage)
{
    const QString before = Translator::currentLanguage();
    Translator::setLanguage(QStringLiteral("tr"));
    EXPECT_EQ(formatMoney(410, QStringLiteral("TRY")), QStringLiteral("₺410,00"));
    Translator::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(formatMoney(10.0 * 48 / 41, QStringLiteral("USD")), QStringLiteral("$11.71"));
    Translator::setLanguage(before);
}
