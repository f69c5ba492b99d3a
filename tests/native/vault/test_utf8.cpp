/*
 * Runs a table of strings through the UTF-8 check, the code point counter and the lossy converter,
 * and ties the three together: the count expected for a malformed string equals the number of
 * characters in its lossy form.
 */
#include "vault/utf8.h"

#include <gtest/gtest.h>

namespace lonta::vault {
namespace {

TEST(Utf8, ValidationAndCounting)
{
    // A sequence that starts well but is cut short becomes one replacement, so \xe2\x82 counts 1.
    // The bytes of an impossible sequence are replaced one by one, so \xed\xa0\x80 counts 3.
    const struct {
        std::string_view text;
        bool valid;
        std::size_t code_points;
        std::string_view lossy;
    } cases[] = {
        {"", true, 0, ""},
        {"abc", true, 3, "abc"},
        {"ğğğ", true, 3, "ğğğ"},
        {"€𝄞", true, 2, "€𝄞"},
        {"\xff", false, 1, "\xEF\xBF\xBD"},
        {"a\x80z", false, 3, "a\xEF\xBF\xBDz"},
        {"\xc0\xaf", false, 2, "\xEF\xBF\xBD\xEF\xBF\xBD"}, // overlong "/"
        {"\xed\xa0\x80", false, 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"\xf4\x90\x80\x80", false, 4, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // above U+10FFFF
        {"\xe2\x82", false, 1, "\xEF\xBF\xBD"}, // truncated "€"
        {"\xe2\x82x", false, 2, "\xEF\xBF\xBDx"},
        // Long enough to be read eight bytes at a time.
        {"0123456789abcdef\xff", false, 17, "0123456789abcdef\xEF\xBF\xBD"},
        {"0123456ğ89abcdefgh", true, 18, "0123456ğ89abcdefgh"}, // across a word's edge
        {"01234567\xe2\x82", false, 9, "01234567\xEF\xBF\xBD"},
        {"01234567\x80"
         "01234567",
            false, 17,
            "01234567\xEF\xBF\xBD"
            "01234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
        EXPECT_EQ(count_code_points(c.text), c.code_points) << c.text;
        // Valid text must come back unchanged.
        EXPECT_EQ(utf8_lossy(c.text), c.lossy) << c.text;
    }
}

} // namespace
} // namespace lonta::vault
