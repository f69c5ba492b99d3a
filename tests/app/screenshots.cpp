// lonta-screenshots OUTDIR: builds the real interface offscreen over a
// temporary vault filled from the demo document and writes one PNG per view:
// the first-run screen, the lock screen and every page, in light and dark,
// in Turkish and English.

#include "screenshots.h"

#include "app_harness.h"
#include "clock.h"
#include "page_table.h"
#include "translator.h"
#include "vault_store.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <cstdio>

using namespace lonta;
using lonta::testing::AppHarness;
using lonta::testing::FeatureShots;
using lonta::testing::featureShots;
using lonta::testing::Shooter;

namespace {

const QString kPassword = QStringLiteral("demo vault 2026");

QByteArray demoWith(const QString& theme, const QString& language, bool collapsed)
{
    QJsonObject document = QJsonDocument::fromJson(lonta::testing::demoDocument()).object();
    QJsonObject settings = document.value("settings").toObject();
    settings.insert("theme", theme);
    settings.insert("language", language);
    settings.insert("sidebarCollapsed", collapsed);
    settings.insert("baseCurrency", language == QLatin1String("tr") ? "TRY" : "USD");
    document.insert("settings", settings);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

} // namespace

namespace lonta::testing {

bool Shooter::shoot(const AppHarness& app, const QString& name)
{
    AppHarness::settle(450);
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    if (!app.grab(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        m_failed = true;
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void Shooter::fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    m_failed = true;
}

} // namespace lonta::testing

namespace {

AppHarness::Options lookOf(const QString& prefs)
{
    AppHarness::Options options;
    options.prefsText = prefs;
    return options;
}

void shootOneLook(Shooter& shooter, const QString& theme, const QString& language)
{
    const QString suffix = QStringLiteral("-%1-%2").arg(language, theme);
    const QString prefs = QStringLiteral(R"({"theme":"%1","language":"%2"})").arg(theme, language);

    // First run, with a password typed so that the strength meter shows.
    {
        AppHarness app(lookOf(prefs));
        if (!app.load() || !app.waitForState("setup")) {
            shooter.fail("no first-run screen" + suffix);
            return;
        }
        if (QQuickItem* field = app.item("passwordField"))
            field->setProperty("text", QStringLiteral("Lemon-tree-river"));
        shooter.shoot(app, "setup" + suffix);
    }

    // The smallest window the app allows.
    if (theme == QLatin1String("light")) {
        AppHarness::Options small = lookOf(prefs);
        small.size = QSize(960, 640);
        AppHarness app(small);
        if (app.load() && app.waitForState("setup"))
            shooter.shoot(app, "setup-smallest" + suffix);
        else
            shooter.fail("no first-run screen at the smallest size" + suffix);
    }

    AppHarness app(lookOf(prefs));
    if (!app.createVault(kPassword, demoWith(theme, language, false)) || !app.load()
        || !app.waitForState("locked")) {
        shooter.fail("no lock screen" + suffix);
        return;
    }
    shooter.shoot(app, "lock" + suffix);

    // A failed attempt, as the user sees it.
    if (QQuickItem* field = app.item("passwordField")) {
        field->setProperty("text", QStringLiteral("not my password"));
        app.rootState()->submit(QStringLiteral("not my password"));
        app.waitForState("locked");
        shooter.shoot(app, "lock-error" + suffix);
    }

    app.rootState()->submit(kPassword);
    if (!app.waitForState("unlocked")) {
        shooter.fail("could not unlock" + suffix);
        return;
    }
    for (const PageInfo& page : pageTable()) {
        app.store()->navigate(page.id);
        shooter.shoot(app, page.id + suffix);
    }

    // The views inside each feature: dialogs, selections, empty states.
    for (const FeatureShots shots : featureShots())
        shots(shooter, app, suffix);

    // The folded sidebar.
    app.store()->navigate(QStringLiteral("generator"));
    app.store()->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    if (!QTest::qWaitFor([&] { return app.store()->saveStateText() == QLatin1String("saved"); }, 5000))
        shooter.fail("the folded sidebar was not saved" + suffix);
    shooter.shoot(app, "generator-collapsed" + suffix);
}

} // namespace

int main(int argc, char** argv)
{
    AppHarness::ensureApplication(&argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lonta-screenshots OUTDIR\n");
        return 2;
    }
    QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }

    // One fixed day, so that the pictures do not change from run to run.
    const ScopedClock clock(QDateTime(QDate(2026, 5, 14), QTime(10, 30)));
    Shooter shooter(out);
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("tr")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")})
            shootOneLook(shooter, theme, language);
    }
    return shooter.failed() ? 1 : 0;
}
