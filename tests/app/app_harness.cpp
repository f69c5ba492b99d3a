#include "app_harness.h"

#include "embedded_fonts.h"
#include "shell.h"
#include "vault_store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <filesystem>
#include <optional>

Q_IMPORT_QML_PLUGIN(Lonta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lonta_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_VaultPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SubscriptionsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_AppPlugin)

namespace lonta::testing {

namespace {

QObject* findIn(QObject* object, const QString& name)
{
    if (!object)
        return nullptr;
    if (object->objectName() == name)
        return object;
    for (QObject* child : object->children()) {
        if (QObject* found = findIn(child, name))
            return found;
    }
    // Items shown by a Loader or a Repeater are not always QObject children
    // of what shows them.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
            if (child->parent() == object)
                continue;
            if (QObject* found = findIn(child, name))
                return found;
        }
    }
    return nullptr;
}

std::optional<BridgeResult> waitFor(const std::function<void(BridgeCallback)>& call)
{
    std::optional<BridgeResult> got;
    call([&](const BridgeResult& r) { got = r; });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 60000))
        return std::nullopt;
    return got;
}

} // namespace

void AppHarness::ensureApplication(int* argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    static int s_argc = 1;
    static char s_name[] = "lonta-harness";
    static char* s_argv[] = {s_name, nullptr};
    if (argc && argv)
        new QGuiApplication(*argc, argv);
    else
        new QGuiApplication(s_argc, s_argv); // lives until the process ends
    shell::registerEmbeddedFonts();
}

AppHarness::AppHarness()
    : AppHarness(Options{})
{
}

AppHarness::AppHarness(Options options)
    : m_options(std::move(options))
    , m_prefs(m_options.prefsText)
{
    ensureApplication();
    if (m_options.manualTimers)
        m_timers = std::make_unique<ManualTimers>();
    PlatformServices services;
    services.clipboard = &m_clipboard;
    services.urlOpener = &m_urlOpener;
    services.fileDialogs = &m_fileDialogs;
    m_bridge = std::make_unique<NativeBridge>(services,
        vault::DataDirResolver([dir = m_home.path().toStdString()] { return std::filesystem::path(dir); }));
    if (m_timers)
        m_bridge->setTimerSource(m_timers.get());
    NativeBridge::setInstance(m_bridge.get());
    setPrefsStorage(&m_prefs);
}

AppHarness::~AppHarness()
{
    unload();
    setPrefsStorage(nullptr);
    NativeBridge::setInstance(nullptr);
    m_bridge.reset();
}

bool AppHarness::load()
{
    unload();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QString::fromLatin1(shell::kEntryUrl)));
    const QList<QObject*> roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window)
        return false;
    m_window->resize(m_options.size);
    m_window->show();
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window) && QTest::qWaitForWindowActive(m_window);
}

void AppHarness::unload()
{
    if (!m_engine)
        return;
    // The next window starts as the app does, with the vault locked.
    waitFor([this](BridgeCallback done) { m_bridge->lock(done); });
    m_engine.reset();
    m_window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickItem* AppHarness::appRoot() const
{
    return qobject_cast<QQuickItem*>(find(QStringLiteral("appRoot")));
}

RootState* AppHarness::rootState() const
{
    return qobject_cast<RootState*>(find(QStringLiteral("rootState")));
}

QObject* AppHarness::find(const QString& objectName) const
{
    if (!m_window)
        return nullptr;
    if (QObject* found = findIn(m_window->contentItem(), objectName))
        return found;
    return findIn(m_window, objectName);
}

QQuickItem* AppHarness::item(const QString& objectName) const
{
    return qobject_cast<QQuickItem*>(find(objectName));
}

VaultStore* AppHarness::store() const
{
    RootState* root = rootState();
    return root && root->vault() ? root->vault()->openStore() : nullptr;
}

QVariant AppHarness::singletonProperty(const char* type, const char* property) const
{
    if (!m_engine)
        return {};
    // The foundation's singletons live in the core (Tr, Vault) or the controls (Theme).
    int id = qmlTypeId("Lonta.Core", 1, 0, type);
    if (id < 0)
        id = qmlTypeId("Lonta.Controls", 1, 0, type);
    QObject* instance = m_engine->singletonInstance<QObject*>(id);
    return instance ? instance->property(property) : QVariant();
}

bool AppHarness::waitForState(const QString& state, int timeoutMs) const
{
    return QTest::qWaitFor(
        [&] {
            RootState* root = rootState();
            return root && root->stateText() == state && !root->busy();
        },
        timeoutMs);
}

void AppHarness::settle(int ms)
{
    QTest::qWait(ms);
}

QString AppHarness::vaultPath() const
{
    return QDir(m_home.path()).filePath(QStringLiteral("com.dunmoore.lonta-app/vault.lonta"));
}

bool AppHarness::vaultExists() const
{
    return QFile::exists(vaultPath());
}

bool AppHarness::createVault(const QString& password, const QByteArray& documentText)
{
    const QString text = QString::fromUtf8(documentText);
    const auto created = waitFor([&](BridgeCallback done) { m_bridge->create(password, text, done); });
    if (!created || !created->ok)
        return false;
    const auto locked = waitFor([&](BridgeCallback done) { m_bridge->lock(done); });
    return locked && locked->ok;
}

void AppHarness::click(QQuickItem* item)
{
    if (!item || !m_window)
        return;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void AppHarness::typeInto(QQuickItem* field, const QString& text)
{
    if (!field || !m_window)
        return;
    field->forceActiveFocus();
    // Key by key, as typed; the test texts are plain ASCII.
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
}

void AppHarness::key(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_window)
        QTest::keyClick(m_window, Qt::Key(key), modifiers);
}

bool AppHarness::grab(const QString& path) const
{
    if (!m_window)
        return false;
    const QImage image = m_window->grabWindow();
    return !image.isNull() && image.save(path);
}

QByteArray demoDocument()
{
    QFile file(QStringLiteral(LONTA_TEST_DATA "/demo_document.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool accessibleAction(QQuickItem* item, const QString& action)
{
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

void findAllIn(QQuickItem* root, const QString& name, QList<QQuickItem*>& out)
{
    if (!root)
        return;
    if (root->objectName() == name && root->isVisible())
        out.append(root);
    for (QQuickItem* child : root->childItems())
        findAllIn(child, name, out);
}

} // namespace lonta::testing
