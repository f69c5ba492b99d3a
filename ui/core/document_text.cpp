#include "document_text.h"

#include "sse2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace lonta {

namespace {

enum class Role { Other, Top, Settings, Rates, Items, Subscriptions };

struct Frame {
    bool object = false;
    Role role = Role::Other;
    bool expectKey = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the string that starts at `at` (just past its closing quote),
// or the end of the text when it is not closed.
qsizetype stringEnd(QByteArrayView text, qsizetype at)
{
    // Texts are most of a document: each quote is found with memchr, and is
    // the closing one unless an odd number of backslashes stands before it.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* from = begin + at + 1;
    while (from < end) {
        const auto* quote = static_cast<const char*>(std::memchr(from, '"', end - from));
        if (!quote)
            break;
        const char* escapes = quote;
        while (escapes > from && escapes[-1] == '\\')
            --escapes;
        if ((quote - escapes) % 2 == 0)
            return quote - begin + 1;
        from = quote + 1;
    }
    return text.size();
}

struct Skipped {
    qsizetype end = -1; // just past the value; -1 when the text ends first
    bool tooDeep = false;
};

// Sixty-four bytes of text, as one bit for each byte of a kind.
struct Block {
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
    std::uint64_t opens = 0; // { and [
    std::uint64_t closes = 0; // } and ]
};

// The block of the 64 bytes at `p`.
Block blockAt(const char* p)
{
    Block b;
#if LONTA_SSE2
    // '{' and '[' (like '}' and ']') differ only in the bit 0x20, which no
    // other byte sets to give either.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i folded = _mm_or_si128(v, caseBit);
        const auto bits
            = [i](__m128i found) { return std::uint64_t(unsigned(_mm_movemask_epi8(found))) << (16 * i); };
        b.quotes |= bits(_mm_cmpeq_epi8(v, quote));
        b.backslashes |= bits(_mm_cmpeq_epi8(v, backslash));
        b.opens |= bits(_mm_cmpeq_epi8(folded, open));
        b.closes |= bits(_mm_cmpeq_epi8(folded, close));
    }
#else
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        switch (p[i]) {
        case '"':
            b.quotes |= bit;
            break;
        case '\\':
            b.backslashes |= bit;
            break;
        case '{':
        case '[':
            b.opens |= bit;
            break;
        case '}':
        case ']':
            b.closes |= bit;
            break;
        default:
            break;
        }
    }
#endif
    return b;
}

// The bytes of a block that a backslash escapes: the second of each pair in
// a run of backslashes, and what follows a run of odd length. `carry` says
// whether the block's first byte is escaped, and is set for the next block.
std::uint64_t escapedBytes(std::uint64_t backslashes, std::uint64_t& carry)
{
    constexpr std::uint64_t kEven = 0x5555555555555555;
    backslashes &= ~carry;
    const std::uint64_t followsBackslash = backslashes << 1 | carry;
    // Runs that start on an odd bit, carried through by the addition to
    // just past their ends.
    const std::uint64_t oddStarts = backslashes & ~kEven & ~followsBackslash;
    const std::uint64_t evenStartsEnds = oddStarts + backslashes;
    carry = evenStartsEnds < oddStarts ? 1 : 0;
    const std::uint64_t invert = evenStartsEnds << 1;
    return (kEven ^ invert) & followsBackslash;
}

// Each bit the xor of all bits up to it: from the quotes that open and close
// texts, the bytes inside them (with their opening quotes).
std::uint64_t prefixXor(std::uint64_t bits)
{
    for (int shift = 1; shift < 64; shift *= 2)
        bits ^= bits << shift;
    return bits;
}

// The value that opens with the bracket at `at`, skipped: only its strings
// and brackets are looked at, which is all it takes to find its end (what
// lies inside is the parser's to judge). `nesting` is how many levels are
// open around it; more than kMaxDocumentNesting in all is too deep.
//
// Most of a document is the elements of its long lists, skipped here. They
// are read 64 bytes at a time, as bits: the texts' extents from their
// unescaped quotes, and the brackets outside them counted. (A backslash
// outside a text, which no JSON text has, escapes what follows; the parser
// then refuses the text anyway.)
Skipped skipValue(QByteArrayView text, qsizetype at, qsizetype nesting)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    std::uint64_t escapeCarry = 0;
    std::uint64_t stringCarry = 0; // all ones while inside a text
    qsizetype depth = 0;
    char tail[64];
    for (qsizetype from = at; from < size; from += 64) {
        const char* bytes = data + from;
        if (size - from < 64) {
            // Padded with spaces, which are nothing to the scan.
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, bytes, size_t(size - from));
            bytes = tail;
        }
        const Block b = blockAt(bytes);
        const std::uint64_t quotes = b.quotes & ~escapedBytes(b.backslashes, escapeCarry);
        const std::uint64_t inText = prefixXor(quotes) ^ stringCarry;
        stringCarry = std::uint64_t(0) - (inText >> 63);
        for (std::uint64_t brackets = (b.opens | b.closes) & ~inText; brackets; brackets &= brackets - 1) {
            const int bit = std::countr_zero(brackets);
            if ((b.opens >> bit) & 1) {
                if (nesting + depth >= kMaxDocumentNesting)
                    return {from + bit, true};
                ++depth;
            } else if (--depth == 0) {
                return {from + bit + 1, false};
            }
        }
    }
    return {};
}

// A JSON string literal (quotes included) as text; empty when the literal
// is cut off by the end of the text (the parser then refuses the text).
QString decodeString(QByteArrayView literal)
{
    if (literal.size() < 2 || !literal.endsWith('"'))
        return {};
    const QByteArrayView inner = literal.sliced(1, literal.size() - 2);
    if (!inner.contains('\\'))
        return QString::fromUtf8(inner);
    // Escapes are rare in a key: let the JSON parser read them.
    QByteArray array = '[' + literal.toByteArray() + ']';
    return QJsonDocument::fromJson(array).array().first().toString();
}

class Scanner {
public:
    // `ratesOnly`: stop once the rates object has closed (the text is known
    // to hold one and to nest shallowly).
    Scanner(QByteArrayView text, bool ratesOnly)
        : m_text(text)
        , m_ratesOnly(ratesOnly)
    {
    }

    DocumentTextScan run()
    {
        qsizetype at = 0;
        while (at < m_text.size()) {
            const char c = m_text[at];
            if (isSpace(c) || c == ':') {
                ++at;
            } else if (c == '"') {
                const qsizetype end = stringEnd(m_text, at);
                if (!m_stack.isEmpty() && m_stack.back().object && m_stack.back().expectKey) {
                    key(at, end);
                } else {
                    valueStarted(at);
                    valueEnded(end);
                }
                at = end;
            } else if ((c == '{' || c == '[') && listOf(m_stack) && !m_ratesOnly) {
                // An element of a long list: only its end matters here.
                valueStarted(at);
                const Skipped skipped = skipValue(m_text, at, m_stack.size());
                if (skipped.tooDeep) {
                    m_scan.tooDeep = true;
                    break;
                }
                if (skipped.end < 0)
                    break; // not closed: the parser will say so
                valueEnded(skipped.end);
                at = skipped.end;
            } else if (c == '{' || c == '[') {
                if (m_stack.size() >= kMaxDocumentNesting) {
                    m_scan.tooDeep = true;
                    break;
                }
                valueStarted(at);
                open(c == '{', at);
                ++at;
            } else if (c == '}' || c == ']') {
                const bool ratesClosed = !m_stack.isEmpty() && m_stack.back().role == Role::Rates;
                if (DocumentTextScan::List* list = listOf(m_stack))
                    list->close = at;
                if (!m_stack.isEmpty())
                    m_stack.pop_back();
                valueEnded(at + 1);
                ++at;
                if (ratesClosed && m_ratesOnly)
                    break;
            } else if (c == ',') {
                if (!m_stack.isEmpty() && m_stack.back().object)
                    m_stack.back().expectKey = true;
                ++at;
            } else {
                // A number or literal: up to the next delimiter.
                qsizetype end = at + 1;
                while (end < m_text.size() && !isSpace(m_text[end]) && m_text[end] != ','
                    && m_text[end] != '}' && m_text[end] != ']' && m_text[end] != ':')
                    ++end;
                valueStarted(at);
                valueEnded(end);
                at = end;
            }
        }
        return std::move(m_scan);
    }

private:
    static bool isList(Role role) { return role == Role::Items || role == Role::Subscriptions; }

    // The list whose array is the innermost frame, if it is one.
    DocumentTextScan::List* listOf(const QList<Frame>& stack)
    {
        if (stack.isEmpty() || !isList(stack.back().role))
            return nullptr;
        return stack.back().role == Role::Items ? &m_scan.items : &m_scan.subscriptions;
    }

    void open(bool object, qsizetype at)
    {
        Role role = Role::Other;
        if (m_stack.isEmpty())
            role = object ? Role::Top : Role::Other;
        else if (object != isList(m_nextRole))
            role = m_nextRole;
        m_nextRole = Role::Other;
        if (role == Role::Rates)
            m_scan.rates.clear();
        m_stack.append(Frame{object, role, object});
        if (DocumentTextScan::List* list = listOf(m_stack)) {
            list->open = at;
            list->close = -1;
            list->elements.clear();
        }
    }

    // A value starts at `at` in the frame on top (before open() pushes it).
    void valueStarted(qsizetype at)
    {
        if (DocumentTextScan::List* list = listOf(m_stack))
            list->elements.append({at, at});
    }

    void key(qsizetype begin, qsizetype end)
    {
        Frame& frame = m_stack.back();
        frame.expectKey = false;
        m_nextRole = Role::Other;
        if (frame.role == Role::Other)
            return;
        const QString name = decodeString(m_text.sliced(begin, end - begin));
        if (frame.role == Role::Top && name == QLatin1String("settings")) {
            m_nextRole = Role::Settings;
        } else if (frame.role == Role::Top && name == QLatin1String("items")) {
            m_nextRole = Role::Items;
            ++m_scan.items.count;
        } else if (frame.role == Role::Top && name == QLatin1String("subscriptions")) {
            m_nextRole = Role::Subscriptions;
            ++m_scan.subscriptions.count;
        } else if (frame.role == Role::Settings && name == QLatin1String("rates")) {
            m_nextRole = Role::Rates;
        } else if (frame.role == Role::Rates) {
            m_scan.rates.append({name, begin, end});
        }
    }

    // A value (of any kind) ended just before `end`, in the frame on top.
    void valueEnded(qsizetype end)
    {
        m_nextRole = Role::Other;
        if (DocumentTextScan::List* list = listOf(m_stack); list && !list->elements.isEmpty())
            list->elements.back().end = end;
        if (!m_stack.isEmpty() && m_stack.back().role == Role::Rates && !m_scan.rates.isEmpty())
            m_scan.rates.back().end = end;
    }

    QByteArrayView m_text;
    bool m_ratesOnly = false;
    QList<Frame> m_stack;
    Role m_nextRole = Role::Other;
    DocumentTextScan m_scan;
};

} // namespace

DocumentTextScan scanDocumentText(QByteArrayView text)
{
    return Scanner(text, false).run();
}

QStringList storedRateOrder(const DocumentTextScan& scan)
{
    QStringList order;
    QSet<QString> seen;
    for (const auto& member : scan.rates) {
        if (!seen.contains(member.key)) {
            seen.insert(member.key);
            order.append(member.key);
        }
    }
    return order;
}

void orderRatesInText(QByteArray& text, const QStringList& order)
{
    // Written by the JSON writer: each key once, so the first rates object
    // is the only one.
    const DocumentTextScan scan = Scanner(text, true).run();
    const auto& members = scan.rates;
    if (members.size() < 2)
        return;
    for (const auto& member : members)
        if (member.end <= member.begin)
            return;
    QList<qsizetype> sorted;
    sorted.reserve(members.size());
    QList<bool> placed(members.size(), false);
    for (const QString& code : order) {
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (!placed[i] && members[i].key == code) {
                placed[i] = true;
                sorted.append(i);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < members.size(); ++i)
        if (!placed[i])
            sorted.append(i);

    const qsizetype begin = members.first().begin;
    const qsizetype end = members.last().end;
    QByteArray reordered;
    reordered.reserve(end - begin);
    for (const qsizetype i : sorted) {
        if (!reordered.isEmpty())
            reordered.append(',');
        reordered.append(text.constData() + members[i].begin, members[i].end - members[i].begin);
    }
    // Compact text puts exactly one comma between members, so the reordered
    // members fill the same bytes.
    if (reordered.size() == end - begin)
        std::copy(reordered.cbegin(), reordered.cend(), text.begin() + begin);
}

} // namespace lonta
