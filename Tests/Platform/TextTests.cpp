/*
 * Checks the Unicode text helpers: counting and cutting by user-perceived character, trimming,
 * control removal, UTF-8 decoding and encoding, lowering and composing. Most tests run a table of
 * inputs against expected results. Malformed bytes recur throughout, since the helpers must turn
 * them into U+FFFD instead of failing or passing them on.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Text.hpp"

namespace text = platform::text;

namespace {

// Four emoji joined by three zero-width joiners: seven code points that count as one character.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
// A flag is a pair of regional indicators, so two flags in a row are four indicators that must
// split two and two.
const std::string flagKR = "\U0001F1F0\U0001F1F7";
const std::string flagUS = "\U0001F1FA\U0001F1F8";
const std::string jamoGak = "\u1100\u1161\u11A8";  // 각, decomposed into three jamo

}  // namespace

TEST(Text, CountsUserPerceivedCharacters) {
    struct Case { std::string text; std::size_t count; };
    // In the jamo case a new leading consonant after a final one opens a second syllable, giving
    // 2. The bad-byte literal is split in two because "\xFFb" would be read as one longer hex
    // escape.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"브램블윅", 4},
        {jamoGak + "\u1100\u1161", 2},
        {thumbsUpMedium, 1},
        {family, 1},
        {flagKR + flagUS, 2},
        {"e\u0301", 1},
        {"\r\n", 1},
        {"a\xFF" "b", 3},  // the bad byte reads as one U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(text::characterCount(c.text), c.count) << c.text;
}

TEST(Text, PrefixNeverCutsInsideACharacter) {
    struct Case { std::string text; std::size_t count; std::string expected; };
    // The count is in whole characters, so 1 keeps all seven code points of the family. A count
    // past the end returns the whole text.
    const Case cases[] = {
        {"브램블윅", 2, "브램"},
        {family + "abc", 1, family},
        {thumbsUpMedium + thumbsUpMedium, 1, thumbsUpMedium},
        {flagKR + flagUS, 1, flagKR},
        {jamoGak + jamoGak, 1, jamoGak},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"ab\xE2\x82", 3, "ab\uFFFD"},  // a truncated sequence comes out as valid UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(text::prefix(c.text, c.count), c.expected) << c.text << " / " << c.count;
}

TEST(Text, TrimsUnicodeWhiteSpaceAndNewlinesAtBothEndsOnly) {
    struct Case { std::string text; std::string expected; };
    // The ideographic space, no-break space, line separator and next-line character all go, but
    // the space between the two words stays.
    const Case cases[] = {
        {" \t\n보리 콩이\u3000\u00A0\r\n", "보리 콩이"},
        {"\u2028x\u0085", "x"},
        {"   ", ""},
        {"", ""},
        {"\u200Bx", "\u200Bx"},  // a zero-width space is a format character, not white space
    };
    for (const auto& c : cases) EXPECT_EQ(text::trimmed(c.text), c.expected) << c.text;
}

TEST(Text, ControlCharactersAreCategoriesCcAndCf) {
    struct Case { char32_t point; bool control; };
    // U+0007, U+0000 and U+007F are Cc; the zero-width characters, the byte order mark and the
    // soft hyphen are Cf. An ordinary space is neither.
    const Case cases[] = {
        {0x07, true},   {0x00, true},    {0x7F, true},   {0x200B, true}, {0x200D, true},
        {0xFEFF, true}, {0x00AD, true},  {U'A', false},  {U' ', false},  {0xAC00, false},
        {0x3131, false}, {0x1F600, false},
    };
    for (const auto& c : cases) EXPECT_EQ(text::isControl(c.point), c.control) << std::hex << unsigned(c.point);
    // The null is appended as a char because a string built from a plain literal would end at it.
    EXPECT_EQ(text::removingControls(std::string("a\u0007b\u200Bc\u200D") + '\0' + "d\u00AD보"), "abcd보");
}

TEST(Text, DecodesArbitraryBytesWithReplacementCharacters) {
    struct Case { std::string bytes; std::string expected; };
    // The number of replacements matters: a truncated but so far valid sequence gives one, while
    // bytes that can't form a valid sequence give one each.
    const Case cases[] = {
        {"보리 ok", "보리 ok"},
        {"\xFF", "\uFFFD"},
        {"a\xC3", "a\uFFFD"},
        {"\xE2\x82x", "\uFFFDx"},                 // one replacement for the truncated sequence
        {"\xC0\xAF", "\uFFFD\uFFFD"},             // an overlong form is not a character
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // nor is an encoded surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(text::decodeUTF8(c.bytes), c.expected) << testing::PrintToString(c.bytes);
    EXPECT_EQ(text::codePoints("a\xFF보"), (std::u32string{U'a', 0xFFFD, 0xBCF4}));
    // A lone surrogate and a value past U+10FFFF have no UTF-8 form, so each is encoded as U+FFFD.
    EXPECT_EQ(text::encodeUTF8(std::u32string{U'a', 0xD800, 0x110000, 0xAC00}), "a\uFFFD\uFFFD가");
}

TEST(Text, LowersByTheRootLocaleAndComposesCanonically) {
    EXPECT_EQ(text::lowered("ÀBC İ Straße 보리"), "àbc i̇ straße 보리") << "no Turkish or other locale rules";
    EXPECT_EQ(text::lowered("a\xFF"), "a\uFFFD");
    EXPECT_EQ(text::composed("\u1100\u1161"), "가") << "conjoining jamo compose to a syllable";
    EXPECT_EQ(text::composed("e\u0301"), "\u00E9");
    EXPECT_EQ(text::composed("a\xFF"), "a\uFFFD");
}
