#include "security_report.h"

#include "clock.h"
#include "strength.h"
#include "vault_items.h"
#include "vault_store.h"

#include <QHash>
#include <QThreadPool>
#include <utility>

namespace lonta {

namespace {

// Two or four ASCII digits at `at`, or -1.
int digitsAt(const QString& text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form the app writes ("2025-03-05T09:12:44.120Z"), read without the
// general parser: a large vault has thousands of these.
std::optional<qint64> parseCanonical(const QString& text)
{
    if (text.size() != 24 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T'
        || text.at(13) != u':' || text.at(16) != u':' || text.at(19) != u'.' || text.at(23) != u'Z')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int ms = digitsAt(text, 20, 3);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    return (date.toJulianDay() - kUnixEpochJulianDay) * 86400000LL + hour * 3600000LL + minute * 60000LL
        + second * 1000LL + ms;
}

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool hasInsecureAddress(const QStringList& urls)
{
    static const QString scheme = QStringLiteral("http://");
    for (const QString& url : urls) {
        if (QStringView(url).trimmed().startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

std::optional<qint64> parseTimestampMs(const QString& text)
{
    if (auto fast = parseCanonical(text))
        return fast;
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toMSecsSinceEpoch();
}

SecurityReport analyseVault(const VaultDocument& document, const QDateTime& now)
{
    SecurityReport report;
    report.document = document;
    const ItemList& items = document.items();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QDate today = now.toLocalTime().date();

    // Each distinct password is rated once and grouped by its exact text.
    struct Group {
        QString password;
        QList<qsizetype> logins;
        int score = 0;
    };
    QList<Group> groups;
    QHash<QString, qsizetype> groupOf;
    struct Passworded {
        qsizetype position;
        qsizetype group;
        bool weakOrOld;
    };
    QList<Passworded> passworded;

    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaultItem& item = items.at(i);
        if (item.isCard()) {
            const auto left = cardMonthsLeft(item, today);
            if (left && *left <= 2)
                report.expiringCards.append(i);
            continue;
        }
        if (!item.isLogin())
            continue;
        report.logins.append(i);
        if (hasInsecureAddress(item.urls))
            report.insecureUrl.append(i);
        if (item.password.isEmpty()) {
            report.empty.append(i);
            continue;
        }

        auto found = groupOf.constFind(item.password);
        qsizetype group;
        if (found == groupOf.constEnd()) {
            group = groups.size();
            groupOf.insert(item.password, group);
            groups.append({item.password, {}, estimateStrength(item.password).score});
        } else {
            group = *found;
        }
        groups[group].logins.append(i);

        const int score = groups.at(group).score;
        const bool weak = score <= 1;
        if (weak) {
            report.weak.append(i);
            report.weakScores.append(score);
        }
        const auto changed = parseTimestampMs(item.passwordUpdatedAt);
        const bool old = changed && nowMs - *changed > kOldPasswordMs;
        if (old)
            report.old.append(i);
        if (isBlank(item.totp))
            report.no2fa.append(i);
        passworded.append({i, group, weak || old});
    }

    if (!passworded.isEmpty()) {
        qsizetype healthy = 0;
        for (const Passworded& login : passworded) {
            if (!login.weakOrOld && groups.at(login.group).logins.size() < 2)
                ++healthy;
        }
        report.score = qRound(100.0 * double(healthy) / double(passworded.size()));
    }

    for (Group& group : groups) {
        if (group.logins.size() < 2)
            continue;
        for (const qsizetype position : group.logins)
            report.reusedIds.insert(items.at(position).id);
        report.reused.append({std::move(group.password), std::move(group.logins)});
    }
    return report;
}

SecurityReport analyseVault(const VaultDocument& document)
{
    return analyseVault(document, Clock::now());
}

namespace {

// The analysis of `document` at `now` on a pool thread. The task holds its
// own copy of the (immutable) document.
std::future<std::shared_ptr<const SecurityReport>> analyseOnPool(VaultDocument document, QDateTime now)
{
    auto promise = std::make_shared<std::promise<std::shared_ptr<const SecurityReport>>>();
    auto future = promise->get_future();
    QThreadPool::globalInstance()->start([promise, document = std::move(document), now = std::move(now)] {
        promise->set_value(std::make_shared<const SecurityReport>(analyseVault(document, now)));
    });
    return future;
}

} // namespace

SecurityAnalysis::SecurityAnalysis(VaultStore* store)
    : QObject(store)
    , m_store(store)
{
    connect(store, &VaultStore::itemsChanged, this, [this] {
        m_report.reset();
        m_pending = {};
        emit changed();
    });
}

EarlyAnalysis::EarlyAnalysis(QDateTime now)
    : m_now(std::move(now))
{
}

void EarlyAnalysis::start(const ItemList& items)
{
    // The report keeps a document of these items alone: they are all that is
    // analysed, and the store's document will share them.
    std::future<Report> pending = analyseOnPool(VaultDocument().withItems(items), m_now);
    const std::scoped_lock lock(m_mutex);
    m_pending = std::move(pending);
}

void SecurityAnalysis::prepare(EarlyAnalysis* early)
{
    if (!m_store || m_pending.valid())
        return;
    if (early) {
        const std::scoped_lock lock(early->m_mutex);
        if (early->m_pending.valid()) {
            m_pending = std::move(early->m_pending);
            m_pendingDay = early->m_now.toLocalTime().date();
            return;
        }
    }
    const QDateTime now = Clock::now();
    m_pendingDay = now.toLocalTime().date();
    m_pending = analyseOnPool(m_store->data(), now);
}

SecurityAnalysis* SecurityAnalysis::of(VaultStore* store)
{
    if (!store)
        return nullptr;
    if (auto* existing = store->findChild<SecurityAnalysis*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new SecurityAnalysis(store);
}

std::shared_ptr<const SecurityReport> SecurityAnalysis::report()
{
    if (!m_store)
        return std::make_shared<const SecurityReport>();
    const QDate today = Clock::today();
    const VaultDocument& current = m_store->data();
    // Unchanged items analyse the same; subscriptions and settings do not
    // count.
    if (m_report && m_day == today && m_report->document.items().isSharedWith(current.items()))
        return m_report;
    Report prepared = m_pending.valid() ? std::exchange(m_pending, {}).get() : nullptr;
    if (prepared && m_pendingDay == today && prepared->document.items().isSharedWith(current.items()))
        m_report = std::move(prepared);
    else
        m_report = std::make_shared<const SecurityReport>(analyseVault(current));
    m_day = today;
    ++m_runs;
    return m_report;
}

} // namespace lonta
