// The application root as the app module builds it: every feature module
// imported, the root QML loaded, over a stand-in vault.

#include "fakes_bridge.h"
#include "prefs.h"
#include "root_state.h"
#include "translator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Lonta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lonta_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_VaultPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SubscriptionsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_AppPlugin)

using namespace lonta;
using namespace lonta::testing;

TEST(AppRootTest, LoadsAndOpensTheFirstRunScreen)
{
    ensureApp();
    ScopedLanguage language{QStringLiteral("en")};
    MemoryPrefsStorage prefs{QStringLiteral(R"({"language":"en"})")};
    setPrefsStorage(&prefs);
    FakeVault vault;
    vault.answer(
        "vault_status", vault::CommandResult::success(R"({"exists":false,"unlocked":false,"path":"x"})"));
    NativeBridge bridge{PlatformServices{}, vault.runner()};
    NativeBridge::setInstance(&bridge);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Lonta.App\nAppRoot { width: 960; height: 640 }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto* state = root->property("rootState").value<RootState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(QTest::qWaitFor([&] { return state->state() == RootState::State::Setup; }, 5000));
        EXPECT_TRUE(root->findChild<QQuickItem*>(QStringLiteral("setupScreen")));
    }
    NativeBridge::setInstance(nullptr);
    setPrefsStorage(nullptr);
}
