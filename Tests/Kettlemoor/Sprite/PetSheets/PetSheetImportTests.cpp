/*
 * Imports small drawn pet sheets and checks the packs that come out. source() draws the chosen
 * cells, GPTPet::importPack writes a pack folder under a root and returns it loaded, and the tests
 * compare the loaded frames, the manifest and the files on disk. Because each drawn column has its
 * own red, a frame in the pack can be traced back to its cell. The later tests turn to what
 * surrounds the mapping: pack names and ids, replacing an earlier pack, staging folders left by
 * ended imports, and the printed output of the command.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/PackCommands.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"

using namespace kettlemoor;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Cells are given as row and column. The default id lets a test that is only about pictures leave
// out the naming, and without a display name the pack is called after the id.
GPTPet::Source source(const std::vector<test::DrawnCell>& drawn, std::optional<std::string> id = "bori",
                      std::optional<std::string> name = std::nullopt) {
    return {test::sheetPicture(test::smallWidth, test::smallHeight, drawn), std::move(id), std::move(name)};
}

nlohmann::json manifestOf(const fs::path& pack) { return nlohmann::json::parse(test::readFile(pack / "pack.json")); }

// Which sheet cell a frame was drawn from: the red of its figure (rows are drawn with reds 100,
// 110, ... by column), and whether the figure stands in the mirrored half.
std::vector<std::pair<int, bool>> origins(const std::vector<tessel::Frame>& frames) {
    // Expects frames of 272 x 160 pixels. Only fully opaque pixels count, so the soft edges left
    // by scaling, whose red may be mixed, do not decide the result.
    std::vector<std::pair<int, bool>> found;
    for (const auto& frame : frames) {
        int leftmost = 272, red = -1;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 272; ++x) {
                const auto* pixel = &frame[(static_cast<std::size_t>(y) * 272 + x) * 4];
                if (pixel[3] == 255 && x < leftmost) leftmost = x, red = pixel[0];
            }
        }
        // Adding 5 before the division rounds to the nearest column, so a red that scaling shifted
        // a little still fits: 118 gives 23 / 10 = 2, and 113 gives 18 / 10 = 1. A frame with no
        // opaque pixel gives -9, which matches no column.
        found.emplace_back((red - 100 + 5) / 10, leftmost > 136);
    }
    return found;
}

// Poses index the art by their raw value.
std::size_t count(const CharacterPack& pack, tessel::DogPose pose) {
    return pack.art().poseRGBA[static_cast<std::size_t>(tessel::rawValue(pose))].size();
}

}  // namespace

TEST(PetSheetImport, MapsRowsOntoPosesWithTheirFallbacks) {
    using tessel::DogPose;
    struct Case {
        const char* name;
        std::vector<int> rows;
        std::map<DogPose, std::size_t> counts;
        bool hungry;
        std::vector<std::size_t> specials;
    };
    // The frame counts tell the source rows apart. In the full sheet rows 3, 4 and 8 give special
    // takes of 4, 5 and 6 frames, so {5, 6} means that row 3 gave none. Where row 0 is not drawn,
    // lying has 8 frames and not its usual 6, which shows the fallback. Poses that a case does not
    // list are not checked.
    const Case cases[] = {
        {"only row 5", {5}, {{DogPose::lying, 8}, {DogPose::walk, 8}, {DogPose::sprint, 8}, {DogPose::exhausted, 8}}, false, {}},
        {"row 1 empty, row 2 full", {2, 0}, {{DogPose::lying, 6}, {DogPose::slowWalk, 8}, {DogPose::sprint, 8}}, false, {}},
        {"everything", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {{DogPose::lying, 6}, {DogPose::run, 8}, {DogPose::sprint, 6}}, true, {4, 5, 6}},
        {"specials in rows 4 and 8", {1, 4, 8}, {{DogPose::lying, 8}}, false, {5, 6}},
    };
    for (const auto& c : cases) {
        const TempFolder root;
        std::vector<test::DrawnCell> drawn = test::fullRows(c.rows);
        const auto pack = GPTPet::importPack(source(drawn), root.path());
        for (const auto& [pose, expected] : c.counts) EXPECT_EQ(count(*pack, pose), expected) << c.name;
        EXPECT_EQ(pack->frames(tessel::ExtraMotion::hungry).has_value(), c.hungry) << c.name;
        std::vector<std::size_t> specials;
        for (const auto& take : pack->extraVariants(tessel::ExtraMotion::special)) specials.push_back(take.size());
        EXPECT_EQ(specials, c.specials) << c.name;
    }
}

TEST(PetSheetImport, MirrorsRowTwoWhereRowOneIsChosenButEmpty) {
    const TempFolder root;
    auto pet = source(test::fullRows({2, 7}));
    // A pixel at the right of one cell widens the shared box, so every figure stands at its left.
    pet.image.bytes[(static_cast<std::size_t>(7 * 13 + 1) * test::smallWidth + 5 * 12 + 10) * 4 + 3] = 255;
    const auto pack = GPTPet::importPack(pet, root.path());
    const auto& art = pack->art();
    const auto walk = origins(art.poseRGBA[static_cast<std::size_t>(tessel::rawValue(tessel::DogPose::walk))]);
    ASSERT_EQ(walk.size(), 8u);
    // Each frame keeps its column, and its figure stands in the right half: the cells are flipped
    // one by one and their order stays as it was. Sprint has a row of its own and must not be
    // flipped.
    for (std::size_t i = 0; i < walk.size(); ++i) EXPECT_EQ(walk[i], std::pair(static_cast<int>(i), true)) << i;
    const auto sprint = origins(art.poseRGBA[static_cast<std::size_t>(tessel::rawValue(tessel::DogPose::sprint))]);
    EXPECT_EQ(sprint.front(), std::pair(0, false));  // row 7 itself
}

TEST(PetSheetImport, WritesAPackTheReaderLoads) {
    const TempFolder root;
    // The Packs folder does not exist yet, so the import has to create it.
    const auto pack = GPTPet::importPack(source({{0, 0}, {1, 0}, {1, 1}, {4, 0}, {4, 1}, {8, 0}}), root.path() / "Packs");
    const fs::path folder = root.path() / "Packs" / pack->id();
    const auto manifest = manifestOf(folder);
    EXPECT_EQ(manifest["version"], 1);
    // Eight pixels for each cell of the 34 x 20 art grid, which gives the frame width of 272
    // checked below.
    EXPECT_EQ(manifest["density"], 8);
    EXPECT_EQ(manifest["smooth"], true);
    EXPECT_EQ(manifest["blurb"], "ChatGPT 펫 시트에서 가져왔어요");
    EXPECT_EQ(manifest["special"], "점프");
    // The whole object is compared, so a time written for another pose would fail as well.
    EXPECT_EQ(manifest["seconds"], nlohmann::json({{"lying", 0.18}, {"special", 0.17}, {"sprint", 0.14}, {"exhausted", 0.15}}));
    EXPECT_EQ(manifest["frames"]["lying"], 1);  // a single frame stays single only here
    // Row 8 has one drawn cell, yet its take holds two frames: a lone frame is doubled everywhere
    // but in lying. The file ending in -1 is that second frame, as numbering starts at 0.
    EXPECT_EQ(manifest["frames"]["special.2"], 2);
    EXPECT_FALSE(manifest["frames"].contains("hungry"));
    EXPECT_TRUE(fs::exists(folder / "frames" / "special.2-1.png"));
    EXPECT_EQ(pack->art().pixelWidth(), 272);
    EXPECT_TRUE(pack->smooth());
    EXPECT_EQ(pack->specialTitle(), "점프");
}

TEST(PetSheetImport, NamesThePackFromTheDisplayNameThenTheID) {
    struct Case { std::optional<std::string> id, displayName; std::string name; };
    // A display name is trimmed and wins over the id. One that is only spaces does not fall back
    // to the id but to the default name, the same one used when both are absent. Names are cut to
    // 40 characters.
    const Case cases[] = {
        {"bori", "  보리  ", "보리"},
        {"bori", std::nullopt, "bori"},
        {"bori", "   ", "ChatGPT 펫"},
        {std::nullopt, std::nullopt, "ChatGPT 펫"},
        {"x", std::string(45, 'a'), std::string(40, 'a')},
    };
    for (const auto& c : cases) {
        const TempFolder root;
        EXPECT_EQ(GPTPet::importPack(source({{0, 0}}, c.id, c.displayName), root.path())->displayName(), c.name)
            << c.displayName.value_or("(none)");
    }
}

TEST(PetSheetImport, PackIDsAreSlugsThatNeverMergeDifferentTexts) {
    struct Case { std::optional<std::string> text; std::string id; };
    // Texts that already are short slugs keep their exact form after the prefix, so their ids can
    // be read and foreseen.
    const Case cases[] = {
        {"bori", "pack-gpt-bori"},
        {"my-cute-pet-2", "pack-gpt-my-cute-pet-2"},
        {std::string(30, 'a'), "pack-gpt-" + std::string(30, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(GPTPet::packID(c.text), c.id) << c.text.value_or("(none)");

    // Many of these shorten to the same slug, such as "My Cute Pet!" and "my cute pet", or the two
    // Korean names, which have no letters a slug can keep. Two pets with one id would overwrite
    // each other's pack.
    const std::optional<std::string> others[] = {"My Cute Pet!", "my cute pet", "Ünïcode Pet", "보리", "콩이", "",
                                                 std::string(50, 'a'), "pet", "Bori", "bori!"};
    // Starts with the id of plain "bori", so that "Bori" and "bori!" have to differ from it too.
    std::set<std::string> ids{"pack-gpt-bori"};
    for (const auto& text : others) {
        const std::string id = GPTPet::packID(text);
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_EQ(GPTPet::packID(text), id) << "the same text gives the same id";
        // The prefix takes 9 of the 45 characters, so the text of 50 letters has to be shortened
        // and still stay distinct.
        EXPECT_LE(id.size(), 45u) << id;
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << id;
    }
    // Letters outside ASCII turn into separators and a leading one is dropped: "Ünïcode Pet"
    // becomes "n-code-pet". If nothing remains, "pet" stands in. After the double hyphen comes the
    // part that keeps such ids apart.
    EXPECT_TRUE(GPTPet::packID("Ünïcode Pet").starts_with("pack-gpt-n-code-pet--"));
    EXPECT_TRUE(GPTPet::packID("보리").starts_with("pack-gpt-pet--"));
    EXPECT_EQ(GPTPet::packID(std::nullopt), GPTPet::packID(""));
}

TEST(PetSheetImport, TwoKoreanPetsGetTwoPacks) {
    const TempFolder root;
    GPTPet::importPack(source({{0, 0}}, "보리"), root.path());
    GPTPet::importPack(source({{0, 0}}, "콩이"), root.path());
    // With a shared id the second import would have replaced the first, and only one pack would
    // load.
    EXPECT_EQ(CharacterPack::loadAll(root.path()).size(), 2u);
}

TEST(PetSheetImport, ImportingAgainReplacesThePackOnlyOnceTheNewOneLoads) {
    const TempFolder root;
    const auto first = GPTPet::importPack(source(test::fullRows({1})), root.path());
    const fs::path folder = root.path() / first->id();
    // A file the importer does not write marks the old folder: while it exists the pack has not
    // been replaced, and once it is gone the folder was swapped as a whole and not merged.
    test::writeFile(folder / "left-over.txt", "x");

    // A sheet with nothing drawn cannot become a pack. The failure must come before the old folder
    // is touched.
    EXPECT_THROW(GPTPet::importPack(source({}), root.path()), GPTPet::Failure);
    EXPECT_TRUE(fs::exists(folder / "left-over.txt"));

    const auto second = GPTPet::importPack(source(test::fullRows({5})), root.path());
    EXPECT_EQ(second->id(), first->id());
    EXPECT_FALSE(fs::exists(folder / "left-over.txt"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root.path())) names.push_back(entry.path().filename().string());
    // The pack is the only thing in the root, so the staging folder and the replaced pack are both
    // gone.
    EXPECT_EQ(names, std::vector<std::string>{first->id()});
    EXPECT_EQ(manifestOf(folder)["frames"]["exhausted"], 8);
}

// An import ended midway leaves its staging folder; the next import (or the start) removes it, but
// not the folder of an import still at work, which holds it locked, nor what a link leads to.
TEST(PetSheetImport, TheNextImportRemovesWhatAnEndedImportLeft) {
    const TempFolder root;
    const fs::path stale = root.path() / ".import-Ab12Cd";
    test::writeFile(stale / "pack-gpt-bori" / "frames" / "walk-0.png", "part");
    const fs::path busy = root.path() / ".import-Ef34Gh";
    fs::create_directories(busy);
    const int held = ::open(busy.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so the importer's own attempt to lock this
    // folder fails even within the same process. That lets the test play the part of another
    // import at work.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const TempFolder elsewhere;
    test::writeFile(elsewhere.path() / "kept.txt", "x");
    // The link's name has the same form as a staging folder's. Removing through it would delete
    // kept.txt in a folder the importer does not own.
    fs::create_directory_symlink(elsewhere.path(), root.path() / ".import-Ij56Kl");

    const auto pack = GPTPet::importPack(source(test::fullRows({1})), root.path());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(busy)) << "an import at work keeps its folder";
    EXPECT_TRUE(fs::exists(elsewhere.path() / "kept.txt")) << "a link is not followed";
    EXPECT_TRUE(fs::exists(root.path() / pack->id() / "pack.json"));

    ::close(held);
    // Closing the descriptor released the lock, so the formerly busy folder now counts as left
    // over, and it is the only one. A root that does not exist gives 0 and does not throw.
    EXPECT_EQ(GPTPet::removeLeftovers(root.path()), 1u);
    EXPECT_FALSE(fs::exists(busy));
    EXPECT_EQ(GPTPet::removeLeftovers(root.path() / "missing"), 0u);
}

TEST(PetSheetImport, CommandPrintsWhatThePackHolds) {
    const TempFolder temp;
    test::writeFile(temp.path() / "pet" / "pet.json", R"({"id":"mochi","displayName":"모찌"})");
    test::writeFile(temp.path() / "pet" / "spritesheet.png", test::sheetPNG(test::fullRows({0, 1, 3, 8})));
    struct Case { std::vector<std::string> arguments; int status; std::string out, err; };
    // The three statuses are 0 for an import, 2 for wrong usage and 1 for a sheet that cannot be
    // read. In the first case the takes of 4 and 6 frames come from rows 3 and 8, and poses whose
    // own rows are not drawn still have frames through their fallbacks.
    const Case cases[] = {
        {{"--import-gpt-pet", (temp.path() / "pet").string(), (temp.path() / "Packs").string()}, 0,
         "pack-gpt-mochi · 모찌 · lying 6 slowWalk 8 walk 8 fastWalk 8 run 8 sprint 8 exhausted 6 · special [4, 6]\n", ""},
        {{"--import-gpt-pet", (temp.path() / "pet").string()}, 2, "",
         "사용법: Kettlemoor --import-gpt-pet <시트|펫 폴더|zip> <팩 폴더>\n"},
        {{"--import-gpt-pet", (temp.path() / "nothing.png").string(), (temp.path() / "Packs").string()}, 1, "",
         "실패: 파일을 읽지 못했어요.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> all{"Kettlemoor"};
        all.insert(all.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out, err;
        EXPECT_EQ(runImportGPTPet(Arguments(all), out, err), c.status) << c.arguments.size();
        // Both streams are compared in full, so a success may print nothing as an error, and a
        // failure nothing as a result.
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}
