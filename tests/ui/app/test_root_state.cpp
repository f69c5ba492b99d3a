// The application root's rules over a stand-in vault: which screen shows, the
// lock screen's checks and calls, locking, and Prefs following the vault.

#include "root_fixture.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::RootFixture;
using lonta::testing::unlockAnswer;

namespace {

class RootStateTest : public RootFixture {
protected:
    void startWith(bool vaultExists)
    {
        vault.answer("vault_status",
            vault::CommandResult::success(vaultExists ? R"({"exists":true,"unlocked":false,"path":"x"})"
                                                      : R"({"exists":false,"unlocked":false,"path":"x"})"));
        root.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() != RootState::State::Loading; }, 5000));
    }

    void unlockWith(const QJsonObject& settings = {})
    {
        startWith(true);
        vault.answer("vault_unlock", vault::CommandResult::success(unlockAnswer(settings)));
        root.submit(QStringLiteral("the right one"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Unlocked; }, 5000))
            << root.errorMessage().toStdString();
    }

    bool waitIdle()
    {
        return QTest::qWaitFor([&] { return bridge.pendingOperations() == 0 && !root.busy(); }, 5000);
    }

    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const std::string& name : vault.names()) {
            if (name != "vault_status")
                out.push_back(name);
        }
        return out;
    }
};

TEST_F(RootStateTest, StartShowsLoadingThenTheScreenForTheVaultFile)
{
    struct Case {
        const char* name;
        vault::CommandResult status;
        RootState::State expected;
    };
    const Case cases[] = {
        {"exists", vault::CommandResult::success(R"({"exists":true,"unlocked":false,"path":"x"})"),
            RootState::State::Locked},
        {"absent", vault::CommandResult::success(R"({"exists":false,"unlocked":false,"path":"x"})"),
            RootState::State::Setup},
        {"fails", vault::CommandResult::failure("read_failed:denied"), RootState::State::Setup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootState fresh;
        fresh.setVault(&provider);
        vault.answer("vault_status", c.status);
        fresh.start();
        EXPECT_EQ(fresh.stateText(), "loading");
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.state() != RootState::State::Loading; }, 5000));
        EXPECT_EQ(fresh.state(), c.expected);
    }
}

TEST_F(RootStateTest, SetupChecksComeBeforeAnyCall)
{
    struct Case {
        const char* name;
        QString password;
        QString repeat;
        const char* errorKey; // nullptr: the vault is created
    };
    const Case cases[] = {
        {"seven", QStringLiteral("1234567"), QStringLiteral("1234567"), "lock.tooShort"},
        // Eight UTF-16 units but seven characters, as the vault counts them.
        {"emoji_counts_once", QStringLiteral("abcdef\U0001F642"), QStringLiteral("abcdef\U0001F642"),
            "lock.tooShort"},
        {"mismatch", QStringLiteral("12345678"), QStringLiteral("12345679"), "lock.mismatch"},
        {"repeat_empty", QStringLiteral("12345678"), QString(), "lock.mismatch"},
        {"good", QStringLiteral("şifre-123"), QStringLiteral("şifre-123"), nullptr},
    };
    startWith(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.submit(c.password, c.repeat);
        if (c.errorKey) {
            EXPECT_EQ(root.errorMessage(), translate(QString::fromLatin1(c.errorKey)));
            EXPECT_FALSE(root.busy());
            EXPECT_TRUE(calls().empty());
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Unlocked; }, 5000));
    ASSERT_EQ(calls(), std::vector<std::string>{"vault_create"});
    // The vault opens the very text it was given: a new default document.
    const vault::CommandArgs args = vault.calls().back().args;
    EXPECT_EQ(args.at("password"), "şifre-123");
    EXPECT_TRUE(provider.isOpen());
    EXPECT_EQ(
        QString::fromUtf8(provider.openStore()->data().toJson()), QString::fromStdString(args.at("data")));
    EXPECT_TRUE(root.errorMessage().isEmpty());
    EXPECT_FALSE(root.busy());
}

TEST_F(RootStateTest, FailuresShowTheirMessageAndStayOnTheForm)
{
    struct Case {
        const char* name;
        vault::CommandResult answer;
        QString expected;
    };
    const Case cases[] = {
        {"wrong_password", vault::CommandResult::failure("wrong_password"),
            translate("errors.wrong_password")},
        {"with_detail", vault::CommandResult::failure("read_failed: denied"),
            translate("errors.read_failed") + ": denied"},
        {"unknown_code", vault::CommandResult::failure("strange:thing"), QStringLiteral("strange:thing")},
        {"no_text", vault::CommandResult::failure(""), translate("errors.unknown")},
        {"not_json", vault::CommandResult::success(R"("{not json")"), QString()},
    };
    startWith(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vault.answer("vault_unlock", c.answer);
        root.submit(QStringLiteral("whatever it is"));
        EXPECT_TRUE(root.busy());
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(root.state(), RootState::State::Locked);
        EXPECT_FALSE(root.errorMessage().isEmpty());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(root.errorMessage(), c.expected);
        }
        EXPECT_FALSE(provider.isOpen());
    }
}

// The vault unlocked natively, but its text does not open: the native side
// locks again (its key does not stay behind the lock screen) and the lock
// screen shows the parser's message.
TEST_F(RootStateTest, UnlockedTextThatDoesNotOpenLocksTheVaultAgain)
{
    startWith(true);
    vault.answer("vault_unlock", vault::CommandResult::success(R"("{not json")"));
    root.submit(QStringLiteral("the right one"));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(calls(), (std::vector<std::string>{"vault_unlock", "vault_lock"}));
    EXPECT_EQ(root.state(), RootState::State::Locked);
    EXPECT_FALSE(provider.isOpen());
    QJsonParseError parser{};
    QJsonDocument::fromJson("{not json", &parser);
    ASSERT_NE(parser.error, QJsonParseError::NoError);
    EXPECT_EQ(root.errorMessage(), parser.errorString());
}

TEST_F(RootStateTest, WhileBusyASecondSubmitIsIgnored)
{
    startWith(true);
    vault.answer("vault_unlock", vault::CommandResult::success(unlockAnswer()));
    vault.closeGate();
    root.submit(QStringLiteral("first try"));
    root.submit(QStringLiteral("second try"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vault.someoneWaiting(); }, 5000));
    vault.openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Unlocked; }, 5000));
    EXPECT_EQ(calls(), std::vector<std::string>{"vault_unlock"});
    EXPECT_EQ(vault.calls().back().args.at("password"), "first try");
}

TEST_F(RootStateTest, EmptyPasswordCallsNothing)
{
    startWith(true);
    root.submit(QString());
    EXPECT_FALSE(root.busy());
    EXPECT_TRUE(calls().empty());
}

TEST_F(RootStateTest, LockReturnsToTheLockScreenAndClosesThePalette)
{
    unlockWith();
    QSignalSpy lockedOut(&root, &RootState::lockedOut);
    VaultStore* store = provider.openStore();
    store->openSearch();
    EXPECT_TRUE(root.paletteOpen());

    // A failed lock leaves the vault open.
    vault.answer("vault_lock", vault::CommandResult::failure("vault_locked"));
    store->lock();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(root.state(), RootState::State::Unlocked);
    EXPECT_EQ(lockedOut.count(), 0);

    vault.answer("vault_lock", vault::CommandResult::success("null"));
    store->lock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Locked; }, 5000));
    EXPECT_EQ(lockedOut.count(), 1);
    EXPECT_FALSE(root.paletteOpen());
    EXPECT_FALSE(provider.isOpen());
    // The palette opens only while unlocked.
    root.setPaletteOpen(true);
    EXPECT_FALSE(root.paletteOpen());
}

TEST_F(RootStateTest, ASessionLivesFromUnlockToLock)
{
    EXPECT_EQ(root.session(), nullptr);
    unlockWith();
    QPointer<Session> session = root.session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->store(), provider.openStore());

    vault.answer("vault_lock", vault::CommandResult::success("null"));
    provider.openStore()->lock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Locked; }, 5000));
    EXPECT_TRUE(session.isNull());
    EXPECT_EQ(root.session(), nullptr);

    // The next unlock makes a new one.
    root.submit(QStringLiteral("password"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Unlocked; }, 5000));
    EXPECT_TRUE(root.session());
}

// The unlocked screens, made before the store exists, show the first page
// until it comes, then the store's.
TEST_F(RootStateTest, ThePageShownIsTheFirstUntilTheStoreLeads)
{
    QSignalSpy pageChanged(&root, &RootState::pageChanged);
    EXPECT_EQ(root.page(), root.firstPage());
    unlockWith();
    EXPECT_EQ(root.page(), root.firstPage());
    EXPECT_GE(pageChanged.count(), 1);

    pageChanged.clear();
    provider.openStore()->navigate(QStringLiteral("wallet"));
    EXPECT_EQ(root.page(), QStringLiteral("wallet"));
    EXPECT_EQ(pageChanged.count(), 1);
}

TEST_F(RootStateTest, PrefsFollowTheVaultAndSurviveTheLock)
{
    unlockWith({{"theme", "dark"}, {"language", "tr"}, {"font", "inter"}, {"dateFormat", "ymd"}});
    EXPECT_EQ(root.prefs(), (Prefs{"dark", "tr", "inter"}));
    EXPECT_EQ(parsePrefs(prefs.read()), (Prefs{"dark", "tr", "inter"}));
    EXPECT_EQ(Translator::currentLanguage(), "tr");
    EXPECT_EQ(Translator::dateFormat(), "ymd");
    const int writes = prefs.writes;

    // Other settings leave Prefs alone; one of the three writes them again.
    VaultStore* store = provider.openStore();
    store->updateSettings({{"autoLockMinutes", 5}});
    EXPECT_EQ(prefs.writes, writes);
    store->updateSettings({{"language", "en"}});
    EXPECT_EQ(prefs.writes, writes + 1);
    EXPECT_EQ(Translator::currentLanguage(), "en");
    EXPECT_EQ(root.language(), "en");

    store->lock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root.state() == RootState::State::Locked; }, 5000));
    EXPECT_EQ(root.prefs(), (Prefs{"dark", "en", "inter"}));
    EXPECT_EQ(Translator::currentLanguage(), "en");
}

TEST_F(RootStateTest, FailedPrefsWriteIsIgnored)
{
    prefs.failWrites = true;
    unlockWith({{"theme", "light"}});
    EXPECT_EQ(root.theme(), "light");
}

TEST_F(RootStateTest, StoredPrefsApplyAtStart)
{
    struct Case {
        const char* text;
        Prefs expected;
        const char* language;
    };
    const Case cases[] = {
        {R"({"theme":"dark","language":"tr","font":"montserrat"})", Prefs{"dark", "tr", "montserrat"}, "tr"},
        {R"({"language":"en"})", Prefs{"system", "en", "manrope"}, "en"},
        {"{broken", Prefs{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryPrefsStorage stored{QString::fromUtf8(c.text)};
        setPrefsStorage(&stored);
        RootState fresh;
        fresh.start();
        EXPECT_EQ(fresh.prefs(), c.expected);
        EXPECT_EQ(Translator::currentLanguage(),
            c.language ? QString::fromLatin1(c.language) : Translator::detectLanguage());
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.state() != RootState::State::Loading; }, 5000));
        setPrefsStorage(&prefs);
    }
}

TEST_F(RootStateTest, ErrorTextFollowsTheLanguage)
{
    startWith(false);
    root.submit(QStringLiteral("short"), QStringLiteral("short"));
    EXPECT_EQ(root.errorMessage(), Translator::translateIn("en", "lock.tooShort"));
    QSignalSpy changed(&root, &RootState::errorMessageChanged);
    Translator::setLanguage(QStringLiteral("tr"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(root.errorMessage(), Translator::translateIn("tr", "lock.tooShort"));
}

TEST(PasswordLengthTest, CountsCodePoints)
{
    struct Case {
        QString text;
        int length;
    };
    const Case cases[] = {
        {QString(), 0}, {QStringLiteral("abc"), 3}, {QStringLiteral("şğüöçİı"), 7},
        {QStringLiteral("\U0001F642\U0001F642"), 2},
        {QString(QChar(0xD83D)), 1}, // a lone surrogate still counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordLength(c.text), c.length) << c.text.toStdString();
}

} // namespace
