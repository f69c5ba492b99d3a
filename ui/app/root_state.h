#pragma once

#include "prefs.h"
#include "session.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QKeyEvent;

namespace lonta {

class EarlyAnalysis;
class EarlySubscriptions;

// Ctrl (or Meta) with L or K, in either case, anywhere in the window.
enum class GlobalShortcut { None, Lock, Search };
GlobalShortcut globalShortcutFor(const QKeyEvent& event);

// Master passwords are at least this many characters, counted as the vault
// counts them: in code points, so an emoji is one.
inline constexpr int kMinimumPasswordLength = 8;
int passwordLength(const QString& password);

// The application root's model: which screen shows (loading, first run,
// lock screen, unlocked), the display preferences, the lock screen's checks
// and calls, Ctrl+L and Ctrl+K, and keeping Prefs in step with the vault's
// settings. What lives only while the vault is open belongs to the Session
// it makes at unlock and drops at lock.
//
// AppRoot makes one and hands it the `Vault` singleton:
//     RootState { id: rootState; vault: Vault; Component.onCompleted: start() }
class RootState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(lonta::VaultProvider* vault READ vault WRITE setVault NOTIFY vaultChanged)
    // The store the unlocked screens draw from. Unlike Vault.store it does
    // not turn null at lock while those screens are still on their way out.
    Q_PROPERTY(lonta::VaultStore* store READ store NOTIFY storeChanged)
    Q_PROPERTY(lonta::Session* session READ session NOTIFY stateChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY prefsChanged)
    Q_PROPERTY(QString language READ language NOTIFY prefsChanged)
    Q_PROPERTY(QString font READ font NOTIFY prefsChanged)
    // From the lock screen's submit until its answer is handled: while the
    // key is derived, the root makes the unlocked screens (hidden, and
    // without a store) so that the opened document only has to fill them.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool paletteOpen READ paletteOpen WRITE setPaletteOpen NOTIFY paletteOpenChanged)
    Q_PROPERTY(int minimumPasswordLength READ minimumPasswordLength CONSTANT)
    // The page an opened vault shows first, made before the store exists.
    Q_PROPERTY(QString firstPage READ firstPage CONSTANT)
    // The page the unlocked screens show: the open store's, or the first one
    // while the store is on its way.
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    // The sidebar's pages: [{id, labelKey, paletteKey, icon, group}, …].
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)

public:
    enum class State { Loading, Setup, Locked, Unlocked };
    Q_ENUM(State)

    explicit RootState(QObject* parent = nullptr);
    ~RootState() override;

    State state() const { return m_state; }
    QString stateText() const; // "loading", "setup", "locked", "unlocked"

    VaultProvider* vault() const { return m_vault; }
    void setVault(VaultProvider* vault);
    VaultStore* store() const { return m_screenStore; }
    Session* session() const { return m_session.get(); }

    const Prefs& prefs() const { return m_prefs; }
    QString theme() const { return m_prefs.theme; }
    QString language() const { return m_prefs.language; }
    QString font() const { return m_prefs.font; }

    bool busy() const { return m_busy; }
    QString errorMessage() const;
    bool paletteOpen() const { return m_paletteOpen; }
    void setPaletteOpen(bool open);
    int minimumPasswordLength() const { return kMinimumPasswordLength; }
    QVariantList pages() const;
    QString firstPage() const { return VaultStore::firstPage(); }
    QString page() const { return m_screenStore ? m_screenStore->page() : firstPage(); }

    // Reads and applies Prefs, then asks whether a vault exists.
    Q_INVOKABLE void start();
    // The lock screen's submit: in setup the length and match checks come
    // before any call, then create; otherwise unlock. Ignored while busy.
    Q_INVOKABLE void submit(const QString& password, const QString& repeat = QString());
    Q_INVOKABLE void clearError();

    // Takes the vault's display settings as Prefs: applies them when they
    // differ and writes them in any case (a failed write is ignored).
    Q_INVOKABLE void storePrefs(const QString& theme, const QString& language, const QString& font);

    // For tests: whether the inactivity lock is counting, and its length.
    bool inactivityRunning() const;
    int inactivityIntervalMs() const;

signals:
    void stateChanged();
    void vaultChanged();
    void storeChanged();
    void pageChanged();
    void prefsChanged();
    void busyChanged();
    void errorMessageChanged();
    void paletteOpenChanged();
    // The vault was locked; emitted before the state leaves `unlocked`, so
    // that session-only things can be dropped while the screens still exist.
    void lockedOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setState(State state);
    void setBusy(bool busy);
    void applyPrefs();
    void fail(const QString& failure);
    void showLockText(const QString& key);
    void openText(const QString& text);
    // The unlock's answer: the document the worker opened, or why it did not open.
    void openDocument(const BridgeResult& result);
    // Enters `unlocked` with the store just opened, or (on `error`) locks the
    // vault again and shows why.
    void finishOpening(const QString& error);
    void onStoreChanged();
    void onLockedOut();
    void releaseGarbage();
    void followSettings();
    VaultStore* openStore() const;

    State m_state = State::Loading;
    QPointer<VaultProvider> m_vault;
    QPointer<VaultStore> m_store;
    QPointer<VaultStore> m_screenStore;
    Prefs m_prefs;
    bool m_busy = false;
    bool m_paletteOpen = false;
    int m_requests = 0; // tells the answers of earlier create/unlock calls apart
    // The error line: a catalogue key of the lock screen, or a failure that
    // errorMessage turns into text. Kept raw so a change of language redraws it.
    QString m_errorKey;
    QString m_failure;
    std::unique_ptr<Session> m_session;
    // The security analysis of the vault being unlocked, started on the
    // worker as soon as its items are read.
    std::shared_ptr<EarlyAnalysis> m_early;
    // The rollover of its subscriptions and the dashboard's figures of them,
    // worked out while its items are still being read.
    std::shared_ptr<EarlySubscriptions> m_earlySubscriptions;
    QPointer<VaultStore> m_followedStore;
    Prefs m_followedPrefs;
};

} // namespace lonta
