/*
 * Tests how drawn lines become a Doodle and how one that arrives is checked. A stroke is a string
 * of byte pairs, x then y, on a grid of 64 by 64 cells. Packing cuts a drawing down to the limits,
 * whereas received refuses a doodle that breaks one. The remaining tests turn strokes back into
 * positions between 0 and 1 and carry them through JSON as base64.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Social/Cards/Doodle.hpp"

using namespace kettlemoor;

namespace {

// Takes ints so that values above 127, such as 255, can be listed without narrowing errors.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A stroke of n distinct points.
std::string stroke(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The index runs along a row of 64 and then moves down: point 70 is x 6, y 1. Both bytes
        // stay below 64 for the sizes used here.
        out.push_back(static_cast<char>(i % 64));
        out.push_back(static_cast<char>(i / 64));
    }
    return out;
}

}  // namespace

TEST(Doodle, PackSnapsLinesToTheGridWithinTheLimits) {
    struct Case {
        const char* name;
        DoodleLines lines;
        double width, height;
        std::optional<Doodle> doodle;
    };
    // An area of 192 gives cells 3 wide, so 10 falls in cell 3 and 36 in cell 12. Positions
    // outside clamp to 0 or 63, and 192 itself would be cell 64, so it becomes 63. Only
    // consecutive repeats of a cell are merged; returning to an earlier one adds a point.
    const Case cases[] = {
        {"a tap is one point", {{{10, 10}}}, 192, 192, Doodle{{bytes({3, 3})}}},
        {"a drag inside one cell is one point", {{{10, 10}, {11, 11}, {11.5, 10}}}, 192, 192, Doodle{{bytes({3, 3})}}},
        {"three points", {{{30, 30}, {33, 30}, {33, 36}}}, 192, 192, Doodle{{bytes({10, 10, 11, 10, 11, 12})}}},
        {"a point back in an earlier cell is kept", {{{0, 0}, {3, 0}, {0, 0}}}, 192, 192,
         Doodle{{bytes({0, 0, 1, 0, 0, 0})}}},
        {"outside the area clamps", {{{-50, -1}, {500, 192}, {191.9, 0}}}, 192, 192, Doodle{{bytes({0, 0, 63, 63, 63, 0})}}},
        {"the area's own size counts", {{{50, 25}}}, 100, 50, Doodle{{bytes({32, 32})}}},
        {"empty lines are skipped", {{}, {{10, 10}}, {}}, 192, 192, Doodle{{bytes({3, 3})}}},
        {"no points", {{}, {}}, 192, 192, std::nullopt},
        {"no lines", {}, 192, 192, std::nullopt},
        {"an empty area", {{{10, 10}}}, 0, 192, std::nullopt},
        {"an area of no height", {{{10, 10}}}, 192, -1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Doodle::pack(c.lines, c.width, c.height), c.doodle) << c.name;
}

TEST(Doodle, PackStopsAtThreeHundredPointsAndTwentyFourEntries) {
    std::vector<DoodlePoint> wander;  // 400 points in distinct cells
    // Each position lies inside its own cell, one unit past the edge, so no two points merge and
    // the full 400 reach the limit.
    for (int i = 0; i < 400; ++i) wander.push_back({double(i % 64) * 3 + 1, double(i / 64) * 3 + 1});
    const auto full = Doodle::pack({wander, {{10, 10}}}, 192, 192);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->strokes.size(), 1u) << "the budget is gone before the second line";
    EXPECT_EQ(full->pointCount(), 300u);

    // What the pad's drags make: each drag's points, then an empty entry.
    DoodleLines drags;
    // 13 drags make 26 entries. The empty ones yield no stroke but still use up the limit of 24,
    // so the thirteenth drag is never reached.
    for (int i = 0; i < 13; ++i) {
        drags.push_back({{double(i) * 12, 5}});
        drags.emplace_back();
    }
    const auto packed = Doodle::pack(drags, 192, 192);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->strokes.size(), 12u) << "the 24 entries looked at hold the first 12 drags";
}

TEST(Doodle, ReceivedKeepsOnlyDoodlesWithinEveryLimit) {
    struct Case {
        const char* name;
        std::vector<std::string> strokes;
        bool accepted;
    };
    // 24 strokes of 12 points make 288; lengthening the first to 24 gives exactly 300. The copy
    // below lengthens one more stroke by a single point, to 301.
    std::vector<std::string> twentyFour(24, stroke(12));  // 288 points
    twentyFour[0] = stroke(24);                          // 300 in all
    std::vector<std::string> over = twentyFour;
    over[1] = stroke(13);  // 301
    const Case cases[] = {
        {"one point", {bytes({0, 0})}, true},
        {"24 strokes of 300 points", twentyFour, true},
        {"corner bytes", {bytes({63, 63, 0, 63})}, true},
        {"no strokes", {}, false},
        {"25 strokes", std::vector<std::string>(25, bytes({1, 1})), false},
        {"301 points", over, false},
        {"301 points in one stroke", {stroke(301)}, false},
        {"an empty stroke", {bytes({1, 1}), ""}, false},
        {"an odd stroke", {bytes({1, 1, 1})}, false},
        {"a byte of 64", {bytes({64, 0})}, false},
        {"a byte of 255", {bytes({0, 255})}, false},
    };
    for (const auto& c : cases) {
        const Doodle doodle{c.strokes};
        // An accepted doodle comes back unchanged, and one over a limit is refused whole, not
        // shortened.
        EXPECT_EQ(Doodle::received(doodle), c.accepted ? std::optional(doodle) : std::nullopt) << c.name;
    }
}

TEST(Doodle, UnitStrokesAreCellCentresIgnoringAnOddLastByte) {
    // Byte 32 has no partner and is ignored. The centre of cell 0 is 0.5 / 64 = 0.0078125 and that
    // of cell 63 is 63.5 / 64 = 0.9921875. The empty stroke keeps its place in the result.
    const Doodle doodle{{bytes({0, 63, 32}), ""}};
    const auto unit = doodle.unitStrokes();
    ASSERT_EQ(unit.size(), 2u);
    ASSERT_EQ(unit[0].size(), 1u);
    EXPECT_DOUBLE_EQ(unit[0][0].x, 0.0078125);
    EXPECT_DOUBLE_EQ(unit[0][0].y, 0.9921875);
    EXPECT_TRUE(unit[1].empty());
    EXPECT_EQ(doodle.pointCount(), 1u);
}

TEST(Doodle, JSONCarriesEachStrokeAsPaddedBase64) {
    const Doodle doodle{{bytes({10, 10, 11, 10, 11, 12}), bytes({1, 2})}};
    // Six bytes fill eight base64 characters exactly; two bytes need one padding sign.
    EXPECT_EQ(doodle.encoded(), R"({"strokes":["CgoLCgsM","AQI="]})");
    EXPECT_EQ(Doodle::decode(doodle.encoded()), doodle);

    // 300 points are 600 bytes, or 800 base64 characters, so the largest doodle that received
    // accepts must also fit through decoding.
    const Doodle largest{std::vector<std::string>(1, stroke(300))};
    EXPECT_EQ(Doodle::decode(largest.encoded()), largest);
}

TEST(Doodle, DecodingRefusesWhatIsNotAStrokeList) {
    // In the stray bits case, J ends in a 1 bit that belongs to no byte. AQI= is the only accepted
    // spelling of those two bytes, so one stroke cannot arrive in two forms.
    const char* cases[] = {
        R"({})",
        R"({"strokes":null})",
        R"({"strokes":"CgoL"})",
        R"({"strokes":[1,2]})",
        R"({"strokes":[["Cg=="]]})",
        R"({"strokes":["AQI"]})",       // padding left off
        R"({"strokes":["AQ I="]})",     // white space
        R"({"strokes":["AQ-_"]})",      // the URL alphabet
        R"({"strokes":["AQJ="]})",      // stray bits
        R"(["CgoL"])",
        R"({"strokes":["CgoL"])",
        "",
    };
    for (const char* json : cases) EXPECT_EQ(Doodle::decode(json), std::nullopt) << json;
    EXPECT_EQ(Doodle::decode(R"({"strokes":[],"x":1})"), Doodle{}) << "an empty list reads; received refuses it";
    // 70'000 is a multiple of four, so the text is well-formed base64 and is refused for its
    // length.
    const std::string huge = R"({"strokes":[")" + std::string(70'000, 'A') + "\"]}";
    EXPECT_EQ(Doodle::decode(huge), std::nullopt);
}
