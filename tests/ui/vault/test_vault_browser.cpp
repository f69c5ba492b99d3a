/*
 * Checks the plain functions behind the vault list without a store or a model: the summary line,
 * search folding and matching, ordering, filtering, the search index, and folder edits. Items are
 * built in memory by small helpers, and many checks run as tables of a query with its expected
 * answer. Matching leans on the summary, so what a summary shows also decides part of what can be
 * found. The folder functions return a change, which the tests apply to a document before looking
 * at the result.
 */
#include "translator.h"
#include "vault_browser.h"
#include "vault_document.h"

#include <gtest/gtest.h>

namespace lonta {
namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Everything except the name stays as newItem leaves it, including the id, which is how
// visibleItems reports its results.
VaultItem named(const char* type, const char* name)
{
    VaultItem item = newItem(QString::fromLatin1(type));
    item.name = u8(name);
    return item;
}

CustomField field(const char* label, const char* value, bool hidden)
{
    CustomField f = newCustomField();
    f.label = u8(label);
    f.value = u8(value);
    f.hidden = hidden;
    return f;
}

TEST(ItemSummary, ByType)
{
    VaultItem login = named("login", "Mail");
    login.urls = {"https://mail.example.com", "https://other.example.com"};
    EXPECT_EQ(itemSummary(login), "https://mail.example.com") << "the first address without a user name";
    login.username = "ali@example.com";
    EXPECT_EQ(itemSummary(login), "ali@example.com");
    // With neither a user name nor an address the summary is empty. Putting the type's name there
    // instead is left to the browser model's rows.
    login.username.clear();
    login.urls.clear();
    EXPECT_EQ(itemSummary(login), "");

    VaultItem card = named("card", "Bonus");
    card.brand = "Visa";
    // Only the end of the number may show: 4111 1111 1111 1234 becomes four bullets and 1234, with
    // the brand in front.
    card.number = "4111 1111 1111 1234";
    EXPECT_EQ(itemSummary(card), u8("Visa •••• 1234"));
    card.brand.clear();
    card.number.clear();
    EXPECT_EQ(itemSummary(card), u8("••••")) << "a card without digits still shows bullets";

    VaultItem identity = named("identity", "Me");
    identity.email = "me@example.com";
    EXPECT_EQ(itemSummary(identity), "me@example.com");
    // A name takes the place of the e-mail. A last name alone must not carry a leading space, and
    // with both names there is one space between them.
    identity.lastName = u8("Aydın");
    EXPECT_EQ(itemSummary(identity), u8("Aydın"));
    identity.firstName = "Deniz";
    EXPECT_EQ(itemSummary(identity), u8("Deniz Aydın"));

    VaultItem note = named("note", "Wi-Fi");
    // Two limits at once: the text stops at the first line break, and the 70 letters before it are
    // cut to 60 with no ellipsis.
    note.notes = QString(70, QLatin1Char('x')) + "\nsecond line";
    EXPECT_EQ(itemSummary(note), QString(60, QLatin1Char('x')));
    // Windows line endings must not leave a carriage return at the end of the summary.
    note.notes = "first\r\nsecond";
    EXPECT_EQ(itemSummary(note), "first");
}

// The two folding functions have to agree on every sample, because a query folded by one would
// miss text folded by the other. Dotted and dotless i are the hard cases, since Turkish and
// English pair their capitals differently.
TEST(FoldText, AgreesWithFoldForSearch)
{
    for (const char* text :
        {"Plain ASCII Text", "ISTANBUL", "İSTANBUL Kart", "Şifre ılık ÇAĞ", "Café", "mixed İi Iı", ""}) {
        EXPECT_EQ(foldText(u8(text)), Translator::foldForSearch(u8(text))) << text;
    }
}

TEST(ItemMatches, SearchesOnlyWhatMayBeSearched)
{
    VaultItem istanbul = named("card", "İSTANBUL Kart");
    istanbul.number = "5500 1111 2222 4321";
    istanbul.cvv = "987";
    istanbul.cardholder = "Ayla Demir";

    VaultItem note = named("note", "Home");
    note.notes = u8("Wi-Fi Şifre: kestane");

    VaultItem login = named("login", "Forum");
    login.password = "hunter2secret";
    login.username = "ali";
    // The user name takes the summary here, so the example.org query below can match only through
    // the address itself.
    login.urls = {"https://forum.example.org"};
    login.fields = {field("PIN code", "8842", true), field("Recovery word", "walnut", false)};

    VaultItem identity = named("identity", "Passport");
    identity.firstName = "Deniz";
    identity.email = "deniz@example.com";
    identity.nationalId = "12345678901";
    identity.phone = "555 0101";
    identity.city = "Izmir";

    // Without a first or last name the summary falls back to the e-mail, and that makes the
    // address searchable. In the identity above, Deniz takes the summary, so deniz@example finds
    // nothing.
    VaultItem nameless = named("identity", "Work");
    nameless.email = "work@example.com";

    const struct {
        const VaultItem* item;
        const char* query;
        bool matches;
    } cases[] = {
        {&istanbul, "istanbul", true},
        {&istanbul, "ISTANBUL kart", true},
        {&istanbul, "4321", true}, // the last four digits, through the summary
        {&istanbul, "5500", false}, // never the full number
        {&istanbul, "987", false}, // nor the security code
        {&istanbul, "ayla", false}, // nor the cardholder
        {&note, "sifre", true},
        {&note, "ŞİFRE", true},
        {&note, "kestane", true},
        {&login, "hunter2", false}, // never a password
        {&login, "pin", true}, // a hidden field by its label
        {&login, "8842", false}, // never by its value
        {&login, "walnut forum", true}, // two words, anywhere, in any order
        {&login, "walnut chess", false}, // every word must be there
        {&login, "example.org", true},
        {&login, "   ", true}, // only spaces: everything
        {&login, "", true},
        {&identity, "deniz", true},
        {&identity, "deniz@example", false}, // the e-mail only without names
        {&identity, "12345678901", false},
        {&identity, "555", false},
        {&identity, "izmir", false},
        {&nameless, "work@example", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemMatches(*c.item, u8(c.query)), c.matches)
            << c.item->name.toStdString() << " / " << c.query;
    }
}

// Matching must not follow the interface language. Turkish lowering turns İ into a plain i, while
// the default Unicode rule adds a combining dot, so a language-dependent fold would find
// "istanbul" in one language and miss it in the other.
TEST(ItemMatches, TheSameInEitherLanguage)
{
    const VaultItem card = named("card", "İSTANBUL Kart");
    VaultItem note = named("note", "Home");
    note.notes = u8("Şifre");
    for (const char* language : {"tr", "en"}) {
        ScopedLanguage scoped(QString::fromLatin1(language));
        EXPECT_TRUE(itemMatches(card, "istanbul")) << language;
        EXPECT_TRUE(itemMatches(note, "sifre")) << language;
    }
}

class ListOrder : public ::testing::Test {
protected:
    // listOrder returns positions in the given list, not items, so each one is looked up again
    // here. The star makes favourites visible in the expected names.
    QStringList namesInOrder(const ItemList& items, const char* locale = "en-US")
    {
        QStringList names;
        for (const qsizetype i : listOrder(items, QString::fromLatin1(locale)))
            names.append(items.at(i).name + (items.at(i).favorite ? "*" : ""));
        return names;
    }
};

TEST_F(ListOrder, FavouritesFirstThenTheLocalesCollation)
{
    VaultItem zed = named("login", "Zed");
    zed.favorite = true;
    // Zed would come last by name and leads only as a favourite. Plain code order would put B and
    // C before the small a.
    const ItemList items{named("login", "B"), named("note", "a"), zed, named("card", "C")};
    EXPECT_EQ(namesInOrder(items), (QStringList{"Zed*", "a", "B", "C"}));
}

TEST_F(ListOrder, TurkishLettersSortAsTurkishReadersExpect)
{
    // The input is in reverse, so a sort that does nothing fails. By character code Ç comes after
    // D, which would put Çiçek last.
    const ItemList items{named("login", "Dünya"), named("login", "Çiçek"), named("login", "Cam")};
    EXPECT_EQ(namesInOrder(items, "tr-TR"), (QStringList{"Cam", u8("Çiçek"), u8("Dünya")}));
}

TEST_F(ListOrder, EqualNamesKeepTheirDocumentOrder)
{
    ItemList items;
    for (int i = 0; i < 6; ++i) {
        VaultItem item = named("login", i % 2 ? "same" : "Same");
        item.username = QString::number(i);
        items.append(item);
    }
    const QList<qsizetype> order = listOrder(items, "en-US");
    // Case decides between "same" and "Same" in the collation; within each
    // spelling the document order stays.
    QList<qsizetype> lower, upper;
    // Odd positions hold "same" and even ones "Same", so the parity of a position tells its
    // spelling. The check therefore does not depend on which spelling the collation puts first.
    for (const qsizetype i : order)
        (i % 2 ? lower : upper).append(i);
    EXPECT_EQ(lower, (QList<qsizetype>{1, 3, 5}));
    EXPECT_EQ(upper, (QList<qsizetype>{0, 2, 4}));
}

TEST(VisibleItems, FilterAndSearchTogether)
{
    const Folder work{"f-work", "Work", {}};
    VaultItem mail = named("login", "Mail");
    mail.folderId = work.id;
    VaultItem bank = named("login", "Bank");
    bank.favorite = true;
    VaultItem card = named("card", "Bank card");
    card.folderId = work.id;
    const VaultItem diary = named("note", "Diary");
    // Expected ids below are in list order: Bank leads as the favourite, then Bank card, Diary and
    // Mail by name. An empty folder id selects the items without a folder, so searching "bank"
    // inside Work leaves only the card.
    const VaultDocument doc = VaultDocument().withFolders({work}).withItems({mail, bank, card, diary});

    const struct {
        VaultFilter filter;
        const char* query;
        QStringList ids;
    } cases[] = {
        {VaultFilter::all(), "", {bank.id, card.id, diary.id, mail.id}},
        {VaultFilter::favorites(), "", {bank.id}},
        {VaultFilter::ofType("login"), "", {bank.id, mail.id}},
        {VaultFilter::inFolder(work.id), "", {card.id, mail.id}},
        {VaultFilter::inFolder(""), "", {bank.id, diary.id}},
        {VaultFilter::all(), "bank", {bank.id, card.id}},
        {VaultFilter::inFolder(work.id), "bank", {card.id}},
        {VaultFilter::ofType("identity"), "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleItems(doc, c.filter, u8(c.query), "en-US"), c.ids) << c.query;
}

TEST(SearchIndex, AChangeReindexesOnlyWhatChanged)
{
    ItemList items;
    for (const char* name : {"Delta", "alpha", "Charlie", "bravo"})
        items.append(named("login", name));
    VaultSearchIndex index;
    EXPECT_TRUE(index.update(items, "en-US"));
    EXPECT_FALSE(index.update(items, "en-US")) << "nothing changed";
    // Kept to compare addresses after the next update: an entry whose item did not change must
    // stay the same object.
    const VaultSearchIndex::Entry* alpha = index.ordered().first();
    EXPECT_EQ(alpha->item->name, "alpha");

    items[0].notes = "new notes"; // not the name: same order
    EXPECT_FALSE(index.update(items, "en-US"));
    EXPECT_EQ(index.ordered().first(), alpha) << "unchanged entries are kept";
    // The result of update speaks of the order only. It was false for the new notes, yet the last
    // entry, Delta, already has them in its searchable text, so false does not mean that search
    // results are still valid.
    EXPECT_TRUE(index.ordered().last()->haystack.contains("new notes"));

    items[1].name = "Zulu";
    EXPECT_TRUE(index.update(items, "en-US"));
    EXPECT_EQ(index.ordered().last()->item->name, "Zulu");

    // Position 2 is Charlie, so Delta, Zulu and bravo remain.
    items.removeAt(2);
    EXPECT_TRUE(index.update(items, "en-US"));
    EXPECT_EQ(index.size(), 3);

    // A repeated id still lists both items.
    items.append(items.first());
    // The copy of Delta shares its id, and an index with one entry per id would count 3 here.
    index.update(items, "en-US");
    EXPECT_EQ(index.size(), 4);
}

// Three items filed in Work, one loose note and an empty Home folder let the delete test cover a
// folder with items and one without.
class FolderChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = Folder{"f-work", "Work", {}};
        home = Folder{"f-home", "Home", {}};
        for (int i = 0; i < 3; ++i) {
            VaultItem item = named("login", "filed");
            item.folderId = work.id;
            // A fixed time in the past, so that a fresh time stamp on these items would show up in
            // the delete test.
            item.updatedAt = "2024-01-01T00:00:00.000Z";
            items.append(item);
        }
        items.append(named("note", "loose"));
        doc = VaultDocument().withFolders({work, home}).withItems(items);
    }

    Folder work, home;
    ItemList items;
    VaultDocument doc;
};

TEST_F(FolderChanges, AddAppendsATrimmedFolderAndIgnoresBlankNames)
{
    // addFolder itself changes nothing; it returns a function from document to document, the same
    // shape that store->update takes in the model's tests.
    const VaultDocument added = addFolder("  Travel ")(doc);
    ASSERT_EQ(added.folders().size(), 3);
    EXPECT_EQ(added.folders().last().name, "Travel");
    EXPECT_FALSE(added.folders().last().id.isEmpty());
    EXPECT_TRUE(addFolder("   ")(doc).isSameAs(doc));
    EXPECT_TRUE(addFolder("")(doc).isSameAs(doc));
}

TEST_F(FolderChanges, RenameTrimsAndKeepsTheOldNameForBlanks)
{
    // The folder is found again by its id, which a rename must leave alone, because items refer to
    // their folder by it.
    EXPECT_EQ(renameFolder(work.id, " Office ")(doc).findFolder(work.id)->name, "Office");
    EXPECT_TRUE(renameFolder(work.id, "   ")(doc).isSameAs(doc));
    EXPECT_TRUE(renameFolder("no-such-folder", "X")(doc).isSameAs(doc));
}

TEST_F(FolderChanges, DeleteMovesItsItemsToNoFolder)
{
    const VaultDocument after = deleteFolder(work.id)(doc);
    EXPECT_EQ(after.folders().size(), 1);
    EXPECT_EQ(after.folders().first().id, home.id);
    ASSERT_EQ(after.items().size(), 4) << "the items stay";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(after.items().at(i).folderId.isEmpty());
        // Losing the folder does not count as an edit of the item, so its time stamp stays.
        EXPECT_EQ(after.items().at(i).updatedAt, "2024-01-01T00:00:00.000Z");
    }
    // Home holds no items, so deleting it must leave the item list equal to the one before.
    const VaultDocument emptyFolder = deleteFolder(home.id)(doc);
    EXPECT_EQ(emptyFolder.items(), doc.items());
    EXPECT_TRUE(deleteFolder("no-such-folder")(doc).isSameAs(doc));
}

} // namespace
} // namespace lonta
