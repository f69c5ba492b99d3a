#include "money.h"

#include "clock.h"
#include "icu_text.h"
#include "schedule.h"
#include "translator.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

namespace lonta {

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A rate that can convert: a finite number above 0.
bool usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0;
}

// Building an ICU formatter costs far more than using one, and lists format
// many amounts, so formatters are kept per locale and currency. One cache per
// thread: a formatter is cheap to share but the map is not.
const icu::number::LocalizedNumberFormatter* currencyFormatter(const QString& locale, const QString& code)
{
    thread_local QHash<QString, std::shared_ptr<icu::number::LocalizedNumberFormatter>> cache;
    const QString key = locale + QLatin1Char('|') + code;
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found->get();

    // `code` is three ASCII letters in upper case (isCurrencyCode).
    const char16_t isoCode[4] = {code[0].unicode(), code[1].unicode(), code[2].unicode(), 0};
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(isoCode, status);
    if (U_FAILURE(status))
        return nullptr;
    // The currency's usual minor digits, never more than two.
    const int32_t digits = ucurr_getDefaultFractionDigits(isoCode, &status);
    if (U_FAILURE(status))
        return nullptr;
    auto formatter = std::make_shared<icu::number::LocalizedNumberFormatter>(
        icu::number::NumberFormatter::withLocale(icu_text::locale(locale))
            .unit(unit)
            .precision(icu::number::Precision::fixedFraction(std::clamp(digits, 0, 2)))
            .roundingMode(UNUM_ROUND_HALFUP));
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, formatter);
    return formatter.get();
}

// One payment in the base currency; a broken amount counts as 0.
double paymentInBase(const Payment& payment, const Settings& settings)
{
    return finiteOrZero(toBaseCurrency(finiteOrZero(payment.amount), payment.currency, settings));
}

// The rate of a currency and the base's, which take an amount in it to the
// base currency; nothing when the amount stays as it is (the base itself, or
// no usable rate).
struct RatesToBase {
    double rate;
    double baseRate;
};

std::optional<RatesToBase> ratesToBase(const QString& code, const Settings& settings)
{
    if (code == settings.baseCurrency)
        return std::nullopt;
    const auto rate = settings.rates.constFind(code);
    if (rate == settings.rates.constEnd() || !usableRate(*rate))
        return std::nullopt;
    // A base rate of 0 would divide by zero: it counts as 1, like a missing one.
    const double baseRate = settings.rates.value(settings.baseCurrency, 1.0);
    return RatesToBase{*rate, usableRate(baseRate) ? baseRate : 1.0};
}

double convert(double amount, const std::optional<RatesToBase>& rates)
{
    return rates ? amount * rates->rate / rates->baseRate : amount;
}

// toBaseCurrency() for many amounts, most of them in a few currencies: the
// rates of a currency are looked up once per run of it.
class BaseConverter {
public:
    explicit BaseConverter(const Settings& settings)
        : m_settings(settings)
    {
    }

    double operator()(double amount, const QString& code)
    {
        if (!m_known || code != m_code) {
            m_known = true;
            m_code = code;
            m_rates = ratesToBase(code, m_settings);
        }
        return convert(amount, m_rates);
    }

private:
    const Settings& m_settings;
    bool m_known = false;
    QString m_code;
    std::optional<RatesToBase> m_rates;
};

// The month a day ("YYYY-MM-DD") falls in, counted in months from year 0;
// -1 when it does not start with a year and a month.
int monthIndexOf(const QString& day)
{
    if (day.size() < 7 || day.at(4) != u'-')
        return -1;
    int digits[6];
    for (int i = 0, at = 0; i < 6; ++i, ++at) {
        if (at == 4)
            ++at;
        const char16_t c = day.at(at).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        digits[i] = c - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    if (month < 1 || month > 12)
        return -1;
    return year * 12 + month - 1;
}

QString plainMoney(double amount, const QString& code)
{
    return QString::number(amount, 'f', 2) + QLatin1Char(' ') + code;
}

} // namespace

QStringList builtInCurrencies()
{
    return {QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP")};
}

double toBaseCurrency(double amount, const QString& code, const Settings& settings)
{
    return convert(amount, ratesToBase(code, settings));
}

double monthlyCost(const Subscription& subscription)
{
    const double price = finiteOrZero(subscription.price);
    const QString& cycle = subscription.cycle;
    if (cycle == QLatin1String("weekly"))
        return price * 52 / 12;
    if (cycle == QLatin1String("monthly"))
        return price;
    if (cycle == QLatin1String("quarterly"))
        return price / 3;
    if (cycle == QLatin1String("semiannual"))
        return price / 6;
    if (cycle == QLatin1String("yearly"))
        return price / 12;
    // 30.4375 days: the average month (365.25 / 12).
    return price * 30.4375 / customCycleDays(subscription);
}

double liveMonthlyTotal(const SubscriptionList& subscriptions, const Settings& settings)
{
    double total = 0;
    for (const auto& sub : subscriptions)
        if (isLive(sub))
            total += finiteOrZero(toBaseCurrency(monthlyCost(sub), sub.currency, settings));
    return total;
}

double totalPaid(const Subscription& subscription, const Settings& settings)
{
    double total = 0;
    for (const auto& payment : subscription.payments)
        total += paymentInBase(payment, settings);
    return total;
}

QList<MonthTotal> monthlyPaymentTotals(
    const SubscriptionList& subscriptions, const Settings& settings, int months)
{
    const QDate today = Clock::today();
    return monthTotals(
        subscriptions, settings, paymentsInMonths(subscriptions, today, months), today, months);
}

std::vector<PaymentInMonth> paymentsInMonths(const SubscriptionList& subscriptions, QDate today, int months)
{
    std::vector<PaymentInMonth> found;
    if (months <= 0)
        return found;
    const int firstIndex = today.year() * 12 + today.month() - months;
    qsizetype all = 0;
    for (const Subscription& subscription : subscriptions)
        all += subscription.payments.size();
    found.reserve(all);
    for (qsizetype s = 0; s < subscriptions.size(); ++s) {
        const QList<Payment>& payments = subscriptions.at(s).payments;
        for (qsizetype p = 0; p < payments.size(); ++p) {
            const int month = monthIndexOf(payments.at(p).date);
            const int slot = month - firstIndex;
            if (month >= 0 && slot >= 0 && slot < months)
                found.push_back({s, int(p), slot});
        }
    }
    return found;
}

QList<MonthTotal> monthTotals(const SubscriptionList& subscriptions, const Settings& settings,
    const std::vector<PaymentInMonth>& payments, QDate today, int months)
{
    QList<MonthTotal> result;
    if (months <= 0)
        return result;
    const QDate currentMonth(today.year(), today.month(), 1);
    result.reserve(months);
    for (int t = 0; t < months; ++t) {
        MonthTotal month;
        const QDate first = currentMonth.addMonths(t - (months - 1));
        month.key = QStringLiteral("%1-%2").arg(first.year()).arg(first.month(), 2, 10, QLatin1Char('0'));
        result.append(month);
    }
    BaseConverter inBase(settings);
    for (const PaymentInMonth& at : payments) {
        const Payment& payment = subscriptions.at(at.subscription).payments.at(at.payment);
        result[at.month].total += finiteOrZero(inBase(finiteOrZero(payment.amount), payment.currency));
    }
    return result;
}

bool isCurrencyCode(const QString& code)
{
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

QString formatMoney(double amount, const QString& code)
{
    return formatMoney(amount, code, Translator::currentLocale());
}

QString formatMoney(double amount, const QString& code, const QString& locale)
{
    if (!isCurrencyCode(code))
        return plainMoney(amount, code);
    const auto* formatter = currencyFormatter(locale, code.toUpper());
    if (!formatter)
        return plainMoney(amount, code);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter->formatDouble(amount, status).toString(status);
    if (U_FAILURE(status))
        return plainMoney(amount, code);
    return icu_text::fromIcu(text);
}

} // namespace lonta
