#include "document_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <array>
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

// What a byte means to skipValue().
enum class Kind : unsigned char { Plain, Quote, Open, Close };

constexpr std::array<Kind, 256> kKinds = [] {
    std::array<Kind, 256> kinds{};
    kinds['"'] = Kind::Quote;
    kinds['{'] = kinds['['] = Kind::Open;
    kinds['}'] = kinds[']'] = Kind::Close;
    return kinds;
}();

struct Skipped {
    qsizetype end = -1; // just past the value; -1 when the text ends first
    bool tooDeep = false;
};

// The value that opens with the bracket at `at`, skipped: only its strings
// and brackets are looked at, which is all it takes to find its end (what
// lies inside is the parser's to judge). `nesting` is how many levels are
// open around it; more than kMaxDocumentNesting in all is too deep.
Skipped skipValue(QByteArrayView text, qsizetype at, qsizetype nesting)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    qsizetype depth = 0;
    for (qsizetype i = at; i < size; ++i) {
        switch (kKinds[bytes[i]]) {
        case Kind::Plain:
            break;
        case Kind::Quote:
            i = stringEnd(text, i) - 1;
            break;
        case Kind::Open:
            if (nesting + depth >= kMaxDocumentNesting)
                return {i, true};
            ++depth;
            break;
        case Kind::Close:
            if (--depth == 0)
                return {i + 1, false};
            break;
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
