#pragma once

#include "clock.h"
#include "platform_services.h"
#include "secret_text.h"
#include "vault/vault_commands.h"
#include "vault_document.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJSValue>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

class QQmlEngine;
class QJSEngine;

namespace lonta {

class VaultWorker;
struct VaultBackend; // the commands, and the vault state they run on

// The answer of a vault operation, delivered on the GUI thread.
struct BridgeResult {
    bool ok = false;
    QJsonValue value; // the command's result when it is not text: null, or the status object
    QString error; // the ErrorCode text when !ok, e.g. "write_failed:Disk full"
    // A text result: the document of an unlock or a restore. Wiped when the
    // last copy of the answer goes.
    SecretText text;
    // The same document opened on the worker (unlockDocument,
    // importDocument). When its text does not open, `ok` stays true (the
    // vault did open), this is empty and `error` holds the parser's message.
    std::optional<VaultDocument> document;

    static BridgeResult success(QJsonValue value = QJsonValue::Null)
    {
        return {true, std::move(value), {}, {}, {}};
    }
    static BridgeResult success(SecretText text) { return {true, QJsonValue::Null, {}, std::move(text), {}}; }
    static BridgeResult failure(QString error) { return {false, QJsonValue::Null, std::move(error), {}, {}}; }
};
using BridgeCallback = std::function<void(const BridgeResult&)>;

// The newest document of a store that is locking. The lock takes it on the
// worker just before it locks the vault and writes it first; until then the
// store keeps putting its newest document here, so a change made while the
// lock waits for its turn is written too. The document is serialised only
// when the lock takes it, on the worker.
class FinalDocument {
public:
    FinalDocument() = default;
    FinalDocument(const FinalDocument&) = delete;
    FinalDocument& operator=(const FinalDocument&) = delete;

    // False once the lock has taken it: too late, the vault is locking.
    bool offer(VaultDocument document);
    // The lock's side: the document, if any, and no more offers.
    std::optional<VaultDocument> take();

private:
    std::mutex m_mutex;
    std::optional<VaultDocument> m_document;
    bool m_taken = false;
};

// The interface's one client of the native side: the eight vault operations,
// the platform services, and turning failures into messages.
//
// All eight vault operations run on one serial worker thread, in the order
// they are called, whoever calls them; their answers arrive on the GUI thread.
// Passwords and documents are used by the one call that carries them: the
// bridge's own copies are overwritten with zeros once the command has run,
// and a document answered by unlock or restore is wiped with the answer.
//
// The end of the process (finishWork) waits for no key derivation: a
// backup's stored settings can make one last for minutes. What is queued
// behind a running derivation is written beside it, and the derivation is
// abandoned: it never replaces the vault or its key afterwards.
//
// QML reaches the instance that main installed as the singleton
// `NativeBridge` (import Lonta.Core). Each vault operation takes a callback
// last that receives one object { ok, value, error }:
//
//     NativeBridge.unlock(password, function (r) {
//         if (r.ok) open(r.value); else errorText = NativeBridge.errorMessage(r.error)
//     })
//
// (In QML `value` is the document text too; C++ reads it from `text`.)
class NativeBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasNativeBridge READ hasNativeBridge CONSTANT)

public:
    // Runs one vault command by name; called on the worker thread.
    using CommandRunner
        = std::function<vault::CommandResult(std::string_view name, const vault::CommandArgs& args)>;

    // The app: the real vault commands over one VaultState owned here.
    NativeBridge(PlatformServices services, vault::DataDirResolver dirs, QObject* parent = nullptr);
    // Any other backend (tests). Without a native backend, hasNativeBridge is
    // false and export and restore fail with "desktop_only".
    NativeBridge(PlatformServices services, CommandRunner runner, bool hasNativeBridge = true,
        QObject* parent = nullptr);
    ~NativeBridge() override;

    // main installs the instance before the QML engine first asks for it;
    // without one, QML gets a bridge with no vault (hasNativeBridge false).
    static void setInstance(NativeBridge* bridge);
    static NativeBridge* instance();
    static NativeBridge* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool hasNativeBridge() const { return m_hasNativeBridge; }

    void status(BridgeCallback done);
    void create(const QString& password, const QString& data, BridgeCallback done);
    void unlock(const QString& password, BridgeCallback done);
    // unlock, with the document opened on the worker rather than handed over
    // as text: `done` reads it from `document` (the defaults it fills in are
    // those in effect at this call). `hooks` are handed the parts of the
    // document as they are read, on the worker (see openDocumentText).
    void unlockDocument(const QString& password, BridgeCallback done, OpeningHooks hooks = {});
    // Reads the vault file on the worker while the lock screen waits, so that
    // the unlock that follows need not (the app's own vault only).
    void readAhead();
    void lock(BridgeCallback done);
    void save(const QString& data, BridgeCallback done);
    void save(const QByteArray& data, BridgeCallback done);
    // Serialises the document on the worker, then saves it: the GUI thread
    // only hands over the immutable value.
    void save(VaultDocument document, BridgeCallback done);
    // The store's lock: on the worker, writes what `final` holds by then
    // (vault_save), then locks (vault_lock). `saved` is null when there was
    // nothing to write.
    using LockCallback
        = std::function<void(const std::optional<BridgeResult>& saved, const BridgeResult& locked)>;
    void saveAndLock(std::shared_ptr<FinalDocument> final, LockCallback done);
    void changePassword(const QString& current, const QString& next, BridgeCallback done);
    void exportTo(const QString& path, BridgeCallback done);
    void importFrom(const QString& path, const QString& password, BridgeCallback done);
    // importFrom with the document opened on the worker, as unlockDocument.
    void importDocument(const QString& path, const QString& password, BridgeCallback done);

    Q_INVOKABLE void status(const QJSValue& callback);
    Q_INVOKABLE void create(const QString& password, const QString& data, const QJSValue& callback);
    Q_INVOKABLE void unlock(const QString& password, const QJSValue& callback);
    Q_INVOKABLE void lock(const QJSValue& callback = QJSValue());
    Q_INVOKABLE void save(const QString& data, const QJSValue& callback = QJSValue());
    Q_INVOKABLE void changePassword(const QString& current, const QString& next, const QJSValue& callback);
    Q_INVOKABLE void exportTo(const QString& path, const QJSValue& callback);
    Q_INVOKABLE void importFrom(const QString& path, const QString& password, const QJSValue& callback);

    // Vault operations issued and not yet answered.
    int pendingOperations() const;

    // The end of the process, in two steps. beginFinishWork: key derivations
    // not yet started are dropped and later ones refused (answered
    // "closing"); one that is running is abandoned (it answers "closing" now)
    // and what is queued behind it runs beside it. finishWork: waits, until
    // the deadline, for everything issued to run; false if something did not.
    // Nothing waits for an abandoned derivation, not even the destructor.
    void beginFinishWork();
    bool finishWork(QDeadlineTimer deadline);
    // finishWork left a command running; the process should end at once.
    bool leavesWorkBehind() const;

    QString errorMessage(const QString& failure) const;
    Q_INVOKABLE QString errorMessage(const QJSValue& failure) const;

    // Opens a web address as typed; "https://" goes in front when it has no scheme.
    Q_INVOKABLE void openExternal(const QString& address);
    // "lonta-backup-2025-03-05.lonta" in English, on the shared clock.
    Q_INVOKABLE QString defaultBackupFileName() const;
    FileFilter backupFileFilter() const;

    // Clipboard: a failed write answers its error text, success nothing. A
    // failed write leaves a pending clear alone: it still clears what the
    // earlier copy put there.
    std::optional<QString> writeClipboard(const QString& text);
    Q_INVOKABLE void clearClipboard();
    // The pending clear outlives the store that asked for it: a lock does not
    // cancel it. A delay of 0 or less only cancels the pending one.
    void scheduleClipboardClear(int milliseconds);
    bool clipboardClearPending() const;

    // File dialogs with the backup filter; nothing (null in QML) when cancelled.
    void pickOpenFile(FileDialogService::PathCallback done);
    void pickSaveFile(const QString& defaultName, FileDialogService::PathCallback done);
    // An open dialog with another filter (the import's exports).
    void pickOpenFile(const FileFilter& filter, FileDialogService::PathCallback done)
    {
        m_services.fileDialogs ? m_services.fileDialogs->pickOpenFile(filter, std::move(done))
                               : done(std::nullopt);
    }
    Q_INVOKABLE void pickOpenFile(const QJSValue& callback);
    Q_INVOKABLE void pickSaveFile(const QString& defaultName, const QJSValue& callback);

    // Notifications: the callbacks get a bool, and "granted", "denied" or "default".
    void notificationPermissionGranted(std::function<void(bool)> done);
    void requestNotificationPermission(std::function<void(QString)> done);
    Q_INVOKABLE void notificationPermissionGranted(const QJSValue& callback);
    Q_INVOKABLE void requestNotificationPermission(const QJSValue& callback);
    Q_INVOKABLE void showNotification(const QString& title, const QString& body);

    // The bridge's timers (the clipboard clear) and the stores' come from
    // here: the timer source current when the bridge was made, unless a test
    // gives its own, which must outlive the bridge and every store.
    void setTimerSource(TimerSource* timers);
    TimerSource& timerSource() const { return *m_timers; }

private:
    NativeBridge(PlatformServices services, std::shared_ptr<VaultBackend> backend, bool hasNativeBridge,
        QObject* parent);
    // With `open`, a document answered is opened on the worker with those defaults.
    void run(const char* name, std::shared_ptr<vault::CommandArgs> args, BridgeCallback done,
        std::optional<DocumentDefaults> open = std::nullopt, OpeningHooks hooks = {});
    void fail(QString error, BridgeCallback done);
    BridgeCallback scriptCallback(const QJSValue& callback);

    PlatformServices m_services;
    std::shared_ptr<VaultBackend> m_backend;
    bool m_hasNativeBridge = true;
    std::unique_ptr<VaultWorker> m_worker;
    TimerSource* m_timers = &TimerSource::system();
    std::unique_ptr<OneShotTimer> m_clipboardClear;
};

} // namespace lonta
