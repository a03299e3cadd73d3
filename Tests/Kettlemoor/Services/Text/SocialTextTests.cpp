/*
 * Checks SocialText::clean, which drops invisible, control and line break characters, trims the
 * ends and then cuts to a maximum length.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Services/Text/SocialText.hpp"

using namespace kettlemoor;

TEST(SocialText, CleanRemovesInvisibleControlAndLineBreakCharacters) {
    struct Case { const char* what; std::string text; std::string cleaned; };
    const Case cases[] = {
        {"zero-width spaces and blanks only", "\u200B \u200B\t \u200B", ""},
        {"a line feed between letters", "A\nB", "AB"},
        {"every line break", "a\rb\u0085c\u2028d\u2029e\r\nf\u000Bg\u000Ch", "abcdefgh"},
        {"the listed invisibles", "a\u00ADb\u061Cc\u200Dd\u200Fe\u202Af\u202Eg\u2060h\u2066i\u2069j\uFEFFk",
         "abcdefghijk"},
        {"other format characters", "a\u2061b\u0600c\U000E0041d", "abcd"},
        {"controls", "a\u0001b\u007Fc\u009Fd\tx", "abcdx"},
        {"inner spaces stay", "  두 친구  ", "두 친구"},
        {"no-break space trimmed at the ends", "\u00A0name\u3000", "name"},
        {"bidi override cannot reverse a name", "\u202Eevil\u202C", "evil"},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialText::clean(c.text, 200), c.cleaned) << c.what;
}

TEST(SocialText, CleanCutsToTheMaximumInUserPerceivedCharacters) {
    struct Case { const char* what; std::string text; std::size_t max; std::string cleaned; };
    // The flag case holds four code points, two per flag, so a maximum of 1 keeps two of them. The
    // last two cases fix the order: cutting "   abc" to 2 before trimming would leave nothing.
    const Case cases[] = {
        {"exactly the maximum", "abcdefghijklmnop", 16, "abcdefghijklmnop"},
        {"one over", "abcdefghijklmnopq", 16, "abcdefghijklmnop"},
        {"Korean syllables", "가나다라마", 3, "가나다"},
        {"a flag is one character", "\U0001F1F0\U0001F1F7\U0001F1EF\U0001F1F5", 1, "\U0001F1F0\U0001F1F7"},
        {"cut after cleaning", "\u200Ba\u200Bb\u200Bc", 2, "ab"},
        {"trimmed before cutting", "   abc", 2, "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialText::clean(c.text, c.max), c.cleaned) << c.what;
}
