#include "vault_store.h"

#include "native_bridge.h"
#include "secret_text.h"
#include "translator.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJSEngine>
#include <QJsonObject>
#include <QQmlEngine>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lonta {

namespace {

QString kindOf(const QString& kind)
{
    if (kind == QLatin1String("success") || kind == QLatin1String("error"))
        return kind;
    return QStringLiteral("info");
}

// Opens document text through a UTF-8 copy that is wiped afterwards.
std::optional<VaultDocument> openText(const QString& text, QString* error)
{
    const Utf8Secret utf8(text);
    std::optional<VaultDocument> document = openDocumentText(utf8.bytes(), error);
    if (!document && error && error->isEmpty())
        *error = QStringLiteral("invalid_vault");
    return document;
}

} // namespace

VaultStore::VaultStore(NativeBridge& bridge, VaultDocument document, QObject* parent)
    : QObject(parent)
    , m_bridge(&bridge)
    , m_data(std::move(document))
    , m_settingsMap(m_data.settings().toFullJson().toVariantMap())
{
    m_saveTimer = bridge.timerSource().makeTimer([this] { flush(); });
}

VaultStore::~VaultStore()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}

void VaultStore::update(const DocumentChange& change)
{
    VaultDocument next = change(m_data);
    if (next.isSameAs(m_data))
        return;
    if (m_restoring) {
        m_held.push_back(change); // for the restored document, once it is in place
    } else if (m_final) {
        // Locking: the lock writes the newest document it finds when its
        // turn comes. Once it has taken one, the vault is locking and no
        // save can reach it any more.
        if (!m_final->offer(next))
            m_missedFinal = true;
    } else {
        m_pending = next;
        if (!m_locking)
            m_saveTimer->start(saveDelayMs);
    }
    setSaveState(SaveState::Saving);
    setData(std::move(next));
}

void VaultStore::replaceData(VaultDocument document)
{
    m_saveTimer->stop();
    m_pending.reset();
    setSaveState(SaveState::Saved);
    setData(std::move(document));
}

void VaultStore::setData(VaultDocument next)
{
    const VaultDocument before = std::exchange(m_data, std::move(next));
    ++m_revision;
    // The with...() builders share every list they do not replace, so an
    // untouched part costs one pointer comparison.
    const bool items = !m_data.items().isSharedWith(before.items());
    const bool folders = !m_data.folders().isSharedWith(before.folders());
    const bool subscriptions = !m_data.subscriptions().isSharedWith(before.subscriptions());
    const bool categories = !m_data.categories().isSharedWith(before.categories());
    const bool notified = !m_data.notified().isSharedWith(before.notified());
    const bool settings = !(m_data.settings() == before.settings());
    if (settings)
        m_settingsMap = m_data.settings().toFullJson().toVariantMap();
    if (items)
        emit itemsChanged();
    if (folders)
        emit foldersChanged();
    if (subscriptions)
        emit subscriptionsChanged();
    if (categories)
        emit categoriesChanged();
    if (notified)
        emit notifiedChanged();
    if (settings)
        emit settingsChanged();
    emit dataChanged();
}

QString VaultStore::replaceDataText(const QString& text)
{
    QString error;
    std::optional<VaultDocument> document = openText(text, &error);
    if (!document)
        return error;
    replaceData(std::move(*document));
    return {};
}

void VaultStore::restore(const QString& path, const QString& password, BridgeCallback done)
{
    if (m_restoring || m_locking) {
        const QString failure = m_locking ? QStringLiteral("vault_locked") : QStringLiteral("busy");
        QMetaObject::invokeMethod(
            this,
            [failure, done = std::move(done)] {
                if (done)
                    done(BridgeResult::failure(failure));
            },
            Qt::QueuedConnection);
        return;
    }
    // What is pending belongs to the vault as it is now: it goes first, under
    // the present key, and the worker runs the import after it.
    m_saveTimer->stop();
    flush();
    m_restoring = true;
    emit restoringChanged();
    QPointer<VaultStore> self(this);
    m_bridge->importDocument(path, password, [self, done = std::move(done)](const BridgeResult& result) {
        if (self)
            self->onRestoreAnswered(result, done);
        else if (done)
            done(result.ok ? BridgeResult::success() : result);
    });
}

void VaultStore::restore(const QString& path, const QString& password, const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(this);
    restore(path, password, [engine, callback](const BridgeResult& result) {
        if (!engine || !callback.isCallable())
            return;
        QJSValue answer = engine->newObject();
        answer.setProperty(QStringLiteral("ok"), result.ok);
        answer.setProperty(QStringLiteral("error"), result.error);
        const QJSValue outcome = callback.call({answer});
        if (outcome.isError())
            qWarning().noquote() << "VaultStore: a restore callback failed:" << outcome.toString();
    });
}

void VaultStore::onRestoreAnswered(const BridgeResult& result, const BridgeCallback& done)
{
    m_restoring = false;
    const std::vector<DocumentChange> held = std::exchange(m_held, {});
    BridgeResult answer = result.ok ? BridgeResult::success() : result; // the document stays here
    bool unreadable = false;
    if (result.ok) {
        if (result.document) {
            replaceData(*result.document);
            for (const DocumentChange& change : held)
                update(change);
        } else {
            // The vault holds the backup now: the old document must not be
            // written over it, and the screens cannot show the new one.
            answer = BridgeResult::failure(result.error);
            unreadable = true;
        }
    } else if (!held.empty()) {
        // The vault is as it was: what changed meanwhile is saved as usual.
        m_pending = m_data;
        if (!m_locking)
            m_saveTimer->start(saveDelayMs);
    }
    emit restoringChanged();
    if (done)
        done(answer);
    if (unreadable) {
        m_saveTimer->stop();
        m_pending.reset();
        setSaveState(SaveState::Saved);
        if (!m_locking) {
            m_locking = true;
            emit lockingChanged();
        }
    }
    if (m_locking)
        startLock();
    wake();
}

void VaultStore::updateSettings(const QVariantMap& changes)
{
    // By value: a change may run again on a restored document.
    update([changes](const VaultDocument& document) {
        const QJsonObject before = document.settings().toFullJson();
        QJsonObject after = before;
        QJsonObject stored = document.settings().toJson();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            after.insert(it.key(), QJsonValue::fromVariant(it.value()));
            stored.insert(it.key(), QJsonValue::fromVariant(it.value()));
        }
        if (after == before)
            return document;
        return document.withSettings(Settings::fromJson(stored, document.settings().rates.keys()));
    });
}

QString VaultStore::saveStateText() const
{
    switch (m_saveState) {
    case SaveState::Saved:
        return QStringLiteral("saved");
    case SaveState::Saving:
        return QStringLiteral("saving");
    case SaveState::Error:
        return QStringLiteral("error");
    }
    return {};
}

void VaultStore::setSaveState(SaveState state)
{
    if (m_saveState == state)
        return;
    m_saveState = state;
    emit saveStateChanged();
}

void VaultStore::navigate(const QString& page, const QString& focusId)
{
    m_page = page;
    m_focusId = focusId;
    emit navChanged(); // also for the same page: a new focusId must reach it
}

void VaultStore::flush()
{
    // While restoring nothing is pending (changes are held), and while
    // locking the lock writes the newest document itself.
    if (!m_pending || m_restoring || m_locking)
        return;
    const VaultDocument document = std::move(*m_pending);
    m_pending.reset();
    ++m_savesOutstanding;
    QPointer<VaultStore> self(this);
    // Serialised on the worker: the document is an immutable value.
    m_bridge->save(document, [self](const BridgeResult& result) {
        if (self)
            self->onSaveAnswered(result.ok, result.error);
    });
}

void VaultStore::onSaveAnswered(bool ok, const QString& error)
{
    --m_savesOutstanding;
    if (ok) {
        // A newer change still pending or still on its way to the disk is
        // not saved yet.
        const bool newer = m_pending || m_savesOutstanding > 0 || m_restoring || !m_held.empty();
        setSaveState(newer ? SaveState::Saving : SaveState::Saved);
    } else {
        showSaveFailed(error);
    }
    wake();
}

void VaultStore::showSaveFailed(const QString& error)
{
    setSaveState(SaveState::Error);
    toast(translate(
              QStringLiteral("toast.saveFailed"), {{QStringLiteral("error"), m_bridge->errorMessage(error)}}),
        QStringLiteral("error"));
}

void VaultStore::wake()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}

bool VaultStore::flushAndWait(int timeoutMs)
{
    m_saveTimer->stop();
    // A change whose save failed is written nowhere else: try once more.
    if (!m_pending && m_saveState == SaveState::Error && !m_locking && !m_restoring)
        m_pending = m_data;
    const QDeadlineTimer deadline(timeoutMs);
    QPointer<VaultStore> self(this);
    const auto busy = [this] { return m_savesOutstanding > 0 || m_restoring || m_lockOutstanding; };
    for (;;) {
        // A restore's answer can leave changes to save.
        flush();
        m_saveTimer->stop();
        if (!busy() || deadline.hasExpired())
            break;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
        m_waitLoop = &loop;
        loop.exec();
        if (!self)
            return false;
        m_waitLoop = nullptr;
    }
    return !busy() && !m_pending && m_saveState == SaveState::Saved;
}

void VaultStore::lock()
{
    if (m_locking)
        return;
    m_locking = true;
    emit lockingChanged();
    m_saveTimer->stop();
    if (!m_restoring)
        startLock(); // otherwise once the restore has answered
}

void VaultStore::startLock()
{
    m_final = std::make_shared<FinalDocument>();
    if (m_pending) {
        m_final->offer(*m_pending);
        m_pending.reset();
    }
    m_lockOutstanding = true;
    // The worker runs commands in order: saves issued earlier reach the disk
    // (or fail and say so) before this one writes the newest document and
    // locks the vault.
    QPointer<VaultStore> self(this);
    m_bridge->saveAndLock(
        m_final, [self](const std::optional<BridgeResult>& saved, const BridgeResult& locked) {
            if (self)
                self->onLockAnswered(saved, locked);
        });
}

void VaultStore::onLockAnswered(const std::optional<BridgeResult>& saved, const BridgeResult& locked)
{
    m_lockOutstanding = false;
    if (saved) {
        if (saved->ok)
            setSaveState(m_savesOutstanding > 0 ? SaveState::Saving : SaveState::Saved);
        else
            showSaveFailed(saved->error); // locking goes on
    }
    wake();
    if (locked.ok) {
        emit lockedOut();
        return;
    }
    // The vault stays open and usable; nothing to show. A change that came
    // too late for the lock's write is saved as usual.
    m_locking = false;
    m_final.reset();
    if (std::exchange(m_missedFinal, false)) {
        m_pending = m_data;
        m_saveTimer->start(saveDelayMs);
    }
    emit lockingChanged();
}

void VaultStore::toast(const QString& message, const QString& kind)
{
    emit toastRequested(message, kindOf(kind));
}

void VaultStore::copy(const QString& text, const QString& label)
{
    if (text.isEmpty())
        return;
    if (const std::optional<QString> error = m_bridge->writeClipboard(text)) {
        toast(translate(QStringLiteral("toast.copyFailed"),
                  {{QStringLiteral("error"), m_bridge->errorMessage(*error)}}),
            QStringLiteral("error"));
        return;
    }
    const double seconds = m_data.settings().clipboardClearSeconds;
    if (seconds > 0) {
        toast(translate(QStringLiteral("toast.copiedClears"),
                  {{QStringLiteral("label"), label}, {QStringLiteral("seconds"), seconds}}),
            QStringLiteral("success"));
    } else {
        toast(translate(QStringLiteral("toast.copied"), {{QStringLiteral("label"), label}}),
            QStringLiteral("success"));
    }
    const double ms = seconds * 1000.0;
    m_bridge->scheduleClipboardClear(
        seconds > 0 ? (ms >= double(INT_MAX) ? INT_MAX : std::max(1, int(ms))) : 0);
}

void VaultStore::openSearch()
{
    emit searchRequested();
}

VaultProvider::VaultProvider(QObject* parent)
    : QObject(parent)
{
}

VaultProvider::~VaultProvider()
{
    delete m_store;
}

VaultProvider* VaultProvider::create(QQmlEngine*, QJSEngine*)
{
    return new VaultProvider; // owned by the engine
}

VaultStore* VaultProvider::store() const
{
    if (!m_store) {
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(QStringLiteral("useVault outside provider"));
        return nullptr;
    }
    return m_store;
}

QString VaultProvider::open(const QString& text)
{
    QString error;
    std::optional<VaultDocument> document = openText(text, &error);
    if (!document)
        return error;
    if (!open(std::move(*document)))
        return QStringLiteral("desktop_only");
    return {};
}

VaultStore* VaultProvider::open(VaultDocument document)
{
    if (!NativeBridge::instance())
        return nullptr;
    close();
    auto* store = new VaultStore(*NativeBridge::instance(), std::move(document), this);
    m_store = store;
    connect(store, &VaultStore::toastRequested, this, &VaultProvider::toastRequested);
    connect(store, &VaultStore::searchRequested, this, &VaultProvider::searchRequested);
    connect(store, &VaultStore::lockedOut, this, [this, store] {
        emit lockedOut(); // the root leaves the unlocked screens here
        if (m_store == store) {
            m_store = nullptr;
            emit storeChanged();
        }
        store->deleteLater(); // the open document goes with it
    });
    emit storeChanged();
    return store;
}

void VaultProvider::close()
{
    if (!m_store)
        return;
    VaultStore* old = m_store;
    m_store = nullptr;
    old->flush();
    old->deleteLater();
    emit storeChanged();
}

QString VaultProvider::defaultDocumentText() const
{
    return QString::fromUtf8(defaultDocument().toJson());
}

} // namespace lonta
