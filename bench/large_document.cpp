/*
 * Builds synthetic vault data for benchmarks out of running indexes and one seeded random
 * sequence. Folders come first because items point at them; items come next and leave behind the
 * ids of their cards and logins, which the subscriptions then link to. All random draws share that
 * one sequence, so adding, dropping or reordering a draw changes everything generated after it.
 * The overdue subscriptions use no randomness: each follows from its index, the number of cycles
 * and the given day.
 */
#include "large_document.h"

#include <QStringList>
#include <random>

namespace lonta::bench {

namespace {

// Names with and without Turkish letters, so that searching and sorting meet both.
const QStringList kWords{QStringLiteral("Netflix"), QStringLiteral("GitHub"), QStringLiteral("İş Bankası"),
    QStringLiteral("Spotify"), QStringLiteral("Şirket e-posta"), QStringLiteral("Amazon"),
    QStringLiteral("Dropbox"), QStringLiteral("Çalışma"), QStringLiteral("Google"), QStringLiteral("Apple"),
    QStringLiteral("Trendyol"), QStringLiteral("Steam"), QStringLiteral("Notion"), QStringLiteral("Figma"),
    QStringLiteral("Öğrenci"), QStringLiteral("Garanti")};
// Repeated entries act as weights: a uniform pick gives "monthly" two times in seven.
const QStringList kCycles{QStringLiteral("monthly"), QStringLiteral("monthly"), QStringLiteral("yearly"),
    QStringLiteral("weekly"), QStringLiteral("quarterly"), QStringLiteral("daily"), QStringLiteral("custom")};
// Weighted the same way: half of the picks are "active".
const QStringList kStatuses{QStringLiteral("active"), QStringLiteral("active"), QStringLiteral("active"),
    QStringLiteral("trial"), QStringLiteral("paused"), QStringLiteral("cancelled")};
const QStringList kCurrencies{QStringLiteral("TRY"), QStringLiteral("USD"), QStringLiteral("EUR")};
const QStringList kBrands{
    QStringLiteral("visa"), QStringLiteral("mastercard"), QStringLiteral("amex"), QStringLiteral("troy")};

// A plain calendar date, such as 2026-05-14.
QString day(QDate date)
{
    return date.toString(Qt::ISODate);
}

// Midnight UTC of the date, such as 2026-05-14T00:00:00.000Z. Fixing UTC keeps the machine's time
// zone out of the document.
QString stamp(QDate date)
{
    return date.startOfDay(Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

const VaultDocument& defaultLargeDocument()
{
    // Built on the first call, which bears the whole cost; later calls return the same object. The
    // reference stays good until the process exits.
    static const VaultDocument document = makeLargeDocument();
    return document;
}

VaultDocument makeLargeDocument(const LargeDocumentShape& shape)
{
    // The C++ standard fixes this engine's output for a given seed, so the sequence is the same on
    // every platform. The standard distributions carry no such promise; the plain remainder in
    // pick keeps it.
    std::mt19937 random(20261214);
    // Gives 0 to below - 1. `below` has to be positive, as zero would divide by zero; callers
    // check possibly empty lists first.
    const auto pick = [&random](int below) { return int(random() % unsigned(below)); };
    // Takes one of three neighbouring words and wraps at the end: with 16 words, i = 15 and a pick
    // of 2 give word 1.
    const auto word = [&](int i) { return kWords.at((i + pick(3)) % kWords.size()); };

    QList<Folder> folders;
    for (int f = 0; f < shape.folders; ++f) {
        Folder folder;
        folder.id = QStringLiteral("folder-%1").arg(f);
        folder.name = QStringLiteral("%1 %2").arg(kWords.at(f % kWords.size())).arg(f);
        folders.append(folder);
    }

    ItemList items;
    items.reserve(shape.items);
    QStringList cardIds;
    QStringList loginIds;
    for (int i = 0; i < shape.items; ++i) {
        const int kind = i % 10; // 0-6 login, 7 card, 8 identity, 9 note
        const QString type = kind < 7 ? QStringLiteral("login")
            : kind == 7               ? QStringLiteral("card")
            : kind == 8               ? QStringLiteral("identity")
                                      : QStringLiteral("note");
        VaultItem item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.type = type;
        item.name = QStringLiteral("%1 %2").arg(word(i)).arg(i);
        // About a third of the items get a folder. Testing the folder count first keeps pick(0)
        // from being reached when there are none.
        item.folderId = shape.folders > 0 && pick(3) == 0 ? folders.at(pick(shape.folders)).id : QString();
        item.favorite = pick(20) == 0;
        item.notes = pick(4) == 0 ? QStringLiteral("Notes for %1\nsecond line").arg(i) : QString();
        const QDate created = shape.today.addDays(-pick(900));
        item.createdAt = stamp(created);
        item.updatedAt = stamp(created.addDays(pick(100)));
        if (pick(8) == 0) {
            CustomField field;
            field.id = QStringLiteral("field-%1").arg(i);
            field.label = QStringLiteral("PIN");
            // 1000 to 9999, so there are four digits without padding.
            field.value = QString::number(1000 + pick(9000));
            field.hidden = true;
            item.fields.append(field);
        }
        if (type == QLatin1String("login")) {
            item.username = QStringLiteral("user%1@example.com").arg(i);
            // One in ten weak, one in ten shared with a neighbour, the rest strong.
            const int strength = pick(10);
            // The weak ones repeat among 50 texts: items 1 and 51 would both get "password1". The
            // shared ones use i / 3, so items 30, 31 and 32 all map to 10 and match when more than
            // one of them draws a 1. The strong ones differ by item; i * 7919 fits an int up to i
            // = 271,181.
            item.password = strength == 0 ? QStringLiteral("password%1").arg(i % 50)
                : strength == 1           ? QStringLiteral("Shared-Secret-%1!").arg(i / 3)
                                          : QStringLiteral("kT9#vQ2m-%1-xR7p!Lw").arg(i * 7919);
            item.urls = {QStringLiteral("https://%1.example.com/login").arg(i)};
            if (pick(5) == 0)
                item.totp = QStringLiteral("JBSWY3DPEHPK3PXP");
            item.passwordUpdatedAt = stamp(created.addDays(pick(600)));
            // The count, 0 to 3, is drawn once when the loop starts. It runs downwards, so the
            // highest number is appended first.
            for (int h = pick(4); h > 0; --h) {
                PasswordHistoryEntry entry;
                entry.password = QStringLiteral("old-%1-%2").arg(i).arg(h);
                entry.date = stamp(created);
                item.passwordHistory.append(entry);
            }
            loginIds.append(item.id);
        } else if (type == QLatin1String("card")) {
            item.cardholder = QStringLiteral("AYŞE YILMAZ");
            // The last group keeps four digits at any index: item 7 ends in 1007, item 9997 in
            // 1997.
            item.number = QStringLiteral("4111 1111 1111 %1").arg(1000 + i % 9000);
            item.brand = kBrands.at(pick(kBrands.size()));
            item.expMonth = QString::number(1 + pick(12));
            // From last year to four years ahead, 2025 to 2030 for a 2026 `today`, so some cards
            // have expired.
            item.expYear = QString::number(shape.today.year() - 1 + pick(6));
            item.cvv = QString::number(100 + pick(900));
            item.bank = word(i);
            item.color = QStringLiteral("indigo");
            item.kind = pick(2) ? QStringLiteral("credit") : QStringLiteral("debit");
            cardIds.append(item.id);
        } else if (type == QLatin1String("identity")) {
            item.firstName = QStringLiteral("Ayşe");
            item.lastName = QStringLiteral("Yılmaz %1").arg(i);
            item.email = QStringLiteral("ayse%1@example.com").arg(i);
            item.phone = QStringLiteral("+90 555 000 %1").arg(1000 + i % 9000);
            item.city = QStringLiteral("İstanbul");
            item.country = QStringLiteral("Türkiye");
        }
        // Notes match none of the branches above and keep just the fields common to all types.
        items.append(item);
    }

    SubscriptionList subscriptions;
    subscriptions.reserve(shape.subscriptions);
    for (int s = 0; s < shape.subscriptions; ++s) {
        Subscription sub;
        sub.id = QStringLiteral("sub-%1").arg(s);
        sub.name = QStringLiteral("%1 %2").arg(word(s)).arg(s);
        sub.url = QStringLiteral("https://service%1.example.com").arg(s);
        sub.category = defaultCategories().at(s % defaultCategories().size());
        // 4.99 up to about 104.66, in steps of a third, so many prices do not end at two decimals.
        sub.price = 4.99 + pick(300) / 3.0;
        sub.currency = kCurrencies.at(pick(kCurrencies.size()));
        sub.cycle = kCycles.at(pick(kCycles.size()));
        // Set for every cycle, not just "custom": 10 to 89 days.
        sub.cycleDays = 10 + pick(80);
        sub.status = kStatuses.at(pick(kStatuses.size()));
        const QDate start = shape.today.addDays(-30 - pick(700));
        sub.startDate = day(start);
        // 0 to 59 days ahead, so nothing is overdue on `today`.
        sub.nextBillingDate = day(shape.today.addDays(pick(60)));
        if (sub.status == QLatin1String("trial"))
            sub.trialEndsAt = day(shape.today.addDays(pick(14)));
        if (sub.status == QLatin1String("cancelled"))
            sub.cancelledAt = day(shape.today.addDays(-pick(90)));
        // A small document may hold no card: the first is item 7, so fewer than eight items give
        // none. The emptiness test has to come before the draws.
        if (!cardIds.isEmpty() && pick(2) == 0)
            sub.cardId = cardIds.at(pick(cardIds.size()));
        if (!loginIds.isEmpty() && pick(3) == 0)
            sub.loginId = loginIds.at(pick(loginIds.size()));
        sub.reminderDays = 3;
        // Newest first, one a month: for 2026-05-14, p = 0 is 2026-04-14 and p = 11 is 2025-05-14.
        // Each repeats the subscription's own price and currency.
        for (int p = 0; p < shape.paymentsPerSubscription; ++p) {
            Payment payment;
            payment.id = QStringLiteral("pay-%1-%2").arg(s).arg(p);
            payment.date = day(shape.today.addMonths(-p - 1));
            payment.amount = sub.price;
            payment.currency = sub.currency;
            payment.isAuto = pick(2) == 0;
            sub.payments.append(payment);
        }
        sub.createdAt = stamp(start);
        sub.updatedAt = stamp(start);
        subscriptions.append(sub);
    }

    return defaultDocument().withFolders(folders).withItems(items).withSubscriptions(subscriptions);
}

SubscriptionList makeOverdueSubscriptions(int count, int cycles, QDate today)
{
    SubscriptionList subscriptions;
    subscriptions.reserve(count);
    for (int i = 0; i < count; ++i) {
        Subscription sub;
        sub.id = QStringLiteral("sub-%1").arg(i);
        sub.name = QStringLiteral("Service %1").arg(i);
        sub.price = 9.99 + i % 7;
        sub.currency = i % 3 == 0 ? QStringLiteral("USD") : QStringLiteral("TRY");
        sub.status = i % 10 == 0 ? QStringLiteral("trial") : QStringLiteral("active");
        QDate next;
        // Steps back by whole cycles of the schedule's own length. With 3 cycles and 2026-05-14,
        // the dates are 2026-05-11, 2026-04-23, 2026-02-14 and 2025-08-14. A daily schedule is
        // written as "custom" with a length of one day.
        switch (i % 4) {
        case 0:
            sub.cycle = QStringLiteral("custom");
            sub.cycleDays = 1;
            next = today.addDays(-cycles);
            break;
        case 1:
            sub.cycle = QStringLiteral("weekly");
            next = today.addDays(-7 * cycles);
            break;
        case 2:
            sub.cycle = QStringLiteral("monthly");
            next = today.addMonths(-cycles);
            break;
        default:
            sub.cycle = QStringLiteral("quarterly");
            next = today.addMonths(-3 * cycles);
            break;
        }
        // The start is also the first unpaid billing date, and no payments are added, so the whole
        // overdue span is still to be worked through.
        sub.startDate = day(next);
        sub.nextBillingDate = day(next);
        subscriptions.append(sub);
    }
    return subscriptions;
}

} // namespace lonta::bench
