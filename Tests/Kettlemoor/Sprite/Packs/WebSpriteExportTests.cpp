/*
 * Checks the export of characters as web sprite sheets from the smallest step to the whole
 * command. WebSprites::rows lists the motions, sheet lays their frames out in a grid with one row
 * per motion, and both pairs a text with its translation. exportAll writes the sheets and
 * index.json to a folder, and the last test reaches the same export through runFolderMode.
 * Expected sizes come from cells of 34 x 20 pixels.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Sprite/Custom/MakeCommands.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/main/Startup.hpp"
#include "Kettlemoor/Sprite/Packs/WebSpriteExport.hpp"
#include "PetSheetFixtures.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewFixtures.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

using namespace kettlemoor;
using tessel::ExtraMotion;
namespace fs = std::filesystem;

namespace {

// Keeps the order of the rows, so comparing the keys also checks where each motion is placed.
std::vector<std::string> keys(const std::vector<WebSprites::Row>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) list.push_back(row.key);
    return list;
}

// Gives seven poses the same number of identical frames; the value 9 shows up as red 09 in the
// sheet test.
tessel::PoseFrames poses(std::size_t frames) { return tessel::PoseFrames(7, std::vector<tessel::Frame>(frames, test::solidFrame(34, 20, 9))); }

}  // namespace

TEST(WebSprites, RowsArePosesThenTheExtrasThatHaveFrames) {
    const auto frame = test::solidFrame(34, 20, 1);
    // special is passed before eat but comes after it in the result, so the order is not the
    // caller's. hungry has an empty frame list and gets no row.
    const auto rows = WebSprites::rows(poses(2), {{ExtraMotion::special, {frame}}, {ExtraMotion::eat, {frame}},
                                                  {ExtraMotion::hungry, {}}});
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"lying", "slowWalk", "walk", "fastWalk", "run", "sprint",
                                                     "exhausted", "eat", "special"}));
    // Rows 0 to 6 are the poses, so eat is row 7 and special row 8.
    EXPECT_DOUBLE_EQ(rows[7].seconds, 0.22);
    EXPECT_DOUBLE_EQ(rows[8].seconds, 0.12);
    // Durations are expected in whole milliseconds, so the timing is rounded to three decimals
    // before comparing.
    EXPECT_DOUBLE_EQ(rows[0].seconds, std::round(tessel::FrameTiming::pose(tessel::DogPose::lying, 0) * 1000) / 1000);
    EXPECT_DOUBLE_EQ(rows[6].seconds, std::round(tessel::FrameTiming::pose(tessel::DogPose::exhausted, 0.92) * 1000) / 1000);
}

TEST(WebSprites, SheetCopiesOnlyFramesOfTheCellSize) {
    auto rows = WebSprites::rows(poses(1), {{ExtraMotion::eat, std::vector<tessel::Frame>(6, test::solidFrame(34, 20, 7))}});
    // Row 2 is walk. Its only frame becomes twice the cell size, which must neither be copied nor
    // widen the sheet.
    rows[2].frames = {test::solidFrame(68, 40, 200)};
    const auto sheet = WebSprites::sheet(rows);
    // The longest row is eat with 6 frames, so the width is 6 x 34 = 204. Seven poses and eat make
    // 8 rows, so the height is 8 x 20 = 160.
    EXPECT_EQ(sheet.width, 204);
    EXPECT_EQ(sheet.height, 160);
    // Cells are found by position: y 45 lies in row 2, which covers 40 to 59, and x 40 lies in the
    // second column, which starts at 34.
    EXPECT_EQ(test::pixelAt(sheet, 0, 0), "#090000/255");
    EXPECT_EQ(test::pixelAt(sheet, 5, 45), "#000000/0");       // walk's double frame leaves its cell clear
    EXPECT_EQ(test::pixelAt(sheet, 40, 5), "#000000/0");       // beyond lying's one frame
    EXPECT_EQ(test::pixelAt(sheet, 203, 159), "#070000/255");  // eat's sixth frame
    EXPECT_EQ(rows[2].frames.size(), 1u);
}

TEST(WebSprites, TextsCarryTheirKoreanSourceAndEnglishTranslation) {
    const tessel::Localizer::Table english{{"마를로", "Marlo"}};
    struct Case { std::string text; tessel::Localizer::Table table; nlohmann::json expected; };
    // The lookup works from either language. A text the table does not know, or any text with an
    // empty table, stands for both.
    const Case cases[] = {
        {"마를로", english, {{"ko", "마를로"}, {"en", "Marlo"}}},
        {"Marlo", english, {{"ko", "마를로"}, {"en", "Marlo"}}},  // the program runs in English
        {"멍", english, {{"ko", "멍"}, {"en", "멍"}}},
        {"마를로", {}, {{"ko", "마를로"}, {"en", "마를로"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(WebSprites::both(c.text, c.table), c.expected) << c.text;
}

TEST(WebSprites, ExportWritesASheetPerCharacterAndASortedCompactIndex) {
    const test::TempFolder root;
    // An older index is already there, so the export has to replace it rather than fail or append;
    // otherwise the parse below would not succeed.
    test::writeFile(root.path() / "index.json", "old");
    std::ostringstream out;
    WebSprites::exportAll(root.path(), out, {});
    const auto text = test::readFile(root.path() / "index.json");
    const auto index = nlohmann::json::parse(text);
    // nlohmann's default objects keep their keys sorted and dump() without arguments adds no white
    // space, so writing the parsed index again gives the same bytes only if the file had that
    // form.
    EXPECT_EQ(index.dump(), text);  // sorted keys, no white space
    EXPECT_EQ(index["version"], 1);
    EXPECT_EQ(index["frame"], (nlohmann::json{{"w", 34}, {"h", 20}}));
    const auto count = tessel::DogProfile::presets().size() + tessel::CatProfile::presets().size() +
                       OriginalCharacterSet2::all().size();
    // Asserted, not merely expected, because the checks below index into the list.
    ASSERT_EQ(index["characters"].size(), count);
    EXPECT_EQ(out.str(), "캐릭터 " + std::to_string(count) + "개를 " + root.path().string() + "에 썼어요\n");

    const auto& dog = index["characters"][0];
    EXPECT_EQ(dog["id"], "dog-" + tessel::DogProfile::presets()[0].id);
    EXPECT_EQ(dog["kind"], "dog");
    EXPECT_EQ(dog["voice"], "bark");
    EXPECT_FALSE(dog.contains("special"));
    EXPECT_EQ(dog["rows"].size(), 9u);  // seven poses, hungry and eat
    // The export ran with an empty last argument, so no translation is found and both languages
    // carry the same text.
    EXPECT_EQ(dog["name"]["ko"], dog["name"]["en"]);
    for (const auto& character : index["characters"]) {
        const auto sheet = test::readFile(root.path() / character["sheet"].get<std::string>());
        // Starts at 1, so a sheet is expected to be at least one cell wide even if its rows are
        // empty.
        std::size_t longest = 1;
        for (const auto& row : character["rows"]) longest = std::max(longest, row["n"].get<std::size_t>());
        // The sheet has to match its index entry: a character with 9 rows, the longest of 6
        // frames, needs 204 x 180 pixels.
        EXPECT_EQ(test::pngSize(sheet), std::make_pair(34 * static_cast<int>(longest), 20 * static_cast<int>(character["rows"].size())))
            << character["id"];
    }
    // The original characters come after the dogs and cats, so the last entry is one of them and
    // carries the special motion and blurb.
    const auto& last = index["characters"].back();
    EXPECT_EQ(last["kind"], "original");
    EXPECT_EQ(last["voice"], "chirp");
    EXPECT_TRUE(last.contains("special"));
    EXPECT_TRUE(last.contains("blurb"));
}

TEST(WebSprites, FolderModeMakesTheFolderAndExportsIntoIt) {
    const test::TempFolder root;
    // Neither web nor sprites exists yet, so the mode has to make both levels before exporting.
    const fs::path folder = root.path() / "web" / "sprites";
    const Mode mode{"--export-web-sprites", ModeKind::folder, {}, {}, exportWebSpritesCommand};
    std::ostringstream err;
    // The command line includes the program name, and the empty lambda fills the callback with
    // nothing to do. Success means status 0 and no text on the error stream.
    EXPECT_EQ(runFolderMode(mode, Arguments({"Kettlemoor", "--export-web-sprites", folder.string()}), err, [] {}), 0);
    EXPECT_TRUE(err.str().empty()) << err.str();
    EXPECT_TRUE(fs::is_regular_file(folder / "index.json"));
    EXPECT_TRUE(fs::is_regular_file(folder / "dog-marlo.png"));
}
