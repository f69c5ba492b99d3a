#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;

namespace lonta {
class NativeBridge;
class VaultStore;
} // namespace lonta

namespace lonta::shell {

class DesktopNotifications;
class DesktopUrlOpener;
class PolicyNetworkAccessManagerFactory;
class QuickFileDialogs;
class SingleInstance;
class SystemClipboard;
class TerminationSignals;

inline constexpr auto kEntryUrl = "qrc:/qt/qml/Lonta/App/MainWindow.qml";
inline constexpr int kInitialWidth = 1280;
inline constexpr int kInitialHeight = 820;
// How long closing the window may wait for the last save.
inline constexpr int kFinalSaveTimeoutMs = 5000;

// The desktop shell: builds everything the interface runs on, opens the
// window and tears it all down in a safe order. The process entry creates
// the application object, then calls run().
class Shell : public QObject {
    Q_OBJECT
public:
    // The entry is the embedded main window; tests hand in others.
    explicit Shell(
        QGuiApplication& app, QUrl entry = QUrl(QString::fromLatin1(kEntryUrl)), QObject* parent = nullptr);
    ~Shell() override;

    // Starts up and runs the event loop; returns the process exit status.
    int run();

    QQuickWindow* window() const { return m_window; }
    // After run(): the close path left a vault command running (an abandoned
    // key derivation), so the process should end without tearing down.
    bool leavesWorkBehind() const;
    // The store of the open vault as the window's QML has it, which the
    // close path saves; nullptr while locked.
    VaultStore* openStore() const;

private:
    void startServices();
    bool loadWindow();
    void showWindow();
    void bringToFront();
    // The close path: the last save, then a pending clipboard clear.
    void finish();

    QGuiApplication& m_app;
    QUrl m_entry;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<DesktopUrlOpener> m_urlOpener;
    std::unique_ptr<SystemClipboard> m_clipboard;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<QuickFileDialogs> m_fileDialogs;
    std::unique_ptr<NativeBridge> m_bridge;
    std::unique_ptr<PolicyNetworkAccessManagerFactory> m_networkPolicy;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<TerminationSignals> m_signals;
    QPointer<QQuickWindow> m_window;
    bool m_finished = false;
};

// What closing the window does before the process ends, all within the time
// limit whatever the vault worker is doing: the pending change of an open
// vault is saved and waited for (a key derivation that would hold it up is
// abandoned), then a clipboard clear that was still due runs now, so a
// copied secret does not outlive the app. Returns false when the save did
// not finish in time or failed. The bridge runs no key derivation afterwards.
// `store` is the open vault's, or nullptr while locked.
bool finishSession(NativeBridge* bridge, VaultStore* store, int saveTimeoutMs = kFinalSaveTimeoutMs);
// The session is ending (log out) but the app may go on: the pending change
// is saved and waited for, bounded, and nothing else changes.
bool saveSession(VaultStore* store, int saveTimeoutMs = kFinalSaveTimeoutMs);

// Where a window of the wanted size goes on a screen's free area: centred,
// made smaller where the screen is, never below the minimum.
QRect centredGeometry(const QRect& freeArea, QSize wanted, QSize minimum);

// The whole start-up: style, application object and identity, then the
// shell. The process entry calls only this.
int run(int argc, char** argv);

} // namespace lonta::shell
