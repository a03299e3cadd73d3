/*
 * Table-driven checks of percentEncoded and percentDecoded, with the row's text printed when it
 * fails.
 */
#include <gtest/gtest.h>

#include "Platform/PercentEncoding.hpp"

namespace {

TEST(PercentEncoding, EncodesEveryByteButTheUnreservedAndTheAllowedOnes) {
    struct Case { const char* text; const char* allowed; const char* encoded; };
    const Case cases[] = {
        {"a b\n~@", "", "a%20b%0A~%40"},
        {"a@b", "@", "a@b"},
        {"춘천", "", "%EC%B6%98%EC%B2%9C"},
        {"x&y=z#", "", "x%26y%3Dz%23"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::percentEncoded(c.text, c.allowed), c.encoded) << c.text;
}

// A percent sign without two hex digits behind it stays as it is, and decoding goes on after it:
// in %zz%41 only the last three characters turn into A.
TEST(PercentEncoding, DecodesOnlyWholeEscapes) {
    struct Case { const char* text; const char* decoded; };
    const Case cases[] = {
        {"UTM%5FSource", "UTM_Source"}, {"%EC%B6%98", "춘"}, {"100%", "100%"},
        {"%4", "%4"},  {"%zz%41", "%zzA"}, {"%-1", "%-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::percentDecoded(c.text), c.decoded) << c.text;
}

}  // namespace
