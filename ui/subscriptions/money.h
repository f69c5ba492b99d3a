#pragma once

#include "vault_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace lonta {

// Money: conversion by the user's rate table, monthly normalisation, totals
// and display. A rate is the value of one unit in Turkish lira, whatever the
// base currency is. A price or amount that is not a finite number counts as 0
// in every sum, so one broken record cannot turn every total into NaN.

// TRY, USD, EUR, GBP: offered first by the editor, in this order.
QStringList builtInCurrencies();

// `amount` of `code` in the base currency of `settings`. The base currency is
// returned as is; a code without a usable rate (missing, 0) counts 1:1; a base
// currency without a usable rate counts as rate 1.
double toBaseCurrency(double amount, const QString& code, const Settings& settings);

// The price normalised to one month, in the subscription's own currency. A
// cycle value this version does not know is costed like `custom`.
double monthlyCost(const Subscription& subscription);

// Sum over the live subscriptions of their monthly cost in the base currency.
double liveMonthlyTotal(const SubscriptionList& subscriptions, const Settings& settings);

// Sum of the subscription's payments in the base currency.
double totalPaid(const Subscription& subscription, const Settings& settings);

// One bar of a monthly series.
struct MonthTotal {
    QString key; // YYYY-MM
    double total = 0;
    bool projected = false;

    bool operator==(const MonthTotal&) const = default;
};

// The payments of every given subscription (whatever its status) summed per
// month in the base currency, for the `months` months that end with the
// current one; oldest first.
QList<MonthTotal> monthlyPaymentTotals(
    const SubscriptionList& subscriptions, const Settings& settings, int months);

// The same in two steps, the first of which needs no settings: which
// payments fall in the `months` months that end with the month of `today`
// (by the month their date starts with, "2025-03-…"), in the order of the
// subscriptions and their payments; then their sums, added in that order.
struct PaymentInMonth {
    qsizetype subscription; // position in the list
    int payment; // position in its payments
    int month; // 0 for the oldest
};
std::vector<PaymentInMonth> paymentsInMonths(const SubscriptionList& subscriptions, QDate today, int months);
QList<MonthTotal> monthTotals(const SubscriptionList& subscriptions, const Settings& settings,
    const std::vector<PaymentInMonth>& payments, QDate today, int months);

// Three ASCII letters, in either case.
bool isCurrencyCode(const QString& code);

// The amount as the locale writes money in that currency ("₺410,00",
// "$11.71"), with the currency's minor digits but never more than two. A
// well-formed code the locale data does not know is written as the code
// ("XYZ 12.50"); a code that is not three letters gives "12.50 X1Z". The first
// form uses the interface's current locale; the second takes a BCP 47 tag.
QString formatMoney(double amount, const QString& code);
QString formatMoney(double amount, const QString& code, const QString& locale);

} // namespace lonta
