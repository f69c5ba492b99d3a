// End-to-end flows through the real root: first run, locking and unlocking,
// the sidebar, Prefs and the inactivity lock, with the vault in a temporary
// folder and the real vault commands behind the bridge.

#include "app_harness.h"
#include "generator_history.h"
#include "page_table.h"
#include "translator.h"
#include "vault_store.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::accessibleAction;
using lonta::testing::accessibleName;
using lonta::testing::AppHarness;

namespace {

const QString kPassword = QStringLiteral("correct horse 42");

QByteArray documentWith(const QJsonObject& settings)
{
    QJsonObject document = QJsonDocument::fromJson(defaultDocument().toJson()).object();
    QJsonObject merged = document.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        merged.insert(it.key(), it.value());
    document.insert("settings", merged);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

QString textOf(QObject* object)
{
    return object ? object->property("text").toString() : QStringLiteral("<missing>");
}

class AppFlowTest : public ::testing::Test {
protected:
    explicit AppFlowTest(AppHarness::Options options = {})
        : app(withEnglish(std::move(options)))
    {
    }

    static AppHarness::Options withEnglish(AppHarness::Options options)
    {
        if (options.prefsText.isEmpty())
            options.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return options;
    }

    QQuickItem* field(const char* name) const
    {
        // The PasswordField's own text input.
        auto* scope = app.item(QString::fromLatin1(name));
        return scope ? scope->property("input").value<QQuickItem*>() : nullptr;
    }

    QString errorText() const
    {
        QObject* text = app.find(QStringLiteral("errorText"));
        return text && text->property("visible").toBool() ? textOf(text) : QString();
    }

    void submitWithEnter(const QString& password)
    {
        QQuickItem* input = field("passwordField");
        ASSERT_TRUE(input);
        input->setProperty("text", QString());
        app.typeInto(input, password);
        app.key(Qt::Key_Return);
    }

    bool unlockThroughTheScreen(const QString& password = kPassword)
    {
        if (!app.waitForState("locked"))
            return false;
        submitWithEnter(password);
        return app.waitForState("unlocked") && app.item(QStringLiteral("mainLayout"));
    }

    // A text field inside the unlocked window, with the keyboard in it.
    QQuickItem* focusedTextField()
    {
        QQuickItem* layout = app.item(QStringLiteral("mainLayout"));
        if (!layout)
            return nullptr;
        QQmlComponent component(qmlEngine(layout));
        component.setData("import QtQuick.Controls.Basic\nTextField { width: 200 }", QUrl());
        auto* textField = qobject_cast<QQuickItem*>(component.create(qmlContext(layout)));
        if (!textField)
            return nullptr;
        textField->setParentItem(layout);
        textField->setParent(layout);
        textField->forceActiveFocus();
        return textField;
    }

    ScopedLanguage language{QStringLiteral("en")};
    AppHarness app;
};

TEST_F(AppFlowTest, FirstRunChecksThenCreatesTheVaultAndOpensIt)
{
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState("setup"));
    ASSERT_TRUE(app.item("setupScreen"));
    EXPECT_TRUE(field("passwordField")->hasActiveFocus())
        << "the password field takes the keyboard on arrival";

    QQuickItem* submit = app.item("submitButton");
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->isEnabled()) << "nothing typed yet";

    app.typeInto(field("passwordField"), "1234567");
    app.typeInto(field("repeatField"), "1234567");
    EXPECT_TRUE(submit->isEnabled());
    app.click(submit);
    EXPECT_EQ(errorText(), translate("lock.tooShort"));

    app.typeInto(field("passwordField"), "8");
    app.typeInto(field("repeatField"), "9");
    app.key(Qt::Key_Return);
    EXPECT_EQ(errorText(), translate("lock.mismatch"));
    EXPECT_FALSE(app.vaultExists()) << "both checks come before any call";

    field("passwordField")->setProperty("text", kPassword);
    field("repeatField")->setProperty("text", kPassword);
    app.click(submit);
    ASSERT_TRUE(app.waitForState("unlocked"));
    EXPECT_TRUE(app.item("mainLayout"));
    EXPECT_TRUE(app.item("sidebar"));
    EXPECT_TRUE(app.vaultExists());
    ASSERT_TRUE(app.store());
    EXPECT_EQ(app.store()->page(), "dashboard");
}

// While the key is derived, the unlocked layout is already made, hidden and
// without a store, its first page in it; a wrong password takes it away, and
// the right one fills and shows it, with the keyboard in it.
TEST_F(AppFlowTest, TheUnlockedLayoutIsMadeWhileTheKeyIsDerived)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_FALSE(app.item("mainLayout"));

    submitWithEnter(QStringLiteral("not the password"));
    QQuickItem* early = app.item("mainLayout");
    ASSERT_TRUE(early) << "made at once, before the answer";
    EXPECT_FALSE(early->isVisible());
    EXPECT_FALSE(early->property("store").value<QObject*>());
    ASSERT_TRUE(app.item("pageLoader"));
    EXPECT_TRUE(app.item("pageLoader")->property("item").value<QQuickItem*>());
    EXPECT_TRUE(app.item("lockScreen"));
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.item("mainLayout"); }, 5000));
    EXPECT_EQ(errorText(), translate("errors.wrong_password"));

    // The lock screen is taken down after the unlocked screens' first frame;
    // from the switch on it is hidden and holds no focus.
    bool lockScreenAside = false;
    const auto switched = QObject::connect(app.rootState(), &RootState::stateChanged, [&] {
        QQuickItem* lock = app.item("lockScreen");
        lockScreenAside = !lock || (!lock->isVisible() && !lock->hasActiveFocus());
    });
    ASSERT_TRUE(unlockThroughTheScreen());
    QObject::disconnect(switched);
    EXPECT_TRUE(lockScreenAside);
    QQuickItem* layout = app.item("mainLayout");
    EXPECT_TRUE(layout->isVisible());
    EXPECT_EQ(layout->property("store").value<QObject*>(), app.store());
    EXPECT_EQ(app.store()->page(), "dashboard");
    EXPECT_TRUE(app.find("tileMonthly")) << "the first page, filled";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.item("lockScreen"); }, 5000));
    EXPECT_TRUE(app.item("unlockedScreen")->hasActiveFocus());
}

TEST_F(AppFlowTest, LockAndUnlockKeepTheFoldedSidebar)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState("locked"));
    ASSERT_TRUE(app.item("lockScreen"));

    // A wrong password: the message, and the field keeps what was typed.
    submitWithEnter(QStringLiteral("not the password"));
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_EQ(errorText(), translate("errors.wrong_password"));
    EXPECT_EQ(field("passwordField")->property("text").toString(), "not the password");

    ASSERT_TRUE(unlockThroughTheScreen());

    // Folding the sidebar goes into the vault.
    QQuickItem* sidebar = app.item("sidebar");
    ASSERT_TRUE(sidebar);
    app.click(app.item("collapseButton"));
    EXPECT_TRUE(app.store()->settingsMap().value("sidebarCollapsed").toBool());
    AppHarness::settle();
    EXPECT_LE(app.item("sidebar")->width(), 72);

    // Ctrl+L locks, also with the keyboard in a text field; the generator's
    // session history goes with the lock.
    GeneratorHistory::instance()->push(QStringLiteral("copied-value"));
    QQuickItem* textField = focusedTextField();
    ASSERT_TRUE(textField && textField->hasActiveFocus());
    app.key(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_TRUE(app.item("lockScreen"));
    EXPECT_FALSE(app.item("mainLayout") && app.item("mainLayout")->isVisible());
    EXPECT_TRUE(GeneratorHistory::instance()->entries().isEmpty());

    ASSERT_TRUE(unlockThroughTheScreen());
    EXPECT_TRUE(app.store()->settingsMap().value("sidebarCollapsed").toBool());
    AppHarness::settle();
    EXPECT_LE(app.item("sidebar")->width(), 72);

    // The lock button does the same.
    app.click(app.item("lockButton"));
    ASSERT_TRUE(app.waitForState("locked"));
}

TEST_F(AppFlowTest, ControlsWorkThroughAssistiveTechnology)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(unlockThroughTheScreen());

    // A sidebar entry: named, and pressing it opens its page.
    QQuickItem* generator = app.item("nav_generator");
    EXPECT_EQ(accessibleName(generator), translate("nav.generator"));
    ASSERT_TRUE(accessibleAction(generator, QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(app.store()->page(), "generator");
    AppHarness::settle();

    // A switch toggles as a click would.
    QQuickItem* upper = app.item("upperSwitch");
    ASSERT_TRUE(upper);
    const bool wasOn = upper->property("checked").toBool();
    ASSERT_TRUE(accessibleAction(upper, QAccessibleActionInterface::toggleAction()));
    EXPECT_NE(upper->property("checked").toBool(), wasOn);

    // An icon button: folding the sidebar.
    ASSERT_TRUE(accessibleAction(app.item("collapseButton"), QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(app.store()->settingsMap().value("sidebarCollapsed").toBool());

    // The lock button locks.
    QQuickItem* lock = app.item("lockButton");
    EXPECT_FALSE(accessibleName(lock).isEmpty());
    ASSERT_TRUE(accessibleAction(lock, QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(app.waitForState("locked"));
}

TEST_F(AppFlowTest, EveryPageOfTheTableLoads)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(unlockThroughTheScreen());
    for (const PageInfo& page : pageTable()) {
        app.store()->navigate(page.id);
        AppHarness::settle();
        QQuickItem* loader = app.item("pageLoader");
        ASSERT_TRUE(loader);
        EXPECT_TRUE(loader->property("item").value<QObject*>()) << page.id.toStdString();
    }
}

TEST_F(AppFlowTest, CtrlKOpensSearchFromATextField)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(unlockThroughTheScreen());
    QQuickItem* textField = focusedTextField();
    ASSERT_TRUE(textField);
    app.key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(app.rootState()->paletteOpen());
    EXPECT_EQ(textField->property("text").toString(), QString()) << "the key stays out of the field";
}

TEST_F(AppFlowTest, PrefsFollowTheVaultAndDressTheLockScreen)
{
    ASSERT_TRUE(app.createVault(kPassword,
        documentWith({{"theme", "dark"}, {"language", "tr"}, {"font", "inter"}, {"dateFormat", "ymd"}})));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_FALSE(app.singletonProperty("Theme", "dark").toBool());
    EXPECT_EQ(app.singletonProperty("Tr", "language").toString(), "en");

    ASSERT_TRUE(unlockThroughTheScreen());
    AppHarness::settle();
    EXPECT_TRUE(app.singletonProperty("Theme", "dark").toBool());
    EXPECT_EQ(app.singletonProperty("Theme", "fontId").toString(), "inter");
    EXPECT_EQ(app.singletonProperty("Tr", "language").toString(), "tr");
    EXPECT_EQ(Translator::dateFormat(), "ymd");
    EXPECT_EQ(parsePrefs(app.prefs().read()), (Prefs{"dark", "tr", "inter"}));
    // Drawn again in Turkish.
    EXPECT_EQ(app.find("nav_dashboard")->property("label").toString(),
        Translator::translateIn("tr", "nav.dashboard"));

    // A language saved from settings: the layout is made again, the store,
    // its page and the pending change are kept.
    VaultStore* store = app.store();
    store->navigate(QStringLiteral("settings"));
    QObject* before = app.find("mainLayout");
    store->updateSettings({{"language", "en"}});
    AppHarness::settle();
    QObject* after = app.find("mainLayout");
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    EXPECT_EQ(app.store(), store);
    EXPECT_EQ(store->page(), "settings");
    EXPECT_EQ(store->saveStateText(), "saving");
    EXPECT_EQ(app.find("nav_dashboard")->property("label").toString(),
        Translator::translateIn("en", "nav.dashboard"));

    // Locked again, the lock screen keeps the vault's look.
    app.key(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_TRUE(app.singletonProperty("Theme", "dark").toBool());
    EXPECT_EQ(app.singletonProperty("Theme", "fontId").toString(), "inter");
    EXPECT_EQ(parsePrefs(app.prefs().read()), (Prefs{"dark", "en", "inter"}));

    // And a new start reads them back.
    app.unload();
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_TRUE(app.singletonProperty("Theme", "dark").toBool());
}

class InactivityFlowTest : public AppFlowTest {
protected:
    InactivityFlowTest()
        : AppFlowTest(manualTime())
    {
    }

    static AppHarness::Options manualTime()
    {
        AppHarness::Options options;
        options.manualTimers = true;
        return options;
    }
};

TEST_F(InactivityFlowTest, LocksAfterTheSetTimeWithoutInput)
{
    ASSERT_TRUE(app.createVault(kPassword, documentWith({{"autoLockMinutes", 1}})));
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(unlockThroughTheScreen());
    lonta::testing::ManualTimers& timers = *app.timers();

    timers.advance(59000);
    QTest::mouseMove(app.window(), QPoint(600, 400));
    timers.advance(59000);
    app.key(Qt::Key_Shift);
    timers.advance(59999);
    EXPECT_EQ(app.rootState()->stateText(), "unlocked");

    // A change still waiting for its save is written before the lock.
    app.store()->updateSettings({{"sidebarCollapsed", true}});
    timers.advance(60000);
    ASSERT_TRUE(app.waitForState("locked"));
    ASSERT_TRUE(unlockThroughTheScreen());
    EXPECT_TRUE(app.store()->settingsMap().value("sidebarCollapsed").toBool());
}

} // namespace
