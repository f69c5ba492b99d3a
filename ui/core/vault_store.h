#pragma once

#include "native_bridge.h"
#include "vault_document.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QQmlEngine;
class QJSEngine;

namespace lonta {

class OneShotTimer;

// The open vault from one unlock to the next lock: the document, its saving,
// navigation, notices and copying. Every screen reads and changes the
// document only through here.
//
// Saving: update() replaces the document and saves it 350 ms after the last
// of a burst of changes; a change that returns the document it was given
// changed nothing and saves nothing. lock() writes the newest document, locks
// the vault, then emits lockedOut(): a change made while the lock waits for
// its turn on the worker is written too (it cannot be after the vault has
// locked, and the store issues no save of its own while locking).
//
// Restoring a backup goes through restore(path, password, callback), never
// through NativeBridge.importFrom and replaceData: what is pending is written
// first, under the present key; then the backup replaces the vault, and its
// document the open one. Changes made while the restore runs show at once,
// are held, and are applied again to the restored document and saved under
// the backup's key; after a failed restore they are saved as usual. No save
// of the old document follows a restore. If the restored text does not open,
// the vault holds a document the screens cannot show (and must not
// overwrite): the callback gets the parser's message and the store locks. A
// lock asked for meanwhile waits for the restore's answer. The callback
// receives { ok, error } like NativeBridge's (error through errorMessage).
//
// So a change given to update() may run twice, at once and again on a
// restored document: it must hold its own copies of what it reads.
//
// QML surface (import Lonta.Core):
//   Vault.store            this store; throws "useVault outside provider"
//                          when no vault is open
//   Vault.isOpen           whether a store exists (safe to read any time)
//   Vault.open(text)       opens document text after create or unlock and
//                          makes a new store; "" on success, otherwise the
//                          parser's message (show it with errorMessage)
//   Vault.defaultDocumentText()  a new document for the first-run screen
//   Vault signals          storeChanged(), lockedOut(), toastRequested(message, kind),
//                          searchRequested(): the root connects once, here
//   store.revision         grows with every document change (dataChanged)
//   store.settings         the settings record as an object, made once per
//                          change of the settings (settingsChanged)
//   store.updateSettings({ sidebarCollapsed: true })  changes settings fields
//   store.saveState        VaultStore.Saved, VaultStore.Saving or VaultStore.Error
//   store.page, store.focusId, navChanged()  emitted on every navigate()
//   store.navigate(page, focusId), store.lock(), store.toast(message, kind),
//   store.copy(text, label), store.openSearch()
//   store.restore(path, password, function (r) { … }), store.restoring
// Besides dataChanged, a change says which parts of the document it replaced
// (itemsChanged, foldersChanged, subscriptionsChanged, categoriesChanged,
// notifiedChanged, settingsChanged), so a model can skip the changes that
// leave its source list alone.
//
// View-models get the store as a property from their page (`store:
// Vault.store`); C++ never reaches for the open store by itself.
//
// On lock, Vault emits lockedOut() first (the root unloads the unlocked
// screens there and then), and only then drops the store: anything still
// reading Vault.store afterwards is a fault and fails loudly.
class VaultStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A store comes from Vault.open()")
    Q_PROPERTY(int revision READ revision NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY settingsChanged)
    // settings.showIcons, for the many site icons: without making QML a copy
    // of the whole settings map for each.
    Q_PROPERTY(bool showIcons READ showIcons NOTIFY settingsChanged)
    Q_PROPERTY(SaveState saveState READ saveState NOTIFY saveStateChanged)
    Q_PROPERTY(QString page READ page NOTIFY navChanged)
    Q_PROPERTY(QString focusId READ focusId NOTIFY navChanged)
    Q_PROPERTY(bool locking READ isLocking NOTIFY lockingChanged)
    Q_PROPERTY(bool restoring READ isRestoring NOTIFY restoringChanged)

public:
    enum class SaveState { Saved, Saving, Error };
    Q_ENUM(SaveState)
    static constexpr int saveDelayMs = 350;

    VaultStore(NativeBridge& bridge, VaultDocument document, QObject* parent = nullptr);
    ~VaultStore() override;

    const VaultDocument& data() const { return m_data; }
    int revision() const { return m_revision; }
    void update(const DocumentChange& change);
    // After an import, whose content the vault already holds: no save.
    // restore() is the safe way to do both; this knows nothing of saves
    // issued meanwhile.
    void replaceData(VaultDocument document);
    // The same from document text (a restored backup): "" when it opened,
    // otherwise the parser's message and nothing changes.
    Q_INVOKABLE QString replaceDataText(const QString& text);

    // Replaces the vault and the document with a backup; see above.
    void restore(const QString& path, const QString& password, BridgeCallback done);
    Q_INVOKABLE void restore(const QString& path, const QString& password, const QJSValue& callback);
    bool isRestoring() const { return m_restoring; }

    QVariantMap settingsMap() const { return m_settingsMap; }
    bool showIcons() const { return m_data.settings().showIcons; }
    Q_INVOKABLE void updateSettings(const QVariantMap& changes);

    SaveState saveState() const { return m_saveState; }
    QString saveStateText() const; // "saved", "saving", "error" (logs, tests)

    QString page() const { return m_page; }
    // The page a store opens on.
    static QString firstPage() { return QStringLiteral("dashboard"); }
    QString focusId() const { return m_focusId; }
    Q_INVOKABLE void navigate(const QString& page, const QString& focusId = QString());

    Q_INVOKABLE void lock();
    bool isLocking() const { return m_locking; }
    Q_INVOKABLE void toast(const QString& message, const QString& kind = QStringLiteral("info"));
    Q_INVOKABLE void copy(const QString& text, const QString& label);
    Q_INVOKABLE void openSearch();

    // Starts saving what is pending now, without waiting for the debounce.
    Q_INVOKABLE void flush();
    // For closing the window: saves what is pending (or what failed to save
    // last) and waits, running a local event loop, until every save, a
    // restore and a lock under way have answered (saving what a restore's
    // answer leaves pending) or the time is up. True when the document on
    // disk is current.
    bool flushAndWait(int timeoutMs);

signals:
    void dataChanged();
    void itemsChanged();
    void foldersChanged();
    void subscriptionsChanged();
    void categoriesChanged();
    void notifiedChanged();
    void settingsChanged();
    void saveStateChanged();
    void navChanged();
    void lockingChanged();
    void restoringChanged();
    void lockedOut();
    void toastRequested(const QString& message, const QString& kind);
    void searchRequested();

private:
    void setSaveState(SaveState state);
    // Installs the next document and says what changed.
    void setData(VaultDocument next);
    void onSaveAnswered(bool ok, const QString& error);
    void onRestoreAnswered(const BridgeResult& result, const BridgeCallback& done);
    void startLock();
    void onLockAnswered(const std::optional<BridgeResult>& saved, const BridgeResult& locked);
    void showSaveFailed(const QString& error);
    void wake();

    NativeBridge* m_bridge;
    VaultDocument m_data;
    QVariantMap m_settingsMap;
    std::optional<VaultDocument> m_pending;
    int m_revision = 0;
    int m_savesOutstanding = 0;
    SaveState m_saveState = SaveState::Saved;
    QString m_page = firstPage();
    QString m_focusId;
    bool m_locking = false;
    // While locking: where the newest document goes for the lock to write.
    std::shared_ptr<FinalDocument> m_final;
    bool m_lockOutstanding = false;
    bool m_missedFinal = false; // a change came after the lock took its document
    bool m_restoring = false;
    std::vector<DocumentChange> m_held; // changes made while restoring
    std::unique_ptr<OneShotTimer> m_saveTimer;
    QEventLoop* m_waitLoop = nullptr;
};

// The accessor every screen uses (`useVault`), and the root's way to open a
// vault and learn that it was locked. See VaultStore for the whole surface.
class VaultProvider : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Vault)
    QML_SINGLETON
    Q_PROPERTY(lonta::VaultStore* store READ store NOTIFY storeChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY storeChanged)

public:
    explicit VaultProvider(QObject* parent = nullptr);
    ~VaultProvider() override;
    static VaultProvider* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // For QML: throws the JS error "useVault outside provider" when no vault
    // is open. C++ asks openStore().
    VaultStore* store() const;
    VaultStore* openStore() const { return m_store; } // nullptr while locked
    bool isOpen() const { return m_store != nullptr; }

    Q_INVOKABLE QString open(const QString& text);
    // Opens an already parsed document (C++ callers and tests).
    VaultStore* open(VaultDocument document);
    Q_INVOKABLE QString defaultDocumentText() const;

signals:
    void storeChanged();
    void lockedOut();
    void toastRequested(const QString& message, const QString& kind);
    void searchRequested();

private:
    void close();

    QPointer<VaultStore> m_store;
};

} // namespace lonta
