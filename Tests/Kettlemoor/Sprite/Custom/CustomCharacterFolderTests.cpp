/*
 * Tests how a custom character is kept on disk: the JSON record, the sheet with one row of frames
 * per pose, the input pictures per slot, and the write that replaces a whole folder. The record
 * and sheet tests go out and back, encoding a value and comparing what is read with the original.
 * The refusal tests change one thing in a good input, so a refusal can be put down to that change.
 * Reading works through a descriptor of the open folder, while writing takes its path, and the
 * last tests check that a save happens completely or not at all.
 */
#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterFixtures.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterFolder.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using test::readFile;
using test::TempFolder;
using test::writeFile;

constexpr double kCreated = 1772600767;  // 2026-03-04T05:06:07Z

// Holds the folder's descriptor while a reader uses it. Used as a temporary inside a call, it
// lives until the full expression ends, so the descriptor stays valid for the whole call. The
// number from get() must not be kept beyond that. A failed open is not reported here; the
// descriptor is then -1.
struct OpenFolder {
    explicit OpenFolder(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
    tessel::FileDescriptor fd;
    int get() const { return fd.get(); }
};

TEST(CustomCharacterMeta, WritesSortedPrettyJSONInWholeSecondsThatReadsBack) {
    CustomCharacterMeta meta;
    meta.id = test::kFirstID;
    meta.name = "보리";
    meta.lightRim = true;
    meta.chibi = false;
    // The fraction is above one half, so rounding would give second 08. The text must say 07,
    // which shows that fractions are cut off.
    meta.created = kCreated + 0.75;
    meta.frameCounts = {3, 4, 4, 4, 4, 6, 6};
    meta.slots = {CustomSlot::rest, CustomSlot::busy};
    meta.look = PhotoLook{PhotoLook::Style::real, PhotoLook::Size::large, PhotoLook::Outline::bold};
    meta.aiSlots = std::vector{CustomSlot::busy};
    meta.persona = "shy";
    meta.cries = std::vector<std::string>{"멍"};

    const std::string text = meta.encoded();
    EXPECT_NE(text.find("\"created\": \"2026-03-04T05:06:07Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("\n  \"version\": 1"), std::string::npos) << "pretty-printed:\n" << text;
    // Outline, size and style belong to the nested look object, so they stand between look and
    // name; the names are sorted within each object, not across the whole text.
    const std::vector<std::string> sorted = {"aiSlots", "canvasHeight", "canvasWidth", "chibi", "created",
                                             "cries", "flipped", "frameCounts", "id", "lightRim", "look",
                                             "outline", "size", "style", "name", "persona", "slots", "version"};
    std::size_t last = 0;
    for (const auto& key : sorted) {
        // The quotes and the colon make sure that a key is found and not a value with the same
        // letters. The text opens with a brace, so even the first key lies beyond position 0.
        const auto at = text.find("\"" + key + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key << " out of order in\n" << text;
        last = at;
    }

    const auto back = CustomCharacterMeta::decoded(text);
    ASSERT_TRUE(back);
    // The record read back equals the one written except for the lost fraction of a second.
    auto expected = meta;
    expected.created = kCreated;
    EXPECT_EQ(*back, expected);
}

TEST(CustomCharacterMeta, ReadsOnlyRecordsOfTheRightShape) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        bool readable;
    };
    // Both helpers return a function that edits a record later. The key is kept as a pointer,
    // which is fine for the string literals used here; a temporary string's buffer would be gone
    // by the time the change runs.
    const auto without = [](const char* key) { return [key](json& r) { r.erase(key); }; };
    const auto with = [](const char* key, json value) { return [key, value](json& r) { r[key] = value; }; };
    // Unknown keys, later version numbers and absent optional keys are readable, so records with
    // additions still load. A required key that is missing, or a value of the wrong type, makes
    // the whole record unreadable; nothing is filled in by default. Numbers go by value: 1.0
    // passes as a version, 1.5 does not.
    const Case cases[] = {
        {"as written", [](json&) {}, true},
        {"an extra key", with("sounds", {"a.wav"}), true},
        {"version 7", with("version", 7), true},
        {"version written 1.0", with("version", 1.0), true},
        {"an id in lower case", with("id", "0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"), true},
        {"no chibi, look, kind, aiSlots, persona or cries",
         [](json& r) {
             // Some of these keys are not in the fixture to begin with; erasing an absent key does
             // nothing.
             for (const char* key : {"chibi", "look", "kind", "aiSlots", "persona", "cries"}) r.erase(key);
         },
         true},
        {"a null optional key", with("persona", nullptr), true},
        {"no version", without("version"), false},
        {"no id", without("id"), false},
        {"no name", without("name"), false},
        {"no lightRim", without("lightRim"), false},
        {"no flipped", without("flipped"), false},
        {"no created", without("created"), false},
        {"no canvasWidth", without("canvasWidth"), false},
        {"no canvasHeight", without("canvasHeight"), false},
        {"no frameCounts", without("frameCounts"), false},
        {"no slots", without("slots"), false},
        {"version as text", with("version", "1"), false},
        {"version 1.5", with("version", 1.5), false},
        {"lightRim as a number", with("lightRim", 1), false},
        {"a name that is no text", with("name", 3), false},
        {"an id that is no UUID", with("id", "not-a-uuid"), false},
        {"created with fractions", with("created", "2026-03-04T05:06:07.250Z"), false},
        {"created with an offset", with("created", "2026-03-04T05:06:07+09:00"), false},
        {"created on February 30", with("created", "2026-02-30T05:06:07Z"), false},
        {"an unknown slot", with("slots", {"rest", "sleep"}), false},
        {"an unknown AI slot", with("aiSlots", {"nap"}), false},
        {"a frame count that is text", with("frameCounts", {3, "4", 4, 4, 4, 6, 6}), false},
        {"a look without size", with("look", {{"style", "pixel"}, {"outline", "thin"}}), false},
        {"an unknown look style", with("look", {{"style", "cartoon"}, {"size", "small"}, {"outline", "thin"}}), false},
        {"cries that are no list", with("cries", "멍"), false},
        {"an array instead of an object", [](json& r) { r = json::array({r}); }, false},
    };
    for (const auto& c : cases) {
        // A fresh record for each case, so that changes do not pile up.
        auto record = test::recordJSON();
        c.change(record);
        EXPECT_EQ(CustomCharacterMeta::decoded(record.dump()).has_value(), c.readable) << c.what;
    }
    // Broken JSON has to give an empty result like a wrong shape does, not an exception from the
    // parser.
    EXPECT_FALSE(CustomCharacterMeta::decoded("{\"version\": 1,").has_value()) << "cut short";
}

TEST(CustomCharacterMeta, KindMeansOnlyFramesAndChibiIsOptional) {
    struct Case {
        json kind;
        bool frameArt;
    };
    // An unknown, empty or null kind does not spoil the record; it just does not count as frame
    // art.
    const Case cases[] = {{"frames", true}, {"pixels", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        auto record = test::recordJSON();
        record["kind"] = c.kind;
        record.erase("chibi");
        const auto meta = CustomCharacterMeta::decoded(record.dump());
        ASSERT_TRUE(meta) << c.kind;
        EXPECT_EQ(meta->isFrameArt(), c.frameArt) << c.kind;
        // A missing chibi stays empty instead of turning into false, so a reader can tell "not
        // recorded" from "no".
        EXPECT_FALSE(meta->chibi.has_value());
        EXPECT_EQ(meta->created, kCreated);
    }
}

// A 34 x 20 frame, clear but for one opaque pixel.
tessel::Frame smallFrame(int x, int y) {
    // Half the width and height of the 68 x 40 cell, so the sheet has to double it.
    tessel::Frame frame(34 * 20 * 4, 0);
    const std::size_t at = (static_cast<std::size_t>(y) * 34 + x) * 4;
    frame[at] = 255;
    frame[at + 3] = 255;
    return frame;
}

// Expects x and y inside the image; there is no bounds check, and four bytes are read from the
// computed place.
std::array<std::uint8_t, 4> pixelAt(const tessel::RGBAImage& image, int x, int y) {
    const auto* p = image.bytes.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(CustomCharacterSheet, PutsFramesInRowsPerPoseAndDoublesSmallOnes) {
    // Seven poses, four of them without frames. An empty pose still takes up its row, otherwise
    // the rows below would move up and be read as the wrong pose.
    std::vector<std::vector<tessel::Frame>> frames(7);
    frames[0] = {test::markedFrame(1)};
    frames[2] = {test::markedFrame(2), test::markedFrame(3), test::markedFrame(4)};
    frames[6] = {smallFrame(3, 2)};

    const auto sheet = CustomCharacterStore::sheetImage(frames);
    ASSERT_EQ(sheet.width, 68 * 3);
    ASSERT_EQ(sheet.height, 40 * 7);
    EXPECT_EQ(pixelAt(sheet, 1, 1), (std::array<std::uint8_t, 4>{1, 254, 7, 255}));
    // Mark 4 is the third frame of the third pose: cell 2, row 2, and within the cell pixel 4, 4.
    // Its green is 255 - 4 = 251.
    EXPECT_EQ(pixelAt(sheet, 2 * 68 + 4, 2 * 40 + 4), (std::array<std::uint8_t, 4>{4, 251, 7, 255}));
    // Pixel 3, 2 of the small frame becomes the square from 6, 4 to 7, 5. The check at 8, 4 below
    // shows that the edge stays sharp, without blending.
    for (const auto& [x, y] : {std::pair{6, 4}, {7, 4}, {6, 5}, {7, 5}}) {
        EXPECT_EQ(pixelAt(sheet, x, 6 * 40 + y)[0], 255) << x << "," << y;
    }
    EXPECT_EQ(pixelAt(sheet, 8, 6 * 40 + 4)[3], 0);
    EXPECT_EQ(pixelAt(sheet, 68 + 1, 1)[3], 0) << "cells past a pose's frames are clear";

    // With nothing but small frames the cells are still 68 x 40; the cell size does not follow the
    // input.
    std::vector<std::vector<tessel::Frame>> small(7, {smallFrame(0, 0), smallFrame(0, 0), smallFrame(0, 0)});
    const auto smallSheet = CustomCharacterStore::sheetImage(small);
    EXPECT_EQ(smallSheet.width, 68 * 3);
    EXPECT_EQ(smallSheet.height, 40 * 7);
}

std::vector<std::vector<tessel::Frame>> markedPoses(const std::vector<int>& counts) {
    std::vector<std::vector<tessel::Frame>> poses;
    std::uint8_t mark = 1;
    for (const int count : counts) {
        auto& pose = poses.emplace_back();
        // The mark goes up with every frame, so swapped frames or poses are noticed. The counts
        // used below add up to 31, well within the range of a byte.
        for (int i = 0; i < count; ++i) pose.push_back(test::markedFrame(mark++));
    }
    return poses;
}

TEST(CustomCharacterSheet, ReadsBackTheFramesItWasMadeOf) {
    TempFolder folder;
    auto poses = markedPoses({3, 4, 4, 4, 4, 6, 6});
    // A half-clear pixel comes back close: the sheet keeps straight alpha.
    poses[1][0][4 * 10 + 0] = 64;
    // Colour 64 at alpha 128 is multiplied by alpha. Stored straight it is 64 * 255 / 128 = 127.5,
    // which must be rounded, so the way back may be off by one.
    poses[1][0][4 * 10 + 3] = 128;
    writeFile(folder.path() / "sheet.png", CustomCharacterStore::png(CustomCharacterStore::sheetImage(poses)));

    const auto read = CustomCharacterFolder::readSheet(OpenFolder(folder.path()).get(), {3, 4, 4, 4, 4, 6, 6});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 7u);
    auto opaqueOnly = *read;
    EXPECT_NEAR(opaqueOnly[1][0][4 * 10 + 0], 64, 1);
    EXPECT_EQ(opaqueOnly[1][0][4 * 10 + 3], 128);
    // Puts the exact value back after the tolerant check, so that the remaining bytes can be
    // compared strictly.
    opaqueOnly[1][0][4 * 10 + 0] = 64;
    EXPECT_EQ(opaqueOnly, poses);
}

TEST(CustomCharacterSheet, RefusesCountsOrSheetsThatDoNotFit) {
    const auto sheetOf = [](int width, int height) {
        return CustomCharacterStore::png(*tessel::RGBAImage::blank(width, height));
    };
    struct Case {
        const char* what;
        std::vector<std::int64_t> counts;
        std::optional<std::string> sheet;
    };
    // The widest pose has 6 frames and there are 7 poses, so the fitting sheet is 6 * 68 = 408 by
    // 7 * 40 = 280 pixels.
    const std::vector<std::int64_t> counts = {3, 4, 4, 4, 4, 6, 6};
    const Case cases[] = {
        {"six counts", {3, 4, 4, 4, 4, 6}, sheetOf(408, 280)},
        {"a count of 0", {3, 0, 4, 4, 4, 6, 6}, sheetOf(408, 280)},
        {"a sheet one pixel narrower", counts, sheetOf(407, 280)},
        {"a sheet one pixel shorter", counts, sheetOf(408, 279)},
        {"counts wider than the sheet", {3, 4, 4, 4, 4, 6, 7}, sheetOf(408, 280)},
        {"no sheet", counts, std::nullopt},
        {"a sheet that is no PNG", counts, std::string("GIF89a")},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Without a sheet in the case, the file is left out and the folder stays empty.
        if (c.sheet) writeFile(folder.path() / "sheet.png", *c.sheet);
        EXPECT_FALSE(CustomCharacterFolder::readSheet(OpenFolder(folder.path()).get(), c.counts)) << c.what;
    }
    TempFolder fits;
    writeFile(fits.path() / "sheet.png", sheetOf(408, 280));
    // Without this, a reader that refused everything would pass all the cases above.
    EXPECT_TRUE(CustomCharacterFolder::readSheet(OpenFolder(fits.path()).get(), counts)) << "the control case";
}

TEST(CustomCharacterFolderInputs, ReadsEachSlotsPictureCappedAndSkipsLinks) {
    TempFolder folder, elsewhere;
    // The longer side is brought down to 1024: 300 * 1024 / 1200 = 256 keeps the proportions. The
    // 30 x 20 picture is under the limit and is not enlarged.
    writeFile(folder.path() / "input-rest.png", CustomCharacterStore::png(test::blob(1200, 300)));
    writeFile(folder.path() / "input-busy.png", CustomCharacterStore::png(test::blob(30, 20)));
    writeFile(elsewhere.path() / "secret.png", CustomCharacterStore::png(test::blob(30, 20)));
    // The link points to a proper picture, so leaving the slot out can only come from refusing the
    // link, not from a failed decode.
    std::filesystem::create_symlink(elsewhere.path() / "secret.png", folder.path() / "input-normal.png");

    const auto pictures = CustomCharacterFolder::readInputs(OpenFolder(folder.path()).get());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures.at(CustomSlot::rest).width, 1024);
    EXPECT_EQ(pictures.at(CustomSlot::rest).height, 256);
    EXPECT_EQ(pictures.at(CustomSlot::busy).width, 30);
    EXPECT_FALSE(pictures.count(CustomSlot::normal)) << "a link is not followed";

    writeFile(folder.path() / "input-busy.png", "not a picture");
    EXPECT_EQ(CustomCharacterStore::inputs(folder.path()).size(), 1u) << "an unreadable picture leaves its slot out";
}

// Puts the tag into the text of each file, so that a later read tells which save it came from. The
// bytes are no real pictures or JSON; the writer is expected to store them as given.
CustomCharacterFolder::Contents contents(const std::string& tag, bool withArt, std::set<CustomSlot> slots) {
    CustomCharacterFolder::Contents c;
    if (withArt) c.art = "art " + tag;
    c.sheet = "sheet " + tag;
    for (const auto slot : slots) c.inputs[slot] = "input " + tag;
    c.record = "record " + tag;
    return c;
}

TEST(CustomCharacterFolderWrite, ReplacesTheNamedFilesAndRemovesTheAbsentOnes) {
    TempFolder folder;
    const auto& path = folder.path();
    CustomCharacterFolder::write(path, contents("old", true, {CustomSlot::rest, CustomSlot::normal}));
    writeFile(path / "cry-1.wav", "cry");

    // Compared with the first save this drops the art and the rest picture, replaces the normal
    // one and adds the busy one, which covers removal, replacement and creation in one call.
    CustomCharacterFolder::write(path, contents("new", false, {CustomSlot::normal, CustomSlot::busy}));
    EXPECT_FALSE(std::filesystem::exists(path / "frames.json"));
    EXPECT_FALSE(std::filesystem::exists(path / "input-rest.png"));
    EXPECT_EQ(readFile(path / "input-normal.png"), "input new");
    EXPECT_EQ(readFile(path / "input-busy.png"), "input new");
    EXPECT_EQ(readFile(path / "sheet.png"), "sheet new");
    EXPECT_EQ(readFile(path / "character.json"), "record new");
    EXPECT_EQ(readFile(path / "cry-1.wav"), "cry") << "files of others stay";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++entries;
    // Sheet, two inputs, record and the cry make five. The directory listing includes names that
    // start with a dot, so leftover staged files would be counted.
    EXPECT_EQ(entries, 5u) << "no temporary file is left";
}

TEST(CustomCharacterFolderWrite, AFailedWriteLeavesEveryOldFile) {
    // Whichever file cannot be written, nothing of the new save replaces the old files, so the
    // old record never describes a newer sheet.
    for (const char* blocked : {"sheet.png", "input-busy.png", "character.json"}) {
        TempFolder folder;
        const auto& path = folder.path();
        CustomCharacterFolder::write(path, contents("old", true, {CustomSlot::rest, CustomSlot::busy}));
        // A folder with a file inside sits on the name under which the new content is staged. It
        // cannot be opened for writing, replaced by a rename or removed as an empty folder. The
        // name has to match the writer's own; if the two drift apart, the write succeeds and the
        // failure below reports it.
        std::filesystem::create_directory(path / ("." + std::string(blocked) + ".staged"));
        writeFile(path / ("." + std::string(blocked) + ".staged") / "x", "in the way");

        try {
            CustomCharacterFolder::write(path, contents("new", false, {CustomSlot::busy}));
            ADD_FAILURE() << blocked << ": the write did not fail";
        } catch (const CharacterFileError& error) {
            EXPECT_EQ(error.kind(), CharacterFileError::Kind::fileSystem) << blocked;
        }
        // Includes frames.json and input-rest.png, which the new save would delete: removals must
        // also wait until everything has been staged.
        for (const char* name : {"frames.json", "sheet.png", "input-rest.png", "input-busy.png", "character.json"}) {
            EXPECT_NE(readFile(path / name).find("old"), std::string::npos) << name << " after " << blocked;
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path)) ++entries;
        EXPECT_EQ(entries, 6u) << blocked << ": the five files and the obstacle, no leftovers";
    }
}

}  // namespace
}  // namespace kettlemoor
