#include "vault/base64.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lonta::vault {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesWithPadding)
{
    const struct {
        std::string_view plain;
        std::string_view encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(bytes_of(c.plain)), c.encoded) << c.plain;
        const auto decoded = base64_decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(*decoded, bytes_of(c.plain)) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryLength)
{
    std::vector<std::uint8_t> bytes;
    for (int length = 0; length < 70; ++length) {
        const auto decoded = base64_decode(base64_encode(bytes));
        ASSERT_TRUE(decoded.has_value()) << length;
        EXPECT_EQ(*decoded, bytes);
        bytes.push_back(static_cast<std::uint8_t>(length * 37 + 11));
    }
}

TEST(Base64, RejectsEverythingButTheCanonicalForm)
{
    const struct {
        std::string_view text;
        const char* why;
    } cases[] = {
        {"Zg", "missing padding"},
        {"Zg=", "half the padding"},
        {"Zm8", "missing single padding"},
        {"Zm9v\nYmFy", "line break"},
        {"Zm9vYmFy\n", "trailing line break"},
        {"Zm9v YmFy", "space"},
        {" Zm9v", "leading space"},
        {"Zh==", "non-zero unused bits after one byte"},
        {"Zm9=", "non-zero unused bits after two bytes"},
        {"-_8=", "URL-safe letters"},
        {"Zg-=", "URL-safe letter with padding"},
        {"Zg==Zg==", "padding in the middle"},
        {"Z===", "three padding characters"},
        {"====", "padding only"},
        {"Zm9vYmFy=", "length not a multiple of four"},
        {std::string_view("Zg==\0", 5), "NUL byte"},
        {"Zm9v\xc3\xa9", "non-ASCII"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(base64_decode(c.text).has_value()) << c.why;
}

} // namespace
} // namespace lonta::vault
