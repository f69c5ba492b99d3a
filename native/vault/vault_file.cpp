#include "vault/vault_file.h"

#include "vault/file_io.h"
#include "vault/utf8.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace lonta::vault {

namespace {

using json = nlohmann::json;

enum class Member { Version, Kdf, Salt, Nonce, Ciphertext, MCost, TCost, PCost, Unknown };
constexpr std::size_t kMemberCount = 8;

enum class Scope { Top, Kdf, Other };

// Deeper than any real file goes. A hostile file nesting millions of arrays
// in an unknown member is refused at once instead of being walked.
constexpr std::size_t kMaxNesting = 512;

// Walks the SAX events once, so a member given twice is seen (a DOM parse
// would silently keep one of them).
class VaultFileSax {
public:
    bool null() { return scalar(); }
    bool boolean(bool) { return scalar(); }
    bool number_integer(json::number_integer_t value)
    {
        // Only "-0" reaches here without being negative.
        if (value < 0)
            return scalar();
        return number_unsigned(static_cast<json::number_unsigned_t>(value));
    }
    bool number_unsigned(json::number_unsigned_t value)
    {
        std::uint32_t* slot = number_slot();
        if (slot == nullptr)
            return scalar();
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
        *slot = static_cast<std::uint32_t>(value);
        return true;
    }
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(); }
    // `cut`: the string values taken out of the text before parsing, each
    // left as "" at its place, by their position among the string values.
    explicit VaultFileSax(const std::vector<std::pair<std::size_t, std::string_view>>& cut)
        : m_cut(cut)
    {
    }

    bool string(json::string_t& value)
    {
        const std::size_t position = m_strings++;
        std::string* slot = string_slot();
        if (m_nextCut < m_cut.size() && m_cut[m_nextCut].first == position) {
            if (slot != nullptr)
                slot->assign(m_cut[m_nextCut].second);
            ++m_nextCut;
            return slot != nullptr || scalar();
        }
        if (slot == nullptr)
            return scalar();
        *slot = std::move(value);
        return true;
    }
    bool binary(json::binary_t&) { return scalar(); }

    bool start_object(std::size_t)
    {
        if (m_scopes.size() >= kMaxNesting)
            return false;
        if (m_scopes.empty()) {
            if (m_done)
                return false;
            m_scopes.push_back(Scope::Top);
            return true;
        }
        if (m_pending == Member::Kdf) {
            m_scopes.push_back(Scope::Kdf);
            return true;
        }
        if (m_pending != Member::Unknown)
            return false;
        m_scopes.push_back(Scope::Other);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t)
    {
        if (m_scopes.size() >= kMaxNesting || m_scopes.empty() || m_pending != Member::Unknown)
            return false;
        m_scopes.push_back(Scope::Other);
        return true;
    }
    bool end_array() { return close(); }

    bool key(json::string_t& name)
    {
        m_pending = Member::Unknown;
        if (m_scopes.back() == Scope::Top) {
            if (name == "version")
                m_pending = Member::Version;
            else if (name == "kdf")
                m_pending = Member::Kdf;
            else if (name == "salt")
                m_pending = Member::Salt;
            else if (name == "nonce")
                m_pending = Member::Nonce;
            else if (name == "ciphertext")
                m_pending = Member::Ciphertext;
        } else if (m_scopes.back() == Scope::Kdf) {
            if (name == "m_cost")
                m_pending = Member::MCost;
            else if (name == "t_cost")
                m_pending = Member::TCost;
            else if (name == "p_cost")
                m_pending = Member::PCost;
        }
        if (m_pending == Member::Unknown)
            return true;
        bool& seen = m_seen[static_cast<std::size_t>(m_pending)];
        if (seen)
            return false;
        seen = true;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool complete() const { return m_done; }
    VaultFile& file() { return m_file; }

private:
    // A value other than the one the pending member needs: fine inside
    // unknown members, a violation for the known ones or at the top.
    bool scalar() const { return !m_scopes.empty() && m_pending == Member::Unknown; }

    std::uint32_t* number_slot()
    {
        switch (m_pending) {
        case Member::Version:
            return &m_file.version;
        case Member::MCost:
            return &m_file.kdf.m_cost;
        case Member::TCost:
            return &m_file.kdf.t_cost;
        case Member::PCost:
            return &m_file.kdf.p_cost;
        default:
            return nullptr;
        }
    }

    std::string* string_slot()
    {
        switch (m_pending) {
        case Member::Salt:
            return &m_file.salt;
        case Member::Nonce:
            return &m_file.nonce;
        case Member::Ciphertext:
            return &m_file.ciphertext;
        default:
            return nullptr;
        }
    }

    bool all_seen(std::initializer_list<Member> members) const
    {
        for (Member member : members) {
            if (!m_seen[static_cast<std::size_t>(member)])
                return false;
        }
        return true;
    }

    bool close()
    {
        const Scope scope = m_scopes.back();
        m_scopes.pop_back();
        // Whatever follows in the enclosing object is introduced by a key;
        // inside an unknown array every value is unknown.
        m_pending = Member::Unknown;
        if (scope == Scope::Kdf)
            return all_seen({Member::MCost, Member::TCost, Member::PCost});
        if (scope == Scope::Top) {
            if (!all_seen({Member::Version, Member::Kdf, Member::Salt, Member::Nonce, Member::Ciphertext}))
                return false;
            m_done = true;
        }
        return true;
    }

    const std::vector<std::pair<std::size_t, std::string_view>>& m_cut;
    std::size_t m_nextCut = 0;
    std::size_t m_strings = 0;
    VaultFile m_file;
    std::vector<Scope> m_scopes;
    Member m_pending = Member::Unknown;
    std::array<bool, kMemberCount> m_seen{};
    bool m_done = false;
};

void append_string(std::string& out, std::string_view text)
{
    // Base64 never needs escaping; this keeps a save from running a
    // megabyte of ciphertext through the general serialiser.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f && c != '"'
            && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Which bytes are Base64 characters, '=' included; a table, as it is asked
// once per byte of the file.
constexpr std::array<bool, 256> kBase64Chars = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool is_base64_char(char c)
{
    return kBase64Chars[static_cast<unsigned char>(c)];
}

bool is_json_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The ciphertext is nearly all of a vault file, and the JSON parser reads a
// string a character at a time. So long string values of plain Base64 are
// cut out of the text first, each leaving "" in its place, and handed to
// the parser's string events by position. Every quote outside a string
// opens one, so the strings are found whatever the rest of the text is, and
// Base64 characters need no escaping: the shorter text is well-formed
// exactly when the file is, and reads the same.
constexpr std::size_t kLongString = 4096;

struct CutText {
    std::string text; // empty when nothing was cut
    std::vector<std::pair<std::size_t, std::string_view>> cut;
};

CutText cut_long_strings(std::string_view text)
{
    CutText out;
    std::size_t values = 0; // string values met so far
    std::size_t copied = 0; // text up to here is in out.text
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string_view::npos) {
        const std::size_t begin = at + 1;
        std::size_t end = begin;
        bool plain = true;
        // The common case first: a run of Base64 up to the closing quote.
        while (end < text.size() && is_base64_char(text[end]))
            ++end;
        while (end < text.size() && text[end] != '"') {
            plain = false;
            if (text[end] == '\\')
                ++end;
            ++end;
        }
        if (end >= text.size())
            break; // not closed: the parser says so
        std::size_t next = end + 1;
        while (next < text.size() && is_json_space(text[next]))
            ++next;
        const bool key = next < text.size() && text[next] == ':';
        if (!key) {
            if (plain && end - begin >= kLongString) {
                out.text.append(text.substr(copied, begin - copied));
                copied = end;
                out.cut.emplace_back(values, text.substr(begin, end - begin));
            }
            ++values;
        }
        at = end + 1;
    }
    if (!out.cut.empty())
        out.text.append(text.substr(copied));
    return out;
}

} // namespace

std::optional<VaultFile> parse_vault_file(std::string_view text)
{
    const CutText shorter = cut_long_strings(text);
    const std::string_view parsed_text = shorter.cut.empty() ? text : std::string_view(shorter.text);
    VaultFileSax sax(shorter.cut);
    bool parsed = false;
    try {
        parsed = json::sax_parse(
            parsed_text.begin(), parsed_text.end(), &sax, json::input_format_t::json, /*strict=*/true);
    } catch (const json::exception&) {
        return std::nullopt;
    }
    if (!parsed || !sax.complete())
        return std::nullopt;
    return std::move(sax.file());
}

std::string serialise_vault_file(const VaultFile& file)
{
    std::string out;
    out.reserve(file.ciphertext.size() + file.salt.size() + file.nonce.size() + 128);
    out += "{\"version\":";
    out += std::to_string(file.version);
    out += ",\"kdf\":{\"m_cost\":";
    out += std::to_string(file.kdf.m_cost);
    out += ",\"t_cost\":";
    out += std::to_string(file.kdf.t_cost);
    out += ",\"p_cost\":";
    out += std::to_string(file.kdf.p_cost);
    out += "},\"salt\":";
    append_string(out, file.salt);
    out += ",\"nonce\":";
    append_string(out, file.nonce);
    out += ",\"ciphertext\":";
    append_string(out, file.ciphertext);
    out += '}';
    return out;
}

Result<VaultFile> read_vault_file(const std::filesystem::path& path)
{
    Result<std::string> text = read_whole_file(path);
    if (!text)
        return Failure{"read_failed:" + text.error()};
    return read_vault_text(text.value());
}

Result<VaultFile> read_vault_text(std::string_view text)
{
    if (!is_valid_utf8(text))
        return Failure{"read_failed:stream did not contain valid UTF-8"};
    std::optional<VaultFile> file = parse_vault_file(text);
    if (!file)
        return Failure{"invalid_vault"};
    return std::move(*file);
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target)
{
    std::filesystem::path temporary = target;
    temporary.replace_extension("lonta.tmp");
    return temporary;
}

Status write_vault_file(const std::filesystem::path& target, const VaultFile& file)
{
    const Status written = replace_file(target, temporary_path_for(target), serialise_vault_file(file));
    if (!written)
        return Failure{"write_failed:" + written.error()};
    return Done{};
}

} // namespace lonta::vault
