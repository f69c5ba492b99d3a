#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lonta::vault::testing {

// The documents the crash-safety saver writes: version `n` is a fixed text
// that grows with `n`, so a torn or mixed save cannot pass for a whole one.
inline std::string saver_document(std::size_t n)
{
    std::string pad;
    pad.reserve(n * 64);
    for (std::size_t i = 0; i < n; ++i) {
        std::string piece = std::to_string(n * 7919 + i);
        piece.resize(63, 'x');
        pad += piece;
        pad += '.';
    }
    return R"({"version":1,"n":)" + std::to_string(n) + R"(,"pad":")" + pad + R"("})";
}

// The `n` of a saver document, read back from its text; nothing when the
// text is not exactly the document of that `n`.
inline std::optional<std::size_t> saver_document_number(std::string_view text)
{
    constexpr std::string_view head = R"({"version":1,"n":)";
    if (text.substr(0, head.size()) != head)
        return std::nullopt;
    std::size_t n = 0;
    std::size_t at = head.size();
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        n = n * 10 + static_cast<std::size_t>(text[at++] - '0');
    if (at == head.size() || text != saver_document(n))
        return std::nullopt;
    return n;
}

} // namespace lonta::vault::testing
