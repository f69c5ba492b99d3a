#include "clock.h"
#include "item_draft.h"
#include "item_save.h"
#include "vault_store_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

const QString kThen = QStringLiteral("2024-01-01T00:00:00.000Z");
const QString kNow = QStringLiteral("2026-05-14T10:30:00.000Z");

VaultItem loginWithPassword(const char* password)
{
    VaultItem login = newItem("login");
    login.name = "Mail";
    login.password = QString::fromUtf8(password);
    login.passwordUpdatedAt = kThen;
    return login;
}

TEST(ItemSave, PasswordHistoryRules)
{
    const struct {
        const char* what;
        const char* before;
        const char* after;
        bool isNew;
        int historyEntries;
        bool passwordDated;
    } cases[] = {
        {"a replaced password", "old-one", "new-one", false, 1, true},
        {"an unchanged password", "same", "same", false, 0, false},
        {"a first password", "", "first", false, 0, false},
        {"a password cleared", "old-one", "", false, 1, true},
        {"a new login", "", "typed", true, 0, false},
    };
    for (const auto& c : cases) {
        const VaultItem initial = loginWithPassword(c.before);
        VaultItem working = initial;
        working.password = QString::fromUtf8(c.after);
        const VaultItem stored = itemToStore(initial, working, c.isNew, kNow);
        ASSERT_EQ(stored.passwordHistory.size(), c.historyEntries) << c.what;
        if (c.historyEntries) {
            EXPECT_EQ(stored.passwordHistory.last().password, QString::fromUtf8(c.before)) << c.what;
            EXPECT_EQ(stored.passwordHistory.last().date, kNow) << c.what;
        }
        EXPECT_EQ(stored.passwordUpdatedAt, c.passwordDated ? kNow : kThen) << c.what;
        EXPECT_EQ(stored.updatedAt, kNow) << c.what;
    }
}

TEST(ItemSave, ElevenChangesKeepTheLastTen)
{
    VaultItem item = loginWithPassword("p0");
    for (int i = 1; i <= 11; ++i) {
        VaultItem working = item;
        working.password = QStringLiteral("p%1").arg(i);
        item = itemToStore(item, working, false, kNow);
    }
    ASSERT_EQ(item.passwordHistory.size(), kPasswordHistoryLimit);
    EXPECT_EQ(item.passwordHistory.first().password, "p1") << "p0, the oldest, went";
    EXPECT_EQ(item.passwordHistory.last().password, "p10");
    EXPECT_EQ(item.password, "p11");
}

TEST(ItemSave, NamesAndAddressesAreTrimmedOtherTextsNot)
{
    VaultItem working = newItem("login");
    working.name = "  Forum  ";
    working.urls = {"  https://forum.example.org  ", "", "   ", "example.com"};
    working.username = "  padded user ";
    CustomField field = newCustomField();
    field.label = " label ";
    working.fields = {field};
    const VaultItem stored = itemToStore(working, working, true, kNow);
    EXPECT_EQ(stored.name, "Forum");
    EXPECT_EQ(stored.urls, (QStringList{"https://forum.example.org", "example.com"}));
    EXPECT_EQ(stored.username, "  padded user ");
    EXPECT_EQ(stored.fields.first().label, " label ");

    VaultItem note = newItem("note");
    note.name = " Diary ";
    note.urls = {" kept "}; // not a login: its addresses are not touched
    EXPECT_EQ(itemToStore(note, note, true, kNow).urls, (QStringList{" kept "}));
}

TEST(ItemSave, ANameIsRequired)
{
    VaultItem item = newItem("note");
    for (const char* name : {"", "   ", "\t\n"}) {
        item.name = QString::fromLatin1(name);
        EXPECT_FALSE(itemNameGiven(item)) << '"' << name << '"';
    }
    item.name = " x ";
    EXPECT_TRUE(itemNameGiven(item));
}

TEST(ItemSave, StoresInPlaceOrAtTheEnd)
{
    VaultItem a = newItem("note"), b = newItem("note"), c = newItem("note");
    const VaultDocument doc = VaultDocument().withItems({a, b});
    c.name = "new";
    const VaultDocument appended = storeItem(c)(doc);
    EXPECT_EQ(appended.items(), (ItemList{a, b, c}));
    VaultItem changed = a;
    changed.name = "changed";
    const VaultDocument replaced = storeItem(changed)(doc);
    EXPECT_EQ(replaced.items(), (ItemList{changed, b}));
}

TEST(CardInput, NumberCvvAndBrand)
{
    EXPECT_EQ(cardNumberInput("4111-1111 abcd 1111"), "41111111  1111");
    EXPECT_EQ(cardNumberInput("1234 5678 9012 3456 7890 1234"), "1234 5678 9012 3456 789");
    EXPECT_EQ(cardNumberInput("١٢٣"), "") << "only ASCII digits";
    EXPECT_EQ(cvvInput("12a34 5"), "1234");
    EXPECT_EQ(cvvInput("abc"), "");

    const struct {
        const char* number;
        const char* before;
        const char* after;
    } cases[] = {
        {"4111", "", "Visa"},
        {"5500", "Visa", "Mastercard"}, // a matching number replaces it
        {"3530", "Troy", "Troy"}, // one that matches nothing keeps the hand-chosen brand
        {"", "Amex", "Amex"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brandAfterNumber(c.number, c.before), c.after) << c.number;
}

TEST(CardInput, FifteenYearsFromTwoBack)
{
    const QStringList years = expiryYears(2026);
    ASSERT_EQ(years.size(), 15);
    EXPECT_EQ(years.first(), "2024");
    EXPECT_EQ(years.last(), "2038");
}

class DraftTest : public testing::VaultStoreFixture {
protected:
    void SetUp() override
    {
        VaultStoreFixture::SetUp();
        work = Folder{"f-work", "Work", {}};
        login = loginWithPassword("old-password");
        login.urls = {"https://mail.example.com"};
        open(VaultDocument().withFolders({work}).withItems({login}));
        draft.setStore(store.get());
    }

    ScopedClock clock{QDateTime(QDate(2026, 5, 14), QTime(10, 30), Qt::UTC)};
    Folder work;
    VaultItem login;
    ItemDraft draft;
};

TEST_F(DraftTest, EditingALoginAndSavingIt)
{
    QAbstractItemModelTester urlTester(draft.urls(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester fieldTester(
        draft.fields(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(draft.editItem(login.id));
    EXPECT_FALSE(draft.isNew());
    EXPECT_EQ(draft.title(), translate("item.editTitle"));
    draft.setPassword("new-password");
    draft.addUrl();
    draft.setUrl(1, "  second.example.com ");
    draft.addField();
    draft.setFieldLabel(0, "PIN");
    draft.setFieldValue(0, "1234");
    draft.toggleFieldHidden(0);
    EXPECT_TRUE(draft.working().isLogin());
    EXPECT_EQ(doc().items().first(), login) << "nothing reaches the document before saving";

    QSignalSpy saved(&draft, &ItemDraft::saved);
    ASSERT_TRUE(draft.save());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().first().toString(), login.id);
    const VaultItem& stored = doc().items().first();
    EXPECT_EQ(stored.password, "new-password");
    ASSERT_EQ(stored.passwordHistory.size(), 1);
    EXPECT_EQ(stored.passwordHistory.first().password, "old-password");
    EXPECT_EQ(stored.urls, (QStringList{"https://mail.example.com", "second.example.com"}));
    ASSERT_EQ(stored.fields.size(), 1);
    EXPECT_TRUE(stored.fields.first().hidden);
    EXPECT_EQ(stored.updatedAt, "2026-05-14T10:30:00.000Z");
    EXPECT_EQ(toasts.last(), qMakePair(translate("item.saved"), QStringLiteral("success")));

    // Saving the same draft again records nothing twice.
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(doc().items().size(), 1);
    EXPECT_EQ(doc().items().first().passwordHistory.size(), 1);
}

TEST_F(DraftTest, ANewItemEntersTheDocumentOnlyWhenSaved)
{
    ASSERT_TRUE(draft.startNew("card", work.id));
    EXPECT_TRUE(draft.isNew());
    EXPECT_EQ(draft.title(), "New card");
    EXPECT_EQ(draft.folderId(), work.id);
    EXPECT_EQ(doc().items().size(), 1);

    draft.setName("   ");
    EXPECT_FALSE(draft.save());
    EXPECT_EQ(toasts.last(), qMakePair(QStringLiteral("Please enter a name"), QStringLiteral("error")));
    EXPECT_EQ(doc().items().size(), 1) << "nothing written";
    EXPECT_EQ(draft.name(), "   ") << "the editor keeps its content";

    draft.setName(" Bonus ");
    draft.setNumber("4111 1111 1111 1111");
    draft.setCvv("12x3");
    ASSERT_TRUE(draft.save());
    ASSERT_EQ(doc().items().size(), 2);
    const VaultItem& stored = doc().items().last();
    EXPECT_EQ(stored.name, "Bonus");
    EXPECT_EQ(stored.brand, "Visa");
    EXPECT_EQ(stored.cvv, "123");
    EXPECT_EQ(stored.folderId, work.id);
    EXPECT_EQ(toasts.last(), qMakePair(translate("item.added"), QStringLiteral("success")));

    ASSERT_TRUE(draft.save());
    EXPECT_EQ(doc().items().size(), 2) << "a second save replaces, never duplicates";
}

TEST_F(DraftTest, ANewLoginNeverWritesHistory)
{
    ASSERT_TRUE(draft.startNew("login"));
    draft.setName("Fresh");
    draft.setPassword("first");
    draft.setPassword("second");
    ASSERT_TRUE(draft.save());
    EXPECT_TRUE(doc().items().last().passwordHistory.isEmpty());
}

TEST_F(DraftTest, CardHints)
{
    ASSERT_TRUE(draft.startNew("card"));
    draft.setBrand("Troy");
    draft.setNumber("3530 1113");
    EXPECT_EQ(draft.brand(), "Troy") << "no rule matched: the chosen brand stays";
    EXPECT_FALSE(draft.luhnWarning()) << "fewer than 12 digits";
    draft.setNumber("4111 1111 1111 1112");
    EXPECT_EQ(draft.brand(), "Visa");
    EXPECT_TRUE(draft.luhnWarning());
    draft.setNumber("4111 1111 1111 1111");
    EXPECT_FALSE(draft.luhnWarning());

    QSignalSpy changed(&draft, &ItemDraft::changed);
    draft.setCvv("12a");
    draft.setCvv("12b"); // refused again: the input is told to show "12"
    EXPECT_EQ(draft.cvv(), "12");
    EXPECT_EQ(changed.size(), 2);

    EXPECT_EQ(draft.yearOptions().size(), 15);
    draft.setExpYear("2001");
    EXPECT_EQ(draft.yearOptions().size(), 16) << "a stored year outside the span still shows";
    EXPECT_EQ(draft.brandOptions().last().toMap().value("value"), QString::fromUtf8("Diğer"));
    EXPECT_EQ(draft.colorOptions().first(), "graphite");
}

TEST_F(DraftTest, LoginHints)
{
    ASSERT_TRUE(draft.startNew("login"));
    draft.setTotp("  ");
    EXPECT_FALSE(draft.totpInvalid());
    draft.setTotp("not base32 !");
    EXPECT_TRUE(draft.totpInvalid());
    draft.setTotp(" JBSWY3DPEHPK3PXP ");
    EXPECT_FALSE(draft.totpInvalid());

    draft.generatePassword();
    EXPECT_EQ(draft.password().size(), 20);
    EXPECT_GE(draft.strengthScore(), 3);
}

TEST_F(DraftTest, FolderChoicesFollowTheDocument)
{
    ASSERT_TRUE(draft.startNew("note"));
    ASSERT_EQ(draft.folderOptions().size(), 2);
    EXPECT_EQ(draft.folderOptions().first().toMap().value("value").toString(), "");
    EXPECT_EQ(draft.folderOptions().last().toMap().value("label").toString(), "Work");
    EXPECT_FALSE(draft.editItem("no-such-id"));
}

} // namespace
} // namespace lonta
