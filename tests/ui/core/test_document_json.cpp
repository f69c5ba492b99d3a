// The document's own JSON writer against the JSON object's: the same bytes
// for every kind of member, as stored or changed, so that a save written
// straight from the records is the save the object would have written.

#include "document_text.h"
#include "json_writer.h"
#include "translator.h"
#include "vault_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string_view>

using namespace lonta;

namespace {

// The document's text as the JSON object writes it.
QByteArray objectText(const VaultDocument& document)
{
    QByteArray text = QJsonDocument(document.toJsonObject()).toJson(QJsonDocument::Compact);
    orderRatesInText(text, document.settings().rates.keys());
    return text;
}

QByteArray writtenValue(const std::function<void(JsonWriter&)>& write)
{
    QByteArray out;
    JsonWriter writer(out);
    writer.beginArray();
    writer.element();
    write(writer);
    writer.endArray();
    return out;
}

QByteArray objectValue(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// Members this version does not know at every level, members of another type
// than it reads, list entries that are not records or texts, numbers in every
// form, and keys that sort around the known ones.
constexpr const char* kStored = R"({
  "zeta": {"nested": [1, "two", null, {"b": 2, "a": 1}]},
  "Alpha": true,
  "version": 1,
  "categories": ["Music", 7, "Software"],
  "notified": ["pay:1", null],
  "folders": [{"id": "f1", "name": "Work", "colour": "blue"}, "stray", {"id": "f2", "name": 5}],
  "items": [
    {"id": "i1", "type": "login", "name": "Mail", "folderId": "f1", "favorite": "yes",
     "notes": "", "fields": [{"id": "c1", "label": "PIN", "value": "1234", "hidden": true, "x": 1}, 3],
     "createdAt": "2025-01-01T00:00:00.000Z", "updatedAt": "2025-01-02T00:00:00.000Z",
     "username": "me", "password": "p\"w\\d\n\u0001", "urls": ["https://mail.example", 42],
     "totp": "", "passwordUpdatedAt": "2025-01-02T00:00:00.000Z",
     "passwordHistory": [{"password": "old", "date": "2024-12-01T00:00:00.000Z"}]},
    {"id": "i2", "type": "card", "name": 5, "folderId": null, "favorite": false, "notes": "şifre € 🙂",
     "fields": [], "createdAt": "x", "updatedAt": "y", "cardholder": "A B", "number": "4111",
     "brand": "visa", "expMonth": "01", "expYear": "2030", "cvv": "123", "bank": "", "color": "graphite",
     "kind": "credit", "pinned": [1, 2]},
    {"id": "i3", "type": "note", "name": "Plain", "folderId": "", "favorite": true, "notes": "n",
     "fields": [], "createdAt": "x", "updatedAt": "y"},
    {"id": "i4", "type": "identity", "name": "Me", "firstName": "Ada", "country": "Türkiye",
     "urls": "not a list", "fields": {"not": "a list"}}
  ],
  "subscriptions": [
    {"id": "s1", "name": "Music", "price": 9007199254740993, "currency": "USD", "cycle": "monthly",
     "cycleDays": 30.0, "reminderDays": 1e6, "cardId": "i2", "loginId": "", "status": "active",
     "payments": [{"id": "p1", "date": "2025-01-01", "amount": 0.1, "currency": "USD", "note": "",
                   "auto": true}, {"id": "p2", "amount": "12", "auto": "no"}, false]},
    {"id": "s2", "name": "Cloud", "price": 1e21, "cycleDays": -0, "cycle": 7, "cardId": null}
  ],
  "settings": {"theme": "dark", "rates": {"USD": 39, "EUR": 48.5, "TRY": 1, "XAU": "n/a"},
               "showIcons": "maybe", "extra": {"k": [true]}}
})";

VaultDocument storedDocument()
{
    QString error;
    std::optional<VaultDocument> document = openDocumentText(QByteArray(kStored), &error);
    EXPECT_TRUE(document) << error.toStdString();
    return document.value_or(VaultDocument());
}

template <typename List, typename F> List edited(List records, qsizetype at, F&& edit)
{
    edit(records[at]);
    return records;
}

} // namespace

TEST(JsonWriterTest, WritesTextAsTheJsonObjectDoes)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("plain ascii"),
        QStringLiteral("quote \" backslash \\ slash /"),
        QString::fromUtf16(u"\x01\x08\x09\x0a\x0c\x0d\x1f\x7f"),
        QStringLiteral("ş € \u2028 \U0001F642"),
        QString::fromUtf16(u"lone \xd800 high"),
        QString::fromUtf16(u"lone low \xdc00"),
        QString::fromUtf16(u"high at the end \xd83d"),
        QString::fromUtf16(u"\xd83d\xd83d\xde42 two highs"),
    };
    for (const QString& text : cases)
        EXPECT_EQ(writtenValue([&](JsonWriter& w) { w.string(text); }), objectValue(text))
            << text.toStdString();
}

TEST(JsonWriterTest, WritesNumbersAsTheJsonObjectDoes)
{
    const double cases[] = {0, -0.0, 1, -41, 0.1, 1.0 / 3, 1e6, 1e15, 1e16, 9007199254740993.0, 9.2e18, 1e21,
        -1.5e-7, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()};
    for (const double number : cases)
        EXPECT_EQ(writtenValue([&](JsonWriter& w) { w.number(number); }), objectValue(number)) << number;
}

// Each change below goes through the document's writer and the JSON
// object's; both must give the same text.
TEST(DocumentJsonTest, WritesWhatTheJsonObjectWrites)
{
    Translator::setLanguage(QStringLiteral("en"));
    const VaultDocument stored = storedDocument();
    ASSERT_EQ(stored.items().size(), 4);

    struct Case {
        const char* label;
        std::function<VaultDocument(const VaultDocument&)> change;
    };
    const Case cases[] = {
        {"as stored", [](const VaultDocument& d) { return d; }},
        {"renamed with escapes",
            [](const VaultDocument& d) {
                return d.withItems(edited(d.items(), 0,
                    [](VaultItem& i) { i.name = QString::fromUtf16(u"\"q\" \\ \n\x01 ş 🙂 \xd800"); }));
            }},
        {"typed over another type",
            [](const VaultDocument& d) {
                return d.withItems(edited(d.items(), 1, [](VaultItem& i) {
                    i.name = QStringLiteral("Card");
                    i.favorite = true;
                }));
            }},
        {"references cleared and set",
            [](const VaultDocument& d) {
                const auto items = edited(d.items(), 0, [](VaultItem& i) { i.folderId.clear(); });
                const auto more = edited(items, 2, [](VaultItem& i) { i.folderId = QStringLiteral("f2"); });
                const auto subs = edited(d.subscriptions(), 0, [](Subscription& s) {
                    s.cardId.clear();
                    s.loginId = QStringLiteral("i1");
                });
                return d.withItems(more).withSubscriptions(subs);
            }},
        {"lists cleared and grown",
            [](const VaultDocument& d) {
                auto items = edited(d.items(), 0, [](VaultItem& i) {
                    i.urls.clear();
                    i.fields.append(newCustomField());
                    i.passwordHistory.clear();
                });
                items = edited(items, 3, [](VaultItem& i) {
                    i.urls = {QStringLiteral("a")};
                    i.fields.append(newCustomField());
                });
                return d.withItems(items);
            }},
        {"a list that held others loses an entry",
            [](const VaultDocument& d) {
                return d.withSubscriptions(
                    edited(d.subscriptions(), 0, [](Subscription& s) { s.payments.removeFirst(); }));
            }},
        {"numbers changed",
            [](const VaultDocument& d) {
                return d.withSubscriptions(edited(d.subscriptions(), 1, [](Subscription& s) {
                    s.price = 12.5;
                    s.cycleDays = 1e16;
                    s.reminderDays = std::nan("");
                }));
            }},
        {"records added and removed",
            [](const VaultDocument& d) {
                ItemList items = d.items();
                items.removeAt(1);
                items.append(newItem(QStringLiteral("identity")));
                QList<Folder> folders = d.folders();
                folders.removeFirst();
                SubscriptionList subs = d.subscriptions();
                subs.append(newSubscription(QStringLiteral("EUR")));
                return d.withItems(items).withFolders(folders).withSubscriptions(subs);
            }},
        {"settings and lists of texts",
            [](const VaultDocument& d) {
                Settings s = d.settings();
                s.rates.remove(QStringLiteral("USD"));
                s.rates.insert(QStringLiteral("USD"), 40);
                s.showIcons = false;
                return d.withSettings(s)
                    .withCategories({QStringLiteral("Only")})
                    .withNotified({QStringLiteral("a"), QStringLiteral("b")});
            }},
        {"a new document", [](const VaultDocument&) { return defaultDocument(); }},
        {"an empty document", [](const VaultDocument&) { return VaultDocument(); }},
    };
    for (const Case& c : cases) {
        const VaultDocument document = c.change(stored);
        EXPECT_EQ(document.toJson(), objectText(document)) << c.label;
    }
}

// What the writer gives opens to the same document and writes the same text
// again: nothing it writes depends on how the document came to be.
TEST(DocumentJsonTest, WrittenTextOpensToTheSameDocument)
{
    Translator::setLanguage(QStringLiteral("en"));
    const VaultDocument stored = storedDocument();
    const QByteArray text = stored.toJson();
    const std::optional<VaultDocument> reopened = openDocumentText(text);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->toJson(), text);
    EXPECT_EQ(reopened->items(), stored.items());
    EXPECT_EQ(reopened->subscriptions(), stored.subscriptions());
    EXPECT_EQ(reopened->settings(), stored.settings());
}

// An item read from an object of nothing but its own members keeps which
// members it held rather than the object. It must write, before and after
// any change, exactly what it would have written from the object: the same
// item with one member this version does not know (so that it keeps its
// object) is the yardstick.
TEST(DocumentJsonTest, PlainItemsWriteAsFromTheirObjects)
{
    Translator::setLanguage(QStringLiteral("en"));
    const QString objects[] = {
        QStringLiteral(R"({"id":"i1","type":"login","name":"Mail","folderId":null,"favorite":false,"notes":"",
            "fields":[{"id":"c1","label":"PIN","value":"1","hidden":true}],"createdAt":"x","updatedAt":"y",
            "username":"me","password":"pw","urls":["https://a.example",""],"totp":"",
            "passwordUpdatedAt":"y","passwordHistory":[]})"),
        QStringLiteral(R"({"id":"i2","type":"note","name":"Short","folderId":"f1"})"),
        QStringLiteral(R"({})"),
    };
    const std::function<void(VaultItem&)> changes[] = {
        [](VaultItem&) {},
        [](VaultItem& i) { i.name = QStringLiteral("Renamed"); },
        [](VaultItem& i) { i.name.clear(); },
        [](VaultItem& i) { i.cvv = QStringLiteral("123"); },
        [](VaultItem& i) { i.folderId.clear(); },
        [](VaultItem& i) { i.folderId = QStringLiteral("f2"); },
        [](VaultItem& i) { i.favorite = !i.favorite; },
        [](VaultItem& i) { i.urls.clear(); },
        [](VaultItem& i) { i.urls = {QStringLiteral("b")}; },
        [](VaultItem& i) {
            CustomField field = newCustomField();
            field.id = QStringLiteral("c2"); // the same in both items
            i.fields.append(field);
        },
        [](VaultItem& i) { i.fields.clear(); },
        [](VaultItem& i) {
            i.passwordHistory.append({QStringLiteral("old"), QStringLiteral("d"), {}});
        },
    };
    const auto open = [](const QString& item) {
        return openDocumentText(QStringLiteral(R"({"items":[%1]})").arg(item).toUtf8()).value();
    };
    for (const QString& object : objects) {
        const VaultDocument plain = open(object);
        QString withUnknown = object;
        withUnknown.insert(
            object.lastIndexOf(u'}'), object == QStringLiteral("{}") ? R"("zz":1)" : R"(,"zz":1)");
        const VaultDocument kept = open(withUnknown);
        ASSERT_TRUE(plain.items().at(0).plain) << qPrintable(object);
        ASSERT_FALSE(kept.items().at(0).plain);
        for (std::size_t c = 0; c < std::size(changes); ++c) {
            SCOPED_TRACE(std::to_string(c) + " " + object.toStdString());
            const VaultDocument a = plain.withItems(edited(plain.items(), 0, changes[c]));
            const VaultDocument b = kept.withItems(edited(kept.items(), 0, changes[c]));
            QJsonObject expected = b.items().at(0).toJson();
            expected.remove(QStringLiteral("zz"));
            EXPECT_EQ(a.items().at(0).toJson(), expected);
            QByteArray text = b.toJson();
            text.replace(R"(,"zz":1)", "").replace(R"({"zz":1})", "{}");
            EXPECT_EQ(a.toJson(), text);
            EXPECT_EQ(a.toJson(), objectText(a));
        }
    }
}

// Reads `text` straight when `readsStraight`, and then as the record read
// from its parsed object (which is plain) reads and writes.
template <typename R> void expectReadsStraightAsItsObject(const char* text, bool readsStraight)
{
    SCOPED_TRACE(text);
    const std::optional<R> straight = R::fromPlainText(QByteArray(text));
    EXPECT_EQ(straight.has_value(), readsStraight);
    if (!straight)
        return;
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const R expected = R::fromJson(parsed.object());
    ASSERT_TRUE(expected.plain);
    EXPECT_EQ(*straight, expected);
    EXPECT_EQ(straight->toJson(), expected.toJson());
}

// A plain item read straight from its text is the item read from the parsed
// object, nested records included; every text the reader is not sure of is
// left to the parser, and broken text never reads.
TEST(DocumentJsonTest, PlainItemTextReadsAsItsObject)
{
    struct Case {
        const char* text;
        bool readsStraight;
    };
    const Case cases[] = {
        {R"({})", true},
        {R"({"id":"i1","type":"login","name":"Mail","folderId":null,"favorite":false,"notes":"",
            "fields":[{"id":"c1","label":"PIN","value":"1","hidden":true}],"createdAt":"x",
            "username":"me","password":"pw","urls":["https://a.example",""],"totp":"",
            "passwordHistory":[{"date":"d","password":"old"},{}]})",
            true},
        {R"({"urls":["b","a"],"name":"keys out of order","id":"i2","favorite":true,"folderId":"f1"})", true},
        {R"({"createdAt":"c","favorite":true,"id":"i4","name":"keys in order","type":"login","urls":["u"]})",
            true},
        {R"({"id":"i5","kk":1,"name":"a member of its own among keys in order"})", false},
        {R"({"id":"i6","name":"x","name":"y"})", false},
        {" \n{ \"id\" :\t\"i3\" , \"urls\" : [ \"x\" , \"y\" ] ,\"fields\" : [ ] }\r\n", true},
        {R"({"notes":"a\nb\t\"q\" \\ \/ \b\f\r \u00e7\u0130\u20AC end"})", true},
        {"{\"name\":\"Ay\xC5\x9F"
         "e \xC4\xB0stanbul \xF0\x9F\x98\x80\"}",
            true},
        {"{\"name\":\"\xEF\xBB\xBFstarts with a byte order mark\"}", false},
        {"{\"name\":\"a \xEF\xBB\xBF in the middle\"}", false},
        {R"({"name":"\ufeff escaped, \ufffe"})", true},
        {"{\"name\":\"\xEF\xBF\xBE not a character\"}", true},
        {R"({"name":"x","zz":1})", false}, // a member of its own
        {R"({"favorite":null})", false},
        {R"({"favorite":1})", false}, // a flag stored as a number
        {R"({"name":true})", false},
        {R"({"name":{"a":"b"}})", false},
        {R"({"id":"a","id":"b"})", false},
        {R"({"folderId":""})", false},
        {R"({"urls":["a",2]})", false},
        {R"({"urls":"a"})", false},
        {R"({"fields":[{"id":"c","zz":true}]})", false},
        {R"({"fields":["c"]})", false},
        {R"({"name":"\ud83d\ude00"})", false}, // escaped surrogates: the parser's
        {R"({"name":"a\u0000b"})", false},
        {R"({"n\u0061me":"x"})", false},
        {"{\"name\":\"a\x01\"}", false},
        {"{\"name\":\"\xC3\x28\"}", false}, // not UTF-8
        {"{\"name\":\"\xED\xA0\x80\"}", false}, // a surrogate in UTF-8
        // Broken text.
        {R"({"id":"a",})", false},
        {R"({"id" "a"})", false},
        {R"({"id":"a" "name":"b"})", false},
        {R"({"id":"a"} x)", false},
        {R"({"id":"a")", false},
        {R"({"id":"a\"})", false},
        {R"({"name":nul})", false},
        {R"({"favorite":truex})", false},
        {R"({"urls":["a"}})", false},
        {R"({"urls":["a",]})", false},
        {R"({"fields":[{"id":"a"]}])", false},
        {R"({"fields":[{"id":"a"}{"id":"b"}]})", false},
        {R"({"name":"\x"})", false},
        {R"({"name":"\u12"})", false},
        {R"({"name":"\u12G4"})", false},
    };
    for (const Case& c : cases)
        expectReadsStraightAsItsObject<VaultItem>(c.text, c.readsStraight);
}

// Texts are looked through many bytes at a time: whatever an escape, a
// letter beyond ASCII or a control character falls on, a text reads as the
// parser reads it, or is left to the parser.
TEST(DocumentJsonTest, PlainTextsReadWhereverTheirSpecialBytesFall)
{
    struct Kind {
        const char* bytes;
        bool readsStraight;
    };
    // Escapes, letters beyond ASCII (escaped and in UTF-8), control
    // characters, and bytes that are not UTF-8.
    const Kind kinds[] = {
        {R"(\")", true},
        {R"(\\)", true},
        {R"(\u00e7)", true},
        {"\xC3\xA7", true},
        {"\xF0\x9F\x98\x80", true},
        {"\x01", false},
        {"\x1F", false},
        {"\xC3\x28", false},
        {"]}", true},
        {"[{", true},
    };
    for (const Kind& kind : kinds) {
        for (int at = 0; at <= 40; ++at) {
            const QByteArray name = QByteArray(at, 'a') + kind.bytes + QByteArray(40 - at, 'b');
            const QByteArray text = R"({"id":"i1","name":")" + name + R"(","notes":"n"})";
            expectReadsStraightAsItsObject<VaultItem>(text.constData(), kind.readsStraight);
            // In the lists too, whose extent is found before their texts are read.
            const QByteArray listed
                = R"({"fields":[{"id":"c1","value":")" + name + R"("}],"urls":["u",")" + name + R"("]})";
            expectReadsStraightAsItsObject<VaultItem>(listed.constData(), kind.readsStraight);
        }
    }
}

// The texts of a record read straight share one block of memory: each still
// behaves as a text of its own, changed while the others stay, or kept on
// after they are gone.
TEST(DocumentJsonTest, TextsReadStraightAreEachTheirOwn)
{
    const QByteArray text
        = R"({"id":"i1","name":"Mail","notes":"a note long enough to be read sixteen bytes at a time",
        "password":"pw","type":"login","urls":["https://a.example","https://b.example"],"username":"me"})";
    std::optional<VaultItem> item = VaultItem::fromPlainText(text);
    ASSERT_TRUE(item);
    VaultItem changed = *item;
    changed.name += QStringLiteral("!");
    changed.username[0] = u'M';
    changed.urls[0].replace(QStringLiteral("a."), QStringLiteral("c."));
    changed.notes.truncate(6);
    EXPECT_EQ(changed.name, QStringLiteral("Mail!"));
    EXPECT_EQ(changed.username, QStringLiteral("Me"));
    EXPECT_EQ(changed.password, QStringLiteral("pw"));
    EXPECT_EQ(changed.notes, QStringLiteral("a note"));
    EXPECT_EQ(changed.urls,
        (QStringList{QStringLiteral("https://c.example"), QStringLiteral("https://b.example")}));
    EXPECT_EQ(item->name, QStringLiteral("Mail"));
    EXPECT_EQ(item->username, QStringLiteral("me"));
    EXPECT_EQ(item->notes, QStringLiteral("a note long enough to be read sixteen bytes at a time"));
    EXPECT_EQ(item->urls.at(0), QStringLiteral("https://a.example"));
    // Each ends where it ends, for what reads it up to its terminating zero.
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(item->name.utf16())), u"Mail");
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(item->password.utf16())), u"pw");

    // The last text left of a record grows over the room the others had, and
    // beyond it.
    QString kept = item->name;
    item.reset();
    changed = VaultItem();
    kept.append(QStringLiteral("xyz"));
    EXPECT_EQ(kept, QStringLiteral("Mailxyz"));
    kept.append(QString(300, u'w'));
    EXPECT_EQ(kept, QStringLiteral("Mailxyz") + QString(300, u'w'));
}

// Numbers read straight only in the form the record writes them; any other
// form is the parser's, and keeps its stored form when written.
TEST(DocumentJsonTest, PlainSubscriptionTextReadsAsItsObject)
{
    struct Case {
        const char* text;
        bool readsStraight;
    };
    const Case cases[] = {
        {R"({"id":"s1","name":"Music","price":15,"cycleDays":30,"reminderDays":3,"cardId":null,
            "payments":[{"id":"p1","date":"2025-01-01","amount":9.99,"auto":true,"currency":"USD","note":""},
            {"amount":-5}]})",
            true},
        {R"({"price":0.1})", true},
        {R"({"price":1e-05})", true},
        {R"({"price":1e+20})", true},
        {R"({"price":-9007199254740992})", true},
        {R"({"price":12.50})", false},
        {R"({"price":1.5e3})", false},
        {R"({"price":1e15})", false},
        {R"({"price":9007199254740993})", false},
        {R"({"price":-0})", false},
        {R"({"price":015})", false},
        {R"({"price":+1})", false},
        {R"({"price":1.})", false},
        {R"({"price":"15"})", false},
        {R"({"price":15 ,"name":"n"})", true},
        {R"({"price":1-2})", false},
        {R"({"payments":[{"amount":12.50}]})", false},
        {R"({"price":-0.5,"payments":[{"amount":0.25}]})", true},
        {R"({"price":0.05})", true},
        {R"({"price":123456789012.125})", true},
        {R"({"price":0.10})", false},
        {R"({"price":00.5})", false},
    };
    for (const Case& c : cases)
        expectReadsStraightAsItsObject<Subscription>(c.text, c.readsStraight);
}

// A decimal reads straight exactly when its text is the shortest that the
// record writes for its value, however many digits it has on either side of
// its point (the usual prices and amounts are told apart without writing
// them out).
TEST(DocumentJsonTest, DecimalsReadStraightInTheRecordsFormOnly)
{
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const int wholeDigits = int(random() % 17);
        const int fractionDigits = 1 + int(random() % 17);
        QByteArray number = i % 2 ? "-" : "";
        for (int d = 0; d < wholeDigits; ++d)
            number.append(char('0' + (d == 0 && wholeDigits > 1 ? 1 + random() % 9 : random() % 10)));
        if (wholeDigits == 0)
            number.append('0');
        number.append('.');
        for (int d = 0; d < fractionDigits; ++d)
            number.append(char('0' + random() % 10));
        const bool recordsForm
            = QByteArray::number(number.toDouble(), 'g', QLocale::FloatingPointShortest) == number;
        expectReadsStraightAsItsObject<Subscription>(R"({"price":)" + number + "}", recordsForm);
    }
}

// A subscription read from an object plain as far as its numbers go writes,
// before and after a change, what it writes when it keeps that object.
TEST(DocumentJsonTest, PlainSubscriptionsWriteAsFromTheirObjects)
{
    Translator::setLanguage(QStringLiteral("en"));
    const QString prices[] = {"15", "9.99", "12.50", "1e15", "5.0", "9007199254740993", "1e+20", "-0"};
    const std::function<void(Subscription&)> changes[] = {
        [](Subscription&) {},
        [](Subscription& s) { s.price = 20; },
        [](Subscription& s) { s.cycleDays = 7.5; },
        [](Subscription& s) { s.payments.first().amount += 1; },
        [](Subscription& s) { s.payments.clear(); },
        [](Subscription& s) { s.name = QStringLiteral("Renamed"); },
    };
    const auto open = [](const QString& subscription) {
        return openDocumentText(QStringLiteral(R"({"subscriptions":[%1]})").arg(subscription).toUtf8())
            .value();
    };
    for (const QString& price : prices) {
        const QString object = QStringLiteral(
            R"({"id":"s1","price":%1,"cycleDays":30,"payments":[{"id":"p1","amount":%1,"date":"2025-01-01"}]})")
                                   .arg(price);
        const VaultDocument plain = open(object);
        const VaultDocument kept = open(QString(object).insert(object.size() - 1, R"(,"zz":1)"));
        ASSERT_FALSE(kept.subscriptions().at(0).plain);
        for (std::size_t c = 0; c < std::size(changes); ++c) {
            SCOPED_TRACE(std::to_string(c) + " " + object.toStdString());
            const auto edit = [&](const VaultDocument& d) {
                SubscriptionList list = d.subscriptions();
                Subscription s = list.at(0);
                changes[c](s);
                list.replace(0, s);
                return d.withSubscriptions(list);
            };
            const VaultDocument a = edit(plain);
            const VaultDocument b = edit(kept);
            QJsonObject expected = b.subscriptions().at(0).toJson();
            expected.remove(QStringLiteral("zz"));
            EXPECT_EQ(a.subscriptions().at(0).toJson(), expected);
            QByteArray text = b.toJson();
            text.replace(R"(,"zz":1)", "");
            EXPECT_EQ(a.toJson(), text);
            EXPECT_EQ(a.toJson(), objectText(a));
        }
    }
}
