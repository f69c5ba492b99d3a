#include "clock.h"
#include "favicon_service.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_items.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

namespace lonta {
namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(CardBrand, ByLeadingDigits)
{
    const struct {
        const char* number;
        const char* brand;
    } cases[] = {
        {"4111 1111 1111 1111", "Visa"}, {"5500 0000 0000 0004", "Mastercard"}, {"5100", "Mastercard"},
        {"2221 0000 0000 0009", "Mastercard"}, {"2720", "Mastercard"}, {"3714 4963 5398 431", "Amex"},
        {"3400", "Amex"}, {"9792 0000 0000 0000", "Troy"},
        {"6500 0000 0000 0000", "Troy"}, // 65 is never Discover
        {"6011 0000 0000 0004", "Discover"}, {"3530 1113 3330 0000", ""}, {"5600", ""}, {"2800", ""},
        {"2100", ""}, {"9791", ""}, {"6", ""}, {"", ""}, {"ab-4111", "Visa"}, // only digits count
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectCardBrand(u8(c.number)), u8(c.brand)) << c.number;
}

TEST(CardLuhn, NeedsTwelveDigitsAndTheCheck)
{
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"4111111111111111", true},
        {"4111 1111 1111 1111", true},
        {"4111-1111-1111-1111", true},
        {"4111111111111112", false}, // last digit changed
        {"378282246310005", true},
        {"79927398713", false}, // passes the check but has only 11 digits
        {"079927398713", true}, // the same with a twelfth digit
        {"079927398710", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(luhnValid(u8(c.number)), c.valid) << c.number;
}

TEST(CardNumber, MaskAndGroups)
{
    const struct {
        const char* number;
        const char* masked;
        const char* grouped;
        const char* hidden; // on the card picture
    } cases[] = {
        {"4111-1111-1111-1234", "•••• 1234", "4111 1111 1111 1234", "•••• •••• •••• 1234"},
        {"378282246310005", "•••• 0005", "3782 8224 6310 005", "•••• •••• •••• 0005"},
        {"1234", "•••• 1234", "1234", "•••• •••• •••• 1234"},
        {"123", "••••", "123", "•••• •••• •••• 123"},
        {"", "••••", "", "••••"},
        {"  ", "••••", "", "••••"},
        {"12345", "•••• 2345", "1234 5", "•••• •••• •••• 2345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskCardNumber(u8(c.number)), u8(c.masked)) << c.number;
        EXPECT_EQ(groupCardNumber(u8(c.number)), u8(c.grouped)) << c.number;
        EXPECT_EQ(cardNumberText(u8(c.number), true), u8(c.grouped)) << c.number;
        EXPECT_EQ(cardNumberText(u8(c.number), false), u8(c.hidden)) << c.number;
    }
}

TEST(CardExpiry, Text)
{
    const struct {
        const char* month;
        const char* year;
        const char* text;
    } cases[] = {
        {"07", "2028", "07/28"},
        {"7", "2028", "07/28"},
        {"12", "28", "12/28"},
        {"", "2028", "—"},
        {"07", "", "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardExpiryText(u8(c.month), u8(c.year)), u8(c.text)) << c.month << "/" << c.year;
}

TEST(CardMonthsLeft, FromTheCurrentMonth)
{
    ScopedClock clock(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
    const struct {
        const char* month;
        const char* year;
        std::optional<int> left;
    } cases[] = {
        {"06", "2025", 0}, // expiring this month
        {"05", "2025", -1}, // expired last month
        {"12", "2024", -6},
        {"07", "28", 37}, // a two-digit year is 20xx
        {"07", "7", -215}, // so is a one-digit one: 2007
        {"07", "099", 889}, // and a zero-padded one: 2099
        {"01", "2026", 7},
        {"6", "2025", 0},
        {"", "2028", std::nullopt},
        {"07", "", std::nullopt},
        {"00", "2028", std::nullopt},
        {"07", "0", std::nullopt},
        {"ab", "2028", std::nullopt},
        {"07", "20x8", std::nullopt},
        // Years far out of any calendar saturate instead of wrapping.
        {"12", "999999999", std::numeric_limits<int>::max()},
        {"12", "-999999999", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardMonthsLeft(u8(c.month), u8(c.year)), c.left) << c.month << "/" << c.year;

    VaultItem card = newItem(QStringLiteral("card"));
    EXPECT_EQ(cardMonthsLeft(card), std::nullopt);
    card.expMonth = QStringLiteral("06");
    card.expYear = QStringLiteral("2025");
    EXPECT_EQ(cardMonthsLeft(card), 0);
}

TEST(CardMonthsLeft, UsesTheLocalCalendarOfTheSharedClock)
{
    // The last evening of June in local time is still June.
    ScopedClock clock(QDateTime(QDate(2025, 6, 30), QTime(23, 30)));
    EXPECT_EQ(cardMonthsLeft(u8("06"), u8("2025")), 0);
    EXPECT_EQ(cardMonthsLeft(u8("07"), u8("2025")), 1);
}

TEST(SiteHost, AsAUrlParserGivesIt)
{
    const struct {
        const char* address;
        const char* host;
    } cases[] = {
        {"www.Example.com/login/path?x=1", "example.com"},
        {"https://WWW.GitHub.com:443/login", "github.com"},
        {"  https://mail.google.com/  ", "mail.google.com"},
        {"http://user:secret@Site.org/x", "site.org"},
        {"ftp://www.files.example.net", "files.example.net"},
        {"wwwexample.com", "wwwexample.com"},
        {"www.www.example.com", "www.example.com"}, // only one "www." goes
        {"münchen.de", "xn--mnchen-3ya.de"},
        {"https://www.BÜCHER.example/", "xn--bcher-kva.example"},
        {"192.168.1.10:8080/admin", "192.168.1.10"},
        {"http://[::1]:8080/", "[::1]"},
        {"", ""},
        {"   ", ""},
        {"https://", ""},
        {"https://exa mple.com", ""},
        {"http://exa<mple.com", ""},
        {"https://example.com:99999/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(siteHost(u8(c.address)), u8(c.host)) << c.address;
}

TEST(Initials, ByTheCurrentLocale)
{
    const struct {
        const char* language;
        const char* name;
        const char* initials;
    } cases[] = {
        {"en", "ali veli can", "AV"}, {"en", "   ", "?"}, {"en", "", "?"}, {"en", "github", "G"},
        {"en", "  spaced \t out\nname ", "SO"}, {"en", "istanbul kart", "IK"}, {"tr", "istanbul kart", "İK"},
        {"tr", "ılgaz", "I"}, {"en", "😀 smile", "😀S"}, // a character outside the BMP stays whole
    };
    for (const auto& c : cases) {
        ScopedLanguage language(u8(c.language));
        EXPECT_EQ(initialsOf(u8(c.name)), u8(c.initials)) << c.language << " " << c.name;
    }
}

TEST(ItemTypeIcon, OnePerType)
{
    EXPECT_EQ(itemTypeIcon("login"), "globe");
    EXPECT_EQ(itemTypeIcon("card"), "credit-card");
    EXPECT_EQ(itemTypeIcon("identity"), "id-card");
    EXPECT_EQ(itemTypeIcon("note"), "file-text");
}

TEST(FaviconUrl, CarriesOnlyTheHost)
{
    EXPECT_EQ(faviconUrl("example.com"), QUrl("https://icons.duckduckgo.com/ip3/example.com.ico"));
    EXPECT_EQ(faviconUrl("example.com").host(), QLatin1String(kFaviconHost));
    EXPECT_TRUE(faviconUrl("").isEmpty());
}

class ItemChanges : public testing::Test {
protected:
    void SetUp() override
    {
        card = newItem("card");
        card.name = "Bank card";
        card.updatedAt = "2024-01-01T00:00:00.000Z";
        login = newItem("login");
        login.name = "Mail";
        other = newItem("card");

        netflix = newSubscription("TRY");
        netflix.name = "Netflix";
        netflix.cardId = card.id;
        netflix.loginId = login.id;
        netflix.updatedAt = "2024-02-02T00:00:00.000Z";
        spotify = newSubscription("TRY");
        spotify.cardId = card.id;
        spotify.loginId = "";
        gym = newSubscription("TRY");
        gym.cardId = other.id;

        doc = VaultDocument().withItems({card, login, other}).withSubscriptions({netflix, spotify, gym});
    }

    VaultItem card, login, other;
    Subscription netflix, spotify, gym;
    VaultDocument doc;
};

TEST_F(ItemChanges, ToggleFavouriteFlipsOnlyTheFlag)
{
    const VaultDocument once = toggleFavourite(doc, card.id);
    ASSERT_FALSE(once.isSameAs(doc));
    VaultItem expected = card;
    expected.favorite = true;
    EXPECT_EQ(*once.findItem(card.id), expected); // updatedAt untouched
    EXPECT_EQ(*once.findItem(login.id), login);
    EXPECT_EQ(once.subscriptions(), doc.subscriptions());

    const VaultDocument twice = toggleFavourite(card.id)(once);
    EXPECT_FALSE(twice.findItem(card.id)->favorite);

    EXPECT_TRUE(toggleFavourite(doc, "no-such-id").isSameAs(doc));
}

TEST_F(ItemChanges, DeletingACardUnlinksEverySubscription)
{
    const VaultDocument next = deleteItem(card.id)(doc);
    EXPECT_EQ(next.findItem(card.id), nullptr);
    EXPECT_EQ(next.items().size(), 2);

    const Subscription* n = next.findSubscription(netflix.id);
    const Subscription* s = next.findSubscription(spotify.id);
    const Subscription* g = next.findSubscription(gym.id);
    EXPECT_TRUE(n->cardId.isEmpty());
    EXPECT_TRUE(s->cardId.isEmpty());
    EXPECT_EQ(n->loginId, login.id); // the login stays linked
    EXPECT_EQ(n->updatedAt, netflix.updatedAt);
    EXPECT_EQ(*g, gym);
    EXPECT_TRUE(n->toJson().value("cardId").isNull());

    // The old document is a value and did not change.
    EXPECT_EQ(doc.findSubscription(netflix.id)->cardId, card.id);
}

TEST_F(ItemChanges, DeletingALoginClearsLoginId)
{
    const VaultDocument next = deleteItem(doc, login.id);
    EXPECT_EQ(next.findItem(login.id), nullptr);
    EXPECT_TRUE(next.findSubscription(netflix.id)->loginId.isEmpty());
    EXPECT_EQ(next.findSubscription(netflix.id)->cardId, card.id);
}

TEST_F(ItemChanges, UnlinkedItemsAndUnknownIds)
{
    const VaultDocument withoutOther = deleteItem(doc, other.id);
    EXPECT_EQ(withoutOther.findItem(other.id), nullptr);
    EXPECT_TRUE(withoutOther.findSubscription(gym.id)->cardId.isEmpty());

    const VaultItem note = newItem("note");
    const VaultDocument withNote = doc.withItems({card, login, other, note});
    const VaultDocument withoutNote = deleteItem(withNote, note.id);
    EXPECT_EQ(withoutNote.items().size(), 3);
    EXPECT_EQ(withoutNote.subscriptions(), withNote.subscriptions());

    EXPECT_TRUE(deleteItem(doc, "no-such-id").isSameAs(doc));
    // An empty id means "none", never the subscriptions without a card.
    EXPECT_TRUE(deleteItem(doc, "").isSameAs(doc));
}

} // namespace
} // namespace lonta
