#include "vault_store.h"

#include "native_bridge.h"
#include "translator.h"

#include <QEventLoop>
#include <QJSEngine>
#include <QJsonObject>
#include <QQmlEngine>
#include <QTimer>
#include <climits>
#include <cmath>
#include <utility>

namespace lonta {

namespace {

VaultStore* g_current = nullptr;

QString kindOf(const QString& kind)
{
    if (kind == QLatin1String("success") || kind == QLatin1String("error"))
        return kind;
    return QStringLiteral("info");
}

} // namespace

VaultStore::VaultStore(NativeBridge& bridge, VaultDocument document, QObject* parent)
    : QObject(parent)
    , m_bridge(&bridge)
    , m_data(std::move(document))
    , m_settingsMap(m_data.settings().toFullJson().toVariantMap())
{
    m_saveTimer = bridge.timerSource().makeTimer([this] { flush(); });
    g_current = this;
}

VaultStore::~VaultStore()
{
    if (g_current == this)
        g_current = nullptr;
    if (m_waitLoop)
        m_waitLoop->quit();
}

VaultStore* VaultStore::current()
{
    return g_current;
}

void VaultStore::update(const DocumentChange& change)
{
    VaultDocument next = change(m_data);
    if (next.isSameAs(m_data))
        return;
    m_pending = next;
    setSaveState(SaveState::Saving);
    m_saveTimer->start(saveDelayMs);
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
    std::optional<VaultDocument> document = openDocumentText(text, &error);
    if (!document)
        return error.isEmpty() ? QStringLiteral("invalid_vault") : error;
    replaceData(std::move(*document));
    return {};
}

void VaultStore::updateSettings(const QVariantMap& changes)
{
    update([&changes](const VaultDocument& document) {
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
    if (!m_pending)
        return;
    const VaultDocument document = std::move(*m_pending);
    m_pending.reset();
    ++m_savesOutstanding;
    QPointer<VaultStore> self(this);
    m_bridge->save(document.toJson(), [self](const BridgeResult& result) {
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
        setSaveState(m_pending || m_savesOutstanding > 0 ? SaveState::Saving : SaveState::Saved);
    } else {
        setSaveState(SaveState::Error);
        toast(translate(QStringLiteral("toast.saveFailed"),
                  {{QStringLiteral("error"), m_bridge->errorMessage(error)}}),
            QStringLiteral("error"));
    }
    if (m_waitLoop && m_savesOutstanding == 0)
        m_waitLoop->quit();
}

bool VaultStore::flushAndWait(int timeoutMs)
{
    m_saveTimer->stop();
    // A change whose save failed is written nowhere else: try once more.
    if (!m_pending && m_saveState == SaveState::Error)
        m_pending = m_data;
    flush();
    if (m_savesOutstanding > 0) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        QPointer<VaultStore> self(this);
        m_waitLoop = &loop;
        loop.exec();
        if (!self)
            return false;
        m_waitLoop = nullptr;
    }
    return m_savesOutstanding == 0 && !m_pending && m_saveState == SaveState::Saved;
}

void VaultStore::lock()
{
    if (m_locking)
        return;
    m_locking = true;
    emit lockingChanged();
    m_saveTimer->stop();
    flush();
    // The worker runs commands in order, so the save above reaches the disk
    // (or fails and says so) before the vault is locked.
    QPointer<VaultStore> self(this);
    m_bridge->lock([self](const BridgeResult& result) {
        if (!self)
            return;
        if (result.ok) {
            emit self->lockedOut();
        } else {
            // The vault stays open and usable; nothing to show.
            self->m_locking = false;
            emit self->lockingChanged();
        }
    });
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
    std::optional<VaultDocument> document = openDocumentText(text, &error);
    if (!document)
        return error.isEmpty() ? QStringLiteral("invalid_vault") : error;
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
