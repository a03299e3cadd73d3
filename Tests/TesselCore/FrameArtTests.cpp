/*
 * Checks dog art supplied as JSON, from text to pixels. parse() cuts the object out of the
 * surrounding text, validates palette and poses, and fits each frame to 20 rows of 34 characters,
 * or throws ArtFailure with a message for the user. nativeFrames() colours the rows at 34 by 20
 * pixels, frames() gives the same on a canvas of twice the size, and from() goes back from pixels
 * to letters. Art built by hand skips parse() and its checks, which some tests use to reach
 * unusual input.
 */
#include "TesselCore/FrameArt.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tessel {
namespace {

using nlohmann::json;
using Rows = FrameArt::Rows;

const std::string blankRow(34, '.');

// The fixed Korean sentence around each reason. Tests compare the complete text, so a change in
// the wording has to be made here too.
std::string wrapped(const std::string& reason) {
    return "Claude가 그린 그림이 규칙에 맞지 않아요 (" + reason + "). 다시 그려 주세요.";
}

std::string readFixture(const std::string& name) {
    // Binary mode keeps the line breaks as stored. A file that cannot be opened yields an empty
    // string, which parse() refuses as unreadable.
    std::ifstream file(std::string(BW_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A 20-row frame with a small box of outline and fur standing on the bottom rows.
Rows boxFrame(std::size_t width = 34) {
    Rows rows(20, std::string(width, '.'));
    // The box takes columns 10 to 13, so width must be at least 14 for the rows to keep that
    // width.
    rows[18].replace(10, 4, "oFFo");
    rows[19].replace(10, 4, "oooo");
    return rows;
}

// Smallest convenient art that parse() accepts: one dark and one lighter colour, and two frames
// for each pose. Tests break or extend a single part of it, so a failure can be traced to that
// part.
json validArt() {
    json poses = json::object();
    for (DogPose pose : allCases<DogPose>()) {
        poses[std::string(FrameArt::key(pose))] = json::array({boxFrame(), boxFrame()});
    }
    return {{"palette", {{"o", "#6E3C24"}, {"F", "#C27A42"}}}, {"poses", poses}};
}

std::string failureOf(const std::string& data) {
    // Only ArtFailure is caught. Any other exception escapes and fails the test, so an error from
    // the JSON library cannot pass for a proper refusal.
    try {
        FrameArt::parse(data);
    } catch (const ArtFailure& failure) {
        return failure.what();
    }
    return "(parsed)";
}

TEST(FrameArt, RefusesBadArtWithTheUsersMessage) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; they reach
        // boxFrame and blankRow because those live at namespace scope.
        void (*edit)(json&);
        std::string reason;
    };
    const std::string unreadable = "frames.json을 읽지 못했어요";
    const std::string noParts = "palette 또는 poses가 없어요";
    // Checks have an order as well as a wording, since the first problem found is the one
    // reported. A palette key must be a single character, but a space or a Hangul syllable is
    // refused too, and the clear key '.' does not count as a colour.
    const Case cases[] = {
        {"palette missing", [](json& j) { j.erase("palette"); }, noParts},
        {"poses not an object", [](json& j) { j["poses"] = json::array(); }, noParts},
        {"two-character key", [](json& j) { j["palette"]["ab"] = "#000000"; }, "색 'ab'가 #RRGGBB 형식이 아니에요"},
        {"space key", [](json& j) { j["palette"][" "] = "#000000"; }, "색 ' '가 #RRGGBB 형식이 아니에요"},
        {"Hangul key", [](json& j) { j["palette"]["가"] = "#000000"; }, "색 '가'가 #RRGGBB 형식이 아니에요"},
        {"five digits", [](json& j) { j["palette"]["x"] = "#00000"; }, "색 'x'가 #RRGGBB 형식이 아니에요"},
        {"number value", [](json& j) { j["palette"]["x"] = 0; }, "색 'x'가 #RRGGBB 형식이 아니에요"},
        {"no # sign", [](json& j) { j["palette"]["x"] = "0000000"; }, "색 'x'가 #RRGGBB 형식이 아니에요"},
        {"only the clear key", [](json& j) { j["palette"] = {{".", "#000000"}}; }, "색이 하나도 없어요"},
        {"seventeen colours",
         [](json& j) {
             // Fifteen new keys join o and F, which makes 17, one more than allowed.
             for (char c : std::string("0123456789abcde")) j["palette"][std::string(1, c)] = "#101010";
         },
         "색이 17개예요 (16개까지)"},
        {"no dark colour", [](json& j) { j["palette"] = {{"o", "#FFFFFF"}, {"F", "#7FD3FF"}}; },
         "테두리용 어두운 색이 없어요"},
        {"walk with one frame", [](json& j) { j["poses"]["walk"].erase(1); }, "'walk' 동작의 그림 수가 맞지 않아요"},
        {"nine frames",
         [](json& j) {
             // Two frames are there already, so seven more make nine.
             for (int i = 0; i < 7; ++i) j["poses"]["sprint"].push_back(boxFrame());
         },
         "'sprint' 동작의 그림 수가 맞지 않아요"},
        {"run missing", [](json& j) { j["poses"].erase("run"); }, "'run' 동작의 그림 수가 맞지 않아요"},
        {"pose not a list", [](json& j) { j["poses"]["lying"] = "x"; }, "'lying' 동작의 그림 수가 맞지 않아요"},
        {"16 rows",
         [](json& j) {
             // Removes the top row four times, leaving 16. A smaller shortage is padded instead,
             // as the fitting test shows with 18 rows.
             for (int i = 0; i < 4; ++i) j["poses"]["walk"][0].erase(0);
         },
         "'walk' 그림이 20줄 × 34칸이 아니에요"},
        {"41 rows, 21 blank",
         [](json& j) {
             Rows rows = boxFrame();
             // 21 blank rows plus 20 make 41. Blank rows on top can normally be trimmed, but this
             // many are refused even though the picture below is intact.
             rows.insert(rows.begin(), 21, blankRow);
             j["poses"]["walk"][1] = rows;
         },
         "'walk' 그림이 20줄 × 34칸이 아니에요"},
        {"29 characters", [](json& j) { j["poses"]["run"][0] = boxFrame(29); }, "'run' 그림이 20줄 × 34칸이 아니에요"},
        {"39 characters", [](json& j) { j["poses"]["run"][0] = boxFrame(39); }, "'run' 그림이 20줄 × 34칸이 아니에요"},
        {"frame as a number", [](json& j) { j["poses"]["fastWalk"][0] = 7; }, "'fastWalk' 그림이 20줄 × 34칸이 아니에요"},
        {"frame as an object", [](json& j) { j["poses"]["fastWalk"][0] = json::object(); },
         "'fastWalk' 그림이 20줄 × 34칸이 아니에요"},
        {"no palette character",
         [](json& j) {
             // No x in the palette, so each cell turns clear and the frame has nothing left to
             // show.
             Rows rows(20, std::string(34, 'x'));
             j["poses"]["exhausted"][1] = rows;
         },
         "'exhausted' 그림이 비어 있어요"},
    };
    for (const Case& c : cases) {
        json art = validArt();
        c.edit(art);
        EXPECT_EQ(failureOf(art.dump()), wrapped(c.reason)) << c.what;
    }
    // The object is taken from the first opening brace to the last closing one. "{}}" shows it:
    // stopping at the matching brace would leave an empty object and the message about missing
    // parts instead.
    const std::string unreadableCases[] = {"", "no json here", "} then {", "{\"palette\": {}", "{not json}", "{}}"};
    for (const std::string& text : unreadableCases) EXPECT_EQ(failureOf(text), wrapped(unreadable)) << text;
    EXPECT_EQ(failureOf("[" + validArt().dump() + "]"), "(parsed)");  // the slice is the object inside
}

TEST(FrameArt, RefusesInputOverOneMebibyteBeforeParsing) {
    std::string huge = validArt().dump();
    // Trailing spaces are harmless to the JSON itself, so only the size check can refuse this
    // text.
    huge.append(FrameArt::maxInputBytes, ' ');
    EXPECT_EQ(failureOf(huge), wrapped("frames.json을 읽지 못했어요"));
}

TEST(FrameArt, ReadsAnAIReplyAroundTheObject) {
    const FrameArt art = FrameArt::parse(readFixture("frames-ai-reply.txt"));
    EXPECT_EQ(art.palette, (FrameArt::Palette{{"F", "#C27A42"}, {"f", "#8E5428"}, {"o", "#6E3C24"}}));
    ASSERT_EQ(art.poses.size(), 7u);
    // Whatever shape the reply used, stored frames have the exact size that the colouring steps
    // work with.
    for (const auto& [name, frames] : art.poses) {
        for (const Rows& rows : frames) {
            ASSERT_EQ(rows.size(), 20u) << name;
            for (const std::string& row : rows) EXPECT_EQ(row.size(), 34u) << name;
        }
    }
    // The string frame's final line break is no row, and its blank top rows stay.
    EXPECT_EQ(art.poses.at("walk")[0][16], "..........oooooo..................");
    // 18 rows of 33: two blank rows on top, every row padded to 34.
    EXPECT_EQ(art.poses.at("run")[1][0], blankRow);
    EXPECT_EQ(art.poses.at("run")[1][19], "...........oooooo.................");
    // Rows of 36 lose their last two characters.
    EXPECT_EQ(art.poses.at("sprint")[0][17], "..........oFFFFo..................");
}

TEST(FrameArt, FitsFramesToTwentyRowsOfThirtyFour) {
    // Puts one frame into otherwise valid art and returns what parse() made of it, so each case
    // below compares a frame before and after fitting.
    const auto parsedWalk = [](const json& frame) {
        json art = validArt();
        art["poses"]["walk"][0] = frame;
        return FrameArt::parse(art.dump()).poses.at("walk")[0];
    };
    // Two rows are missing at the top and come back at the top. Padding there keeps the feet on
    // the bottom row.
    Rows eighteen = boxFrame();
    eighteen.erase(eighteen.begin(), eighteen.begin() + 2);
    EXPECT_EQ(parsedWalk(eighteen), boxFrame());

    // Rows of 31 gain three clear cells on the right, so the box stays at column 10.
    Rows narrow = boxFrame(31);
    EXPECT_EQ(parsedWalk(narrow), boxFrame());
    Rows wide = boxFrame(37);
    wide[19].replace(34, 3, "ooo");  // painted cells past column 34 are cut
    EXPECT_EQ(parsedWalk(wide), boxFrame());

    // 22 rows: the two surplus blank rows are taken from the top, again leaving the feet in place.
    Rows twoBlankOnTop = boxFrame();
    twoBlankOnTop.insert(twoBlankOnTop.begin(), 2, blankRow);
    EXPECT_EQ(parsedWalk(twoBlankOnTop), boxFrame());

    // A painted top row must survive trimming, which forces the surplus to be taken from the
    // bottom once the blank row above it is gone.
    Rows paintedTop = boxFrame();
    paintedTop[0].replace(0, 1, "o");
    Rows blankBoth = paintedTop;
    blankBoth.insert(blankBoth.begin(), blankRow);
    blankBoth.push_back(blankRow);
    blankBoth.push_back(blankRow);  // 23 rows: the top row, then the two bottom rows go
    EXPECT_EQ(parsedWalk(blankBoth), paintedTop);

    // A frame may also be one string with line breaks; the break after the last row must not count
    // as a 21st row.
    std::string lines;
    for (const std::string& row : paintedTop) lines += row + "\n";
    EXPECT_EQ(parsedWalk(lines), paintedTop);
    std::string blankTopLines;
    for (const std::string& row : boxFrame()) blankTopLines += row + "\n";
    EXPECT_EQ(parsedWalk(blankTopLines), boxFrame());

    Rows stray = boxFrame();
    // Characters outside the palette become clear cells one for one, so the cells to their right
    // do not shift.
    stray[5].replace(3, 3, "x?.");
    json withJunk = json::array();
    for (const std::string& row : stray) withJunk.push_back(row);
    withJunk.push_back(3);  // elements that are not text are dropped
    EXPECT_EQ(parsedWalk(withJunk), boxFrame());

    // Width is counted in characters, not bytes: each Hangul syllable takes three bytes in UTF-8
    // but becomes one clear cell.
    Rows wideCharacters = boxFrame();
    wideCharacters[3] = std::string(32, '.') + "가나";  // 34 characters, 38 bytes
    EXPECT_EQ(parsedWalk(wideCharacters), boxFrame());
}

TEST(FrameArt, AcceptsAllowedPalettesAndCounts) {
    json art = validArt();
    art["palette"]["o"] = "#6e3c24";
    art["palette"]["."] = "#123456";
    // The letters a to n are 14 colours; with o and F that is exactly the limit of 16. The '.'
    // entry is dropped and does not count.
    for (char c = 'a'; c < 'a' + 14; ++c) art["palette"][std::string(1, c)] = "#FFFFFF";
    // Lying may have a single frame, whereas walk with one is refused.
    art["poses"]["lying"].erase(1);
    // Unknown poses and extra top-level parts are ignored without looking at their content, so
    // even a number is accepted here.
    art["poses"]["other"] = 5;
    art["extras"] = {{"eat", json::array()}};
    const FrameArt parsed = FrameArt::parse(art.dump());
    EXPECT_EQ(parsed.palette.size(), 16u);
    EXPECT_EQ(parsed.palette.at("o"), "#6E3C24");
    EXPECT_FALSE(parsed.palette.contains("."));
    EXPECT_EQ(parsed.poses.at("lying").size(), 1u);
    EXPECT_FALSE(parsed.poses.contains("other"));
}

TEST(FrameArt, DarkMeansALuminanceSumBelowOneHundredThousand) {
    struct Case {
        const char* hex;
        bool dark;
    };
    // The sum is 299 * red + 587 * green + 114 * blue. #019E3D gives 299 + 92746 + 6954 = 99999
    // and is just dark; #007AF9 gives 71614 + 28386 = 100000 and is just not.
    const Case cases[] = {{"#6E3C24", true}, {"#019E3D", true}, {"#007AF9", false}, {"#FFFFFF", false}, {"#000000", true}};
    for (const Case& c : cases) EXPECT_EQ(FrameArt::isDark(PixelColor::fromHex(c.hex)), c.dark) << c.hex;
    json art = validArt();
    art["palette"] = {{"o", "#019E3D"}, {"F", "#FFFFFF"}};
    EXPECT_NO_THROW(FrameArt::parse(art.dump()));
    art["palette"] = {{"o", "#007AF9"}, {"F", "#FFFFFF"}};
    EXPECT_THROW(FrameArt::parse(art.dump()), ArtFailure);
}

TEST(FrameArt, JSONReadsBackUnchanged) {
    const FrameArt art = FrameArt::parse(readFixture("frames-ai-reply.txt"));
    const std::string written = art.json();
    // Keys are written in alphabetical order, so the same art gives the same text each time and
    // can be compared as a string.
    EXPECT_LT(written.find("\"palette\""), written.find("\"poses\""));
    EXPECT_LT(written.find("\"fastWalk\""), written.find("\"lying\""));
    EXPECT_EQ(FrameArt::parse(written), art);
    EXPECT_EQ(FrameArt::parse(written).json(), written);
    EXPECT_EQ(json::parse(written).get<FrameArt>(), art);
    // Direct conversion reports a missing part with the library's own exception, not with the
    // ArtFailure that parse() uses.
    EXPECT_THROW(json::parse(R"({"palette": {}})").get<FrameArt>(), json::exception);
}

TEST(FrameArt, NativeFramesColourEveryPoseInOrder) {
    FrameArt art;
    // A colour that cannot be read is drawn as mid grey, 128 in each channel, and does not stop
    // the drawing.
    art.palette = {{"o", "#6E3C24"}, {"F", "nonsense"}};
    Rows rows(20, blankRow);
    rows[0] = "oF" + std::string(32, '.');
    art.poses["walk"] = {rows};
    const auto frames = art.nativeFrames(false);
    ASSERT_EQ(frames.size(), 7u);
    // Poses without art keep their place as empty lists, so the raw pose value still works as the
    // index and walk is at 2.
    EXPECT_TRUE(frames[0].empty());
    ASSERT_EQ(frames[2].size(), 1u);
    const Frame& walk = frames[2][0];
    ASSERT_EQ(walk.size(), 2720u);
    EXPECT_EQ(Frame(walk.begin(), walk.begin() + 8), (Frame{0x6E, 0x3C, 0x24, 255, 128, 128, 128, 255}));

    const Frame flipped = art.nativeFrames(true)[2][0];
    // Mirroring sends column c to 33 - c, so the outline pixel from column 0 ends up in column 33.
    EXPECT_EQ(Frame(flipped.begin() + 33 * 4, flipped.begin() + 34 * 4), (Frame{0x6E, 0x3C, 0x24, 255}));
    EXPECT_EQ(flipped[3], 0);
}

TEST(AsciiArt, SkipsEmptyLinesAndReadsAtMostTwentyRowsOfThirtyFour) {
    const AsciiArt::Colors colors{{U'o', PixelColor(1, 2, 3)}};
    // The empty line takes up no row. If it did, the second 'o' would land in row 2, which the
    // last check rules out.
    const Frame frame = AsciiArt::rgba("o\n\n.o\n", colors);
    EXPECT_EQ(frame[3], 255);
    EXPECT_EQ(frame[(34 + 1) * 4 + 3], 255);  // the second line is row 1
    EXPECT_EQ(frame[(34 * 2 + 1) * 4 + 3], 0);

    std::string many;
    for (int i = 0; i < 21; ++i) many += std::string(35, 'o') + "\n";
    const Frame full = AsciiArt::rgba(many, colors);
    // The colour 1, 2, 3 has no byte of 255, so the count sees alpha bytes only: one for each of
    // the 680 pixels.
    EXPECT_EQ(std::count(full.begin(), full.end(), 255), 34 * 20);
}

TEST(FrameArt, FromFramesAssignsLettersByFirstAppearance) {
    const auto frameOfColours = [](int count) {
        Frame frame(2720, 0);
        for (int i = 0; i < count; ++i) {
            // Red alone tells the colours apart; the largest value used is 16 * 10 = 160, which
            // fits in a byte. The first colour is black, so its pixel differs from an empty one
            // only by its alpha.
            frame[std::size_t(i) * 4] = static_cast<std::uint8_t>(i * 10);
            frame[std::size_t(i) * 4 + 3] = 200;
        }
        return frame;
    };
    const auto art = FrameArt::from({{frameOfColours(16)}});
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->palette.at("o"), "#000000");
    EXPECT_EQ(art->palette.at("a"), "#0A0000");
    EXPECT_EQ(art->palette.at("p"), "#960000");
    // The first colour gets 'o', the following ones a, b, c and so on. 'o' is already taken when
    // the alphabet reaches it, so the 16th colour gets 'p'.
    EXPECT_EQ(art->poses.at("lying")[0][0], "oabcdefghijklmnp" + std::string(18, '.'));
    EXPECT_EQ(art->poses.size(), 1u);
    // A 17th colour has no letter left, and the result is empty instead of losing a colour.
    EXPECT_FALSE(FrameArt::from({{frameOfColours(17)}}).has_value());

    const FrameArt original = FrameArt::parse(validArt().dump());
    const auto again = FrameArt::from(original.nativeFrames(false));
    ASSERT_TRUE(again.has_value());
    // Pixels are compared, not the art itself, because letters are handed out anew: the fur 'F'
    // comes back as 'a'.
    EXPECT_EQ(again->nativeFrames(false), original.nativeFrames(false));
    Rows shortFrame(20, blankRow);
    shortFrame[0] = "oo" + std::string(32, '.');  // only the two whole pixels of ten bytes
    EXPECT_EQ(FrameArt::from({{Frame(10, 255)}})->poses.at("lying")[0], shortFrame);
}

// Copies the four bytes of one pixel. Width must match the canvas, 34 or 68, and the position must
// lie inside it, since nothing is checked here.
Frame pixelAt(const Frame& frame, int width, int x, int y) {
    const auto at = frame.begin() + (std::ptrdiff_t(y) * width + x) * 4;
    return Frame(at, at + 4);
}

TEST(FrameArt, DoubledDrawsEveryPixelAsATwoByTwoBlock) {
    Frame frame(2720, 0);
    const auto paint = [&](int x, int y, Frame rgba) { std::copy(rgba.begin(), rgba.end(), frame.begin() + (y * 34 + x) * 4); };
    paint(0, 0, {1, 2, 3, 255});
    paint(33, 19, {4, 5, 6, 255});
    paint(5, 7, {10, 20, 30, 128});

    const Frame big = FrameArt::doubled(frame);
    ASSERT_EQ(big.size(), 10880u);
    struct Case { int x, y; Frame rgba; };
    // Pixel (x, y) fills columns 2x to 2x + 1 and rows 2y to 2y + 1. So (33, 19) covers 66 to 67
    // by 38 to 39, the last corner, and (65, 39) just beside it stays clear. Partial alpha is
    // copied as it is.
    const Case cases[] = {
        {0, 0, {1, 2, 3, 255}},      {1, 1, {1, 2, 3, 255}},      {2, 0, {0, 0, 0, 0}},
        {66, 38, {4, 5, 6, 255}},    {67, 39, {4, 5, 6, 255}},    {65, 39, {0, 0, 0, 0}},
        {10, 14, {10, 20, 30, 128}}, {11, 15, {10, 20, 30, 128}}, {10, 16, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(pixelAt(big, 68, c.x, c.y), c.rgba) << c.x << "," << c.y;
    int visible = 0;
    for (std::size_t i = 3; i < big.size(); i += 4) visible += big[i] != 0;
    // Three painted pixels with four copies each; a higher count would mean paint outside the
    // blocks.
    EXPECT_EQ(visible, 12);

    // Ten bytes hold two whole pixels; the rest of the canvas stays clear.
    const Frame shortFrame = FrameArt::doubled(Frame(10, 255));
    ASSERT_EQ(shortFrame.size(), 10880u);
    // (3, 1) belongs to source pixel (1, 0), the second whole one. (4, 0) would need a third
    // pixel, of which only two bytes exist.
    EXPECT_EQ(pixelAt(shortFrame, 68, 3, 1), (Frame{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(shortFrame, 68, 4, 0), (Frame{0, 0, 0, 0}));
}

TEST(FrameArt, FramesPutEveryPoseOnTheDoubledCanvas) {
    FrameArt art;
    art.palette = {{"o", "#6E3C24"}, {"F", "#C27A42"}};
    Rows rows(20, blankRow);
    rows[0] = "oF" + std::string(32, '.');
    art.poses["walk"] = {rows, rows};
    art.poses["sprint"] = {rows};

    for (const bool flipped : {false, true}) {
        const auto frames = art.frames(flipped);
        ASSERT_EQ(frames.size(), 7u);
        std::vector<std::size_t> counts;
        for (const auto& list : frames) counts.push_back(list.size());
        EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 2, 0, 0, 1, 0}));
        const Frame& walk = frames[2][1];
        ASSERT_EQ(walk.size(), 10880u);
        // Mirroring comes out on whole blocks: column 0 goes to 33, which starts at 66 when
        // doubled, and column 1 goes to 32, which starts at 64.
        const int outline = flipped ? 66 : 0;
        const int fur = flipped ? 64 : 2;
        EXPECT_EQ(pixelAt(walk, 68, outline + 1, 1), (Frame{0x6E, 0x3C, 0x24, 255})) << flipped;
        EXPECT_EQ(pixelAt(walk, 68, fur, 0), (Frame{0xC2, 0x7A, 0x42, 255})) << flipped;
        EXPECT_EQ(std::count(walk.begin(), walk.end(), 255), 8) << "two letters, four pixels each, one alpha byte";
    }
}

}  // namespace
}  // namespace tessel
