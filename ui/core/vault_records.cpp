#include "vault_records.h"

#include "hex_digit.h"
#include "json_writer.h"
#include "sse2.h"

#include <QCborValue>
#include <QJsonArray>
#include <QLocale>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lonta {

namespace {

#define L(s) QLatin1String(s)

QJsonValue toValue(const QString& v)
{
    return v;
}
QJsonValue toValue(double v)
{
    return v;
}
QJsonValue toValue(bool v)
{
    return v;
}
QJsonValue toValue(const QStringList& v)
{
    return QJsonArray::fromStringList(v);
}
template <typename Record> QJsonValue toValue(const QList<Record>& v)
{
    return writeRecords(v);
}

// The kind of element a list member holds, and so which ones are malformed.
QJsonValue::Type elementKind(const QStringList*)
{
    return QJsonValue::String;
}
template <typename Record> QJsonValue::Type elementKind(const QList<Record>*)
{
    return QJsonValue::Object;
}
QJsonValue refValue(const QString& id)
{
    return id.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id);
}

// Each record lists its members once, in describe(), in the order of their
// keys (the order of a QJsonObject, so the text writer below follows it); the
// visitors below read a record from JSON and write it back from that one list.
//   field(key, member[, fallback])  a text, number, flag, text list or record list
//   ref(key, member)                an id reference: empty means none, written as null

bool allOfKind(const QJsonArray& array, QJsonValue::Type kind)
{
    for (auto it = array.constBegin(); it != array.constEnd(); ++it)
        if ((*it).type() != kind)
            return false;
    return true;
}

// Whether a stored number is written as the record writes the double read
// from it. Not so for an integer beyond 2^53, which a double does not hold
// exactly, nor for a whole number stored with a fraction or an exponent
// ("1e15" writes as 1e+15, the double as 1000000000000000): those keep their
// stored form.
bool numberKeepsItsForm(const QJsonValue& stored)
{
    constexpr qint64 kExact = qint64(1) << 53;
    const QCborValue number = QCborValue::fromJsonValue(stored);
    if (number.isInteger())
        return number.toInteger() >= -kExact && number.toInteger() <= kExact;
    const double d = number.toDouble();
    if (d != std::trunc(d) || !(std::abs(d) < 0x1p63))
        return true; // a double either way
    QByteArray asStored;
    QByteArray asRecord;
    JsonWriter(asStored).value(stored);
    JsonWriter(asRecord).number(d);
    return asStored == asRecord;
}

// Reads each member leniently (a missing member or one of another type reads
// as its fallback), and notes which members the object held and whether each
// in the form the record writes it; see MayBePlain.
template <typename R> struct Reader {
    const QJsonObject& o;
    R& r;
    quint64 members = 0;
    qsizetype present = 0;
    int index = 0;
    bool plain = true;

    void held(const QJsonValue& v, bool inWrittenForm)
    {
        if (!v.isUndefined()) {
            plain = plain && inWrittenForm && index < 64;
            if (index < 64)
                members |= quint64(1) << index;
            ++present;
        }
        ++index;
    }
    void field(QLatin1String key, QString R::*m, const QString& fallback = {})
    {
        const QJsonValue v = o.value(key);
        r.*m = v.isString() ? v.toString() : fallback;
        held(v, v.isString());
    }
    void field(QLatin1String key, double R::*m, double fallback)
    {
        const QJsonValue v = o.value(key);
        r.*m = v.isDouble() ? v.toDouble() : fallback;
        held(v, v.isDouble() && numberKeepsItsForm(v));
    }
    void field(QLatin1String key, bool R::*m, bool fallback)
    {
        const QJsonValue v = o.value(key);
        r.*m = v.isBool() ? v.toBool() : fallback;
        held(v, v.isBool());
    }
    void field(QLatin1String key, QStringList R::*m)
    {
        const QJsonValue v = o.value(key);
        r.*m = readTexts(v);
        held(v, v.isArray() && allOfKind(v.toArray(), QJsonValue::String));
    }
    template <typename E> void field(QLatin1String key, QList<E> R::*m)
    {
        const QJsonValue v = o.value(key);
        r.*m = readRecords<QList<E>>(v);
        held(v, v.isArray() && allOfKind(v.toArray(), QJsonValue::Object));
    }
    void ref(QLatin1String key, QString R::*m)
    {
        const QJsonValue v = o.value(key);
        r.*m = v.isString() ? v.toString() : QString();
        held(v, v.isNull() || (v.isString() && !v.toString().isEmpty()));
    }
};

// Writes a member only when its value differs from what the stored object
// reads as, so that untouched members keep their stored form. A rewritten
// list keeps the stored elements that its reader skipped.
template <typename R> struct Writer {
    const R& r;
    const R& stored;
    QJsonObject& out;

    template <typename T, typename... Fallback> void field(QLatin1String key, T R::*m, const Fallback&...)
    {
        if (!(r.*m == stored.*m))
            out.insert(key, toValue(r.*m));
    }
    template <typename E> void field(QLatin1String key, QList<E> R::*m)
    {
        if (!(r.*m == stored.*m))
            out.insert(
                key, keepMalformedEntries(toValue(r.*m).toArray(), out.value(key), elementKind(&(r.*m))));
    }
    void ref(QLatin1String key, QString R::*m)
    {
        if (r.*m != stored.*m)
            out.insert(key, refValue(r.*m));
    }
};

// Writes every member, whatever the stored object holds.
template <typename R> struct FullWriter {
    const R& r;
    QJsonObject& out;

    template <typename T, typename... Fallback> void field(QLatin1String key, T R::*m, const Fallback&...)
    {
        out.insert(key, toValue(r.*m));
    }
    void ref(QLatin1String key, QString R::*m) { out.insert(key, refValue(r.*m)); }
};

template <typename V> void describe(V& v, CustomField*)
{
    v.field(L("hidden"), &CustomField::hidden, false);
    v.field(L("id"), &CustomField::id);
    v.field(L("label"), &CustomField::label);
    v.field(L("value"), &CustomField::value);
}

template <typename V> void describe(V& v, PasswordHistoryEntry*)
{
    v.field(L("date"), &PasswordHistoryEntry::date);
    v.field(L("password"), &PasswordHistoryEntry::password);
}

template <typename V> void describe(V& v, VaultItem*)
{
    using I = VaultItem;
    v.field(L("address"), &I::address);
    v.field(L("bank"), &I::bank);
    v.field(L("birthDate"), &I::birthDate);
    v.field(L("brand"), &I::brand);
    v.field(L("cardholder"), &I::cardholder);
    v.field(L("city"), &I::city);
    v.field(L("color"), &I::color);
    v.field(L("company"), &I::company);
    v.field(L("country"), &I::country);
    v.field(L("createdAt"), &I::createdAt);
    v.field(L("cvv"), &I::cvv);
    v.field(L("email"), &I::email);
    v.field(L("expMonth"), &I::expMonth);
    v.field(L("expYear"), &I::expYear);
    v.field(L("favorite"), &I::favorite, false);
    v.field(L("fields"), &I::fields);
    v.field(L("firstName"), &I::firstName);
    v.ref(L("folderId"), &I::folderId);
    v.field(L("id"), &I::id);
    v.field(L("kind"), &I::kind);
    v.field(L("lastName"), &I::lastName);
    v.field(L("name"), &I::name);
    v.field(L("nationalId"), &I::nationalId);
    v.field(L("notes"), &I::notes);
    v.field(L("number"), &I::number);
    v.field(L("password"), &I::password);
    v.field(L("passwordHistory"), &I::passwordHistory);
    v.field(L("passwordUpdatedAt"), &I::passwordUpdatedAt);
    v.field(L("phone"), &I::phone);
    v.field(L("postalCode"), &I::postalCode);
    v.field(L("totp"), &I::totp);
    v.field(L("type"), &I::type);
    v.field(L("updatedAt"), &I::updatedAt);
    v.field(L("urls"), &I::urls);
    v.field(L("username"), &I::username);
}

template <typename V> void describe(V& v, Folder*)
{
    v.field(L("id"), &Folder::id);
    v.field(L("name"), &Folder::name);
}

template <typename V> void describe(V& v, Payment*)
{
    v.field(L("amount"), &Payment::amount, 0.0);
    v.field(L("auto"), &Payment::isAuto, false);
    v.field(L("currency"), &Payment::currency);
    v.field(L("date"), &Payment::date);
    v.field(L("id"), &Payment::id);
    v.field(L("note"), &Payment::note);
}

template <typename V> void describe(V& v, Subscription*)
{
    using S = Subscription;
    v.field(L("cancelledAt"), &S::cancelledAt);
    v.ref(L("cardId"), &S::cardId);
    v.field(L("category"), &S::category);
    v.field(L("createdAt"), &S::createdAt);
    v.field(L("currency"), &S::currency);
    v.field(L("cycle"), &S::cycle, QStringLiteral("monthly"));
    v.field(L("cycleDays"), &S::cycleDays, 30.0);
    v.field(L("id"), &S::id);
    v.ref(L("loginId"), &S::loginId);
    v.field(L("name"), &S::name);
    v.field(L("nextBillingDate"), &S::nextBillingDate);
    v.field(L("notes"), &S::notes);
    v.field(L("payments"), &S::payments);
    v.field(L("plan"), &S::plan);
    v.field(L("price"), &S::price, 0.0);
    v.field(L("reminderDays"), &S::reminderDays, 3.0);
    v.field(L("startDate"), &S::startDate);
    v.field(L("status"), &S::status, QStringLiteral("active"));
    v.field(L("trialEndsAt"), &S::trialEndsAt);
    v.field(L("updatedAt"), &S::updatedAt);
    v.field(L("url"), &S::url);
}

// Everything but `rates`, which is a map and handled on its own.
template <typename V> void describe(V& v, Settings*)
{
    const Settings d;
    v.field(L("theme"), &Settings::theme, d.theme);
    v.field(L("autoLockMinutes"), &Settings::autoLockMinutes, d.autoLockMinutes);
    v.field(L("clipboardClearSeconds"), &Settings::clipboardClearSeconds, d.clipboardClearSeconds);
    v.field(L("baseCurrency"), &Settings::baseCurrency);
    v.field(L("showIcons"), &Settings::showIcons, d.showIcons);
    v.field(L("notifications"), &Settings::notifications, d.notifications);
    v.field(L("notifyTrials"), &Settings::notifyTrials, d.notifyTrials);
    v.field(L("notifyCardExpiry"), &Settings::notifyCardExpiry, d.notifyCardExpiry);
    v.field(L("sidebarCollapsed"), &Settings::sidebarCollapsed, d.sidebarCollapsed);
    v.field(L("language"), &Settings::language, d.language);
    v.field(L("dateFormat"), &Settings::dateFormat, d.dateFormat);
    v.field(L("font"), &Settings::font, d.font);
}

// Records that may keep, instead of the object they were read from, which of
// their members it held.
template <typename R>
concept MayBePlain = requires(R r)
{
    r.plain;
    r.plainMembers;
};

// What write() gives for a plain record: each member the object held, in the
// record's form, and a member it lacked once the record has another value
// for it than an empty object reads as.
template <typename R> struct PlainWriter {
    const R& r;
    const R& blank;
    QJsonObject& out;
    int index = 0;

    bool held() { return (r.plainMembers >> index++) & 1; }
    template <typename T, typename... Fallback> void field(QLatin1String key, T R::*m, const Fallback&...)
    {
        if (held() || !(r.*m == blank.*m))
            out.insert(key, toValue(r.*m));
    }
    void ref(QLatin1String key, QString R::*m)
    {
        if (held() || r.*m != blank.*m)
            out.insert(key, refValue(r.*m));
    }
};

template <typename R> R read(const QJsonObject& o)
{
    R r;
    Reader<R> reader{o, r};
    describe(reader, static_cast<R*>(nullptr));
    if constexpr (MayBePlain<R>) {
        if (reader.plain && reader.present == o.size()) {
            r.plain = true;
            r.plainMembers = reader.members;
            return r;
        }
    }
    r.source = o;
    return r;
}

// Reading a plain record straight from its text.
//
// Parsing each of thousands of records into an object, only to read it and
// throw the object away, is most of what opening a large document costs. A
// plain record's object is a strict subset of JSON, read here without one: at
// most 64 members, none named twice and none with an escape in its name, each
// a text, a flag, null, a number in the form the record writes it, or a list
// (of texts, or of objects that are plain records in their turn). Anything
// else, and anything not sure to read exactly as the JSON parser reads it (a
// control character in a text, an escaped surrogate or NUL, a byte order
// mark), gives up, and the caller parses the text: which reads the record or
// reports the fault.

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct PlainText {
    const char* at;
    const char* end;

    explicit PlainText(QByteArrayView text)
        : at(text.begin())
        , end(text.end())
    {
    }
    void skipSpace()
    {
        while (at < end && isJsonSpace(*at))
            ++at;
    }
    bool take(char c)
    {
        skipSpace();
        if (at == end || *at != c)
            return false;
        ++at;
        return true;
    }
    bool takeWord(std::string_view word)
    {
        if (end - at < qsizetype(word.size()) || std::string_view(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }
    bool atEnd()
    {
        skipSpace();
        return at == end;
    }
};

// A text as it stands between its quotes.
struct RawText {
    QByteArrayView raw;
    bool escaped = false;
    bool ascii = true;
    const QString* common = nullptr; // the program's own text it is, if any: see noteCommon()
};

// Past the bytes from `at` that a text holds as they are: up to its closing
// quote, a backslash, a control character or `end`. Clears `ascii` when one
// of them is not ASCII. Sixteen bytes at a time where it can.
const char* skipTextBytes(const char* at, const char* end, bool& ascii)
{
#if LONTA_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - at >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // A byte no greater than 0x1F, unsigned, is its own maximum with it.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl);
        const __m128i stop
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control);
        const unsigned stops = unsigned(_mm_movemask_epi8(stop));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        if (stops == 0) {
            ascii = ascii && high == 0;
            at += 16;
            continue;
        }
        const int first = std::countr_zero(stops);
        ascii = ascii && (high & ((1u << first) - 1)) == 0;
        return at + first;
    }
#endif
    for (; at < end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        ascii = ascii && c < 0x80;
    }
    return at;
}

bool takeText(PlainText& t, RawText& text)
{
    if (!t.take('"'))
        return false;
    const char* begin = t.at;
    text.escaped = false;
    text.ascii = true;
    for (;;) {
        t.at = skipTextBytes(t.at, t.end, text.ascii);
        if (t.at == t.end)
            return false;
        const auto c = static_cast<unsigned char>(*t.at);
        if (c == '"') {
            text.raw = QByteArrayView(begin, t.at);
            ++t.at;
            return true;
        }
        if (c != '\\' || t.end - t.at < 2)
            return false; // a control character, or a text cut off
        text.escaped = true;
        t.at += 2;
    }
}

bool appendUtf8(QByteArrayView bytes, QString& out)
{
    if (bytes.isEmpty())
        return true;
    // The parser drops a byte order mark that starts a text; it is left to it.
    if (bytes.contains("\xEF\xBB\xBF"))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    out.append(QString(decoder(bytes)));
    return !decoder.hasError();
}

// The values that many records hold alike: a record's type, a currency, a
// cycle, a status, a card's kind, brand or colour. Read as the program's own
// texts, they take no memory of their own: there are as many payments as
// there are items, and each names its currency.
const QString* commonText(QByteArrayView raw)
{
    struct Common {
        std::string_view bytes;
        QString text;
    };
    static const Common common[] = {
        {"login", QStringLiteral("login")},
        {"card", QStringLiteral("card")},
        {"identity", QStringLiteral("identity")},
        {"note", QStringLiteral("note")},
        {"TRY", QStringLiteral("TRY")},
        {"USD", QStringLiteral("USD")},
        {"EUR", QStringLiteral("EUR")},
        {"GBP", QStringLiteral("GBP")},
        {"daily", QStringLiteral("daily")},
        {"weekly", QStringLiteral("weekly")},
        {"monthly", QStringLiteral("monthly")},
        {"quarterly", QStringLiteral("quarterly")},
        {"yearly", QStringLiteral("yearly")},
        {"custom", QStringLiteral("custom")},
        {"active", QStringLiteral("active")},
        {"trial", QStringLiteral("trial")},
        {"paused", QStringLiteral("paused")},
        {"cancelled", QStringLiteral("cancelled")},
        {"credit", QStringLiteral("credit")},
        {"debit", QStringLiteral("debit")},
        {"visa", QStringLiteral("visa")},
        {"mastercard", QStringLiteral("mastercard")},
        {"amex", QStringLiteral("amex")},
        {"troy", QStringLiteral("troy")},
        {"graphite", QStringLiteral("graphite")},
        {"ocean", QStringLiteral("ocean")},
        {"forest", QStringLiteral("forest")},
        {"sunset", QStringLiteral("sunset")},
        {"violet", QStringLiteral("violet")},
        {"rose", QStringLiteral("rose")},
        {"gold", QStringLiteral("gold")},
    };
    constexpr qsizetype kShortest = 3;
    constexpr qsizetype kLongest = 10;
    if (raw.size() < kShortest || raw.size() > kLongest)
        return nullptr;
    const std::string_view bytes(raw.data(), size_t(raw.size()));
    // Most texts of these lengths are none of them: the length and the
    // first letter tell almost all apart without comparing the rest.
    for (const Common& c : common)
        if (c.bytes.size() == bytes.size() && c.bytes.front() == bytes.front() && c.bytes == bytes)
            return &c.text;
    return nullptr;
}

// Notes which of the program's own texts a value is, once, for both the
// reader's passes over it.
void noteCommon(RawText& text)
{
    text.common = !text.escaped && text.ascii ? commonText(text.raw) : nullptr;
}

// Whether a text is read into a record's shared block (TextPool): the ASCII
// ones without an escape that are not the program's own.
bool pooled(const RawText& text)
{
    return !text.escaped && text.ascii && !text.raw.isEmpty() && !text.common;
}

// One block of memory for the texts of one record that pooled() takes, each
// a QString over its own part of the block, which they all hold a share of.
// A record's texts are a dozen small allocations otherwise, and in a large
// vault's reading the allocator took a quarter of the time. A text changed
// later is written elsewhere, as any QString whose block is shared; the
// block goes, overwritten like any other, with the last text that holds it.
class TextPool {
public:
    explicit TextPool(qsizetype chars)
    {
        if (chars <= 0)
            return;
        auto [header, start] = QTypedArrayData<char16_t>::allocate(chars);
        if (!header)
            return;
        m_block = QStringPrivate(header, start, 0);
        m_next = start;
        m_end = start + chars;
    }
    // Room for a text of `size` characters and its terminating zero.
    static qsizetype room(qsizetype size) { return size + 1; }

    // `ascii` as a text in the block; false when the block has no room left.
    bool take(QByteArrayView ascii, QString& out)
    {
        const qsizetype size = ascii.size();
        if (m_end - m_next < room(size))
            return false;
        char16_t* const at = m_next;
        widen(ascii, at);
        at[size] = 0;
        m_next += room(size);
        m_block.d_ptr()->ref();
        out = QString(QStringPrivate(m_block.d_ptr(), at, size));
        return true;
    }

private:
    static void widen(QByteArrayView ascii, char16_t* to)
    {
        const char* from = ascii.data();
        const char* const end = from + ascii.size();
#if LONTA_SSE2
        const __m128i zero = _mm_setzero_si128();
        for (; end - from >= 16; from += 16, to += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, zero));
        }
#endif
        for (; from < end; ++from, ++to)
            *to = char16_t(static_cast<unsigned char>(*from));
    }

    QStringPrivate m_block; // the pool's own share, given up with the pool
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
};

bool decodeText(const RawText& text, QString& out, TextPool* pool = nullptr)
{
    out.clear();
    if (!text.escaped) {
        if (text.ascii) {
            if (text.common)
                out = *text.common;
            else if (!pool || !pool->take(text.raw, out))
                out = QString::fromLatin1(text.raw);
            return true;
        }
        return appendUtf8(text.raw, out);
    }
    out.reserve(text.raw.size());
    const char* at = text.raw.begin();
    const char* const end = text.raw.end();
    const char* run = at;
    while (at < end) {
        if (*at != '\\') {
            ++at;
            continue;
        }
        if (!appendUtf8(QByteArrayView(run, at), out))
            return false;
        ++at; // a text never ends in a lone backslash
        char16_t c = 0;
        switch (*at++) {
        case '"':
            c = u'"';
            break;
        case '\\':
            c = u'\\';
            break;
        case '/':
            c = u'/';
            break;
        case 'b':
            c = u'\b';
            break;
        case 'f':
            c = u'\f';
            break;
        case 'n':
            c = u'\n';
            break;
        case 'r':
            c = u'\r';
            break;
        case 't':
            c = u'\t';
            break;
        case 'u': {
            if (end - at < 4)
                return false;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexDigitValue(*at++);
                if (digit < 0)
                    return false;
                c = char16_t(c << 4 | digit);
            }
            if (c == 0 || QChar::isSurrogate(c))
                return false;
            break;
        }
        default:
            return false;
        }
        out.append(QChar(c));
        run = at;
    }
    return appendUtf8(QByteArrayView(run, end), out);
}

// Where the list or object that opens at `at` ends (after its closing
// bracket); null when it does not. Only its extent: its contents are read on
// their own.
const char* nestedEnd(const char* at, const char* end)
{
    int depth = 0;
    while (at < end) {
        const char c = *at++;
        if (c == '"') {
            // Texts are most of a list: their plain bytes are passed over
            // sixteen at a time.
            bool ascii = true;
            for (;;) {
                at = skipTextBytes(at, end, ascii);
                if (at == end)
                    return nullptr;
                if (*at == '"')
                    break;
                if (*at == '\\' && ++at == end)
                    return nullptr;
                ++at;
            }
            ++at;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0)
                return at;
        }
    }
    return nullptr;
}

struct PlainMember {
    QByteArrayView key;
    char kind = 0; // '"' a text, '0' a number, '[' a list, 't' 'f' 'n' true, false, null
    RawText text;
    QByteArrayView number;
    QByteArrayView list; // from its opening bracket to its closing one
};

using PlainMembers = QVarLengthArray<PlainMember, 40>;

// The characters of the number at `at`, as far as they go; read by
// readNumber().
QByteArrayView takeNumber(PlainText& t)
{
    const char* begin = t.at;
    while (t.at < t.end
        && ((*t.at >= '0' && *t.at <= '9') || *t.at == '-' || *t.at == '+' || *t.at == '.' || *t.at == 'e'
            || *t.at == 'E'))
        ++t.at;
    return QByteArrayView(begin, t.at);
}

// Whether a number's text is sure to be the record's own form of its value
// without writing the value out: a price or an amount as it is usually
// stored, "12.99" or "-0.5". Such a text has a fraction that does not end
// in zero, no exponent, no leading zero but the one before the point (and
// then a first decimal that is not zero), and at most 15 significant
// digits. Two different decimals of so few digits never read as the same
// double, so the shortest text of the value read is this one; and with its
// point within or just before its digits, the fixed form is shorter than the
// exponent form. Any other text is checked by writing the value.
bool inShortestDecimalForm(QByteArrayView text)
{
    constexpr int kSureDigits = 15;
    const char* at = text.begin();
    const char* const end = text.end();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (at != end && *at == '-')
        ++at;
    const char* const whole = at;
    while (at != end && digit(*at))
        ++at;
    const qsizetype wholeDigits = at - whole;
    if (wholeDigits == 0 || at == end || *at != '.')
        return false;
    const bool zeroWhole = *whole == '0';
    if (zeroWhole && wholeDigits > 1)
        return false;
    const char* const fraction = ++at;
    while (at != end && digit(*at))
        ++at;
    const qsizetype fractionDigits = at - fraction;
    return at == end && fractionDigits > 0 && end[-1] != '0' && !(zeroWhole && *fraction == '0')
        && (zeroWhole ? 0 : wholeDigits) + fractionDigits <= kSureDigits;
}

// The value of a number written exactly as the record writes its double
// (an integer up to 2^53 in its digits, any other number in its shortest
// form): the parser reads such a text as the same value, which keeps its
// form. Nothing for any other text.
std::optional<double> readNumber(QByteArrayView text)
{
    constexpr qint64 kExact = qint64(1) << 53;
    const char* begin = text.begin();
    const char* end = text.end();
    if (std::none_of(begin, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        qint64 n = 0;
        const auto [at, fault] = std::from_chars(begin, end, n);
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), n);
        if (fault != std::errc() || at != end || n < -kExact || n > kExact
            || std::string_view(digits, written.ptr) != std::string_view(begin, end))
            return std::nullopt;
        return double(n);
    }
    double d = 0;
    const auto [at, fault] = std::from_chars(begin, end, d);
    if (fault != std::errc() || at != end)
        return std::nullopt;
    if (inShortestDecimalForm(text))
        return d;
    if (!std::isfinite(d) || (d == std::trunc(d) && std::abs(d) < 0x1p63)
        || QByteArray::number(d, 'g', QLocale::FloatingPointShortest) != text)
        return std::nullopt;
    return d;
}

// The members of the object that opens at `t`, which is left just past its
// closing brace.
bool takeObjectMembers(PlainText& t, PlainMembers& members)
{
    if (!t.take('{'))
        return false;
    if (t.take('}'))
        return true;
    do {
        PlainMember m;
        RawText key;
        if (!takeText(t, key) || key.escaped || !t.take(':'))
            return false;
        m.key = key.raw;
        t.skipSpace();
        if (t.at == t.end)
            return false;
        m.kind = *t.at;
        switch (m.kind) {
        case '"':
            if (!takeText(t, m.text))
                return false;
            noteCommon(m.text);
            break;
        case '[': {
            const char* close = nestedEnd(t.at, t.end);
            if (!close)
                return false;
            m.list = QByteArrayView(t.at, close);
            t.at = close;
            break;
        }
        case 't':
            if (!t.takeWord("true"))
                return false;
            break;
        case 'f':
            if (!t.takeWord("false"))
                return false;
            break;
        case 'n':
            if (!t.takeWord("null"))
                return false;
            break;
        default:
            if (m.kind != '-' && (m.kind < '0' || m.kind > '9'))
                return false; // an object: never plain
            m.kind = '0';
            m.number = takeNumber(t);
            if (m.number.isEmpty())
                return false;
        }
        if (members.size() == 64)
            return false;
        members.append(m);
    } while (t.take(','));
    return t.take('}');
}

// The members of an object that is all of `t`.
bool takeMembers(PlainText& t, PlainMembers& members)
{
    return takeObjectMembers(t, members) && t.atEnd();
}

template <typename R> std::optional<R> readPlainText(QByteArrayView text);
template <typename R> std::optional<R> readPlainMembers(const PlainMembers& members);

bool takeTexts(QByteArrayView list, QStringList& out)
{
    PlainText t(list);
    t.take('[');
    if (t.take(']'))
        return t.atEnd();
    QVarLengthArray<RawText, 8> raws;
    qsizetype chars = 0;
    do {
        RawText raw;
        if (!takeText(t, raw))
            return false;
        noteCommon(raw);
        if (pooled(raw))
            chars += TextPool::room(raw.raw.size());
        raws.append(raw);
    } while (t.take(','));
    if (!t.take(']') || !t.atEnd())
        return false;
    TextPool pool(chars);
    out.reserve(out.size() + raws.size());
    for (const RawText& raw : raws) {
        QString text;
        if (!decodeText(raw, text, &pool))
            return false;
        out.append(std::move(text));
    }
    return true;
}

template <typename E> bool takeRecords(QByteArrayView list, QList<E>& out)
{
    PlainText t(list);
    t.take('[');
    if (t.take(']'))
        return t.atEnd();
    do {
        // Read where it lies, in the one pass that finds its end.
        PlainMembers members;
        std::optional<E> record = takeObjectMembers(t, members) ? readPlainMembers<E>(members) : std::nullopt;
        if (!record)
            return false;
        out.append(std::move(*record));
    } while (t.take(','));
    return t.take(']') && t.atEnd();
}

// Whether each key is greater than the one before it, byte by byte: the
// order describe() asks for them in, and the one a record is written in.
bool inKeyOrder(const PlainMembers& members)
{
    for (qsizetype i = 1; i < members.size(); ++i)
        if (!(std::string_view(members[i - 1].key.data(), size_t(members[i - 1].key.size()))
                < std::string_view(members[i].key.data(), size_t(members[i].key.size()))))
            return false;
    return true;
}

// Reads the members a record describes from those of its text, as Reader
// reads them from its object, as long as the record stays plain.
template <typename R> struct PlainTextReader {
    const PlainMembers& members;
    R& r;
    TextPool& pool;
    // Most objects hold their members in the order describe() asks for
    // them: then each one asked for is the next one or absent.
    const bool ordered = inKeyOrder(members);
    quint64 held = 0;
    qsizetype found = 0;
    qsizetype next = 0; // where the next member is looked for first
    int index = 0;
    bool plain = true;

    // The member named `key`; null when the object lacks it (or the record
    // is no longer plain). The members usually come in the order of their
    // keys, so the search starts after the last one found. In that order, a
    // member this version does not know would hide the ones after it: the
    // count of those found then falls short, and the object is read whole.
    const PlainMember* member(QLatin1String key)
    {
        const int at = index++;
        if (!plain)
            return nullptr;
        const std::string_view name(key.data(), size_t(key.size()));
        const auto named = [&](qsizetype i) {
            return std::string_view(members[i].key.data(), size_t(members[i].key.size())) == name;
        };
        const qsizetype n = members.size();
        const qsizetype tries = ordered ? std::min<qsizetype>(1, n - next) : n;
        for (qsizetype k = 0; k < tries; ++k) {
            const qsizetype i = next + k < n ? next + k : next + k - n;
            if (named(i)) {
                next = i + 1;
                ++found;
                if (at < 64)
                    held |= quint64(1) << at;
                else
                    plain = false;
                return &members[i];
            }
        }
        return nullptr;
    }
    void field(QLatin1String key, QString R::*m, const QString& fallback = {})
    {
        const PlainMember* v = member(key);
        if (!v)
            r.*m = fallback;
        else
            plain = v->kind == '"' && decodeText(v->text, r.*m, &pool);
    }
    void field(QLatin1String key, double R::*m, double fallback)
    {
        const PlainMember* v = member(key);
        r.*m = fallback;
        if (!v)
            return;
        const std::optional<double> number = v->kind == '0' ? readNumber(v->number) : std::nullopt;
        plain = number.has_value();
        if (number)
            r.*m = *number;
    }
    void field(QLatin1String key, bool R::*m, bool fallback)
    {
        const PlainMember* v = member(key);
        r.*m = v ? v->kind == 't' : fallback;
        if (v)
            plain = v->kind == 't' || v->kind == 'f';
    }
    void field(QLatin1String key, QStringList R::*m)
    {
        if (const PlainMember* v = member(key))
            plain = v->kind == '[' && takeTexts(v->list, r.*m);
    }
    template <typename E> void field(QLatin1String key, QList<E> R::*m)
    {
        if (const PlainMember* v = member(key))
            plain = v->kind == '[' && takeRecords(v->list, r.*m);
    }
    void ref(QLatin1String key, QString R::*m)
    {
        if (const PlainMember* v = member(key))
            plain
                = v->kind == 'n' || (v->kind == '"' && decodeText(v->text, r.*m, &pool) && !(r.*m).isEmpty());
    }
};

template <typename R> std::optional<R> readPlainText(QByteArrayView text)
{
    PlainMembers members;
    PlainText t(text);
    if (!takeMembers(t, members))
        return std::nullopt;
    return readPlainMembers<R>(members);
}

template <typename R> std::optional<R> readPlainMembers(const PlainMembers& members)
{
    static_assert(MayBePlain<R>);
    qsizetype chars = 0;
    for (const PlainMember& m : members)
        if (m.kind == '"' && pooled(m.text))
            chars += TextPool::room(m.text.raw.size());
    TextPool pool(chars);
    R r;
    PlainTextReader<R> reader{members, r, pool};
    describe(reader, static_cast<R*>(nullptr));
    if (!reader.plain || reader.found != members.size())
        return std::nullopt;
    r.plain = true;
    r.plainMembers = reader.held;
    return r;
}

template <typename R> QJsonObject write(const R& r)
{
    if constexpr (MayBePlain<R>) {
        if (r.plain) {
            static const R blank = R::fromJson(QJsonObject());
            QJsonObject out;
            PlainWriter<R> writer{r, blank, out};
            describe(writer, static_cast<R*>(nullptr));
            return out;
        }
    }
    const R stored = R::fromJson(r.source);
    QJsonObject out = r.source;
    Writer<R> writer{r, stored, out};
    describe(writer, static_cast<R*>(nullptr));
    return out;
}

// Writes a record straight into JSON text, as write() and the document's
// serialisation would give it, member by member in key order (describe()
// lists them so) and without building its object. A member of the stored
// object keeps its stored form exactly where write() would keep it. A record
// with members this version does not know is written through write(), whose
// object puts them in their place.
template <typename R> void writeRecordText(JsonWriter& w, const R& r);

template <typename List>
void writeElements(JsonWriter& writer, const List& records, qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i < last; ++i) {
        writer.element();
        writeRecordText(writer, records.at(i));
    }
}

template <typename List> void writeRecordArray(JsonWriter& w, const List& records)
{
    w.beginArray();
    writeElements(w, records, 0, records.size());
    w.endArray();
}

template <typename R> struct TextWriter {
    const R& r;
    JsonWriter& w;
    qsizetype known = 0; // members of the stored object met so far
    int index = 0; // of a plain record, the member met next

    QJsonValue stored(QLatin1String key)
    {
        QJsonValue value = r.source.value(key);
        if (!value.isUndefined())
            ++known;
        return value;
    }
    // Of a plain record: writes the next member from the record when the
    // object held it (in the form the record writes it) or when `set` (the
    // record has a value for it), and answers true. False for a record that
    // keeps its object.
    template <typename Write> bool wrotePlain(QLatin1String key, bool set, Write write)
    {
        if constexpr (MayBePlain<R>) {
            if (r.plain) {
                const bool held = (r.plainMembers >> index++) & 1;
                known += held;
                if (held || set) {
                    w.member(key);
                    write();
                }
                return true;
            }
        }
        return false;
    }
    // The stored value as it is, when write() keeps it.
    void keep(QLatin1String key, const QJsonValue& value)
    {
        if (value.isUndefined())
            return;
        w.member(key);
        w.value(value);
    }

    void field(QLatin1String key, QString R::*m, const QString& fallback = {})
    {
        const QString& v = r.*m;
        if (wrotePlain(key, v != fallback, [&] { w.string(v); }))
            return;
        const QJsonValue s = stored(key);
        // A stored text equal to the field is the same text.
        if (s.isString() || v != fallback) {
            w.member(key);
            w.string(v);
        } else {
            keep(key, s);
        }
    }
    void field(QLatin1String key, double R::*m, double fallback)
    {
        const double v = r.*m;
        if (wrotePlain(key, v != fallback, [&] { w.number(v); }))
            return;
        const QJsonValue s = stored(key);
        if (s.isDouble()) {
            w.member(key);
            if (v == s.toDouble())
                w.value(s); // its own form: an integer beyond 2^53 stays exact
            else
                w.number(v);
        } else if (v != fallback) {
            w.member(key);
            w.number(v);
        } else {
            keep(key, s);
        }
    }
    void field(QLatin1String key, bool R::*m, bool fallback)
    {
        const bool v = r.*m;
        if (wrotePlain(key, v != fallback, [&] { w.flag(v); }))
            return;
        const QJsonValue s = stored(key);
        if (s.isBool() || v != fallback) {
            w.member(key);
            w.flag(v);
        } else {
            keep(key, s);
        }
    }
    void field(QLatin1String key, QStringList R::*m)
    {
        const QStringList& v = r.*m;
        if (wrotePlain(key, !v.isEmpty(), [&] { w.texts(v); }))
            return;
        const QJsonValue s = stored(key);
        if (s.isArray() && !allOfKind(s.toArray(), QJsonValue::String)) {
            w.member(key);
            if (v == readTexts(s))
                w.value(s);
            else
                w.array(keepMalformedEntries(QJsonArray::fromStringList(v), s, QJsonValue::String));
        } else if (s.isArray() || !v.isEmpty()) {
            w.member(key);
            w.texts(v);
        } else {
            keep(key, s);
        }
    }
    template <typename E> void field(QLatin1String key, QList<E> R::*m)
    {
        const QList<E>& v = r.*m;
        if (wrotePlain(key, !v.isEmpty(), [&] { writeRecordArray(w, v); }))
            return;
        const QJsonValue s = stored(key);
        if (s.isArray() && !allOfKind(s.toArray(), QJsonValue::Object)) {
            w.member(key);
            if (v == readRecords<QList<E>>(s))
                w.value(s);
            else
                w.array(keepMalformedEntries(writeRecords(v), s, QJsonValue::Object));
        } else if (s.isArray() || !v.isEmpty()) {
            w.member(key);
            writeRecordArray(w, v);
        } else {
            keep(key, s);
        }
    }
    void ref(QLatin1String key, QString R::*m)
    {
        const QString& v = r.*m;
        // A held reference was null or an id: none is written as null.
        if (wrotePlain(key, !v.isEmpty(), [&] { v.isEmpty() ? w.null() : w.string(v); }))
            return;
        const QJsonValue s = stored(key);
        if (!v.isEmpty()) {
            w.member(key);
            w.string(v);
        } else if (s.isString()) {
            // None: a stored empty text stays, another id becomes null.
            w.member(key);
            if (s.toString().isEmpty())
                w.string(QStringView());
            else
                w.null();
        } else {
            keep(key, s);
        }
    }
};

template <typename R> void writeRecordText(JsonWriter& w, const R& r)
{
    const qsizetype at = w.size();
    const bool first = w.atFirst();
    w.beginObject();
    TextWriter<R> writer{r, w};
    describe(writer, static_cast<R*>(nullptr));
    w.endObject();
    qsizetype held = r.source.size();
    if constexpr (MayBePlain<R>) {
        if (r.plain)
            held = std::popcount(r.plainMembers);
    }
    if (writer.known != held) {
        w.truncate(at, first);
        w.object(write(r));
    }
}

} // namespace

QJsonArray keepMalformedEntries(QJsonArray written, const QJsonValue& stored, QJsonValue::Type kind)
{
    const QJsonArray array = stored.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (element.type() != kind)
            written.insert(std::min(i, written.size()), element);
    }
    return written;
}

CurrencyRates::CurrencyRates(std::initializer_list<Entry> entries)
{
    for (const auto& [code, rate] : entries)
        insert(code, rate);
}

CurrencyRates::const_iterator CurrencyRates::constFind(const QString& code) const
{
    return const_iterator(std::find_if(
        m_entries.cbegin(), m_entries.cend(), [&](const Entry& entry) { return entry.first == code; }));
}

double CurrencyRates::value(const QString& code, double fallback) const
{
    const auto found = constFind(code);
    return found == end() ? fallback : *found;
}

QStringList CurrencyRates::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        out.append(entry.first);
    return out;
}

void CurrencyRates::insert(const QString& code, double rate)
{
    for (auto& entry : m_entries) {
        if (entry.first == code) {
            entry.second = rate;
            return;
        }
    }
    m_entries.append({code, rate});
}

double& CurrencyRates::operator[](const QString& code)
{
    for (auto& entry : m_entries)
        if (entry.first == code)
            return entry.second;
    m_entries.append({code, 0.0});
    return m_entries.last().second;
}

qsizetype CurrencyRates::remove(const QString& code)
{
    return m_entries.removeIf([&](const Entry& entry) { return entry.first == code; });
}

QStringList readTexts(const QJsonValue& value)
{
    QStringList out;
    const auto array = value.toArray();
    out.reserve(array.size());
    for (const auto& e : array)
        if (e.isString())
            out.append(e.toString());
    return out;
}

CustomField CustomField::fromJson(const QJsonObject& o)
{
    return read<CustomField>(o);
}
QJsonObject CustomField::toJson() const
{
    return write(*this);
}

PasswordHistoryEntry PasswordHistoryEntry::fromJson(const QJsonObject& o)
{
    return read<PasswordHistoryEntry>(o);
}
QJsonObject PasswordHistoryEntry::toJson() const
{
    return write(*this);
}

VaultItem VaultItem::fromJson(const QJsonObject& o)
{
    return read<VaultItem>(o);
}
std::optional<VaultItem> VaultItem::fromPlainText(QByteArrayView text)
{
    return readPlainText<VaultItem>(text);
}
QJsonObject VaultItem::toJson() const
{
    return write(*this);
}

Folder Folder::fromJson(const QJsonObject& o)
{
    return read<Folder>(o);
}
QJsonObject Folder::toJson() const
{
    return write(*this);
}

Payment Payment::fromJson(const QJsonObject& o)
{
    return read<Payment>(o);
}
QJsonObject Payment::toJson() const
{
    return write(*this);
}

Subscription Subscription::fromJson(const QJsonObject& o)
{
    return read<Subscription>(o);
}
std::optional<Subscription> Subscription::fromPlainText(QByteArrayView text)
{
    return readPlainText<Subscription>(text);
}
QJsonObject Subscription::toJson() const
{
    return write(*this);
}

Settings Settings::fromJson(const QJsonObject& o, const QStringList& rateOrder)
{
    Settings r = read<Settings>(o);
    const auto rates = o.value(L("rates")).toObject();
    const auto take = [&](const QString& code) {
        const QJsonValue value = rates.value(code);
        if (value.isDouble() && !r.rates.contains(code))
            r.rates.insert(code, value.toDouble());
    };
    for (const QString& code : rateOrder)
        take(code);
    for (auto it = rates.begin(); it != rates.end(); ++it)
        take(it.key());
    return r;
}

QJsonObject Settings::toJson() const
{
    QJsonObject out = write(*this);
    // The order of the rates is not the object's to keep (it sorts its
    // members); VaultDocument::toJson writes them in order.
    const auto storedRates = fromJson(source, rates.keys()).rates;
    if (rates != storedRates) {
        // Keep stored entries we could not read as numbers; replace the rest.
        QJsonObject merged = source.value(L("rates")).toObject();
        for (auto it = storedRates.begin(); it != storedRates.end(); ++it)
            if (!rates.contains(it.key()))
                merged.remove(it.key());
        for (auto it = rates.begin(); it != rates.end(); ++it)
            merged.insert(it.key(), it.value());
        out.insert(L("rates"), merged);
    }
    return out;
}

QJsonObject Settings::toFullJson() const
{
    QJsonObject out = source;
    FullWriter<Settings> writer{*this, out};
    describe(writer, static_cast<Settings*>(nullptr));
    QJsonObject allRates;
    for (auto it = rates.begin(); it != rates.end(); ++it)
        allRates.insert(it.key(), it.value());
    out.insert(L("rates"), allRates);
    return out;
}

bool writesRecordsAlone(const QJsonValue& stored)
{
    return !stored.isArray() || allOfKind(stored.toArray(), QJsonValue::Object);
}

template <typename List>
void writeRecordsText(JsonWriter& writer, const List& records, const QJsonValue& stored)
{
    if (writesRecordsAlone(stored))
        writeRecordArray(writer, records);
    else
        writer.array(keepMalformedEntries(writeRecords(records), stored, QJsonValue::Object));
}

template <typename List>
void writeRecordElements(JsonWriter& writer, const List& records, qsizetype first, qsizetype last)
{
    writeElements(writer, records, first, last);
}

template void writeRecordsText(JsonWriter&, const ItemList&, const QJsonValue&);
template void writeRecordsText(JsonWriter&, const QList<Folder>&, const QJsonValue&);
template void writeRecordsText(JsonWriter&, const SubscriptionList&, const QJsonValue&);
template void writeRecordElements(JsonWriter&, const ItemList&, qsizetype, qsizetype);
template void writeRecordElements(JsonWriter&, const SubscriptionList&, qsizetype, qsizetype);

} // namespace lonta
