/*
 * Pins down how a vault document is made, opened from JSON text, changed and written back. Many
 * tests push a literal JSON text through openDocumentText, or through parse and normaliseDocument,
 * read the typed records, derive a changed document with one of the with... calls, and compare
 * what toJson or toJsonObject gives. Documents are values, so several tests hold an old one beside
 * its successor and check both contents and shared storage. For long lists, a whole QJsonDocument
 * parse or its compact writer is the reference that sliced reading and writing must equal.
 * Defaults depend on interface language and clock, which ScopedLanguage and ScopedClock set.
 */
#include "clock.h"
#include "document_text.h"
#include "translator.h"
#include "vault_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

using namespace lonta;

namespace {

QJsonObject parse(const char* text)
{
    // fromJson gives a null document for text it cannot parse, and object() gives an empty object
    // for that as well as for a top-level array. A slip in a literal therefore shows up as failed
    // expectations further on, not as a parse failure, and an array must be wrapped in a member,
    // as in {"a": [...]}, to be read through here.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(VaultDocument, DefaultDocumentFollowsTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        const char* base;
        const char* firstCategory;
        const char* lastCategory;
    };
    // Only the base currency and the category names may differ between the two passes. The rates,
    // timeouts, theme and font are expected to be the same in both languages.
    for (const Case& c :
        {Case{"tr", "TRY", "Eğlence", "Diğer"}, Case{"en", "USD", "Entertainment", "Other"}}) {
        // The scope lives for one pass, and the document must be made while it stands:
        // defaultDocument takes no language argument, yet gives TRY under tr and USD under en.
        ScopedLanguage scope(QString::fromLatin1(c.language));
        const auto doc = defaultDocument();
        EXPECT_EQ(doc.version().toInt(), 1);
        EXPECT_TRUE(doc.items().isEmpty());
        EXPECT_TRUE(doc.notified().isEmpty());
        // Stops the test on a wrong size, because first() and last() below need a list that is not
        // empty.
        ASSERT_EQ(doc.categories().size(), 13) << c.language;
        // Read as UTF-8 because the ğ in Eğlence and Diğer lies outside Latin-1; the language and
        // currency codes are plain ASCII.
        EXPECT_EQ(doc.categories().first(), QString::fromUtf8(c.firstCategory));
        EXPECT_EQ(doc.categories().last(), QString::fromUtf8(c.lastCategory));
        EXPECT_EQ(doc.settings().baseCurrency, QLatin1String(c.base));
        EXPECT_EQ(doc.settings().rates.value("USD"), 41);
        EXPECT_EQ(doc.settings().rates.size(), 4);
        EXPECT_EQ(doc.settings().autoLockMinutes, 10);
        EXPECT_EQ(doc.settings().clipboardClearSeconds, 30);
        EXPECT_EQ(doc.settings().theme, "system");
        EXPECT_EQ(doc.settings().font, "manrope");

        // Every setting is written out, so a new vault carries them all.
        const auto settings = doc.toJsonObject().value("settings").toObject();
        for (const char* key : {"theme", "autoLockMinutes", "clipboardClearSeconds", "baseCurrency", "rates",
                 "showIcons", "notifications", "notifyTrials", "notifyCardExpiry", "sidebarCollapsed",
                 "language", "dateFormat", "font"})
            EXPECT_TRUE(settings.contains(QLatin1String(key))) << key;
    }
}

TEST(VaultDocument, NormalisationFillsWhatIsMissing)
{
    ScopedLanguage scope(QStringLiteral("en"));
    // An empty category list is treated like a missing one and gets the 13 defaults, while the
    // absent settings are filled in for the language set above, hence USD and not TRY.
    const auto doc
        = normaliseDocument(parse(R"({"categories": [], "items": [{"id": "a", "type": "note"}]})"));
    EXPECT_EQ(doc.categories().size(), 13);
    EXPECT_EQ(doc.categories().first(), "Entertainment");
    EXPECT_EQ(doc.settings().baseCurrency, "USD");
    EXPECT_EQ(doc.settings().rates.value("GBP"), 55);
    ASSERT_EQ(doc.items().size(), 1);
    EXPECT_EQ(doc.items().first().id, "a");
    // Records are taken as they are: nothing is added to a stored item.
    const auto item = doc.toJsonObject().value("items").toArray().first().toObject();
    EXPECT_EQ(item, parse(R"({"id": "a", "type": "note"})"));
}

TEST(VaultDocument, StoredRatesWinAndDefaultCurrenciesComeBack)
{
    // USD is stored as 39 and must beat the default of 41. GBP is absent and comes back as 55. CHF
    // is no default currency but stays, since defaults are added to the stored rates and do not
    // replace them.
    const auto doc = normaliseDocument(parse(
        R"({"settings": {"baseCurrency": "EUR", "rates": {"TRY": 1, "USD": 39, "EUR": 48, "CHF": 50}}})"));
    const auto& rates = doc.settings().rates;
    EXPECT_EQ(rates.value("USD"), 39);
    EXPECT_EQ(rates.value("GBP"), 55);
    EXPECT_EQ(rates.value("CHF"), 50);
    EXPECT_EQ(doc.settings().baseCurrency, "EUR");
    // The rate filled in for GBP is written out as well, so the saved settings hold what the
    // document was read as.
    const auto written = doc.toJsonObject()["settings"].toObject()["rates"].toObject();
    EXPECT_EQ(written.value("USD").toDouble(), 39);
    EXPECT_EQ(written.value("GBP").toDouble(), 55);
}

TEST(VaultDocument, RatesKeepTheirStoredOrder)
{
    // This test starts from text and not from parse, because a QJsonObject keeps its keys sorted:
    // the order USD, TRY, CHF, EUR can be learnt only from the text itself.
    const auto doc = openDocumentText(
        QByteArray(R"({"settings": {"rates": {"USD": 39, "TRY": 1, "CHF": 50, "BAD": "x", "EUR": 48}}})"));
    ASSERT_TRUE(doc);
    // A default currency missing from the stored rates comes back at the end.
    EXPECT_EQ(doc->settings().rates.keys(), QStringList({"USD", "TRY", "CHF", "EUR", "GBP"}));
    // BAD has no number, so it is no rate and keys() leaves it out. It is still written back, but
    // behind all the real rates: it stood before EUR and now follows even the added GBP.
    const QByteArray saved = doc->toJson();
    EXPECT_TRUE(saved.contains(R"("rates":{"USD":39,"TRY":1,"CHF":50,"EUR":48,"GBP":55,"BAD":"x"})"))
        << saved.toStdString();

    // A rate set again keeps its place; a new one goes to the end.
    Settings settings = doc->settings();
    settings.rates.insert("TRY", 1.5);
    settings.rates.insert("AUD", 27);
    const auto changed = doc->withSettings(settings);
    EXPECT_EQ(changed.settings().rates.keys(), QStringList({"USD", "TRY", "CHF", "EUR", "GBP", "AUD"}));
    // The new order has to survive a save. Comparing the bytes of both texts also shows that a
    // second save changes nothing more.
    const auto reopened = openDocumentText(changed.toJson());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->settings().rates, changed.settings().rates);
    EXPECT_EQ(reopened->toJson(), changed.toJson());

    // A new document lists the defaults in their own order, and so does
    // its saved text.
    const auto fresh = defaultDocument();
    EXPECT_EQ(fresh.settings().rates.keys(), QStringList({"TRY", "USD", "EUR", "GBP"}));
    EXPECT_TRUE(fresh.toJson().contains(R"("rates":{"TRY":1,"USD":41,"EUR":48,"GBP":55})"));

    // Keys written with escapes are read as the parser reads them.
    const auto escaped = openDocumentText(QByteArray(R"({"settings": {"rates": {"USD": 2, "TRY": 1}}})"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->settings().rates.keys(), QStringList({"USD", "TRY", "EUR", "GBP"}));
}

TEST(VaultDocument, MalformedListEntriesAreKeptWhereTheyStoodAndSkipped)
{
    // Each list mixes entries of the wrong type with proper ones. In items, for example, 5,
    // "text", null and [1] surround the single record i1, so the typed list has one element while
    // the stored array keeps all five.
    const auto doc = openDocumentText(QByteArray(R"({
      "items": [5, {"id": "i1", "type": "note"}, "text", null, [1]],
      "folders": [true, {"id": "f1", "name": "Work"}],
      "subscriptions": [{"id": "s1", "payments": [1, {"id": "p1", "date": "2025-01-01", "amount": 5}]}, "x"],
      "categories": [1, "Music", {}],
      "notified": ["a", 2]
    })"));
    ASSERT_TRUE(doc);
    // No rule sees them: the records and texts are the well-formed ones.
    ASSERT_EQ(doc->items().size(), 1);
    EXPECT_EQ(doc->items().first().id, "i1");
    EXPECT_EQ(doc->folders().size(), 1);
    ASSERT_EQ(doc->subscriptions().size(), 1);
    EXPECT_EQ(doc->subscriptions().first().payments.size(), 1);
    EXPECT_EQ(doc->categories(), QStringList{"Music"});
    EXPECT_EQ(doc->notified(), QStringList{"a"});

    const auto stored = doc->toJsonObject();
    EXPECT_EQ(stored["items"].toArray(),
        parse(R"({"a": [5, {"id": "i1", "type": "note"}, "text", null, [1]]})")["a"]);
    EXPECT_EQ(stored["folders"].toArray().first(), QJsonValue(true));
    EXPECT_EQ(stored["categories"].toArray(), parse(R"({"a": [1, "Music", {}]})")["a"]);

    // Every list rewritten by a change keeps them in their places.
    ItemList items = doc->items();
    items.append(newItem("login"));
    Subscription sub = doc->subscriptions().first();
    sub.payments.append(Payment::fromJson(QJsonObject{{"id", "p2"}, {"date", "2025-02-01"}, {"amount", 5}}));
    // All five lists are replaced in one chain, each call working on the document the one before
    // it returned, so a later call must not lose the stray entries that an earlier one kept.
    const auto changed = doc->withItems(items)
                             .withSubscriptions({sub})
                             .withCategories({"Music", "Games"})
                             .withNotified({"a", "b"})
                             .withFolders({});
    const auto written = changed.toJsonObject();
    const auto writtenItems = written["items"].toArray();
    // Stray entries hold their old indexes and the records fill the gaps in order: 5 stays at 0,
    // i1 takes 1, "text", null and [1] stay at 2 to 4, and the new login goes to 5, which makes
    // six.
    ASSERT_EQ(writtenItems.size(), 6);
    EXPECT_EQ(writtenItems[0], QJsonValue(5));
    EXPECT_EQ(writtenItems[1].toObject()["id"].toString(), "i1");
    EXPECT_EQ(writtenItems[2], QJsonValue("text"));
    EXPECT_TRUE(writtenItems[3].isNull());
    EXPECT_EQ(writtenItems[4], QJsonValue(QJsonArray{1}));
    EXPECT_EQ(writtenItems[5].toObject()["type"].toString(), "login");
    EXPECT_EQ(written["folders"].toArray(), QJsonArray{true}) << "the list got shorter: kept at its end";
    const auto subs = written["subscriptions"].toArray();
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[1], QJsonValue("x"));
    const auto payments = subs[0].toObject()["payments"].toArray();
    // The same rule holds inside a record: the stray 1 keeps index 0, p1 keeps 1, and the appended
    // p2 follows at 2.
    ASSERT_EQ(payments.size(), 3);
    EXPECT_EQ(payments[0], QJsonValue(1));
    EXPECT_EQ(payments[2].toObject()["date"].toString(), "2025-02-01");
    // Music keeps index 1 between the stray 1 and {}, so Games is the first text without an old
    // place and goes to index 3.
    EXPECT_EQ(written["categories"].toArray(), parse(R"({"a": [1, "Music", {}, "Games"]})")["a"]);
    EXPECT_EQ(written["notified"].toArray(), parse(R"({"a": ["a", 2, "b"]})")["a"]);

    // And the saved text opens to the same again.
    const auto reopened = openDocumentText(changed.toJson());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->toJson(), changed.toJson());
}

TEST(VaultDocument, RefusesTextNestedDeeperThan512Levels)
{
    // The same in a member of no note and inside the elements of the long
    // lists, which are looked through more quickly.
    for (const QByteArray member : {"x", "items", "subscriptions"}) {
        // The outer object counts as the first level, so levels - 1 arrays follow it. nested(512)
        // has 511 opening brackets and must still open; nested(513) has 512 of them and must be
        // refused.
        const auto nested = [&](int levels) {
            return "{\"" + member + "\":" + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + '}';
        };
        QString error;
        EXPECT_TRUE(openDocumentText(nested(512), &error)) << member.data() << error.toStdString();
        EXPECT_FALSE(openDocumentText(nested(513), &error)) << member.data();
        EXPECT_EQ(error, "the document nests deeper than 512 levels") << member.data();
    }
    QString error;
    // A hostile text of ten million open arrays is refused just the same.
    error.clear();
    // None of these arrays is closed, so the text is malformed as well as too deep. The expected
    // message is the one about depth, so the limit must be applied before the missing ends are
    // reported.
    EXPECT_FALSE(openDocumentText(QByteArray(R"({"x":)") + QByteArray(10'000'000, '['), &error));
    EXPECT_EQ(error, "the document nests deeper than 512 levels");
}

// The scan looks through the long lists' elements many bytes at a time: an
// escaped quote, a run of backslashes or a bracket inside a text is found
// right wherever it falls in those bytes, and so is each element's end.
TEST(VaultDocument, TheScanFindsEachElementWhateverItsTextsHold)
{
    const QList<QByteArray> tricky{
        R"(\")", R"(\\)", R"(\\\")", R"(\\\\)", R"(]}[{)", R"(\"}]\\)", R"(\u005c)"};
    QByteArray text = R"({"items":[)";
    QList<std::pair<qsizetype, qsizetype>> expected;
    int n = 0;
    // The padding moves each tricky text through 70 successive offsets, so it falls on each
    // position of a block of up to 64 bytes, its edges included. With seven texts this makes 490
    // elements.
    for (int pad = 0; pad < 70; ++pad) {
        for (const QByteArray& odd : tricky) {
            if (n > 0)
                text += ',';
            const qsizetype begin = text.size();
            // The tags put a lone [ and a lone } inside texts, and a real nested object in front
            // of the element's own closing brace, so neither counting brackets in texts nor
            // stopping at the first } gives the right end.
            text += R"({"id":"i)" + QByteArray::number(n++) + R"(","name":")" + QByteArray(pad, 'x') + odd
                + R"(","tags":["[",{"a":"}"}]})";
            // The range is half open: begin is the offset of the element's opening brace, end is
            // one past its closing brace, and the separating comma belongs to neither neighbour.
            expected.append({begin, text.size()});
        }
    }
    text += "]}";
    // Makes sure the built text is valid JSON, so that a failure below points at the scan and not
    // at the test data.
    ASSERT_FALSE(QJsonDocument::fromJson(text).isNull());
    const DocumentTextScan scan = scanDocumentText(text);
    EXPECT_FALSE(scan.tooDeep);
    ASSERT_EQ(scan.items.elements.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scan.items.elements.at(i).begin, expected.at(i).first) << i;
        EXPECT_EQ(scan.items.elements.at(i).end, expected.at(i).second) << i;
    }
    // The text ends in ]}, so the bracket that closes the list is the last byte but one.
    EXPECT_EQ(scan.items.close, text.size() - 2);
    const auto opened = openDocumentText(text);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->items().size(), expected.size());
}

TEST(VaultDocument, UnknownMembersSurviveAtEveryLevel)
{
    const char* stored = R"({
      "version": 1, "future": {"a": [1, 2, {"b": null}]},
      "items": [{"id": "i1", "type": "login", "name": "Mail", "x-item": 7, "urls": ["https://a.example"],
                 "fields": [{"id": "f1", "label": "PIN", "value": "1", "hidden": true, "x-field": "f"}],
                 "passwordHistory": [{"password": "old", "date": "2024-01-01T00:00:00.000Z", "x-h": 1}]}],
      "folders": [{"id": "d1", "name": "Work", "x-folder": true}],
      "subscriptions": [{"id": "s1", "name": "Music", "price": 9.99, "x-sub": "s",
                         "payments": [{"id": "p1", "date": "2025-01-01", "amount": 9.99, "currency": "USD",
                                       "note": "kept", "auto": false, "x-pay": [1]}]}],
      "categories": ["Music"], "notified": ["pay:s1:2025-01-01"],
      "settings": {"theme": "dark", "x-setting": {"deep": 1}}
    })";
    // The parsed input is kept beside the document as the reference for the stored values compared
    // below.
    const auto parsed = parse(stored);
    const auto doc = normaliseDocument(parsed);

    // Save, reopen, save again: the stored values come back unchanged.
    const auto once = QJsonDocument::fromJson(doc.toJson()).object();
    const auto twice = QJsonDocument::fromJson(normaliseDocument(once).toJson()).object();
    EXPECT_EQ(once, twice);
    // The settings are left out of this comparison because defaults are filled in beside the two
    // stored members, so the whole object cannot equal the input. Its two stored members are
    // checked one by one below.
    for (const char* key : {"future", "items", "folders", "subscriptions", "categories", "notified"})
        EXPECT_EQ(once.value(QLatin1String(key)), parsed.value(QLatin1String(key))) << key;
    const auto settings = once.value("settings").toObject();
    EXPECT_EQ(settings.value("x-setting"), parsed["settings"].toObject().value("x-setting"));
    EXPECT_EQ(settings.value("theme").toString(), "dark");
}

TEST(VaultDocument, MistypedMembersAreKeptUntilEdited)
{
    const auto doc = normaliseDocument(
        parse(R"({"items": [{"id": "i1", "type": "login", "favorite": "yes", "name": 5}]})"));
    // A member of the wrong type reads as the field's empty value, here false and an empty text.
    // The stored "yes" and 5 remain with the record, which is why they can be written back.
    const auto& item = doc.items().first();
    EXPECT_FALSE(item.favorite);
    EXPECT_TRUE(item.name.isEmpty());
    auto written = doc.toJsonObject()["items"].toArray().first().toObject();
    EXPECT_EQ(written.value("favorite").toString(), "yes");
    EXPECT_EQ(written.value("name").toInt(), 5);

    VaultItem edited = item;
    edited.favorite = true;
    // Only favorite now differs from what was read. name is still the empty text that 5 was read
    // as, so it counts as untouched and 5 is written again. Writing every field out would replace
    // it with "" and lose stored data.
    written = doc.withItems({edited}).toJsonObject()["items"].toArray().first().toObject();
    EXPECT_EQ(written.value("favorite").toBool(), true);
    EXPECT_EQ(written.value("name").toInt(), 5) << "only the edited member is rewritten";
}

TEST(VaultDocument, ClearedReferencesAreWrittenAsNull)
{
    const auto doc = normaliseDocument(parse(R"({"subscriptions": [{"id": "s1", "cardId": "c1"}]})"));
    Subscription sub = doc.subscriptions().first();
    EXPECT_EQ(sub.cardId, "c1");
    sub.cardId.clear();
    const auto written = doc.withSubscriptions({sub}).toJsonObject()["subscriptions"].toArray()[0].toObject();
    // A missing key would give an undefined value, for which isNull() is false. The cleared
    // reference therefore has to be present in the object as an explicit null.
    EXPECT_TRUE(written.value("cardId").isNull());
    EXPECT_TRUE(written.contains("cardId"));
}

TEST(VaultDocument, ChangesShareWhatTheyDoNotReplace)
{
    const auto doc = defaultDocument();
    const auto copy = doc;
    // A plain copy is still the same document, which can be told without comparing contents; a
    // change, as below, gives one that is not.
    EXPECT_TRUE(copy.isSameAs(doc));
    const auto next = doc.withNotified({QStringLiteral("k")});
    EXPECT_FALSE(next.isSameAs(doc));
    EXPECT_TRUE(doc.notified().isEmpty()) << "the old document is a value and stays as it was";
    // Only the notified list was replaced, so the categories must be the very same storage in both
    // documents and not merely an equal copy.
    EXPECT_TRUE(next.categories().isSharedWith(doc.categories()));
}

TEST(VaultDocument, ChangingOneRecordCopiesOnlyThatRecord)
{
    ItemList items;
    for (const char* name : {"a", "b", "c"}) {
        VaultItem item = newItem(QStringLiteral("note"));
        item.name = QString::fromLatin1(name);
        items.append(item);
    }
    const auto doc = defaultDocument().withItems(items);

    ItemList edited = doc.items();
    // Writing through the index must first give this list its own copy of record 1. Until then the
    // record is shared with doc, and a write in place would change the old document too.
    edited[1].name = QStringLiteral("B");
    const auto next = doc.withItems(edited);
    EXPECT_EQ(doc.items().at(1).name, "b") << "the old document is a value and stays as it was";
    EXPECT_EQ(next.items().at(1).name, "B");
    // sameRecord asks whether two positions hold the same stored record, not whether they are
    // equal, so a needless copy of an untouched neighbour fails here.
    EXPECT_TRUE(next.items().sameRecord(0, doc.items(), 0));
    EXPECT_FALSE(next.items().sameRecord(1, doc.items(), 1));
    EXPECT_TRUE(next.items().sameRecord(2, doc.items(), 2));

    // Every record changed: the old list still holds its own.
    ItemList all = doc.items();
    // At first the list shares every record with doc, so each of these writes has to detach its
    // own record.
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i].favorite = true;
    for (const auto& item : doc.items())
        EXPECT_FALSE(item.favorite);
    EXPECT_TRUE(std::all_of(all.cbegin(), all.cend(), [](const VaultItem& item) { return item.favorite; }));

    // Equal lists of different records are equal; removing shares the rest.
    EXPECT_EQ(ItemList(doc.items().cbegin(), doc.items().cend()), doc.items());
    ItemList fewer = doc.items();
    EXPECT_EQ(fewer.removeIf([](const VaultItem& item) { return item.name == "a"; }), 1);
    ASSERT_EQ(fewer.size(), 2);
    // With "a" gone, the former index 1 moves to 0. Removal shifts the records without copying
    // them, so it is still shared with doc's index 1.
    EXPECT_TRUE(fewer.sameRecord(0, doc.items(), 1));
    EXPECT_EQ(doc.items().size(), 3);
}

// A long list is parsed in slices side by side. Whatever the text, it must
// open exactly as one parse of the whole text reads it: records whole and in
// their stored order, stray entries kept, faults reported with the parser's
// message.
TEST(VaultDocument, LongListsOpenAsTheWholeTextReads)
{
    // The decoded name of record 3 is N, [3] "}", so a comma, brackets, escaped quotes and a brace
    // all stand inside a text, where they must not be taken for the list's structure. The member
    // extra holds real nesting.
    const auto record = [](int i) {
        return QStringLiteral(
            R"({"id":"i%1","type":"login","name":"N, [%1] \"}\"","urls":["a,b"],"extra":{"k":[%1]}})")
            .arg(i);
    };
    // The stray entry is put in front of record strayAt and replaces nothing: list(3000, "7",
    // 1500) has 3001 entries. The spaces and line breaks around the commas have to be skipped when
    // the element ranges are found.
    const auto list = [&](int count, const QString& stray = {}, int strayAt = -1) {
        QStringList parts;
        for (int i = 0; i < count; ++i) {
            if (i == strayAt)
                parts.append(stray);
            parts.append(record(i));
        }
        return "[\n  " + parts.join(QStringLiteral(" ,\n  ")) + " ]";
    };
    // Plain items, which are read straight from their text.
    const auto plainList = [](int count, const QString& odd = {}, int oddAt = -1) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(i == oddAt
                    ? odd
                    : QStringLiteral(R"({"fields":[{"hidden":true,"id":"c%1","label":"PIN"}],)"
                                     R"("folderId":null,"id":"i%1","name":"N\n[%1] \"}\" \\",)"
                                     R"("urls":["a,b"]})")
                          .arg(i));
        return "[" + parts.join(',') + "]";
    };
    const auto subscriptions = [](int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(
                QStringLiteral(R"({"id":"s%1","name":"S%1","payments":[{"id":"p","amount":%1}]})").arg(i));
        return "[" + parts.join(',') + "]";
    };
    struct Case {
        const char* what;
        QString text;
    };
    // The names steer the checks below: a name starting with "plain" demands a first item read
    // straight from its text, and others are compared whole. The broken texts are made by
    // replacing a piece between two known records, such as the comma before i1000, so a change to
    // record or to the separator would leave the text intact and the case without effect.
    // sliced(1) drops the opening bracket of a list whose start is written by hand.
    const QList<Case> cases{
        {"a short list", "{\"items\":" + list(10) + "}"},
        {"a long list", "{\"version\":1,\"items\":" + list(4003) + ",\"zz\":[1]}"},
        {"a long text of few items",
            "{\"items\":" + list(40).replace("\"N, [", "\"" + QString(2000, 'n') + ", [") + "}"},
        {"with the subscriptions",
            "{\"subscriptions\":" + subscriptions(900) + ",\"items\":" + list(2500) + "}"},
        {"a stray entry", "{\"items\":" + list(3000, "7", 1500) + "}"},
        {"a stray subscription",
            "{\"subscriptions\":[\"x\"," + subscriptions(900).sliced(1) + ",\"items\":" + list(2500) + "}"},
        {"a stray subscription in a later slice",
            "{\"items\":" + list(2500) + ",\"subscriptions\":"
                + subscriptions(1200).replace("{\"id\":\"s900\"", "7,{\"id\":\"s900\"") + "}"},
        {"a missing comma between subscription slices",
            "{\"items\":" + list(2500) + ",\"subscriptions\":"
                + subscriptions(1200).replace("},{\"id\":\"s600\"", "}{\"id\":\"s600\"") + "}"},
        {"a broken element", "{\"items\":" + list(3000, "{\"id\":}", 2000) + "}"},
        {"a missing comma between slices",
            "{\"items\":" + list(2000).replace("}} ,\n  {\"id\":\"i1000\"", "}}\n  {\"id\":\"i1000\"") + "}"},
        {"a missing comma inside a slice",
            "{\"items\":" + list(2000).replace("}} ,\n  {\"id\":\"i501\"", "}}\n  {\"id\":\"i501\"") + "}"},
        {"an element that is a list", "{\"items\":" + list(3000, "[{\"id\":\"x\"}]", 700) + "}"},
        {"plain items", "{\"items\":" + plainList(3000) + "}"},
        {"plain items and one that is not",
            "{\"items\":" + plainList(3000, R"({"id":"x","zz":2})", 1600) + "}"},
        {"a broken plain item", "{\"items\":" + plainList(3000, R"({"id":"x",})", 2600) + "}"},
        {"named twice", "{\"items\":" + list(2000) + ",\"items\":" + list(3) + "}"},
        {"not closed", "{\"items\":" + list(2000).chopped(1)},
    };
    // The scan finds each element where it stands, brackets, commas and
    // escaped quotes in its texts notwithstanding.
    const DocumentTextScan scan = scanDocumentText(cases[1].text.toUtf8());
    // count is not the length of the list: it is 1 here while elements holds 4003 ranges.
    ASSERT_EQ(scan.items.count, 1);
    ASSERT_EQ(scan.items.elements.size(), 4003);
    for (const int i : {0, 2001, 4002}) {
        const auto& e = scan.items.elements.at(i);
        EXPECT_EQ(cases[1].text.toUtf8().sliced(e.begin, e.end - e.begin), record(i).toUtf8()) << i;
    }

    for (const Case& c : cases) {
        const QByteArray text = c.text.toUtf8();
        QJsonParseError parseError;
        // This single parse of the whole text decides both outcomes: whether the case must open at
        // all, and what it must then contain.
        const QJsonDocument whole = QJsonDocument::fromJson(text, &parseError);
        QString error;
        const auto doc = openDocumentText(text, &error);
        // "a broken plain item" does not start with "plain" and so does not match; it is expected
        // to fail, which the check below rules out for the plain cases.
        const bool plain = QByteArray(c.what).startsWith("plain");
        if (parseError.error != QJsonParseError::NoError) {
            EXPECT_FALSE(plain) << c.what;
            EXPECT_FALSE(doc) << c.what;
            // The slices see only parts of the text, yet the message must be the one the parser
            // gives for the whole of it.
            EXPECT_EQ(error, parseError.errorString()) << c.what;
            continue;
        }
        ASSERT_TRUE(doc) << c.what << qPrintable(error);
        if (plain)
            EXPECT_TRUE(doc->items().first().plain) << c.what;
        const VaultDocument expected = normaliseDocument(whole.object());
        EXPECT_EQ(doc->items(), expected.items()) << c.what;
        EXPECT_EQ(doc->subscriptions(), expected.subscriptions()) << c.what;
        EXPECT_EQ(doc->toJson(), expected.toJson()) << c.what;
        EXPECT_EQ(doc->toJsonObject(), expected.toJsonObject()) << c.what;

        // The items handed over as soon as they are read are the document's;
        // so are the subscriptions of the rest handed over before them, with
        // settings equal to its own and no items.
        // Runs of items (and of subscriptions, when they are sliced) handed
        // over as each slice is read hold the document's records at their
        // positions, each once, in a well-formed list.
        ItemList handed;
        std::optional<VaultDocument> rest;
        int restCalls = 0;
        // The hooks for runs can be called from several threads at once, since slices are read
        // side by side, so the vectors they fill are guarded.
        std::mutex runsMutex;
        std::vector<std::pair<ItemList, qsizetype>> runs;
        std::vector<std::pair<SubscriptionList, qsizetype>> subscriptionRuns;
        bool restBeforeSubscriptionRun = false;
        const auto early = openDocumentText(text, DocumentDefaults::current(), nullptr,
            OpeningHooks{
                .itemsRead = [&](const ItemList& items) { handed = items; },
                .restRead =
                    [&](const VaultDocument& withoutItems) {
                        rest = withoutItems;
                        ++restCalls;
                    },
                .itemsSliced =
                    [&](const ItemList& items, qsizetype first) {
                        const std::scoped_lock lock(runsMutex);
                        runs.emplace_back(items, first);
                    },
                .subscriptionsSliced =
                    [&](const SubscriptionList& subscriptions, qsizetype first) {
                        const std::scoped_lock lock(runsMutex);
                        restBeforeSubscriptionRun = restBeforeSubscriptionRun || restCalls > 0;
                        subscriptionRuns.emplace_back(subscriptions, first);
                    },
            });
        ASSERT_TRUE(early) << c.what;
        // Checks that the runs cover the records without gap or overlap. seen counts how often
        // each position was handed over, and each must end at one. A failed ASSERT inside leaves
        // only this lambda, so the test itself goes on with the next checks.
        const auto expectTiled = [&](const auto& handedRuns, const auto& records, const char* what) {
            QList<int> seen(records.size(), 0);
            for (const auto& [run, first] : handedRuns) {
                for (qsizetype k = 0; k < run.size(); ++k) {
                    // Position k of a run that begins at first must be the document's own record
                    // at first + k, shared and not just equal: a run beginning at 1000 has its
                    // third record at 1002.
                    ASSERT_TRUE(run.sameRecord(k, records, first + k)) << c.what << what << " " << first + k;
                    ++seen[first + k];
                }
            }
            EXPECT_TRUE(std::all_of(seen.cbegin(), seen.cend(), [](int n) { return n == 1; }))
                << c.what << what;
        };
        // Full coverage by runs is demanded only of these cases. Short, stray or repeated lists
        // still have to open correctly, but what they hand over in runs is left open.
        const QSet<QString> wellFormed{QStringLiteral("a long list"),
            QStringLiteral("with the subscriptions"), QStringLiteral("plain items"),
            QStringLiteral("plain items and one that is not")};
        if (wellFormed.contains(QLatin1String(c.what)))
            expectTiled(runs, early->items(), "");
        if (c.what == std::string_view("with the subscriptions")) {
            expectTiled(subscriptionRuns, early->subscriptions(), " (subscriptions)");
            // The flag was set if any run of subscriptions arrived after restRead had been called.
            EXPECT_FALSE(restBeforeSubscriptionRun) << "each run is handed over before the rest";
        }
        // The list given to itemsRead has to be the final one, sharing its storage, so whoever
        // used it early need not replace it by an equal copy.
        EXPECT_TRUE(handed.isSharedWith(early->items())) << c.what;
        ASSERT_TRUE(rest) << c.what;
        // The hook may be called more than once. rest holds what the last call gave, and that is
        // what the checks below compare.
        EXPECT_GE(restCalls, 1) << c.what;
        EXPECT_TRUE(rest->items().isEmpty()) << c.what;
        EXPECT_TRUE(rest->subscriptions().isSharedWith(early->subscriptions())) << c.what;
        EXPECT_EQ(rest->settings(), early->settings()) << c.what;
        EXPECT_EQ(rest->folders(), early->folders()) << c.what;
    }
}

// A long list is written in slices side by side and joined: the text must be
// byte for byte what the JSON writer makes of the whole document, whichever
// records the slices hold, and whatever their lengths.
TEST(VaultDocument, LongListsWriteAsTheWholeDocumentWrites)
{
    // Four kinds of item alternate, so any long stretch mixes plain ones, ones with unknown
    // members and ones of different types. The notes are i % 97 characters long, which makes the
    // lengths vary from 0 to 96 and keeps the written slices from being equally long.
    const auto item = [](int i) {
        switch (i % 4) {
        case 0: // plain
            return QStringLiteral(R"({"id":"i%1","name":"N\n[%1] \"}\" \\ ç","urls":["a,b"]})").arg(i);
        case 1: // with a member this version does not know
            return QStringLiteral(R"({"id":"i%1","type":"note","zz":{"k":[%1,1.5]},"notes":"%2"})")
                .arg(i)
                .arg(QString(i % 97, 'x'));
        case 2:
            return QStringLiteral(R"({"id":"i%1","type":"card","number":"4111","color":"#fff"})").arg(i);
        default:
            return QStringLiteral(R"({"id":"i%1","fields":[{"id":"f","label":"PIN","hidden":true}]})").arg(i);
        }
    };
    // The stray entry is inserted at count / 2, so items(3001, "7") has it at index 1500 and 3002
    // entries in all.
    const auto items = [&](int count, const QString& stray = {}) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(item(i));
        if (!stray.isEmpty())
            parts.insert(count / 2, stray);
        return "[" + parts.join(',') + "]";
    };
    // Prices go up in steps of 0.25, which a double holds exactly. The day is 1 + i % 9, so one
    // digit after the fixed 0 always gives a day from 01 to 09.
    const auto subscriptions = [](int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(QStringLiteral(R"({"id":"s%1","name":"S%1","price":%2,"payments":[)"
                                        R"({"id":"p","amount":%1,"date":"2026-01-0%3"}]})")
                             .arg(i)
                             .arg(i * 0.25)
                             .arg(1 + i % 9));
        return "[" + parts.join(',') + "]";
    };
    // The reference text comes from the JSON writer working on the complete object, with no slices
    // to join.
    const auto whole = [](const VaultDocument& document) {
        return QJsonDocument(document.toJsonObject()).toJson(QJsonDocument::Compact);
    };
    // Rates in the order the JSON writer puts them, which the document keeps.
    const QString settings = QStringLiteral(R"(,"settings":{"rates":{"EUR":48,"GBP":55,"TRY":1,"USD":41}})");
    struct Case {
        const char* what;
        QString text;
    };
    const QList<Case> cases{
        {"long lists",
            "{\"aa\":[1],\"items\":" + items(3001) + ",\"subscriptions\":" + subscriptions(777) + settings
                + "}"},
        {"just long enough",
            "{\"items\":" + items(500) + ",\"subscriptions\":" + subscriptions(250) + settings + "}"},
        {"a stray item",
            "{\"items\":" + items(3001, "7") + ",\"subscriptions\":" + subscriptions(300) + settings + "}"},
        {"few subscriptions",
            "{\"items\":" + items(1999) + ",\"subscriptions\":" + subscriptions(3) + settings + "}"},
    };
    for (const Case& c : cases) {
        const auto document = openDocumentText(c.text.toUtf8());
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(document->toJson(), whole(*document)) << c.what;

        // Changed, with records that keep their objects and records that no
        // longer do.
        ItemList changed = document->items();
        // Removing record 7 shifts those behind it by one, so the records after it meet different
        // slice positions than in the first save.
        changed.removeAt(7);
        // Built from nothing, this item has no stored object to write again. Its quotes, tab and ü
        // also need right escaping and encoding when the text is made from the fields.
        VaultItem added;
        added.id = QStringLiteral("new");
        added.name = QStringLiteral("\"quoted\"\t\u00fc");
        // Inserted in the middle, it stands between records that still have their stored objects,
        // and the list is back at its former length.
        changed.insert(changed.size() / 2, added);
        const VaultDocument edited = document->withItems(changed);
        EXPECT_EQ(edited.toJson(), whole(edited)) << c.what;
    }
}

// Openings side by side share the threads that read slices; one that finds
// them all taken reads its slices itself.
TEST(VaultDocument, OpeningsSideBySideEachReadTheirWholeDocument)
{
    QStringList items;
    for (int i = 0; i < 3000; ++i)
        items.append(QStringLiteral(R"({"id":"i%1","type":"login","name":"N%1","password":"p%1"})").arg(i));
    const QByteArray text = ("{\"items\":[" + items.join(',') + "]}").toUtf8();
    // Opened once with no rival as the reference for the twelve openings below.
    const auto alone = openDocumentText(text);
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->items().size(), 3000);

    // Sized before any thread starts, because each thread writes through a reference to its own
    // element and growing the vector would leave those references dangling.
    std::vector<std::optional<VaultDocument>> opened(12);
    std::vector<std::thread> openers;
    for (auto& result : opened)
        openers.emplace_back([&text, &result] { result = openDocumentText(text); });
    // The results may be read only after every join. No ASSERT stands between start and join,
    // since returning early would destroy running threads and end the program.
    for (std::thread& opener : openers)
        opener.join();
    for (const auto& result : opened) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->items(), alone->items());
    }
}

TEST(VaultDocument, TextThatIsNotADocumentFailsWithTheParsersMessage)
{
    QString error;
    EXPECT_FALSE(openDocumentText(QByteArray("{not json"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // This is valid JSON, but a document has to be an object, so an array is refused and must
    // still give a message.
    EXPECT_FALSE(openDocumentText(QByteArray("[1, 2]"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Cut off inside a key, where the rates' order is read.
    for (const char* cut : {R"({")", R"({"settings":{"rates":{"USD":1,")", R"({"a":"\)"}) {
        error.clear();
        EXPECT_FALSE(openDocumentText(QByteArray(cut), &error)) << cut;
        EXPECT_FALSE(error.isEmpty()) << cut;
    }
    // An empty object is enough for a document, since what is missing gets filled in.
    EXPECT_TRUE(openDocumentText(QByteArray("{}"), &error));
}

TEST(VaultDocument, NewItemsStartWithTheirTypesFields)
{
    // A fixed UTC time makes the stamps exact: 09:05:07.123 must appear with its milliseconds and
    // a closing Z.
    ScopedClock clock(QDateTime(QDate(2025, 1, 31), QTime(9, 5, 7, 123), QTimeZone::utc()));
    const auto login = newItem("login", "folder-1").toJson();
    EXPECT_EQ(login.value("folderId").toString(), "folder-1");
    // A new login starts with one empty address and not with an empty list.
    EXPECT_EQ(login.value("urls").toArray(), QJsonArray{QString()});
    EXPECT_EQ(login.value("createdAt").toString(), "2025-01-31T09:05:07.123Z");
    EXPECT_EQ(login.value("passwordUpdatedAt").toString(), "2025-01-31T09:05:07.123Z");
    EXPECT_TRUE(login.value("passwordHistory").isArray());

    const auto card = newItem("card").toJson();
    // Without a folder argument the member is still written, as null.
    EXPECT_TRUE(card.value("folderId").isNull());
    EXPECT_EQ(card.value("color").toString(), "graphite");
    EXPECT_EQ(card.value("kind").toString(), "credit");
    EXPECT_TRUE(card.contains("cvv"));

    const auto note = newItem("note").toJson();
    // A member that belongs to another type must be absent altogether, not present and empty.
    EXPECT_FALSE(note.contains("username"));
    EXPECT_EQ(note.value("fields").toArray().size(), 0);

    {
        ScopedLanguage scope(QStringLiteral("tr"));
        EXPECT_EQ(newItem("identity").country, QStringLiteral("Türkiye"));
    }
    {
        ScopedLanguage scope(QStringLiteral("en"));
        const auto identity = newItem("identity").toJson();
        // Outside Turkish there is no preset country, but the member is still written, as an empty
        // text.
        EXPECT_TRUE(identity.contains("country"));
        EXPECT_EQ(identity.value("country").toString(), "");
    }
}

TEST(VaultDocument, NewSubscriptionDefaults)
{
    ScopedLanguage scope(QStringLiteral("en"));
    // 23:30 local time tells the local day from the UTC one: five hours west of UTC it is already
    // 6 March in UTC, while both dates below must say 5 March.
    ScopedClock clock(QDateTime(QDate(2025, 3, 5), QTime(23, 30), QTimeZone::systemTimeZone()));
    const auto sub = newSubscription("EUR");
    EXPECT_EQ(sub.category, "Entertainment") << "no category given: the first default one";
    EXPECT_EQ(sub.currency, "EUR");
    EXPECT_EQ(sub.startDate, "2025-03-05");
    EXPECT_EQ(sub.nextBillingDate, "2025-03-05");
    const auto json = sub.toJson();
    EXPECT_TRUE(json.value("cardId").isNull());
    EXPECT_EQ(json.value("cycleDays").toInt(), 30);
    EXPECT_EQ(json.value("reminderDays").toInt(), 3);
    EXPECT_EQ(json.value("cycle").toString(), "monthly");
    EXPECT_EQ(newSubscription("TRY", "Music").category, "Music");
}

TEST(VaultDocument, IdsAreLowerCaseVersionFourUuids)
{
    // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the
    // variant. The anchors also rule out the braces that QUuid puts around its text by default.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = newId();
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 1000 means that no two ids were equal.
    EXPECT_EQ(seen.size(), 1000);
}

TEST(VaultDocument, TodayIsTheLocalCalendarDay)
{
    // A year below 1000 shows that the year is not padded: 987 gives "987-02-03" and not
    // "0987-02-03". The time is given without a zone and so counts as local.
    ScopedClock clock(QDateTime(QDate(987, 2, 3), QTime(12, 0)));
    EXPECT_EQ(todayString(), "987-02-03");
}
