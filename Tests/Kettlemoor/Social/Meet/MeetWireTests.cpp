/*
 * Runs raw text through MeetWire::chat and compares the tidied line with a table of expected
 * results.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Social/Meet/MeetWire.hpp"

using namespace kettlemoor;

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

TEST(MeetWire, ChatTidiesALineAsItWouldBeSent) {
    const std::string hundred(100, 'a');
    struct Case { const char* what; std::string text; std::string sent; };
    // The joining newline counts towards the 200: three lines of 100 give 100 + 1 + 99, so the
    // second line loses its last letter and the third is gone. A line that fills the limit by
    // itself leaves no newline behind it.
    const Case cases[] = {
        {"spaces only", "   \n \t ", ""},
        {"trimmed", "  안녕  ", "안녕"},
        {"invisible characters", "a\u200Bb\u00ADc\uFEFF\u2060d\u061C", "abcd"},
        {"a line of invisibles", "\u200B\u200F\nhi", "hi"},
        {"empty lines dropped, three kept", "one\n\n\ntwo\r\nthree\nfour", "one\ntwo\nthree"},
        {"each line cut to 200", std::string(250, 'x') + "\nb", std::string(200, 'x')},
        {"the whole cut to 200", hundred + "\n" + hundred + "\n" + hundred, hundred + "\n" + std::string(99, 'a')},
        {"characters, not bytes", repeated("가", 201), repeated("가", 200)},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetWire::chat(c.text), c.sent) << c.what;
}
