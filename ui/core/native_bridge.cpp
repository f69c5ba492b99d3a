#include "native_bridge.h"

#include "error_message.h"
#include "translator.h"
#include "vault/vault_state.h"
#include "vault_document.h"
#include "vault_worker.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QQmlEngine>
#include <QtDebug>

namespace lonta {

namespace {

NativeBridge* g_instance = nullptr;

// Plain stores that the optimiser may not drop although the buffer dies next.
void wipeBytes(char* data, std::size_t size)
{
    volatile char* p = data;
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

void wipe(std::string& text)
{
    wipeBytes(text.data(), text.size());
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty() && !bytes.isDetached())
        return; // shared with someone else: not ours to clear
    wipeBytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

// Puts the UTF-8 form of text straight into the argument's own buffer, so no
// temporary copy of a password is left behind.
void putUtf8(vault::CommandArgs& args, const char* name, const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    args[name].assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    wipe(utf8);
}

void putUtf8(vault::CommandArgs& args, const char* name, const QByteArray& utf8)
{
    args[name].assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

BridgeResult toBridgeResult(vault::CommandResult& result)
{
    if (!result.ok)
        return BridgeResult::failure(QString::fromStdString(result.error));

    // Commands answer any JSON value (null, a string, an object); wrapping it
    // in an array lets the object-or-array parser read all of them.
    QByteArray wrapped;
    wrapped.reserve(static_cast<qsizetype>(result.value.size()) + 2);
    wrapped.append('[');
    wrapped.append(result.value.data(), static_cast<qsizetype>(result.value.size()));
    wrapped.append(']');
    wipe(result.value); // the unlocked document passes through here
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(wrapped, &error);
    wipe(wrapped);
    if (error.error != QJsonParseError::NoError || parsed.array().size() != 1)
        return BridgeResult::failure(QStringLiteral("invalid answer from the vault: ") + error.errorString());
    return BridgeResult::success(parsed.array().at(0));
}

QString textOf(const char* key)
{
    return lookupText(QString::fromLatin1(key), QString());
}

} // namespace

NativeBridge::NativeBridge(PlatformServices services, vault::DataDirResolver dirs, QObject* parent)
    : NativeBridge(
        services,
        [state = std::make_shared<vault::VaultState>(), dirs = std::move(dirs)](std::string_view name,
            const vault::CommandArgs& args) { return vault::run_vault_command(*state, dirs, name, args); },
        true, parent)
{
}

NativeBridge::NativeBridge(
    PlatformServices services, CommandRunner runner, bool hasNativeBridge, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_runner(std::move(runner))
    , m_hasNativeBridge(hasNativeBridge)
    , m_worker(std::make_unique<VaultWorker>())
{
    setTimerSource(&TimerSource::current());
}

NativeBridge::~NativeBridge()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The worker finishes what was issued (a last save reaches the disk)
    // before the VaultState, shared with its tasks, goes away.
    m_worker.reset();
}

void NativeBridge::setInstance(NativeBridge* bridge)
{
    g_instance = bridge;
}

NativeBridge* NativeBridge::instance()
{
    return g_instance;
}

NativeBridge* NativeBridge::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (g_instance) {
        QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
        return g_instance;
    }
    // No desktop shell (screens loaded on their own, e.g. in QML tests): a
    // bridge without a vault, whose every operation fails with "desktop_only".
    auto* bridge = new NativeBridge(
        PlatformServices{},
        [](std::string_view, const vault::CommandArgs&) {
            return vault::CommandResult::failure("desktop_only");
        },
        false, qmlEngine);
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership); // the engine's child
    g_instance = bridge;
    return bridge;
}

void NativeBridge::run(const char* name, std::shared_ptr<vault::CommandArgs> args, BridgeCallback done)
{
    // The answer is also read on the worker: a large unlocked document is
    // parsed there, not on the GUI thread.
    auto answer = std::make_shared<BridgeResult>();
    m_worker->post(
        [runner = m_runner, name, args, answer] {
            vault::CommandResult result = runner(name, *args);
            for (auto& [key, value] : *args)
                wipe(value);
            *answer = toBridgeResult(result);
            return vault::CommandResult{answer->ok, {}, {}};
        },
        [answer, done = std::move(done)](const vault::CommandResult&) {
            if (done)
                done(*answer);
        });
}

void NativeBridge::fail(QString error, BridgeCallback done)
{
    // Answers stay asynchronous, in order with the operations already issued.
    m_worker->post([] { return vault::CommandResult::failure({}); },
        [error = std::move(error), done = std::move(done)](const vault::CommandResult&) {
            if (done)
                done(BridgeResult::failure(error));
        });
}

int NativeBridge::pendingOperations() const
{
    return m_worker->outstanding();
}

void NativeBridge::status(BridgeCallback done)
{
    run("vault_status", std::make_shared<vault::CommandArgs>(), std::move(done));
}

void NativeBridge::create(const QString& password, const QString& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "password", password);
    putUtf8(*args, "data", data);
    run("vault_create", std::move(args), std::move(done));
}

void NativeBridge::unlock(const QString& password, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "password", password);
    run("vault_unlock", std::move(args), std::move(done));
}

void NativeBridge::lock(BridgeCallback done)
{
    run("vault_lock", std::make_shared<vault::CommandArgs>(), std::move(done));
}

void NativeBridge::save(const QString& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "data", data);
    run("vault_save", std::move(args), std::move(done));
}

void NativeBridge::save(const QByteArray& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "data", data);
    run("vault_save", std::move(args), std::move(done));
}

void NativeBridge::changePassword(const QString& current, const QString& next, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "current", current);
    putUtf8(*args, "next", next);
    run("vault_change_password", std::move(args), std::move(done));
}

void NativeBridge::exportTo(const QString& path, BridgeCallback done)
{
    if (!m_hasNativeBridge)
        return fail(QStringLiteral("desktop_only"), std::move(done));
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "path", path);
    run("vault_export", std::move(args), std::move(done));
}

void NativeBridge::importFrom(const QString& path, const QString& password, BridgeCallback done)
{
    if (!m_hasNativeBridge)
        return fail(QStringLiteral("desktop_only"), std::move(done));
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "path", path);
    putUtf8(*args, "password", password);
    run("vault_import", std::move(args), std::move(done));
}

BridgeCallback NativeBridge::scriptCallback(const QJSValue& callback)
{
    if (!callback.isCallable())
        return {};
    QPointer<QJSEngine> engine = qjsEngine(this);
    return [engine, callback](const BridgeResult& result) {
        if (!engine)
            return; // the QML side is gone: nobody to answer
        QJSValue answer = engine->newObject();
        answer.setProperty(QStringLiteral("ok"), result.ok);
        answer.setProperty(QStringLiteral("value"), engine->toScriptValue(result.value));
        answer.setProperty(QStringLiteral("error"), result.error);
        const QJSValue outcome = callback.call({answer});
        if (outcome.isError())
            qWarning().noquote() << "NativeBridge: a callback failed:" << outcome.toString();
    };
}

void NativeBridge::status(const QJSValue& callback)
{
    status(scriptCallback(callback));
}

void NativeBridge::create(const QString& password, const QString& data, const QJSValue& callback)
{
    create(password, data, scriptCallback(callback));
}

void NativeBridge::unlock(const QString& password, const QJSValue& callback)
{
    unlock(password, scriptCallback(callback));
}

void NativeBridge::lock(const QJSValue& callback)
{
    lock(scriptCallback(callback));
}

void NativeBridge::save(const QString& data, const QJSValue& callback)
{
    save(data, scriptCallback(callback));
}

void NativeBridge::changePassword(const QString& current, const QString& next, const QJSValue& callback)
{
    changePassword(current, next, scriptCallback(callback));
}

void NativeBridge::exportTo(const QString& path, const QJSValue& callback)
{
    exportTo(path, scriptCallback(callback));
}

void NativeBridge::importFrom(const QString& path, const QString& password, const QJSValue& callback)
{
    importFrom(path, password, scriptCallback(callback));
}

QString NativeBridge::errorMessage(const QString& failure) const
{
    return lonta::errorMessage(
        failure, [](const QString& key, const QString& fallback) { return lookupText(key, fallback); });
}

QString NativeBridge::errorMessage(const QJSValue& failure) const
{
    return errorMessage(failureText(failure));
}

void NativeBridge::openExternal(const QString& address)
{
    if (!m_services.urlOpener)
        return;
    const QString url
        = address.contains(QStringLiteral("://")) ? address : QStringLiteral("https://") + address;
    m_services.urlOpener->openUrl(url); // a failure is not the user's to handle
}

QString NativeBridge::defaultBackupFileName() const
{
    return QStringLiteral("lonta-") + textOf("settings.backup.fileSlug") + QLatin1Char('-') + todayString()
        + QStringLiteral(".lonta");
}

FileFilter NativeBridge::backupFileFilter() const
{
    return {textOf("settings.backup.fileType"), QStringLiteral("lonta")};
}

std::optional<QString> NativeBridge::writeClipboard(const QString& text)
{
    if (!m_services.clipboard)
        return QStringLiteral("desktop_only");
    return m_services.clipboard->writeText(text);
}

void NativeBridge::clearClipboard()
{
    if (m_services.clipboard)
        m_services.clipboard->clear();
}

void NativeBridge::scheduleClipboardClear(int milliseconds)
{
    m_clipboardClear->stop();
    if (milliseconds > 0)
        m_clipboardClear->start(milliseconds);
}

bool NativeBridge::clipboardClearPending() const
{
    return m_clipboardClear->isActive();
}

void NativeBridge::pickOpenFile(FileDialogService::PathCallback done)
{
    if (!m_services.fileDialogs)
        return done(std::nullopt);
    m_services.fileDialogs->pickOpenFile(backupFileFilter(), std::move(done));
}

void NativeBridge::pickSaveFile(const QString& defaultName, FileDialogService::PathCallback done)
{
    if (!m_services.fileDialogs)
        return done(std::nullopt);
    m_services.fileDialogs->pickSaveFile(defaultName, backupFileFilter(), std::move(done));
}

namespace {
FileDialogService::PathCallback scriptPathCallback(QObject* owner, const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(owner);
    return [engine, callback](std::optional<QString> path) {
        if (!engine || !callback.isCallable())
            return;
        callback.call({path ? QJSValue(*path) : QJSValue(QJSValue::NullValue)});
    };
}
} // namespace

void NativeBridge::pickOpenFile(const QJSValue& callback)
{
    pickOpenFile(scriptPathCallback(this, callback));
}

void NativeBridge::pickSaveFile(const QString& defaultName, const QJSValue& callback)
{
    pickSaveFile(defaultName, scriptPathCallback(this, callback));
}

void NativeBridge::notificationPermissionGranted(std::function<void(bool)> done)
{
    if (!m_services.notifications)
        return done(false);
    m_services.notifications->isPermissionGranted(std::move(done));
}

void NativeBridge::requestNotificationPermission(std::function<void(QString)> done)
{
    if (!m_services.notifications)
        return done(QStringLiteral("denied"));
    m_services.notifications->requestPermission(std::move(done));
}

void NativeBridge::notificationPermissionGranted(const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(this);
    notificationPermissionGranted([engine, callback](bool granted) {
        if (engine && callback.isCallable())
            callback.call({QJSValue(granted)});
    });
}

void NativeBridge::requestNotificationPermission(const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(this);
    requestNotificationPermission([engine, callback](const QString& answer) {
        if (engine && callback.isCallable())
            callback.call({QJSValue(answer)});
    });
}

void NativeBridge::showNotification(const QString& title, const QString& body)
{
    if (m_services.notifications)
        m_services.notifications->show(title, body);
}

void NativeBridge::setTimerSource(TimerSource* timers)
{
    m_timers = timers ? timers : &TimerSource::current();
    m_clipboardClear = m_timers->makeTimer([this] {
        clearClipboard(); // a failed clear is ignored
    });
}

} // namespace lonta
