// The display pieces in a real Qt Quick scene: favicons and their fallback,
// the card picture, the one-time-code row. Set LONTA_RENDER_DIR to keep the
// pictures of the gallery test for a look.
#include "card_colors.h"
#include "clock.h"
#include "gui_app_fixture.h"
#include "native_bridge.h"
#include "theme.h"
#include "translator.h"
#include "vault_items.h"
#include "vault_store.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Lonta_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_VaultPlugin)

namespace lonta {
namespace {

// Answers favicon requests without a network: hosts in `served` get a small
// Windows icon (what the service sends), every other request fails as an
// unknown host would.
class FakeNetwork : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    QStringList served;
    QList<QUrl>* requests = nullptr;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        if (requests)
            requests->append(request.url());
        const QString file = request.url().fileName();
        const bool known = served.contains(file.chopped(file.endsWith(QLatin1String(".ico")) ? 4 : 0));
        const QUrl local
            = known ? iconDataUrl() : QUrl(QStringLiteral("file:///nonexistent/lonta/favicon.ico"));
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(local), data);
    }

private:
    static QUrl iconDataUrl()
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "ICO"));
        return QUrl(
            QStringLiteral("data:image/x-icon;base64,") + QString::fromLatin1(buffer.data().toBase64()));
    }
};

class FakeNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QStringList served;
    QList<QUrl> requests;

    QNetworkAccessManager* create(QObject* parent) override
    {
        auto* manager = new FakeNetwork(parent);
        manager->served = served;
        manager->requests = &requests;
        return manager;
    }
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PiecesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!test::ensureGuiApp())
            GTEST_SKIP() << "needs a QGuiApplication";
        static const bool software = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        Q_UNUSED(software);
        network.served = {QStringLiteral("known.example")};
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->setNetworkAccessManagerFactory(&network);
        window = std::make_unique<QQuickWindow>();
        window->resize(480, 360);
    }

    void TearDown() override
    {
        window.reset();
        engine.reset();
    }

    // Loads a piece into the window and shows it.
    QQuickItem* load(const QString& body, const QString& imports = {})
    {
        QQmlComponent component(engine.get());
        component.setData(
            (QStringLiteral("import QtQuick\nimport Lonta.Core\nimport Lonta.Controls\nimport Lonta.Vault\n")
                + imports + body)
                .toUtf8(),
            QUrl(QStringLiteral("qrc:/test/Piece.qml")));
        QObject* object = component.create();
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item)
            return nullptr;
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
        window->show();
        return item;
    }

    Theme* theme() { return engine->singletonInstance<Theme*>(qmlTypeId("Lonta.Controls", 1, 0, "Theme")); }

    template <typename T = QQuickItem> static T* child(QQuickItem* root, const char* name)
    {
        return root->findChild<T*>(QLatin1String(name));
    }

    FakeNetworkFactory network;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(PiecesTest, SiteIconShowsTheFaviconOfTheHost)
{
    QQuickItem* icon = load(QStringLiteral(
        R"(SiteIcon { size: 40; showIcons: true; address: "https://www.Known.example/login"; name: "Known" })"));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(waitFor([&] { return icon->property("showingImage").toBool(); }));
    ASSERT_EQ(network.requests.size(), 1);
    EXPECT_EQ(network.requests.first(), QUrl("https://icons.duckduckgo.com/ip3/known.example.ico"));
    EXPECT_FALSE(child(icon, "initials")->isVisible());
    // Drawn at 55 % of the tile, centred.
    QQuickItem* image = child(icon, "favicon");
    EXPECT_EQ(image->width(), 22);
    EXPECT_EQ(image->mapToItem(icon, QPointF(0, 0)), QPointF((40 - 22) / 2, (40 - 22) / 2));
}

TEST_F(PiecesTest, AFailedSiteIconStaysOnInitials)
{
    ScopedLanguage language(QStringLiteral("en"));
    QQuickItem* icon = load(QStringLiteral(
        R"(SiteIcon { size: 32; showIcons: true; address: "unknown.example/x"; name: "ali veli" })"));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(waitFor([&] { return icon->property("failed").toBool(); }));
    QQuickItem* initials = child(icon, "initials");
    EXPECT_TRUE(initials->isVisible());
    EXPECT_EQ(initials->property("text").toString(), "AV");
    EXPECT_FALSE(icon->property("showingImage").toBool());

    // No second attempt for the same tile.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    window->contentItem()->update();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(network.requests.size(), 1);
    const QQuickItem* image = child(icon, "favicon");
    EXPECT_TRUE(!image || !image->isVisible());

    // Another address is a new attempt.
    icon->setProperty("address", "https://known.example");
    EXPECT_TRUE(waitFor([&] { return icon->property("showingImage").toBool(); }));
    EXPECT_EQ(network.requests.size(), 2);
}

TEST_F(PiecesTest, SiteIconSendsNothingWithoutIconsOrHost)
{
    ScopedLanguage language(QStringLiteral("tr"));
    QQuickItem* off = load(
        QStringLiteral(R"(SiteIcon { showIcons: false; address: "known.example"; name: "istanbul kart" })"));
    QQuickItem* noHost = load(QStringLiteral(R"(SiteIcon { showIcons: true; address: ""; name: "" })"));
    // No vault is open: the setting cannot be read, so icons stay off.
    QQuickItem* noVault = load(QStringLiteral(R"(SiteIcon { address: "known.example"; name: "x" })"));
    ASSERT_TRUE(off && noHost && noVault);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(network.requests.isEmpty());
    EXPECT_EQ(child(off, "initials")->property("text").toString(), QString::fromUtf8("İK"));
    EXPECT_EQ(child(noHost, "initials")->property("text").toString(), "?");
    EXPECT_FALSE(noVault->property("showIcons").toBool());
}

TEST_F(PiecesTest, ItemIconByType)
{
    QQuickItem* login = load(QStringLiteral(
        R"(ItemIcon { size: 28; item: ({ type: "login", name: "Mail", urls: ["mail.example", ""] }) })"));
    QQuickItem* card
        = load(QStringLiteral(R"(ItemIcon { item: ({ type: "card", name: "Card", color: "ocean" }) })"));
    QQuickItem* note
        = load(QStringLiteral(R"(ItemIcon { size: 36; item: ({ type: "note", name: "Note" }) })"));
    ASSERT_TRUE(login && card && note);
    // The shown piece of a type, or null.
    const auto shown = [](QQuickItem* root, const char* type) {
        for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
            if (item->isVisible()
                && QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)))
                return item;
        }
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* siteIcon = shown(login, "SiteIcon");
    ASSERT_TRUE(siteIcon);
    EXPECT_EQ(siteIcon->property("host").toString(), "mail.example");
    EXPECT_EQ(siteIcon->width(), 28);
    EXPECT_FALSE(shown(login, "CardColorChip"));

    QQuickItem* chip = shown(card, "CardColorChip");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->property("color").toString(), "ocean");
    QQuickItem* surface = shown(chip, "lonta::CardSurface");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width(), qRound(32 * 0.62));
    EXPECT_EQ(surface->height(), qRound(32 * 0.42));
    EXPECT_FALSE(shown(card, "SiteIcon"));

    EXPECT_FALSE(shown(note, "SiteIcon"));
    EXPECT_FALSE(shown(note, "CardColorChip"));
    QQuickItem* typeIcon = shown(note, "AppIcon");
    ASSERT_TRUE(typeIcon);
    EXPECT_EQ(typeIcon->width(), qRound(36 * 0.45));
    EXPECT_TRUE(typeIcon->property("source").toString().contains("file-text"));
    // Only the login asked for a favicon... and no vault is open, so not even that.
    EXPECT_TRUE(network.requests.isEmpty());
}

// The text items of a scene, by what they show.
QStringList visibleTexts(QQuickItem* root)
{
    QStringList texts;
    for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
        if (item->isVisible() && item->metaObject()->indexOfProperty("text") >= 0
            && QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("QQuickText")))
            texts.append(item->property("text").toString());
    }
    return texts;
}

TEST_F(PiecesTest, CardVisualShowsTheCard)
{
    ScopedLanguage language(QStringLiteral("tr"));
    QQuickItem* card = load(QStringLiteral(R"(CardVisual {
        width: 340
        card: ({ type: "card", name: "Maaş kartı", bank: "iş bankası", brand: "Visa",
                 number: "4111 1111 1111 1111", cardholder: "ayşe yıldız", expMonth: "07",
                 expYear: "2028", color: "ocean" })
    })"));
    ASSERT_TRUE(card);
    EXPECT_NEAR(card->height(), 340 / 1.586, 1.0);
    QStringList texts = visibleTexts(card);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("İŞ BANKASI")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Maaş kartı")));
    EXPECT_TRUE(texts.contains("Visa"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("•••• •••• •••• 1111")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("AYŞE YILDIZ")));
    EXPECT_TRUE(texts.contains("07/28"));
    EXPECT_TRUE(texts.contains("SKT"));

    card->setProperty("reveal", true);
    texts = visibleTexts(card);
    EXPECT_TRUE(texts.contains("4111 1111 1111 1111"));

    // The gradient runs from the light top-left to the dark bottom-right.
    ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    const QImage image = window->grabWindow();
    const QColor topLeft = image.pixelColor(6, 40);
    const QColor bottomRight = image.pixelColor(333, int(card->height()) - 40);
    CardColors colours;
    EXPECT_GT(topLeft.lightnessF(), bottomRight.lightnessF());
    EXPECT_NEAR(topLeft.blueF(), colours.start("ocean").blueF(), 0.12);
}

TEST_F(PiecesTest, CardVisualOfAnEmptyCard)
{
    ScopedLanguage language(QStringLiteral("en"));
    QQuickItem* card = load(QStringLiteral(R"(CardVisual { width: 300; card: ({ type: "card" }) })"));
    ASSERT_TRUE(card);
    const QStringList texts = visibleTexts(card);
    EXPECT_TRUE(texts.contains("BANK"));
    EXPECT_TRUE(texts.contains("Card"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("••••")));
    EXPECT_EQ(texts.count(QString::fromUtf8("—")), 2); // cardholder and expiry
}

class TotpRowTest : public PiecesTest {
protected:
    qint64 nowMs = 1111111104000; // six seconds before a step boundary
    ScopedClock clock{[this] { return QDateTime::fromMSecsSinceEpoch(nowMs); }};
    ScopedLanguage language{QStringLiteral("en")};
};

TEST_F(TotpRowTest, ShowsTheCodeAndTurnsRedAtFiveSeconds)
{
    QQuickItem* row
        = load(QStringLiteral(R"(TotpRow { width: 360; totp: "gezd gnbv gy3t qojq gezd gnbv gy3t qojq" })"));
    ASSERT_TRUE(row);
    QQuickItem* code = child(row, "totpCode");
    QQuickItem* ring = child(row, "totpRing");
    ASSERT_TRUE(code && ring);
    EXPECT_EQ(code->property("text").toString(), "081 804"); // leading zero kept
    EXPECT_FALSE(child(row, "totpInvalid")->isVisible());
    EXPECT_NE(ring->property("tint").value<QColor>(), theme()->danger());
    EXPECT_TRUE(visibleTexts(row).contains("6"));

    nowMs += 1000;
    ASSERT_TRUE(waitFor([&] { return visibleTexts(row).contains("5"); }));
    EXPECT_EQ(ring->property("tint").value<QColor>(), theme()->danger());
}

TEST_F(TotpRowTest, AKeyItCannotUseIsInvalid)
{
    QQuickItem* row
        = load(QStringLiteral(R"(TotpRow { width: 360; totp: "otpauth://totp/x?secret=GEZD&digits=0" })"));
    ASSERT_TRUE(row);
    QQuickItem* invalid = child(row, "totpInvalid");
    EXPECT_TRUE(invalid->isVisible());
    EXPECT_EQ(invalid->property("text").toString(), "Invalid TOTP key");
    EXPECT_EQ(invalid->property("color").value<QColor>(), theme()->danger());
    EXPECT_FALSE(child(row, "totpCode")->isVisible());
    EXPECT_FALSE(child(row, "totpCopy")->isVisible());
}

class FakeClipboard : public ClipboardService {
public:
    std::optional<QString> writeText(const QString& text) override
    {
        writes.append(text);
        return std::nullopt;
    }
    void clear() override { }
    QStringList writes;
};

// The pieces inside an open vault, whose store copies and holds the settings.
class OpenVaultTest : public PiecesTest {
protected:
    void SetUp() override
    {
        PiecesTest::SetUp();
        if (IsSkipped())
            return;
        NativeBridge::setInstance(&bridge);
        // Importing the module registers its types.
        QQmlComponent imports(engine.get());
        imports.setData(
            "import QtQml\nimport Lonta.Core\nQtObject {}", QUrl(QStringLiteral("qrc:/test/Imports.qml")));
        delete imports.create();
        vault = engine->singletonInstance<VaultProvider*>(qmlTypeId("Lonta.Core", 1, 0, "Vault"));
        ASSERT_TRUE(vault);
        login = newItem(QStringLiteral("login"));
        login.name = QStringLiteral("Mail");
        store = vault->open(VaultDocument().withItems({login}));
        ASSERT_TRUE(store);
        QObject::connect(store, &VaultStore::toastRequested,
            [this](const QString& message, const QString&) { toasts.append(message); });
    }

    void TearDown() override
    {
        PiecesTest::TearDown();
        NativeBridge::setInstance(nullptr);
    }

    FakeClipboard clipboard;
    NativeBridge bridge{PlatformServices{&clipboard},
        [](std::string_view, const vault::CommandArgs&) { return vault::CommandResult::success("null"); }};
    VaultProvider* vault = nullptr;
    VaultStore* store = nullptr;
    VaultItem login;
    QStringList toasts;
};

TEST_F(OpenVaultTest, TotpRowCopiesTheCodeWithoutTheSpace)
{
    ScopedClock clock(QDateTime::fromMSecsSinceEpoch(1111111109000));
    ScopedLanguage language(QStringLiteral("en"));
    QQuickItem* row
        = load(QStringLiteral(R"(TotpRow { width: 360; totp: "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ" })"));
    ASSERT_TRUE(row);
    ASSERT_EQ(child(row, "totpCode")->property("text").toString(), "081 804");
    QMetaObject::invokeMethod(child(row, "totpCopy"), "clicked");
    EXPECT_EQ(clipboard.writes, QStringList{"081804"});
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().contains("Verification code")) << toasts.first().toStdString();
}

TEST_F(OpenVaultTest, SiteIconsFollowTheVaultSetting)
{
    QQuickItem* icon = load(QStringLiteral(R"(SiteIcon { address: "known.example"; name: "Known" })"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->property("showIcons").toBool());
    ASSERT_TRUE(waitFor([&] { return icon->property("showingImage").toBool(); }));

    store->updateSettings({{QStringLiteral("showIcons"), false}});
    EXPECT_FALSE(icon->property("showIcons").toBool());
    EXPECT_FALSE(icon->property("showingImage").toBool());
    EXPECT_TRUE(child(icon, "initials")->isVisible());
}

TEST_F(OpenVaultTest, FavouriteAndDeleteGoThroughTheStore)
{
    VaultItemsSingleton items;
    const int revision = store->revision();
    EXPECT_TRUE(items.toggleFavourite(store, login.id));
    EXPECT_TRUE(store->data().findItem(login.id)->favorite);
    EXPECT_EQ(store->saveStateText(), "saving");
    EXPECT_TRUE(items.deleteItem(store, login.id));
    EXPECT_EQ(store->data().findItem(login.id), nullptr);
    EXPECT_EQ(store->revision(), revision + 2);
    // Nothing to change: no new revision, nothing saved for it.
    EXPECT_TRUE(items.deleteItem(store, login.id));
    EXPECT_EQ(store->revision(), revision + 2);
    EXPECT_FALSE(items.deleteItem(nullptr, login.id));
}

// Every piece in both themes, for a look (kept when LONTA_RENDER_DIR is set).
TEST_F(PiecesTest, Gallery)
{
    ScopedClock clock(QDateTime::fromMSecsSinceEpoch(1111111107000));
    ScopedLanguage language(QStringLiteral("en"));
    window->resize(760, 720);
    QQuickItem* gallery = load(QStringLiteral(R"(Rectangle {
        width: 760; height: 720
        color: Theme.background
        Column {
            x: 24; y: 24; spacing: 20
            Row {
                spacing: 20
                CardVisual {
                    width: 340
                    card: ({ name: "Everyday", bank: "Garanti BBVA", brand: "Mastercard",
                             number: "5500 0000 0000 0004", cardholder: "Ali Veli",
                             expMonth: "07", expYear: "2028", color: "ocean" })
                }
                CardVisual {
                    width: 340; reveal: true
                    card: ({ name: "Travel", bank: "", brand: "Amex", number: "378282246310005",
                             cardholder: "", expMonth: "", expYear: "", color: "sunset" })
                }
            }
            Row {
                spacing: 12
                Repeater {
                    model: CardColors.names
                    CardVisual { required property string modelData; width: 94; card: ({ color: modelData, number: "4111111111111111" }) }
                }
            }
            Row {
                spacing: 12
                Repeater {
                    model: CardColors.names
                    CardColorChip { required property string modelData; color: modelData }
                }
                SiteIcon { showIcons: true; address: "known.example"; name: "Known" }
                SiteIcon { showIcons: true; address: "unknown.example"; name: "github hub" }
                ItemIcon { item: ({ type: "login", name: "mail", urls: [] }) }
                ItemIcon { item: ({ type: "identity", name: "Me" }) }
                ItemIcon { item: ({ type: "note", name: "Note" }) }
                ItemIcon { size: 22; item: ({ type: "card", color: "gold" }) }
                ItemIcon { size: 36; item: ({ type: "card", color: "violet" }) }
            }
            Rectangle {
                width: 420; height: totpColumn.implicitHeight + 32
                color: Theme.surface; radius: Theme.radiusLarge
                border.width: 1; border.color: Theme.border
                Column {
                    id: totpColumn
                    x: 16; y: 16; width: 388; spacing: 16
                    TotpRow { width: parent.width; totp: "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ" }
                    TotpRow { width: parent.width; totp: "otpauth://totp/x?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&digits=8&period=60" }
                    TotpRow { width: parent.width; totp: "not a key 1" }
                }
            }
        }
    })"));
    ASSERT_TRUE(gallery);
    ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    const QString dir = qEnvironmentVariable("LONTA_RENDER_DIR");
    for (const char* mode : {"light", "dark"}) {
        theme()->setMode(QLatin1String(mode));
        waitFor([] { return false; }, 300); // favicons and the repaint
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(2, 2), theme()->background()) << mode;
        if (!dir.isEmpty())
            image.save(QDir(dir).filePath(QStringLiteral("vault_pieces_%1.png").arg(QLatin1String(mode))));
    }
}

} // namespace
} // namespace lonta
