/*
 * Checks the command-line character maker step by step: reading the request from the arguments,
 * assigning pictures to slots, finding the drawing program, accepting the pictures that came back,
 * writing Claude's art as files and wording the printed lines. The steps are called directly with
 * made-up input, so no drawing program is run. Files go to temporary folders, and the small figure
 * built by art() serves both the file test and the finish lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Kettlemoor/Sprite/CharacterMaker.hpp"
#include "PetSheetFixtures.hpp"
#include "PreviewFixtures.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Puts a program name in front, as in a real argument list, so the option under test sits at index
// 1.
Arguments arguments(const Strings& after) {
    Strings all{"Kettlemoor"};
    all.insert(all.end(), after.begin(), after.end());
    return Arguments(all);
}

// Pixel art with a two-colour figure, the given number of frames in lying and in every other pose.
tessel::FrameArt art(std::size_t lying, std::size_t others) {
    // 20 rows of 34 cells. Row 18 is 10 + 4 + 20 = 34 long, which keeps the rows equally wide; the
    // strip test looks for colour a in that row.
    tessel::FrameArt::Rows rows(20, std::string(34, '.'));
    rows[18] = std::string(10, 'a') + std::string(4, 'b') + std::string(20, '.');
    tessel::FrameArt art;
    art.palette = {{"a", "#112233"}, {"b", "#445566"}};
    for (const auto pose : tessel::EnumCases<tessel::DogPose>::values) {
        art.poses[std::string(tessel::FrameArt::key(pose))] =
            std::vector<tessel::FrameArt::Rows>(pose == tessel::DogPose::lying ? lying : others, rows);
    }
    return art;
}

// The mode is set by chmod after writing, so the result does not depend on the umask. Passing 0644
// makes a file that exists but cannot be run.
void writeExecutable(const fs::path& path, const std::string& text, mode_t mode = 0755) {
    test::writeFile(path, text);
    ::chmod(path.c_str(), mode);
}

}  // namespace

TEST(CharacterMaker, RequestTakesTheFolderUpToThreePicturesAndTheProgramPath) {
    struct Case {
        const char* name;
        Strings after;
        std::optional<std::string_view> programOption;
        std::optional<CharacterMaker::Request> expected;
    };
    // The program option is taken out together with the value after it, and the rest count as
    // pictures, up to three. With nothing after it, it stays a picture name: "a --codex" gives two
    // pictures and no program. A second one is not taken out either, so "--codex y a" fills the
    // three places.
    const Case cases[] = {
        {"one picture", {"--make-character", "out", "a.png"}, {}, CharacterMaker::Request{"out", {"a.png"}, {}}},
        {"a fourth is ignored", {"--make-character", "out", "a", "b", "c", "d"}, {}, CharacterMaker::Request{"out", {"a", "b", "c"}, {}}},
        {"no picture", {"--make-character", "out"}, {}, std::nullopt},
        {"no folder", {"--make-character"}, {}, std::nullopt},
        {"codex before the photo", {"--make-character-chatgpt", "out", "--codex", "/opt/codex", "a"}, "--codex",
         CharacterMaker::Request{"out", {"a"}, "/opt/codex"}},
        {"codex last counts as a photo", {"--make-character-chatgpt", "out", "a", "--codex"}, "--codex",
         CharacterMaker::Request{"out", {"a", "--codex"}, {}}},
        {"only the first codex is taken", {"--make-character-chatgpt", "out", "--codex", "x", "--codex", "y", "a"}, "--codex",
         CharacterMaker::Request{"out", {"--codex", "y", "a"}, "x"}},
        {"codex and no photo", {"--make-character-chatgpt", "out", "--codex", "x"}, "--codex", std::nullopt},
        {"claude path", {"--make-character-claude", "out", "a", "--claude", "/bin/claude", "b"}, "--claude",
         CharacterMaker::Request{"out", {"a", "b"}, "/bin/claude"}},
    };
    for (const auto& c : cases) {
        const auto got = CharacterMaker::request(arguments(c.after), c.after.front(), c.programOption);
        // Stops on a mismatch, as the comparisons below dereference both optionals.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->folder, c.expected->folder) << c.name;
        EXPECT_EQ(got->pictures, c.expected->pictures) << c.name;
        EXPECT_EQ(got->program, c.expected->program) << c.name;
    }
}

TEST(CharacterMaker, SlotsFollowThePictureCount) {
    using S = CustomSlot;
    // One picture is the normal state, a second adds rest before it, and a third adds busy after
    // it. The order matters because the pictures are matched to slots by position.
    EXPECT_EQ(CharacterMaker::slots(1), std::vector<S>{S::normal});
    EXPECT_EQ(CharacterMaker::slots(2), (std::vector<S>{S::rest, S::normal}));
    EXPECT_EQ(CharacterMaker::slots(3), (std::vector<S>{S::rest, S::normal, S::busy}));
    EXPECT_EQ(slotLabel(S::normal), "평소");
    EXPECT_EQ(slotName(S::busy), "busy");
}

TEST(CharacterMaker, FindsTheProgramOnlyAsAnExecutableInAnAbsoluteFolder) {
    const test::TempFolder root;
    const fs::path bin = root.path() / "bin";
    const fs::path other = root.path() / "other";
    writeExecutable(bin / "codex", "#!/bin/sh\necho drawn\n");
    writeExecutable(other / "codex", "not runnable", 0644);
    fs::create_directories(bin / "claude");  // a folder of that name is no program
    // The search has to pass a relative entry, an empty entry and a folder whose codex lacks the
    // execute bit before it reaches the right one.
    const std::string path = "relative/bin::" + other.string() + ":" + bin.string();
    EXPECT_EQ(CharacterMaker::findProgram("codex", std::nullopt, path), bin / "codex");
    EXPECT_EQ(CharacterMaker::findProgram("claude", std::nullopt, path), std::nullopt);
    EXPECT_EQ(CharacterMaker::findProgram("codex", std::nullopt, ""), std::nullopt);
    // Joined to the folder "other", this name would lead to the runnable bin/codex, so the refusal
    // is due to the slash in the name and not to a missing file.
    EXPECT_EQ(CharacterMaker::findProgram("../bin/codex", std::nullopt, other.string()), std::nullopt);
    // An explicit path that cannot be run gives no program, even though the search path holds a
    // good one: there is no falling back.
    EXPECT_EQ(CharacterMaker::findProgram("codex", (other / "codex").string(), path), std::nullopt);
    // Paths compare element by element as text, so this equality also demands that the ".." has
    // been resolved.
    EXPECT_EQ(CharacterMaker::findProgram("codex", (bin / ".." / "bin" / "codex").string(), ""), bin / "codex");
}

TEST(CharacterMaker, ChatGPTPicturesMustBeNormalAloneOrAllThree) {
    using S = CustomSlot;
    const std::map<S, fs::path> all{{S::busy, "ai-busy.png"}, {S::rest, "ai-rest.png"}, {S::normal, "ai-normal.png"}};
    EXPECT_EQ(CharacterMaker::drawnPictures(all), (std::vector<fs::path>{"ai-rest.png", "ai-normal.png", "ai-busy.png"}));
    EXPECT_EQ(CharacterMaker::drawnPictures({{S::normal, "n.png"}}), std::vector<fs::path>{"n.png"});
    // None, busy alone, and rest with normal. Two pictures are refused here although slots(2)
    // accepts two photos from the user.
    const std::map<S, fs::path> partial[] = {{}, {{S::busy, "b.png"}}, {{S::rest, "r.png"}, {S::normal, "n.png"}}};
    for (const auto& written : partial) {
        try {
            CharacterMaker::drawnPictures(written);
            // Reached only when nothing was thrown; the loop then goes on to the next set.
            ADD_FAILURE() << written.size() << " pictures were accepted";
        } catch (const tessel::ArtFailure& failure) {
            EXPECT_STREQ(failure.what(), "AI 그림이 일부만 와서 칸을 맞출 수 없어요. 다시 해 주세요.");
        }
    }
}

TEST(CharacterMaker, ClaudeArtBecomesFramesSheetAndMenuBarStrips) {
    const test::TempFolder folder;
    const auto drawing = art(2, 4);
    CharacterMaker::writeClaudeArt(drawing, folder.path());
    EXPECT_EQ(tessel::FrameArt::parse(test::readFile(folder.path() / "frames.json")), drawing);
    // Four columns for the longest pose, though lying has two frames, and seven rows for the
    // poses: 1148 x 1216 pixels.
    EXPECT_EQ(test::pngSize(test::readFile(folder.path() / "sheet.png")), std::make_pair(284 * 4 + 12, 172 * 7 + 12));
    struct Strip { const char* name; int width, height; const char* bar; };
    const Strip strips[] = {{"menubar-light@1x.png", 290, 24, "#ECECEC/255"}, {"menubar-light@2x.png", 580, 48, "#ECECEC/255"},
                            {"menubar-dark@1x.png", 290, 24, "#2A2A2A/255"}, {"menubar-dark@2x.png", 580, 48, "#2A2A2A/255"}};
    for (const auto& strip : strips) {
        const auto image = test::decodedPNG(test::readFile(folder.path() / strip.name));
        EXPECT_EQ(image.width, strip.width) << strip.name;
        EXPECT_EQ(image.height, strip.height) << strip.name;
        EXPECT_EQ(test::pixelAt(image, 0, 0), strip.bar) << strip.name;
        // 1 for the @1x strips and 2 for the @2x ones, so the probe is pixel 8, 20 or 16, 40, the
        // same spot of the figure.
        const int s = strip.width / 290;
        EXPECT_EQ(test::pixelAt(image, 8 * s, 20 * s), "#112233/255") << strip.name;  // art row 18 at the strip's scale
    }
}

TEST(CharacterMaker, PrintedLinesCarryCountsAndSeconds) {
    EXPECT_EQ(CharacterMaker::claudeFinishLine(art(2, 4), 12.34), "Claude 그림 색 2개, 동작별 2/4/4/4/4/4/4장, 12.3초");
    auto partial = art(1, 2);
    // A pose missing from the art is printed as 0 in its own place, so the other numbers keep
    // their positions.
    partial.poses.erase("run");
    EXPECT_EQ(CharacterMaker::claudeFinishLine(partial, 0.05), "Claude 그림 색 2개, 동작별 1/2/2/2/0/2/2장, 0.1초");
    EXPECT_EQ(CharacterMaker::claudeProgressLine(1, 2), "내 Claude가 그리는 중… (1/2 그리기)");
    EXPECT_EQ(CharacterMaker::claudeProgressLine(2, 2), "내 Claude가 그리는 중… (2/2 다듬기)");
    EXPECT_EQ(CharacterMaker::chatGPTProgressLine(2, 3), "내 ChatGPT가 그리는 중… (2/3)");
    // 41.25 is exact in binary and lies halfway, so it rounds to the even digit, 41.2. The 0.05
    // above is stored slightly too large and becomes 0.1.
    EXPECT_EQ(CharacterMaker::chatGPTFinishLine(3, 41.25), "AI 그림 3장, 41.2초 · 이 맥의 ChatGPT");
    EXPECT_EQ(CharacterMaker::missingPictureLine(CustomSlot::rest), "쉴 때 그림이 오지 않았어요");
}
