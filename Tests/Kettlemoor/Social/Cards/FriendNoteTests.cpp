/*
 * Follows a FriendNote from JSON to display in three stages. Decoding checks only structure and
 * types, received then cleans the texts and bounds the fortune, and current decides whether the
 * note's day is close enough to today. Each stage accepts some values that a later one changes or
 * refuses, so the tables also mark where one check ends and the next begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Social/Cards/FriendNote.hpp"

using namespace kettlemoor;

TEST(FriendNote, EncodesInFieldOrderLeavingOutAbsentMembersAndReadsItBack) {
    struct Case {
        FriendNote note;
        const char* json;
    };
    // The text is compared exactly, so the order of members matters. Absent texts leave no member
    // behind, while a fortune of 0 is written.
    const Case cases[] = {
        {{"2025-06-15", "점심 뭐 먹지", 1, "김치찌개"},
         R"({"day":"2025-06-15","line":"점심 뭐 먹지","fortune":1,"lunch":"김치찌개"})"},
        {{"2025-06-15", std::nullopt, 0, std::nullopt}, R"({"day":"2025-06-15","fortune":0})"},
        {{"2025-06-15", std::nullopt, 1, "국수"}, R"({"day":"2025-06-15","fortune":1,"lunch":"국수"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.note.encoded(), c.json);
        EXPECT_EQ(FriendNote::decode(c.json), c.note) << c.json;
    }
}

TEST(FriendNote, DecodingTakesOptionalMembersAndIgnoresOthersButRefusesMissingOrMistypedOnes) {
    struct Case {
        std::string json;
        std::optional<FriendNote> note;
    };
    // A null line counts as absent, but a null day is refused because the day is required. The
    // fortune must be a whole number that fits 64 signed bits: 1.0 passes and 1.5 does not, the
    // lowest such value is read, and 18446744073709551615 is too large. A 7 passes here, since its
    // range is left to received. Broken UTF-8, very deep nesting and oversized text give no note
    // instead of an error.
    const Case cases[] = {
        {R"({"fortune":0,"day":"2025-06-15","extra":[1,2],"line":null})", FriendNote{"2025-06-15", {}, 0, {}}},
        {R"({"day":"2025-06-15","fortune":1.0})", FriendNote{"2025-06-15", {}, 1, {}}},
        {R"({"day":"2025-06-15","fortune":7})", FriendNote{"2025-06-15", {}, 7, {}}},
        {R"({"day":"2025-06-15"})", std::nullopt},
        {R"({"fortune":0})", std::nullopt},
        {R"({"day":20250615,"fortune":0})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":"1"})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":1.5})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":1e300})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":18446744073709551615})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":-9223372036854775808})", FriendNote{"2025-06-15", {}, INT64_MIN, {}}},
        {R"({"day":"2025-06-15","fortune":true})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":0,"line":5})", std::nullopt},
        {R"({"day":"2025-06-15","fortune":0,"lunch":["국수"]})", std::nullopt},
        {R"({"day":null,"fortune":0})", std::nullopt},
        {R"(["2025-06-15",0])", std::nullopt},
        {R"({"day":"2025-06-15","fortune":0)", std::nullopt},
        {"", std::nullopt},
        {"\xff\xfe", std::nullopt},
        {std::string(200'000, '['), std::nullopt},
        {R"({"day":"2025-06-15","fortune":0,"line":")" + std::string(70'000, 'a') + "\"}", std::nullopt},
    };
    // Some inputs are huge, so a failure prints only their first 80 bytes.
    for (const auto& c : cases) EXPECT_EQ(FriendNote::decode(c.json), c.note) << c.json.substr(0, 80);
}

TEST(FriendNote, ReceivedCleansALinesAndLunchAndBoundsTheFortune) {
    // The b is character 41, so it shows exactly where the cut falls.
    const std::string fortyOne = std::string(40, 'a') + "b";
    struct Case {
        FriendNote in;
        std::optional<FriendNote> out;
    };
    // Invisible characters and line breaks vanish without leaving a space, while a run of spaces
    // inside the lunch shrinks to one. A text with nothing visible left becomes absent. Lines end
    // at 40 characters and lunches at 20, and the fortune is forced into 0 to 1, so 7 gives 1 and
    // -3 gives 0. A badly shaped day refuses the whole note.
    const Case cases[] = {
        {{"2025-06-15", "  안녕\u200B하세요\n ", 7, "  김치   찌개  "}, FriendNote{"2025-06-15", "안녕하세요", 1, "김치 찌개"}},
        {{"2025-06-15", fortyOne, -3, std::nullopt}, FriendNote{"2025-06-15", std::string(40, 'a'), 0, {}}},
        {{"2025-06-15", "\u200E\u202E\u2066 ", 1, "\u00AD\uFEFF"}, FriendNote{"2025-06-15", {}, 1, {}}},
        {{"2025-06-15", "한 줄\r\n두 줄", 0, std::string(25, 'x')},
         FriendNote{"2025-06-15", "한 줄두 줄", 0, std::string(20, 'x')}},
        // Month 13 has the shape of a day and is kept; the card will not show it.
        {{"2025-13-01", "hi", 0, {}}, FriendNote{"2025-13-01", "hi", 0, {}}},
        {{"2025-6-15", "hi", 0, {}}, std::nullopt},
        {{"2025/06/15", "hi", 0, {}}, std::nullopt},
        {{"", {}, 0, {}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FriendNote::received(c.in), c.out) << c.in.day << " " << c.in.line.value_or("");
}

TEST(FriendNote, IsDayChecksTheShapeByBytesOnly) {
    struct Case {
        const char* text;
        bool day;
    };
    // Ten bytes are needed, with digits around hyphens in the fifth and eighth places. No calendar
    // is consulted, so 9999-99-99 passes. Full-width digits take three bytes each in UTF-8 and
    // fail.
    const Case cases[] = {
        {"2025-06-15", true},   {"9999-99-99", true},  {"2025-06-1", false},  {"2025-06-155", false},
        {"2025/06/15", false},  {"20250-6-15", false}, {"2025-06-1a", false}, {"２０２５-06-15", false},
        {"2025-06-15 ", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FriendNote::isDay(c.text), c.day) << c.text;
}

TEST(FriendNote, CurrentAcceptsOneDayEitherSideOfRealDatesOnly) {
    struct Case {
        const char* day;
        const char* today;
        bool current;
    };
    // Neighbouring days are found across the ends of months, years and a leap February. Three
    // cases would pass if impossible dates rolled over: 2025-13-01 would be the day after
    // 2025-12-31, 2025-02-29 would equal 2025-03-01, and 2025-06-00 would equal 2025-05-31.
    // Today's text is checked as well, so 2025-6-15 matches nothing, and year 0000 is refused even
    // against itself.
    const Case cases[] = {
        {"2025-06-15", "2025-06-15", true},  {"2025-06-14", "2025-06-15", true},
        {"2025-06-16", "2025-06-15", true},  {"2025-06-13", "2025-06-15", false},
        {"2025-06-17", "2025-06-15", false}, {"2024-12-31", "2025-01-01", true},
        {"2024-02-29", "2024-03-01", true},  {"2025-03-01", "2025-02-28", true},
        {"2025-13-01", "2025-12-31", false}, {"2025-02-29", "2025-03-01", false},
        {"2025-06-00", "2025-05-31", false}, {"2025-06-15", "2025-6-15", false},
        {"0000-01-01", "0000-01-01", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FriendNote::current(c.day, c.today), c.current) << c.day << " " << c.today;
}
