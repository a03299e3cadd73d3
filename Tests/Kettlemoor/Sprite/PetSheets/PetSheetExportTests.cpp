/*
 * Exports characters as pet sheets and checks the plan, the pixels, the written folder and the
 * command line. A BoxCharacter supplies frames of known size and colour; exportable() wraps it so
 * that GPTPet can ask for a DogSpriteCache at the pixel size it wants. From there a test takes
 * GPTPet::plan, which chooses a frame for each cell, GPTPet::sheet, which draws the cells, or
 * GPTPet::exportPet, which writes the folder. The last test sends an exported pet through the
 * importer twice and compares the resulting packs byte for byte. It redirects the home folders
 * through the process environment, which is shared state, so TemporaryHome puts the old values
 * back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <sstream>

#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/PackCommands.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"

using namespace kettlemoor;
using tessel::DogPose;
using tessel::ExtraMotion;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// A pixel-art character whose every frame is an opaque rectangle of w x h art cells standing on
// the bottom row, centred; frames of one list differ in their red.
class BoxCharacter final : public AnimatedCharacter {
public:
    // The extras map holds one frame count per take, so {special, {3}} is a single take of three
    // frames. The box has to fit the 34 x 20 canvas: w up to 34 and h up to 20, or list() would
    // write outside the picture.
    BoxCharacter(std::map<DogPose, int> poses, std::map<ExtraMotion, std::vector<int>> extras, int w = 30, int h = 18)
        : poses_(std::move(poses)), extras_(std::move(extras)), w_(w), h_(h) {}

    std::string id() const override { return "box"; }
    std::string displayName() const override { return "Box"; }
    // A pose without a count gets two frames, so a test names only the poses whose length matters
    // to it.
    SpriteFrames frames(DogPose pose) const override {
        const auto found = poses_.find(pose);
        return list(found == poses_.end() ? 2 : found->second);
    }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        const auto found = extras_.find(extra);
        if (found == extras_.end()) return std::nullopt;
        // Stands for the first take only; extraVariants() gives them all. An extra that is in the
        // map needs at least one count, since front() on an empty vector is undefined.
        return list(found->second.front());
    }
    std::vector<SpriteFrames> extraVariants(ExtraMotion extra) const override {
        std::vector<SpriteFrames> takes;
        if (const auto found = extras_.find(extra); found != extras_.end()) {
            for (const int count : found->second) takes.push_back(list(count));
        }
        return takes;
    }
    PointSize imageSize() const override { return {34, 20}; }

private:
    SpriteFrames list(int count) const {
        SpriteFrames frames;
        for (int n = 0; n < count; ++n) {
            auto art = *tessel::RGBAImage::blank(34, 20);
            art.smooth = false;
            // With the default 30 x 18 box, rows 2 to 19 and columns 2 to 31 are filled. That
            // leaves two clear cells on each side and above, and none below, so the figure's own
            // extent differs from the canvas.
            for (int y = 20 - h_; y < 20; ++y) {
                for (int x = (34 - w_) / 2; x < (34 - w_) / 2 + w_; ++x) {
                    auto* pixel = &art.bytes[(static_cast<std::size_t>(y) * 34 + x) * 4];
                    pixel[0] = static_cast<std::uint8_t>(10 + n), pixel[3] = 255;
                }
            }
            frames.push_back(SpriteImage::bitmaps(34, 20, {art}));
        }
        return frames;
    }
    std::map<DogPose, int> poses_;
    std::map<ExtraMotion, std::vector<int>> extras_;
    int w_, h_;
};

// in_place fills the outer optional with an empty inner one, which is a different value from an
// empty outer optional. Writing {} or std::nullopt here would give the latter.
const std::optional<std::optional<Outfit>> noOutfit{std::in_place};

// The lambda holds the shared_ptr by value, so the character lives as long as the Exportable that
// may still ask for a cache. Each call builds a new cache for the pixel size it is given.
GPTPet::Exportable exportable(std::shared_ptr<const BoxCharacter> character, bool smooth) {
    return {"box", "Box", smooth, [character](double pixelSize) {
                return std::make_shared<const DogSpriteCache>(*character, pixelSize, RenderStyle::pixel, noOutfit);
            }};
}

// Which frame of the list each planned cell shows (-1 for none of them).
std::vector<int> indices(const std::vector<GPTPet::PlannedCell>& row, const SpriteFrames& frames) {
    std::vector<int> found;
    for (const auto& cell : row) {
        // find stops at the first equal frame, so a list with repeated frames reports the earliest
        // index.
        const auto at = std::find(frames.begin(), frames.end(), cell.frame);
        found.push_back(at == frames.end() ? -1 : static_cast<int>(at - frames.begin()));
    }
    return found;
}

// Starts inside out, so the first visible pixel sets all four sides. A cell with nothing in it
// keeps right at -1, which a test uses to recognise an empty cell.
struct Extent {
    int left = 10000, right = -1, top = 10000, bottom = -1;
};

// Cells are 192 x 208 pixels, and the result is relative to the cell with both ends included, so a
// width is right - left + 1. Row 1, column 3 covers x 576 to 767 and y 208 to 415. Pixels with an
// alpha of 16 or less do not count, which keeps the faint edges of scaling out of the measure.
Extent extentInCell(const tessel::RGBAImage& sheet, int row, int column) {
    Extent extent;
    for (int y = row * 208; y < (row + 1) * 208; ++y) {
        for (int x = column * 192; x < (column + 1) * 192; ++x) {
            if (sheet.bytes[(static_cast<std::size_t>(y) * sheet.width + x) * 4 + 3] <= 16) continue;
            extent.left = std::min(extent.left, x - column * 192), extent.right = std::max(extent.right, x - column * 192);
            extent.top = std::min(extent.top, y - row * 208), extent.bottom = std::max(extent.bottom, y - row * 208);
        }
    }
    return extent;
}

// Points HOME and the XDG folders into a temporary folder for the life of the object.
class TemporaryHome {
public:
    TemporaryHome() {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The value is copied before setenv runs, because the pointer from getenv may no
            // longer be valid afterwards. An unset variable is remembered as nullopt, which is not
            // the same as one set to an empty text.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::setenv(name, (folder_.path() / name).c_str(), 1);
        }
    }
    // Runs before the members are destroyed, so the variables no longer point into the temporary
    // folder when it goes away. Variables that were unset before are unset again.
    ~TemporaryHome() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    const fs::path& path() const { return folder_.path(); }

private:
    static constexpr const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    TempFolder folder_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Calls a command the way the program would: its name is put first, and both streams are captured.
// out and err are replaced on each call, so texts from an earlier call do not pile up.
int run(int (*mode)(const Arguments&, std::ostream&, std::ostream&), std::vector<std::string> arguments,
        std::string& out, std::string& err) {
    arguments.insert(arguments.begin(), "Kettlemoor");
    std::ostringstream o, e;
    const int status = mode(Arguments(arguments), o, e);
    out = o.str(), err = e.str();
    return status;
}

int runExport(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    // A lambda without captures converts to the plain function pointer run() takes. The store is
    // built inside it for that reason, and being empty it adds no characters of the user's.
    return run([](const Arguments& a, std::ostream& o, std::ostream& e) {
        return runExportGPTPet(a, CustomCharacterStore(), o, e);
    }, arguments, out, err);
}

// Keys are paths relative to the folder, so two packs in different places compare equal when their
// file names and contents match. Empty folders leave no trace in the map.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = test::readFile(entry.path());
    }
    return files;
}

}  // namespace

TEST(PetSheetExport, PlansRowsFromPosesAndExtrasWithTheirFallbacks) {
    // row1 lists the walk frames expected in the eight cells. The optionals name the extra a row
    // should show; where one is empty, the row has to show its pose instead.
    struct Case {
        const char* name;
        int walk;
        std::map<ExtraMotion, std::vector<int>> extras;
        std::vector<int> row1;
        std::optional<ExtraMotion> row3, row4, row6, row8;  // none: the pose fallback
    };
    // A short walk repeats: four frames give 0 to 3 twice. A long one is thinned evenly, cell i
    // showing frame i * 12 / 8 rounded down: cell 1 gives 1.5 and so 1, cell 3 gives 4.5 and so 4,
    // cell 7 gives 10.5 and so 10.
    const Case cases[] = {
        {"4-frame walk, no extras", 4, {}, {0, 1, 2, 3, 0, 1, 2, 3}, {}, {}, {}, {}},
        {"12-frame walk, one special take", 12, {{ExtraMotion::special, {3}}}, {0, 1, 3, 4, 6, 7, 9, 10},
         ExtraMotion::special, ExtraMotion::special, {}, {}},
        {"hungry and eat", 8, {{ExtraMotion::hungry, {2}}, {ExtraMotion::eat, {3}}}, {0, 1, 2, 3, 4, 5, 6, 7}, {}, {},
         ExtraMotion::hungry, ExtraMotion::eat},
    };
    for (const auto& c : cases) {
        const BoxCharacter character({{DogPose::walk, c.walk}, {DogPose::slowWalk, 3}, {DogPose::run, 5}}, c.extras);
        const DogSpriteCache cache(character, 1, RenderStyle::pixel, noOutfit);
        const auto rows = GPTPet::plan(cache);
        ASSERT_EQ(rows.size(), 11u) << c.name;
        // Asks the very cache that was planned from, so the frames can be found again by
        // comparison. An empty extra yields the frames of the pose itself.
        const auto framesOf = [&](std::optional<ExtraMotion> extra, DogPose pose) { return cache.frames(pose, extra, 0); };
        EXPECT_EQ(indices(rows[1], framesOf({}, DogPose::walk)), c.row1) << c.name;
        EXPECT_EQ(indices(rows[2], framesOf({}, DogPose::walk)), c.row1) << c.name;
        EXPECT_TRUE(std::all_of(rows[2].begin(), rows[2].end(), [](const auto& cell) { return cell.mirrored; })) << c.name;
        EXPECT_EQ(indices(rows[3], framesOf(c.row3, DogPose::slowWalk)).front(), 0) << c.name;
        EXPECT_EQ(indices(rows[4], framesOf(c.row4, DogPose::run)).front(), 0) << c.name;
        EXPECT_EQ(indices(rows[6], framesOf(c.row6, DogPose::lying)).front(), 0) << c.name;
        EXPECT_EQ(indices(rows[8], framesOf(c.row8, DogPose::slowWalk)).front(), 0) << c.name;
        // A list of just the first slow-walk frame. Index 0 in each cell therefore means that rows
        // 0 and 10 hold this one picture throughout, in 7 and 8 cells; row 10 differs only in that
        // it starts unmirrored and ends mirrored.
        const auto standing = SpriteFrames{cache.frames(DogPose::slowWalk, std::nullopt, 0).front()};
        EXPECT_EQ(indices(rows[0], standing), std::vector<int>(7, 0)) << c.name;
        EXPECT_EQ(indices(rows[10], standing), std::vector<int>(8, 0)) << c.name;
        EXPECT_FALSE(rows[10][0].mirrored);
        EXPECT_TRUE(rows[10][7].mirrored);
    }
}

TEST(PetSheetExport, ScalesTheFigureToTheCellAndStandsItSixPixelsUp) {
    struct Case { bool smooth; int width; };
    // A figure of 30 x 18 art cells: min(196 / 18, 184 / 30) = 6.13, floored for pixel art.
    const Case cases[] = {{false, 180}, {true, 184}};
    for (const auto& c : cases) {
        const auto character = std::make_shared<const BoxCharacter>(std::map<DogPose, int>{}, std::map<ExtraMotion, std::vector<int>>{});
        const auto sheet = GPTPet::sheet(exportable(character, c.smooth));
        // 8 columns of 192 and 11 rows of 208, the eleven rows that plan() returns.
        EXPECT_EQ(sheet.width, 1536);
        EXPECT_EQ(sheet.height, 2288);
        const Extent cell = extentInCell(sheet, 1, 3);
        EXPECT_NEAR(cell.right - cell.left + 1, c.width, 1) << c.smooth;
        // The figure is centred on the cell's middle, 96: the 180 pixel figure starts at 6 and the
        // 184 pixel one at 4. The one pixel of tolerance allows for rounding and for soft edges.
        EXPECT_NEAR(cell.left, 96 - c.width / 2, 1) << c.smooth;
        // 201 is the last row the figure may touch, which leaves rows 202 to 207 clear below its
        // feet.
        EXPECT_NEAR(cell.bottom, 208 - 6 - 1, 1) << c.smooth;
        EXPECT_EQ(extentInCell(sheet, 0, 7).right, -1) << "row 0 has 7 cells";
    }
}

TEST(PetSheetExport, WritesThePetFolderAndKeepsWhatElseItHolds) {
    const TempFolder folder;
    const auto character = std::make_shared<const BoxCharacter>(std::map<DogPose, int>{}, std::map<ExtraMotion, std::vector<int>>{});
    const auto pet = GPTPet::exportPet(exportable(character, false), folder.path());
    EXPECT_EQ(pet, folder.path() / "box");
    test::writeFile(pet / "notes.txt", "mine");
    test::writeFile(pet / "pet.json", "old");
    // The second export goes into a folder that already exists. It has to overwrite its own
    // pet.json, here spoiled on purpose, and leave the file it does not know.
    GPTPet::exportPet(exportable(character, false), folder.path());
    EXPECT_EQ(test::readFile(pet / "notes.txt"), "mine");
    // Parsed before comparing, so key order and spacing are free, while an additional or absent
    // key still fails.
    EXPECT_EQ(nlohmann::json::parse(test::readFile(pet / "pet.json")),
              nlohmann::json({{"id", "box"}, {"displayName", "Box"}, {"description", "브램블윅에서 온 Box"},
                              {"spriteVersionNumber", 2}, {"spritesheetPath", "spritesheet.png"}}));
    EXPECT_EQ(GPTPet::read(pet).image.width, 1536);
}

TEST(PetSheetExport, ListsDogsCatsOriginalsThenTheUsersOwn) {
    CustomCharacter unnamed("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3", "");
    // One opaque frame of 34 x 20 RGBA pixels, 2720 bytes, for each of seven poses.
    unnamed.frames.assign(7, std::vector<tessel::Frame>{tessel::Frame(34 * 20 * 4, 255)});
    const auto list = GPTPet::exportables(CustomCharacterStore({unnamed}));
    ASSERT_GE(list.size(), 2u);
    EXPECT_TRUE(list.front().id.starts_with("dog-"));
    EXPECT_FALSE(list.front().smooth);
    // The id is "my-" and the first eight hex digits of the character's own id in lower case. The
    // empty name is replaced by the default one.
    EXPECT_EQ(list.back().id, "my-0a1b2c3d");
    EXPECT_EQ(list.back().name, CustomCharacter::defaultName());
    EXPECT_FALSE(list.back().smooth);
    // A pixel size of 2 doubles the 34 x 20 canvas.
    EXPECT_EQ(list.back().make(2)->imageSize(), (PointSize{68, 40}));
}

TEST(PetSheetExport, AnUnknownIDPrintsTheIDsAndMakesNoFolder) {
    const TempFolder temp;
    std::string out, err;
    EXPECT_EQ(runExport({"--export-gpt-pet", "nobody", (temp.path() / "out").string()}, out, err), 2);
    EXPECT_TRUE(err.starts_with("사용법: Kettlemoor --export-gpt-pet <id> <폴더>\nid: dog-"));
    EXPECT_TRUE(err.ends_with("\n"));
    // The id has to be looked up before the output folder is created, or a mistyped id would leave
    // an empty folder behind.
    EXPECT_FALSE(fs::exists(temp.path() / "out"));
    EXPECT_EQ(runExport({"--export-gpt-pet", "dog-x"}, out, err), 2);
}

TEST(PetSheetExport, AnExportedPetImportsAgainIntoTheSamePack) {
    // Declared first, so the variables are redirected before the first library call and restored
    // after the other locals are gone. Its folder also holds the output of both rounds.
    const TemporaryHome home;
    const std::string id = GPTPet::exportables(CustomCharacterStore()).front().id;
    std::map<std::string, std::string> packs[2];
    // Each round exports and imports into fresh folders with the same id. A time stamp, a random
    // value or an unstable order in the written files would make the two packs differ.
    for (int round = 0; round < 2; ++round) {
        const fs::path out = home.path() / ("out" + std::to_string(round));
        const fs::path packsFolder = home.path() / ("Packs" + std::to_string(round));
        std::string printed, err;
        ASSERT_EQ(runExport({"--export-gpt-pet", id, out.string()}, printed, err), 0) << err;
        EXPECT_EQ(printed, (out / id).string() + "\n");
        ASSERT_EQ(run(runImportGPTPet, {"--import-gpt-pet", (out / id).string(), packsFolder.string()}, printed, err), 0)
            << err;
        EXPECT_TRUE(printed.ends_with(" · lying 6 slowWalk 8 walk 8 fastWalk 8 run 8 sprint 6 exhausted 8 · special [4, 5, 6]\n"))
            << printed;
        const CharacterPack pack{packsFolder / GPTPet::packID(id)};
        EXPECT_EQ(pack.specialTitle(), "인사");
        const auto& lying = pack.art().poseRGBA[0];
        // Row 0 of an exported sheet repeats one standing frame, and the lying pose is taken from
        // that row. Its frames must still be identical after being scaled and cut, or the resting
        // figure would twitch.
        EXPECT_TRUE(std::all_of(lying.begin(), lying.end(), [&](const auto& frame) { return frame == lying.front(); }));
        packs[round] = filesBelow(packsFolder / GPTPet::packID(id));
    }
    EXPECT_EQ(packs[0], packs[1]);
}
