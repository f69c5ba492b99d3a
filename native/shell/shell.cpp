#include "shell.h"

#include "app_identity.h"
#include "desktop_notifications.h"
#include "desktop_url_opener.h"
#include "embedded_fonts.h"
#include "native_bridge.h"
#include "network_policy.h"
#include "quick_file_dialogs.h"
#include "scene_graph.h"
#include "single_instance.h"
#include "system_clipboard.h"
#include "termination_signals.h"
#include "vault/vault_path.h"
#include "vault_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lonta::shell {

namespace {

// A graphical program on Windows has no console: a message box says it there.
void reportFatal(const QString& message)
{
    std::fprintf(stderr, "Lonta: %s\n", qPrintable(message));
#ifdef Q_OS_WIN
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(message.utf16()), L"Lonta", MB_OK | MB_ICONERROR);
#endif
}

QString vaultFolder(const vault::DataDirResolver& dirs)
{
    const std::filesystem::path folder = dirs() / vault::kAppFolderName;
    return QDir::cleanPath(QString::fromStdU16String(folder.generic_u16string()));
}

} // namespace

QRect centredGeometry(const QRect& freeArea, QSize wanted, QSize minimum)
{
    QRect geometry(QPoint(), wanted.boundedTo(freeArea.size()).expandedTo(minimum));
    geometry.moveCenter(freeArea.center());
    // Larger than the screen: keep the title bar within reach.
    geometry.moveLeft(std::max(geometry.left(), freeArea.left()));
    geometry.moveTop(std::max(geometry.top(), freeArea.top()));
    return geometry;
}

Shell::Shell(QGuiApplication& app, QUrl entry, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_entry(std::move(entry))
{
}

Shell::~Shell()
{
    // The QML objects first (they reach the bridge and the dialogs), then the
    // bridge, whose worker finishes any command already issued.
    if (m_fileDialogs)
        delete m_fileDialogs->openDialog();
    m_engine.reset();
    NativeBridge::setInstance(nullptr);
    m_bridge.reset();
}

int Shell::run()
{
    registerEmbeddedFonts();

    vault::DataDirResolver dirs = vault::system_data_dir();
    QString folder;
    try {
        folder = vaultFolder(dirs);
    } catch (const std::exception& error) {
        // The vault commands report this themselves; the interface still starts.
        qWarning("No folder for the vault: %s", error.what());
    }
    if (!folder.isEmpty()) {
        m_instance = std::make_unique<SingleInstance>(folder);
        switch (m_instance->start()) {
        case SingleInstance::Outcome::Primary:
            if (!m_instance->problem().isEmpty())
                qWarning("%s; a second copy of Lonta will not be stopped", qPrintable(m_instance->problem()));
            break;
        case SingleInstance::Outcome::OtherShown:
            return 0;
        case SingleInstance::Outcome::OtherSilent:
            reportFatal(m_instance->problem());
            return 1;
        }
    }

    m_networkPolicy = std::make_unique<PolicyNetworkAccessManagerFactory>();
    applySceneGraphBackend(); // before the first window
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->setNetworkAccessManagerFactory(m_networkPolicy.get());

    startServices();
    PlatformServices services;
    services.urlOpener = m_urlOpener.get();
    services.clipboard = m_clipboard.get();
    services.notifications = m_notifications.get();
    services.fileDialogs = m_fileDialogs.get();
    // The bridge owns the one vault state, empty (locked), and runs the eight
    // vault commands on its worker.
    m_bridge = std::make_unique<NativeBridge>(services, std::move(dirs));
    NativeBridge::setInstance(m_bridge.get());

    if (!loadWindow())
        return 1;

    // The close path runs while the event loop still runs, so that the last
    // save can be waited for.
    m_app.setQuitOnLastWindowClosed(false);
    connect(&m_app, &QGuiApplication::lastWindowClosed, this, [this] {
        finish();
        m_app.quit();
    });
    // The session is ending (log out, shut down): save now, as the process
    // may be ended without a close. The user can still cancel and go on.
    connect(&m_app, &QGuiApplication::commitDataRequest, this, [this] { saveSession(openStore()); });
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::terminationRequested, this, [this] {
        if (m_finished)
            return; // already closing: the last save is bounded anyway
        if (m_window && m_window->isVisible())
            m_window->close();
        else {
            finish();
            m_app.quit();
        }
    });

    showWindow();
    if (m_instance) {
        connect(m_instance.get(), &SingleInstance::activationRequested, this, &Shell::bringToFront);
        if (!m_instance->listen() && m_instance->holdsLock())
            qWarning("A second start of Lonta will not find this window");
    }
    const int status = m_app.exec();
    finish();
    return status;
}

void Shell::startServices()
{
    m_urlOpener = std::make_unique<DesktopUrlOpener>();
    m_clipboard = std::make_unique<SystemClipboard>();
    m_notifications = std::make_unique<DesktopNotifications>();
    m_fileDialogs
        = std::make_unique<QuickFileDialogs>(m_engine.get(), [this]() -> QWindow* { return m_window; });
}

bool Shell::loadWindow()
{
    const QUrl& url = m_entry;
    m_engine->load(url);
    const QList<QObject*> roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window) {
        reportFatal(roots.isEmpty()
                ? QStringLiteral("The interface could not be loaded from %1").arg(url.toString())
                : QStringLiteral("The interface at %1 is not a window").arg(url.toString()));
        for (QObject* root : roots) {
            if (auto* window = qobject_cast<QWindow*>(root))
                window->close();
        }
        return false;
    }
    return true;
}

void Shell::showWindow()
{
    const QSize wanted(kInitialWidth, kInitialHeight);
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(centredGeometry(screen->availableGeometry(), wanted, m_window->minimumSize()));
    else
        m_window->resize(wanted);
    m_window->show();
    m_window->requestActivate();
}

void Shell::bringToFront()
{
    if (!m_window)
        return;
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void Shell::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!finishSession(m_bridge.get(), openStore()))
        qWarning("The last change may not have been saved before closing");
}

bool Shell::leavesWorkBehind() const
{
    return m_bridge && m_bridge->leavesWorkBehind();
}

VaultStore* Shell::openStore() const
{
    if (!m_engine)
        return nullptr;
    const int vaultType = qmlTypeId("Lonta.Core", 1, 0, "Vault");
    auto* provider = vaultType >= 0 ? m_engine->singletonInstance<VaultProvider*>(vaultType) : nullptr;
    return provider ? provider->openStore() : nullptr;
}

bool saveSession(VaultStore* store, int saveTimeoutMs)
{
    return !store || store->flushAndWait(saveTimeoutMs);
}

bool finishSession(NativeBridge* bridge, VaultStore* store, int saveTimeoutMs)
{
    const QDeadlineTimer deadline(saveTimeoutMs);
    // From here on no key derivation holds the last save up: one that is
    // running (a restored backup's settings can make it last for minutes)
    // is abandoned, and what waits behind it is written beside it.
    if (bridge)
        bridge->beginFinishWork();
    bool saved = saveSession(store, int(std::max<qint64>(0, deadline.remainingTime())));
    if (bridge && !bridge->finishWork(deadline))
        saved = false;
    if (bridge && bridge->clipboardClearPending())
        bridge->clearClipboard();
    return saved;
}

int run(int argc, char** argv)
{
    // Our own look on every platform, not the platform style.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    applyIdentity(app);
    int status = 0;
    bool leftBehind = false;
    {
        Shell shell(app);
        status = shell.run();
        leftBehind = shell.leavesWorkBehind();
    }
    if (leftBehind) {
        // An abandoned key derivation may still be running: end here rather
        // than tear down the libraries under it.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace lonta::shell
