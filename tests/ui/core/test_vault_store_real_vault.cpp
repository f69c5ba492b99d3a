// The store and the bridge over the real vault commands, with the vault file
// in a temporary folder: create, unlock, change, save, lock.

#include "document_text.h"
#include "fakes_bridge.h"
#include "native_bridge.h"
#include "translator.h"
#include "vault_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;

namespace {

class RealVaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lonta::testing::ensureApp();
        Translator::setLanguage(QStringLiteral("en"));
        ASSERT_TRUE(home.isValid());
    }

    BridgeResult wait(const std::function<void(BridgeCallback)>& call)
    {
        std::optional<BridgeResult> got;
        call([&](const BridgeResult& r) { got = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 30000));
        return got.value_or(BridgeResult{});
    }

    QString vaultPath() const { return home.filePath(QStringLiteral("com.dunmoore.lonta-app/vault.lonta")); }

    QTemporaryDir home;
    NativeBridge bridge{PlatformServices{},
        vault::DataDirResolver([dir = home.path().toStdString()] { return std::filesystem::path(dir); })};
};

} // namespace

TEST_F(RealVaultTest, CreateUnlockChangeSaveLock)
{
    const QString password = QStringLiteral("correct horse battery");

    const BridgeResult before = wait([&](BridgeCallback d) { bridge.status(d); });
    ASSERT_TRUE(before.ok) << before.error.toStdString();
    EXPECT_FALSE(before.value.toObject().value("exists").toBool());
    EXPECT_EQ(
        QDir::cleanPath(before.value.toObject().value("path").toString()), QDir::cleanPath(vaultPath()));

    // First run: create with a new document, then open that same text.
    const QString firstText = QString::fromUtf8(defaultDocument().toJson());
    const BridgeResult created = wait([&](BridgeCallback d) { bridge.create(password, firstText, d); });
    ASSERT_TRUE(created.ok) << created.error.toStdString();
    ASSERT_TRUE(QFile::exists(vaultPath()));

    auto opened = openDocumentText(firstText);
    ASSERT_TRUE(opened);
    auto store = std::make_unique<VaultStore>(bridge, *opened);
    QSignalSpy lockedOut(store.get(), &VaultStore::lockedOut);

    // A change goes to disk after the debounce, encrypted.
    store->update([](const VaultDocument& d) { return d.withCategories({QStringLiteral("Ünïcode & co")}); });
    EXPECT_EQ(store->saveStateText(), QStringLiteral("saving"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->saveStateText() == QLatin1String("saved"); }, 10000));
    QFile file(vaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Ünïcode"));
    file.close();

    // A change still inside the debounce is written by lock, before the key goes.
    store->update([](const VaultDocument& d) {
        Settings s = d.settings();
        s.sidebarCollapsed = true;
        return d.withSettings(s);
    });
    store->lock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockedOut.count() == 1; }, 10000));
    store.reset();

    const BridgeResult after = wait([&](BridgeCallback d) { bridge.status(d); });
    EXPECT_TRUE(after.value.toObject().value("exists").toBool());
    EXPECT_FALSE(after.value.toObject().value("unlocked").toBool());
    EXPECT_EQ(wait([&](BridgeCallback d) { bridge.save(QStringLiteral("{}"), d); }).error,
        QStringLiteral("vault_locked"));

    const BridgeResult wrong
        = wait([&](BridgeCallback d) { bridge.unlock(QStringLiteral("not the one"), d); });
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(bridge.errorMessage(wrong.error), QStringLiteral("Incorrect master password"));

    // The next unlock opens everything that was changed.
    const BridgeResult unlocked = wait([&](BridgeCallback d) { bridge.unlock(password, d); });
    ASSERT_TRUE(unlocked.ok) << unlocked.error.toStdString();
    ASSERT_FALSE(unlocked.text.isNull());
    QString error;
    auto reopened = openDocumentText(unlocked.text.text(), &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    EXPECT_EQ(reopened->categories(), QStringList{QStringLiteral("Ünïcode & co")});
    EXPECT_TRUE(reopened->settings().sidebarCollapsed);

    // Creating again is refused, and the vault is untouched.
    const BridgeResult again = wait([&](BridgeCallback d) { bridge.create(password, firstText, d); });
    EXPECT_EQ(again.error, QStringLiteral("vault_exists"));
}

// Closing the window right after a change: the shell flushes and waits, and
// the change is on disk before the process would end.
TEST_F(RealVaultTest, FlushAndWaitAtCloseKeepsTheLastChange)
{
    const QString password = QStringLiteral("another good one");
    const QString text = QString::fromUtf8(defaultDocument().toJson());
    ASSERT_TRUE(wait([&](BridgeCallback d) { bridge.create(password, text, d); }).ok);
    {
        VaultStore store(bridge, *openDocumentText(text));
        store.update([](const VaultDocument& d) { return d.withNotified({QStringLiteral("closing")}); });
        EXPECT_TRUE(store.flushAndWait(5000));
    }
    const BridgeResult unlocked = wait([&](BridgeCallback d) { bridge.unlock(password, d); });
    ASSERT_TRUE(unlocked.ok);
    EXPECT_EQ(openDocumentText(unlocked.text.text())->notified(), QStringList{QStringLiteral("closing")});
}

// The worker opens the unlocked document and writes each save: members this
// version does not know ride through both, and what the worker wrote is,
// byte for byte, the document the JSON object would have written.
TEST_F(RealVaultTest, TheWorkerOpensAndSavesEveryMember)
{
    const QString password = QStringLiteral("members ride along");
    const QString stored = QStringLiteral(
        R"({"version":1,"later":{"x":[1,2.5]},"folders":[],"categories":["Music"],"notified":[],)"
        R"("items":[{"id":"i1","type":"login","name":"Mail","shape":"round","urls":["a",3],)"
        R"("fields":[{"id":"c","label":"l","value":"v","hidden":false,"tint":1}]}],)"
        R"("subscriptions":[{"id":"s1","name":"Music","origin":"import",)"
        R"("payments":[{"id":"p","amount":3,"via":"card"}]}],)"
        R"("settings":{"theme":"dark","beta":true,"rates":{"USD":39,"TRY":1}}})");
    ASSERT_TRUE(wait([&](BridgeCallback d) { bridge.create(password, stored, d); }).ok);

    const BridgeResult opened = wait([&](BridgeCallback d) { bridge.unlockDocument(password, d); });
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    ASSERT_TRUE(opened.document);
    EXPECT_TRUE(opened.text.isNull()); // no second copy of the text
    const QByteArray openedText = opened.document->toJson();
    for (const char* member : {"later", "shape", "tint", "origin", "via", "beta", "[\"a\",3]"})
        EXPECT_TRUE(openedText.contains(member)) << member;

    VaultStore store(bridge, *opened.document);
    store.update([](const VaultDocument& d) {
        ItemList items = d.items();
        items[0].name = QStringLiteral("Mail, renamed");
        return d.withItems(items);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.saveStateText() == QLatin1String("saved"); }, 10000));
    const VaultDocument saved = store.data();
    QByteArray objectText = QJsonDocument(saved.toJsonObject()).toJson(QJsonDocument::Compact);
    orderRatesInText(objectText, saved.settings().rates.keys());

    const BridgeResult unlocked = wait([&](BridgeCallback d) { bridge.unlock(password, d); });
    ASSERT_TRUE(unlocked.ok) << unlocked.error.toStdString();
    EXPECT_EQ(unlocked.text.text().toUtf8(), objectText);
    const BridgeResult reopened = wait([&](BridgeCallback d) { bridge.unlockDocument(password, d); });
    ASSERT_TRUE(reopened.document);
    EXPECT_EQ(reopened.document->items().value(0).name, QStringLiteral("Mail, renamed"));
    EXPECT_EQ(reopened.document->toJson(), objectText);
}
