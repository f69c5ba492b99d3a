#pragma once

// Runs the real interface offscreen: the app's window and root, the real
// bridge and vault commands, the vault folder in a temporary directory and
// the display preferences in memory.

#include "fakes_bridge.h"
#include "native_bridge.h"
#include "prefs.h"
#include "root_state.h"

#include <QAccessible>
#include <QByteArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QQmlApplicationEngine;

namespace lonta::testing {

class AppHarness {
public:
    struct Options {
        // Timers that move only by advance(): the inactivity lock, the save
        // debounce and the clipboard clear.
        bool manualTimers = false;
        QString prefsText;
        QSize size{1280, 820};
    };

    // The application object, made once for the process: offscreen, the
    // software renderer, the Basic style and the embedded fonts. A tool's
    // main passes its own argc and argv, which must outlive the application.
    static void ensureApplication(int* argc = nullptr, char** argv = nullptr);

    AppHarness();
    explicit AppHarness(Options options);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Opens the window as the app does; start-up runs from there.
    bool load();
    void unload();

    QQuickWindow* window() const { return m_window; }
    QQuickItem* appRoot() const;
    RootState* rootState() const;
    QObject* find(const QString& objectName) const;
    QQuickItem* item(const QString& objectName) const;
    // The store of the open vault, or nullptr.
    VaultStore* store() const;
    // A property of a singleton of Lonta.Core or Lonta.Controls as QML sees
    // it: ("Theme", "dark").
    QVariant singletonProperty(const char* type, const char* property) const;

    bool waitForState(const QString& state, int timeoutMs = 30000) const;
    // Lets transitions finish.
    static void settle(int ms = 350);

    NativeBridge& bridge() { return *m_bridge; }
    ManualTimers* timers() { return m_timers.get(); }
    MemoryPrefsStorage& prefs() { return m_prefs; }
    FakeClipboard& clipboard() { return m_clipboard; }
    QString vaultPath() const;
    bool vaultExists() const;

    // Makes a vault with this document without going through the screens,
    // then locks it again.
    bool createVault(const QString& password, const QByteArray& documentText);

    // Input as a user gives it.
    void click(QQuickItem* item);
    void typeInto(QQuickItem* field, const QString& text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    bool grab(const QString& path) const;

private:
    Options m_options;
    QTemporaryDir m_home;
    MemoryPrefsStorage m_prefs;
    FakeClipboard m_clipboard;
    FakeUrlOpener m_urlOpener;
    FakeFileDialogs m_fileDialogs;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<NativeBridge> m_bridge;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

// The demo document of tests/data, as text.
QByteArray demoDocument();

// Does what a screen reader does: asks the item's accessible interface to
// perform one of its actions. False when the item offers no such action.
bool accessibleAction(QQuickItem* item, const QString& action = QAccessibleActionInterface::pressAction());
QString accessibleName(QQuickItem* item);
// Every visible item from `root` down with this object name, in tree order.
void findAllIn(QQuickItem* root, const QString& name, QList<QQuickItem*>& out);

} // namespace lonta::testing
