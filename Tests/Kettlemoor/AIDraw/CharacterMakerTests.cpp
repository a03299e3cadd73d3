/*
 * Runs the three command-line makers inside the test process and checks their exit status, printed
 * lines and files, along with the helpers that parse arguments, assign slots and format lines.
 * make() picks the runner from the mode word and collects its output in a Run. Shell scripts in
 * temporary folders play Codex and Claude Code, so the path from a photo through drawings to
 * sheets and strips runs without either program. MakerCodex also sets KETTLEMOOR_RESOURCES for the
 * whole process, so it has to live as long as the run that needs it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/AIDraw/CharacterMaker.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Original/OriginalArt.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewFixtures.hpp"
#include "Kettlemoor/Sprite/Making/GreyHeadFixtures.hpp"
#include "Kettlemoor/Sprite/Making/PixelArtFixtures.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Puts a program name in front, as a command line has it, so the tests list only what follows.
Arguments arguments(const Strings& after) {
    Strings all{"Kettlemoor"};
    all.insert(all.end(), after.begin(), after.end());
    return Arguments(all);
}

// Pixel art with a two-colour figure, the given number of frames in lying and in every other pose.
tessel::FrameArt art(std::size_t lying, std::size_t others) {
    // Only row 18 is drawn: colour a in columns 0 to 9, b in 10 to 13. That keeps the colour count
    // at 2 and gives the strip test a pixel whose colour it knows.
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

// A subject on a flat background: a dark-outlined body and a head, facing right.
tessel::RGBAImage subject(int width, int height, std::array<std::uint8_t, 3> background) {
    // The optional is dereferenced unchecked, so the size has to be one that blank() accepts.
    auto image = *tessel::RGBAImage::blank(width, height);
    const auto fill = [&](int x0, int y0, int x1, int y1, std::array<std::uint8_t, 3> colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Four bytes a pixel, row by row: in an image 320 wide, pixel (2, 1) starts at
                // (320 + 2) * 4 = 1288.
                auto* px = &image.bytes[static_cast<std::size_t>(y * width + x) * 4];
                px[0] = colour[0], px[1] = colour[1], px[2] = colour[2], px[3] = 255;
            }
        }
    };
    fill(0, 0, width, height, background);
    // The figure is laid out on a 16 by 16 grid. At 320x240 a cell is 20x15, so the body spans x
    // 60 to 220 and the head x 160 to 260; the head reaching past the body is what makes the
    // figure face right. The division is whole, so a side under 16 would give an empty figure.
    const int u = width / 16, v = height / 16;
    fill(3 * u, 7 * v, 11 * u, 12 * v, {40, 30, 20});  // body outline
    // Inset by 2 pixels, so the dark fill below stays visible as an outline 2 pixels wide.
    fill(3 * u + 2, 7 * v + 2, 11 * u - 2, 12 * v - 2, {170, 110, 60});
    fill(8 * u, 3 * v, 13 * u, 8 * v, {40, 30, 20});  // head outline
    fill(8 * u + 2, 3 * v + 2, 13 * u - 2, 8 * v - 2, {200, 140, 80});
    fill(4 * u, 12 * v, 5 * u, 14 * v, {40, 30, 20});  // legs
    fill(9 * u, 12 * v, 10 * u, 14 * v, {40, 30, 20});
    return image;
}

struct Run {
    int status;
    std::string out, err;
};

// Expects at least one argument, the mode word. A mode that matches no runner leaves the status at
// -100, which none of the tests expects, so a mistyped mode fails its test.
Run make(const Strings& after) {
    std::ostringstream out, err;
    const auto args = arguments(after);
    int status = -100;
    if (after.front() == "--make-character") status = CharacterMaker::runPhotos(args, out, err);
    if (after.front() == "--make-character-chatgpt") status = CharacterMaker::runChatGPT(args, out, err);
    if (after.front() == "--make-character-claude") status = CharacterMaker::runClaude(args, out, err);
    return {status, out.str(), err.str()};
}

// A newline at the end of the text adds no empty last line, so the size is the number of lines
// printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// A Codex stand-in signed in with ChatGPT that draws the slots named in its "draws" file. The
// client attaches the style guide the program ships.
class MakerCodex {
public:
    // Starts out drawing all three slots; a test narrows that with draws(). The drawing is
    // 256x256, a size no test photo has, so printed sizes tell a drawing from the photo.
    MakerCodex() {
        writePNG(subject(256, 256, {255, 0, 255}), folder_.path() / "drawn.png");
        draws({"rest", "normal", "busy"});
        const auto path = folder_.path() / "codex";
        // For "login" the script only reports the sign-in. Otherwise it reads the prompt from
        // standard input, takes the output path from its "Save exactly one final PNG" line and the
        // slot from the file name: out-rest.png gives "rest". A slot not listed in "draws" writes
        // nothing yet still exits with 0, so a missing picture looks like a run that succeeded
        // without a file. The wording of that prompt line is a contract with the client.
        test::writeFile(path, R"sh(#!/bin/sh
here=$(dirname "$0")
if [ "$1" = login ]; then echo "Logged in using ChatGPT"; exit 0; fi
out=$(sed -n 's/^Save exactly one final PNG to this path: //p')
slot=$(basename "$out" .png); slot=${slot#out-}
if grep -qx "$slot" "$here/draws"; then cp "$here/drawn.png" "$out"; fi
)sh");
        ::chmod(path.c_str(), 0755);
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that follows.
        if (const char* before = std::getenv("KETTLEMOOR_RESOURCES")) resourcesBefore_ = before;
        ::setenv("KETTLEMOOR_RESOURCES", BW_SOURCE_DIR "/Resources", 1);
    }
    // Tells a variable that was unset from one that was set: the first is removed again, the
    // second gets its old value back. Objects that overlap must therefore end in reverse order of
    // their making.
    ~MakerCodex() {
        if (resourcesBefore_) {
            ::setenv("KETTLEMOOR_RESOURCES", resourcesBefore_->c_str(), 1);
        } else {
            ::unsetenv("KETTLEMOOR_RESOURCES");
        }
    }
    // A copy would put the environment back a second time, possibly while the other object still
    // needs its own value.
    MakerCodex(const MakerCodex&) = delete;
    MakerCodex& operator=(const MakerCodex&) = delete;

    // One slot a line, because the script's grep matches whole lines. The file is replaced, so an
    // earlier list is dropped, and the script reads it anew on each drawing run.
    void draws(const Strings& slots) const {
        std::string text;
        for (const auto& slot : slots) text += slot + "\n";
        test::writeFile(folder_.path() / "draws", text);
    }
    std::string path() const { return (folder_.path() / "codex").string(); }

private:
    test::TempFolder folder_;
    std::optional<std::string> resourcesBefore_;
};

// A Claude Code stand-in that answers its help with the flags the client needs and draws the tan
// cat into the work folder, for the first drawing and for the refining pass alike.
class FakeClaudeCode {
public:
    FakeClaudeCode() {
        // Written from the parsed art, so the test can compare the maker's frames.json with art()
        // directly.
        test::writeFile(folder_.path() / "frames.json", art().json());
        const auto path = folder_.path() / "claude";
        // The help answer lists --tools and --restricted. On other calls the script first drains
        // standard input, so the writer of the prompt does not meet a closed pipe, then leaves
        // frames.json in its current folder, which must be the work folder, and prints a JSON
        // result.
        test::writeFile(path, R"sh(#!/bin/sh
if [ "$1" = --help ]; then printf 'Usage: claude [options] [prompt]\n  --tools <tools...>\n  --restricted\n'; exit 0; fi
cat > /dev/null
cp "$(dirname "$0")/frames.json" frames.json
echo '{"result":"done"}'
)sh");
        ::chmod(path.c_str(), 0755);
    }
    static tessel::FrameArt art() { return tessel::FrameArt::parse(tessel::OriginalArt::tanCat()); }
    std::string path() const { return (folder_.path() / "claude").string(); }

private:
    test::TempFolder folder_;
};

// rfind from position 0 can match only at the very start, so the rest of the text is not searched.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

TEST(CharacterMaker, RequestTakesTheFolderUpToThreePicturesAndTheProgramPath) {
    struct Case {
        const char* name;
        Strings after;
        std::optional<std::string_view> programOption;
        std::optional<CharacterMaker::Request> expected;
    };
    // The program option and its value are taken out before the pictures are counted, wherever the
    // pair stands, so "--codex x" alone leaves no picture and no request. An option with nothing
    // after it has no value and stays a picture, as does a second pair. The limit of three applies
    // to what is left.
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
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        // Both are empty here, since the ASSERT above has compared them, so there are no fields to
        // look at.
        if (!got) continue;
        EXPECT_EQ(got->folder, c.expected->folder) << c.name;
        EXPECT_EQ(got->pictures, c.expected->pictures) << c.name;
        EXPECT_EQ(got->program, c.expected->program) << c.name;
    }
}

TEST(CharacterMaker, SlotsFollowThePictureCount) {
    using S = CustomSlot;
    // A lone picture is the normal one, not the first of the three. With two, rest moves in front,
    // so the slot of the first picture depends on how many there are.
    EXPECT_EQ(CharacterMaker::slots(1), std::vector<S>{S::normal});
    EXPECT_EQ(CharacterMaker::slots(2), (std::vector<S>{S::rest, S::normal}));
    EXPECT_EQ(CharacterMaker::slots(3), (std::vector<S>{S::rest, S::normal, S::busy}));
    EXPECT_EQ(label(S::normal), "평소");
    EXPECT_EQ(rawValue(S::busy), "busy");
}

TEST(CharacterMaker, ChatGPTPicturesMustBeNormalAloneOrAllThree) {
    using S = CustomSlot;
    // Listed out of order on purpose: the result must come as rest, normal, busy, the order
    // slots(3) gives, because the making assigns slots by position.
    const std::map<S, fs::path> all{{S::busy, "ai-busy.png"}, {S::rest, "ai-rest.png"}, {S::normal, "ai-normal.png"}};
    EXPECT_EQ(CharacterMaker::drawnPictures(all), (std::vector<fs::path>{"ai-rest.png", "ai-normal.png", "ai-busy.png"}));
    EXPECT_EQ(CharacterMaker::drawnPictures({{S::normal, "n.png"}}), std::vector<fs::path>{"n.png"});
    // None, one that is not normal, and two. Two photos are fine for --make-character, but two
    // drawings mean that one was lost.
    const std::map<S, fs::path> partial[] = {{}, {{S::busy, "b.png"}}, {{S::rest, "r.png"}, {S::normal, "n.png"}}};
    for (const auto& written : partial) {
        try {
            CharacterMaker::drawnPictures(written);
            // Reached only when nothing was thrown; an exception of another type also fails the
            // test, as nothing here catches it.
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
    // Four columns for the longest pose and seven rows for the poses, plus 12: 1148 by 1216. Lying
    // has only 2 frames and does not narrow the sheet.
    EXPECT_EQ(test::pngSize(test::readFile(folder.path() / "sheet.png")), std::make_pair(284 * 4 + 12, 172 * 7 + 12));
    struct Strip { const char* name; int width, height; const char* bar; };
    const Strip strips[] = {{"menubar-light@1x.png", 290, 24, "#ECECEC/255"}, {"menubar-light@2x.png", 580, 48, "#ECECEC/255"},
                            {"menubar-dark@1x.png", 290, 24, "#2A2A2A/255"}, {"menubar-dark@2x.png", 580, 48, "#2A2A2A/255"}};
    for (const auto& strip : strips) {
        const auto image = test::decodedPNG(test::readFile(folder.path() / strip.name));
        EXPECT_EQ(image.width, strip.width) << strip.name;
        EXPECT_EQ(image.height, strip.height) << strip.name;
        EXPECT_EQ(test::pixelAt(image, 0, 0), strip.bar) << strip.name;
        // 1 for the strips 290 wide and 2 for those 580 wide, so the same art pixel is read at (8,
        // 20) or (16, 40). Its colour is palette entry a.
        const int s = strip.width / 290;
        EXPECT_EQ(test::pixelAt(image, 8 * s, 20 * s), "#112233/255") << strip.name;  // art row 18 at the strip's scale
    }
}

TEST(CharacterMaker, PrintedLinesCarryCountsAndSeconds) {
    // The counts follow the order of the poses, with lying first, and the seconds are rounded to
    // one decimal.
    EXPECT_EQ(CharacterMaker::claudeFinishLine(art(2, 4), 12.34), "Claude 그림 색 2개, 동작별 2/4/4/4/4/4/4장, 12.3초");
    auto partial = art(1, 2);
    // A pose missing from the art must be printed as 0 in its own place, so the later counts do
    // not move up.
    partial.poses.erase("run");
    EXPECT_EQ(CharacterMaker::claudeFinishLine(partial, 0.05), "Claude 그림 색 2개, 동작별 1/2/2/2/0/2/2장, 0.1초");
    EXPECT_EQ(CharacterMaker::claudeProgressLine(1, 2), "내 Claude가 그리는 중… (1/2 그리기)");
    EXPECT_EQ(CharacterMaker::claudeProgressLine(2, 2), "내 Claude가 그리는 중… (2/2 다듬기)");
    EXPECT_EQ(CharacterMaker::chatGPTProgressLine(2, 3), "내 ChatGPT가 그리는 중… (2/3)");
    // 41.25 is exact in binary and so a true tie, which goes to the even digit: 41.2, not 41.3.
    EXPECT_EQ(CharacterMaker::chatGPTFinishLine(3, 41.25), "AI 그림 3장, 41.2초 · 이 컴퓨터의 ChatGPT");
    EXPECT_EQ(CharacterMaker::missingPictureLine(CustomSlot::rest), "쉴 때 그림이 오지 않았어요");
}

TEST(CharacterMaker, WithoutAFolderTheFolderRunnersUsageWithoutAPictureTheModes) {
    const test::TempFolder root;
    // A folder that does not exist, so the check below can tell whether a run with wrong arguments
    // made it.
    const std::string folder = (root.path() / "never").string();
    struct Case { Strings after; const char* usage; };
    // With no folder, all three modes print the short usage. With a folder but no picture, each
    // prints its own long one; "--codex /bin/true" is an option and its value, so that case has no
    // picture either.
    const Case cases[] = {
        {{"--make-character", folder}, "사용법: Kettlemoor --make-character <폴더> <쉴 때> [평소] [바쁠 때] (하나면 평소)\n"},
        {{"--make-character"}, "사용법: Kettlemoor --make-character <폴더>\n"},
        {{"--make-character-chatgpt"}, "사용법: Kettlemoor --make-character-chatgpt <폴더>\n"},
        {{"--make-character-claude"}, "사용법: Kettlemoor --make-character-claude <폴더>\n"},
        {{"--make-character-chatgpt", folder, "--codex", "/bin/true"},
         "사용법: Kettlemoor --make-character-chatgpt <폴더> <쉴 때> [평소] [바쁠 때] [--codex <경로>] (하나면 평소)\n"},
        {{"--make-character-claude", folder},
         "사용법: Kettlemoor --make-character-claude <폴더> <쉴 때> [평소] [바쁠 때] [--claude <경로>] (하나면 평소)\n"},
    };
    for (const auto& c : cases) {
        const auto run = make(c.after);
        // 2 stands for wrong arguments, apart from the 1 of a making that failed.
        EXPECT_EQ(run.status, 2) << c.after.front();
        EXPECT_EQ(run.err, c.usage) << c.after.front();
        EXPECT_FALSE(fs::exists(folder)) << c.after.front();
    }
}

TEST(CharacterMaker, PictureLineSaysWhatBecameOfThePicture) {
    using Facts = CharacterMaker::PictureFacts;
    struct Case { const char* name; CustomSlot slot; Facts facts; const char* line; };
    // The head's numbers are cut, not rounded: 10.9 becomes 10 and 300.7 becomes 300. An absent
    // sprite or head gets words in place of numbers. The last two cases differ in width by one
    // pixel: at 68x40 the line carries the pixel grid note, at 69x40 it does not, so 68 is still
    // inside the limit.
    const Case cases[] = {
        {"a photo", CustomSlot::normal, {2048, 1536, 900, 700, std::make_pair(30, 34), 11, desktop::Rect{10.9, 20.2, 300.7, 250}, 1.234},
         "평소: p.jpg 2048x1536, 잘라낸 900x700, 스프라이트 30x34, 색 11개, 머리 10,20 300x250, 1.23초"},
        {"nothing visible", CustomSlot::rest, {100, 80, 90, 70, std::nullopt, 0, std::nullopt, 0.5},
         "쉴 때: p.jpg 100x80, 잘라낸 90x70, 스프라이트 비었음, 색 0개, 머리 못 찾음, 0.50초"},
        {"pixel art", CustomSlot::busy, {68, 40, 68, 40, std::make_pair(20, 18), 5, std::nullopt, 0.01},
         "바쁠 때: p.jpg 68x40, 잘라낸 68x40, 스프라이트 20x18, 색 5개, 도트 격자 복원, 머리 못 찾음, 0.01초"},
        {"just too wide", CustomSlot::busy, {69, 40, 69, 40, std::make_pair(20, 18), 5, std::nullopt, 0},
         "바쁠 때: p.jpg 69x40, 잘라낸 69x40, 스프라이트 20x18, 색 5개, 머리 못 찾음, 0.00초"},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterMaker::pictureLine(c.slot, "p.jpg", c.facts), c.line) << c.name;
}

TEST(CharacterMaker, PhotosBecomeCutOutsSheetsAndMenuBarStrips) {
    const test::TempFolder root;
    const auto rest = root.path() / "rest.png", normal = root.path() / "normal.png";
    writePNG(subject(320, 240, {230, 230, 230}), rest);
    writePNG(subject(160, 120, {200, 220, 240}), normal);
    // Neither level exists yet, so the run has to make the parents too.
    const auto folder = root.path() / "made" / "here";
    // Two pictures, so the first fills rest and the second normal.
    const auto run = make({"--make-character", folder.string(), rest.string(), normal.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto printed = lines(run.out);
    ASSERT_EQ(printed.size(), 2u) << run.out;
    EXPECT_TRUE(startsWith(printed[0], "쉴 때: " + rest.string() + " 320x240, 잘라낸 ")) << printed[0];
    EXPECT_TRUE(startsWith(printed[1], "평소: " + normal.string() + " 160x120, 잘라낸 ")) << printed[1];
    for (const char* name : {"cutout-rest.png", "cutout-normal.png", "sheet.png", "sheet-rim.png", "menubar-light@1x.png",
                             "menubar-light@2x.png", "menubar-dark@1x.png", "menubar-dark@2x.png", "menubar-rim-light@1x.png",
                             "menubar-rim-light@2x.png", "menubar-rim-dark@1x.png", "menubar-rim-dark@2x.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    // The busy slot had no picture, so no cut-out may be written for it.
    EXPECT_FALSE(fs::exists(folder / "cutout-busy.png"));
    // Seven rows, 1216 pixels, though only two pictures were given: the sheet's height does not
    // depend on how many there are.
    EXPECT_EQ(test::pngSize(test::readFile(folder / "sheet.png")).second, 172 * 7 + 12);
}

TEST(CharacterMaker, APictureThatIsNoImageFailsAfterTheSlotsBeforeIt) {
    const test::TempFolder root;
    const auto good = root.path() / "good.png", bad = root.path() / "bad.png";
    writePNG(subject(160, 120, {230, 230, 230}), good);
    test::writeFile(bad, "not a picture");
    // The bad picture is second of three, so it falls in the normal slot. The third names no file
    // and would fail as well; finding bad.png in the message shows that the pictures are taken in
    // order.
    const auto run = make({"--make-character", root.path().string(), good.string(), bad.string(), "ignored.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(startsWith(run.err, "실패: ")) << run.err;
    EXPECT_NE(run.err.find(bad.string()), std::string::npos) << run.err;
    // The first slot's cut-out is written before the second picture is read and stays after the
    // failure. The sheet needs all the pictures, so there is none.
    EXPECT_TRUE(fs::exists(root.path() / "cutout-rest.png"));
    EXPECT_FALSE(fs::exists(root.path() / "sheet.png"));
}

// A run that fails before it writes anything takes away the folders it made for the result, and
// only those: a folder that was there already stays, empty or not.
TEST(CharacterMaker, AFailedMakingLeavesNoFolderItMadeEmpty) {
    const test::TempFolder root;
    const auto bad = root.path() / "bad.png";
    test::writeFile(bad, "not a picture");
    fs::create_directories(root.path() / "kept");
    // One level, three new levels, a new folder inside an old one, and the old one itself, which
    // is empty and must still stay.
    for (const char* folder : {"new", "a/b/c", "kept/new", "kept"}) {
        const auto run = make({"--make-character", (root.path() / folder).string(), bad.string()});
        EXPECT_EQ(run.status, 1) << folder;
        std::vector<std::string> folders;
        // The whole tree is listed after each run, so a leftover parent such as "a" or "a/b" shows
        // up too. bad.png is no folder and is left out.
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            if (entry.is_directory()) folders.push_back(fs::relative(entry.path(), root.path()).string());
        }
        EXPECT_EQ(folders, std::vector<std::string>{"kept"}) << folder;
    }
}

TEST(CharacterMaker, ChatGPTDrawsThenTheMakingRunsOnItsDrawings) {
    const MakerCodex codex;
    const test::TempFolder root;
    const auto photo = root.path() / "photo.png";
    writePNG(subject(320, 240, {230, 230, 230}), photo);
    const auto folder = root.path() / "out";
    // The option stands between the folder and the photo, so this run also covers taking it out of
    // the middle.
    const auto run = make({"--make-character-chatgpt", folder.string(), "--codex", codex.path(), photo.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto printed = lines(run.out);
    // Three progress lines, the finish line and three picture lines make seven, read below as 0 to
    // 6. More may follow, such as a note that a figure was turned.
    ASSERT_GE(printed.size(), 7u) << run.out;
    EXPECT_EQ(printed[0], "내 ChatGPT가 그리는 중… (1/3)");
    EXPECT_EQ(printed[2], "내 ChatGPT가 그리는 중… (3/3)");
    EXPECT_TRUE(startsWith(printed[3], "AI 그림 3장, ")) << printed[3];
    // 256x256 is the size of the drawing; the photo is 320x240. So the making worked on what Codex
    // drew.
    EXPECT_TRUE(startsWith(printed[4], "쉴 때: " + (folder / "ai-rest.png").string() + " 256x256, ")) << printed[4];
    EXPECT_TRUE(startsWith(printed[6], "바쁠 때: " + (folder / "ai-busy.png").string())) << printed[6];
    for (const char* name : {"ai-rest.png", "ai-normal.png", "ai-busy.png", "cutout-busy.png", "sheet-rim.png", "menubar-rim-dark@2x.png"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
}

TEST(CharacterMaker, ClaudeDrawsFramesThatBecomeTheCharactersFiles) {
    struct StoreBack {
        std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
        // Runs on an early return from an ASSERT too, so later tests find the settings store they
        // had before. It is declared before the rest and so is undone last.
        ~StoreBack() { AppDefaults::setStore(before); }
    } storeBack;
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());  // not the user's settings
    const testsupport::ScopedVariable login{"MARLO_CLAUDE_CLI_LOGIN", "1"};  // Claude Code's own login: no keyring needed
    // Used only for its KETTLEMOOR_RESOURCES; the script that plays Codex is not run here.
    const MakerCodex resources;                  // the style guide the program ships
    const FakeClaudeCode claude;
    const test::TempFolder root;
    const auto photo = root.path() / "photo.png";
    writePNG(subject(320, 240, {230, 230, 230}), photo);
    const auto folder = root.path() / "out";
    const auto run = make({"--make-character-claude", folder.string(), photo.string(), "--claude", claude.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto printed = lines(run.out);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(startsWith(printed.front(), "내 Claude가 그리는 중… (1/")) << run.out;
    // The finish line ends with the seconds taken.
    const std::string finish = CharacterMaker::claudeFinishLine(FakeClaudeCode::art(), 0);
    // Built with 0 seconds and cut after the last comma and space, so the colours and frame counts
    // must match while the time may be anything.
    EXPECT_TRUE(startsWith(printed.back(), finish.substr(0, finish.rfind(", ") + 2))) << run.out;
    // The frames must come through drawing, refining and writing unchanged.
    EXPECT_EQ(tessel::FrameArt::parse(test::readFile(folder / "frames.json")), FakeClaudeCode::art());
    for (const char* name : {"sheet.png", "menubar-dark@2x.png"}) EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
}

TEST(CharacterMaker, ChatGPTDrawingsMustFitTheSlots) {
    struct Case { Strings draws; int status; std::vector<std::string> missing; std::vector<const char*> files; };
    // Busy alone cannot fill the slots: the run fails, but the drawing that did come stays in the
    // folder. Normal alone is enough, so the run succeeds and still reports the two that are
    // missing.
    const Case cases[] = {
        {{"busy"}, 1, {"쉴 때 그림이 오지 않았어요", "평소 그림이 오지 않았어요"}, {"ai-busy.png"}},
        {{"normal"}, 0, {"쉴 때 그림이 오지 않았어요", "바쁠 때 그림이 오지 않았어요"}, {"ai-normal.png", "cutout-normal.png", "sheet.png"}},
    };
    for (const auto& c : cases) {
        const MakerCodex codex;
        codex.draws(c.draws);
        const test::TempFolder root;
        const auto photo = root.path() / "photo.png";
        writePNG(subject(160, 120, {230, 230, 230}), photo);
        const auto run = make({"--make-character-chatgpt", root.path().string(), photo.string(), "--codex", codex.path()});
        EXPECT_EQ(run.status, c.status) << c.draws.front() << run.err;
        const auto printed = lines(run.out);
        for (const auto& line : c.missing) {
            // Looked for anywhere in the output, since progress lines may stand before and between
            // them.
            EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << c.draws.front() << ": " << line;
        }
        for (const auto* name : c.files) EXPECT_TRUE(fs::exists(root.path() / name)) << c.draws.front() << ": " << name;
        if (c.status == 1) {
            EXPECT_EQ(run.err, "실패: AI 그림이 일부만 와서 칸을 맞출 수 없어요. 다시 해 주세요.\n");
            // The drawing was refused before any cutting out began.
            EXPECT_FALSE(fs::exists(root.path() / "cutout-busy.png"));
        }
    }
}

TEST(CharacterMaker, ChatGPTRefusesTwoPhotosBeforeCodexRuns) {
    const MakerCodex codex;
    const test::TempFolder root;
    const auto photo = root.path() / "photo.png";
    writePNG(subject(160, 120, {230, 230, 230}), photo);
    const auto ran = root.path() / "codex-ran";
    const auto tattler = root.path() / "tattler";
    test::writeFile(tattler, "#!/bin/sh\ntouch '" + ran.string() + "'\nexec '" + codex.path() + "' \"$@\"\n");
    ::chmod(tattler.c_str(), 0755);
    const auto folder = root.path() / "out";
    // Two photos, which fit neither the single normal slot nor all three.
    const auto run = make({"--make-character-chatgpt", folder.string(), photo.string(), photo.string(), "--codex",
                           tattler.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "실패: ChatGPT로 그릴 때는 사진을 한 장(평소)이나 세 장(쉴 때, 평소, 바쁠 때) 주세요\n");
    EXPECT_FALSE(fs::exists(ran)) << "Codex was asked";
    EXPECT_FALSE(fs::exists(folder)) << "the folder the run made stays after its failure";
}

TEST(CharacterMaker, ChatGPTWithoutCodexFailsWithItsNote) {
    const test::TempFolder root;
    const auto photo = root.path() / "photo.png";
    writePNG(subject(160, 120, {230, 230, 230}), photo);
    // The path names a file that was never made, so the run ends at looking for Codex.
    const auto run = make({"--make-character-chatgpt", root.path().string(), photo.string(), "--codex",
                           (root.path() / "no-codex").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "실패: 이 컴퓨터에 Codex(ChatGPT)가 없어요. Codex를 설치하고 ChatGPT로 로그인하면 쓸 수 있어요.\n");
}

namespace {

// A cut-out person 520 x 520, head, neck and shirt in one piece, whose shirt runs far out to the
// right, so that the head stands left of the figure's middle: with a face drawn in greys as the
// face cascade knows faces, or with a plain head of hair and skin.
tessel::RGBAImage leaningPerson(bool face) {
    Bitmap person(520, 520);
    // The shirt spans x 60 to 500, with its middle at 280, while the neck's middle is at 150: the
    // head sits 130 pixels left of it. The neck reaches down to y 240, ten rows into the shirt, so
    // the parts join into one figure.
    test::paintRect(person, 60, 230, 440, 290, {40, 60, 160, 255});
    test::paintRect(person, 130, 180, 40, 60, test::grey(170));
    test::paintGreyHead(person, face);
    return person.image();
}

}  // namespace

// The silhouettes lean left alike; only the one with no face looking out is said to look left
// and turned.
TEST(CharacterMaker, OnlyAFigureWithNoFaceLookingOutIsTurnedAsLookingLeft) {
    // Compared with whole printed lines, so it has to match the maker's wording exactly.
    const std::string turned = "왼쪽을 보는 것 같아 좌우를 뒤집었어요";
    // Only the face changes between the two rounds, so a different outcome can come from nothing
    // but the face being found.
    for (const bool face : {true, false}) {
        const test::TempFolder root;
        const auto picture = root.path() / "person.png";
        writePNG(leaningPerson(face), picture);
        const auto run = make({"--make-character", (root.path() / "made").string(), picture.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto printed = lines(run.out);
        const bool said = std::find(printed.begin(), printed.end(), turned) != printed.end();
        EXPECT_EQ(said, !face) << (face ? "a face looking out" : "a plain head") << ":\n" << run.out;
    }
}
