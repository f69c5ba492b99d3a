#pragma once

#include "vault_document.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lonta {

class VaultStore;

// Logins sharing one password, in the order their password first occurs.
struct ReusedGroup {
    QString password;
    QList<qsizetype> logins; // positions in the analysed document's items
};

// The health check of a vault. Every list holds positions in the items of
// `document` (the analysed one, kept so that the positions stay valid) and
// keeps document order.
struct SecurityReport {
    VaultDocument document;
    QList<qsizetype> logins;
    QList<qsizetype> weak; // non-empty passwords scoring 0 or 1
    QList<int> weakScores; // the strength score of each entry of `weak`
    QList<ReusedGroup> reused; // groups of two or more
    QSet<QString> reusedIds; // ids of every login in `reused`
    QList<qsizetype> old; // password changed more than 365 days ago
    QList<qsizetype> no2fa; // a password but no one-time-code key
    QList<qsizetype> empty; // logins without a password
    QList<qsizetype> insecureUrl; // an address starting with http://
    QList<qsizetype> expiringCards; // expired or expiring within two months
    int score = 100; // healthy share of the passworded logins, 0 to 100

    const VaultItem& item(qsizetype position) const { return document.items().at(position); }
    // The number of logins in reuse groups (accounts, not groups).
    int reusedCount() const { return int(reusedIds.size()); }
};

inline constexpr qint64 kOldPasswordMs = 365LL * 24 * 60 * 60 * 1000;

// Milliseconds since the epoch of an IsoTimestamp; nothing when it cannot be
// read.
std::optional<qint64> parseTimestampMs(const QString& text);

// The analysis of a document at `now`; the overload without a time reads the
// shared clock. Pure: nothing is kept between calls.
SecurityReport analyseVault(const VaultDocument& document, const QDateTime& now);
SecurityReport analyseVault(const VaultDocument& document);

// The end of an analysis under way, for a reader on another thread to hear
// of.
class AnalysisEnd {
public:
    // On the analysing thread, once the report is there.
    void reach();
    // `then` is called on the thread that reaches the end, once it does;
    // false, and never called, when the end has been reached already.
    bool onReach(std::function<void()> then);

private:
    std::mutex m_mutex;
    bool m_reached = false;
    std::function<void()> m_then;
};

// An analysis started before its store exists, from the items of a document
// still being opened (OpeningHooks); the store's analysis takes it over in
// prepare(). `start` may be called from any thread; a later call replaces an
// earlier one. The moment it analyses at is fixed when it is made.
class EarlyAnalysis {
public:
    explicit EarlyAnalysis(QDateTime now);
    ~EarlyAnalysis();

    // Looks at a run of the items being read, on the thread that read them
    // (OpeningHooks::itemsSliced), at what each shows on its own (the
    // strength of its password, its age): start() then has only to bring
    // them together. Any thread, several at once.
    void sliced(const ItemList& items, qsizetype first);
    // Brings the runs together into the report of `items`. Started in a task
    // of the vault worker (the opening), it is made on that thread once the
    // opening has answered: the opened document's first page does not wait
    // for it, and a thread woken for it may be given the core that the
    // opening or the GUI thread runs on. Elsewhere it is made on a thread of
    // the opening pool. `run`, when given, is handed the work instead.
    using Runner = std::function<void(std::function<void()>)>;
    void start(const ItemList& items, const Runner& run = {});

    struct Run; // what sliced() found

private:
    friend class SecurityAnalysis;
    using Report = std::shared_ptr<const SecurityReport>;

    const QDateTime m_now;
    const QDate m_today;
    const qint64 m_nowMs;
    std::mutex m_mutex;
    std::future<Report> m_pending;
    std::shared_ptr<AnalysisEnd> m_end; // of m_pending
    std::vector<std::shared_ptr<const Run>> m_runs;
};

// The one analysis of the open vault, shared by every screen that shows it
// (the security report and the dashboard): made when first asked for after
// the items changed, and again on a new day, since ages and expiry dates move
// with the calendar. It belongs to its store and goes with it at lock, so no
// analysis of a closed vault stays behind in memory.
class SecurityAnalysis : public QObject {
    Q_OBJECT

public:
    // The store's analysis, made on first use.
    static SecurityAnalysis* of(VaultStore* store);

    // The report of the store's current document.
    std::shared_ptr<const SecurityReport> report();
    // The same when it is at hand without waiting; none while the analysis
    // that prepare() started is still under way, and reportReady() follows
    // once it ends.
    std::shared_ptr<const SecurityReport> reportIfReady();

    // Starts the analysis of the store's current document on a pool thread,
    // for report() to take (waiting for the rest of it if need be) instead
    // of making it then: a vault just opened has its screens to build
    // meanwhile. A report that is no longer the document's is dropped. With
    // an early analysis that has started, that one is taken instead. Its
    // end is told by reportReady().
    void prepare(EarlyAnalysis* early = nullptr);

    // How many times an analysis was made (tests: readers share one).
    int runs() const { return m_runs; }

signals:
    // The items changed: the next report() is a new one.
    void changed();
    // The analysis that prepare() started has ended.
    void reportReady();

private:
    explicit SecurityAnalysis(VaultStore* store);

    using Report = std::shared_ptr<const SecurityReport>;

    bool holds(const Report& report, const QDate& day, const QDate& today) const;
    void hearEnd(const std::shared_ptr<AnalysisEnd>& end);

    QPointer<VaultStore> m_store;
    Report m_report;
    QDate m_day;
    std::future<Report> m_pending; // of prepare(), for m_pendingDay
    QDate m_pendingDay;
    quint64 m_prepared = 0; // which analysis prepare() started last
    int m_runs = 0;
};

} // namespace lonta
