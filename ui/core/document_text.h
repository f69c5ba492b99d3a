#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace lonta {

// What the JSON parser does not tell about a stored document's text: how
// deep it nests, the order of the members of settings.rates (a parsed
// object keeps its members sorted by name, but the rates are a list the user
// ordered), and where the long lists' elements lie. One pass over the bytes;
// nothing but the keys of the top level, the settings and the rates is
// decoded, so no other copy of the document's content is made.

// Deeper than any document goes. A hostile text nesting millions of arrays
// is refused at once instead of being parsed.
inline constexpr int kMaxDocumentNesting = 512;

struct DocumentTextScan {
    bool tooDeep = false;
    // The members of the object at settings.rates (the last one when the text
    // repeats it), in text order: each one's key and the bytes of
    // `"key":value` from `begin` up to `end`.
    struct Member {
        QString key;
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    QList<Member> rates;

    // Where a top-level list is in the text, so that its elements can be
    // parsed in slices side by side: the positions of its brackets and of
    // each element (from its first byte up to just past its last). `count` is
    // how many times the top level names the list; the positions are those
    // of the last one. Only as good as the text: the parser has the last word.
    struct List {
        int count = 0;
        qsizetype open = -1; // '['
        qsizetype close = -1; // ']'
        struct Element {
            qsizetype begin = 0;
            qsizetype end = 0;
        };
        QList<Element> elements;
    };
    List items;
    List subscriptions;
};

// Scans the text; a text that is not JSON gives what could be seen of it
// (the parser reports the error).
DocumentTextScan scanDocumentText(QByteArrayView text);

// The keys of settings.rates in text order, each once.
QStringList storedRateOrder(const DocumentTextScan& scan);

// Puts the members of settings.rates in compact JSON `text` into `order`
// (members not named there follow in their present order). Done in place:
// the object keeps its length.
void orderRatesInText(QByteArray& text, const QStringList& order);

} // namespace lonta
