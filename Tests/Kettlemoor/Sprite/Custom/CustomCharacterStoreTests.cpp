/*
 * Exercises a store that keeps one folder per character, with a character.json record beside its
 * images and, for drawn characters, a frames.json. The fixture opens the store on a folder inside
 * a temporary home, and most tests save through two helpers, one for characters made from pictures
 * and one for drawn frames. They then compare the character a save returns, the list the store
 * holds and the files on disk. The list is kept in memory, so a test that edits files behind the
 * store's back has to call reload before it looks at the list.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Custom/CustomCharacterFixtures.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using test::kFirstID;
using test::kSecondID;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using Kind = CharacterFileError::Kind;
using Pictures = std::map<CustomSlot, tessel::RGBAImage>;

constexpr double kCreated = 1772600767;  // 2026-03-04T05:06:07Z
// Differs from a default look only in its style: the default is written as pixel, medium and thin.
const PhotoLook kPhoto{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin};

// A drawing with every pose: a block of one colour that moves a little from frame to frame.
tessel::FrameArt drawing() {
    tessel::FrameArt art;
    art.palette = {{"a", "#C86432"}, {"b", "#201010"}};
    for (const auto pose : tessel::allCases<tessel::DogPose>()) {
        auto& frames = art.poses[std::string(tessel::FrameArt::key(pose))];
        // Two frames per pose, each 20 rows of 34 cells, half the 68 x 40 canvas each way. The
        // block sits off centre so that mirroring shows: in frame 0 it fills columns 8 to 23,
        // which mirror to 10 to 25.
        for (int f = 0; f < 2; ++f) {
            tessel::FrameArt::Rows rows(20, std::string(34, '.'));
            for (int y = 11; y < 20; ++y) rows[y].replace(8 + f, 16, std::string(16, 'a'));
            // The single 'b' lands inside the block in both frames: column 20 of 8 to 23, then
            // column 21 of 9 to 24.
            rows[12][20 + f] = 'b';
            frames.push_back(rows);
        }
    }
    return art;
}

// Puts n in the first group as eight upper-case hex digits, so uuid(3) is
// 00000003-0000-4000-8000-000000000000 and small numbers sort in their own order. The 36
// characters and the closing zero fit the buffer of 40. Upper case matters, since a folder with a
// lower-case name is not listed.
std::string uuid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-000000000000", n);
    return text;
}

// Member order matters: root is built from home, the store from root and the reference from the
// optional. Destruction runs the other way, so the store goes before its temporary folder.
struct CustomCharacterStoreTest : ::testing::Test {
    TempFolder home;
    std::filesystem::path root = home.path() / "Kettlemoor" / "Characters";
    std::optional<CustomCharacterStore> opened{std::in_place, root};
    // Stays usable after reopen, because emplace builds the new store in the same storage inside
    // the optional.
    CustomCharacterStore& store = *opened;

    // Starts over with a store on another folder.
    void reopen(const std::filesystem::path& folder) {
        root = folder;
        opened.emplace(root);
    }

    // The three switches go to save in the order rim, flipped, chibi, and only chibi is on here.
    // No art is passed, so the frames come from the pictures.
    CustomCharacter savePictures(const std::string& id, Pictures pictures, PhotoLook look = {},
                                 std::set<CustomSlot> ai = {}, double created = kCreated) {
        return store.save(id, "보리", false, false, true, look, pictures, ai, std::nullopt, created, std::nullopt, {});
    }
    // Also passes a photo look and an AI slot, which a drawn character must not record. Flipped is
    // on, and the mirroring check starts from that.
    CustomCharacter saveArt(const std::string& id, Pictures pictures = {}, double created = kCreated) {
        return store.save(id, "그림", true, true, false, kPhoto, pictures, {CustomSlot::rest}, drawing(), created,
                          tessel::PersonaStyle::shy, {"멍멍"});
    }
    // Reads the file itself instead of the store's list, so checks on it see what was really
    // written.
    json record(const std::string& id) const { return json::parse(readFile(root / id / "character.json")); }
    // Keeps the list's own order, so comparing the result also checks the sorting.
    std::vector<std::string> ids() const {
        std::vector<std::string> list;
        for (const auto& character : store.characters()) list.push_back(character.id);
        return list;
    }
};

TEST_F(CustomCharacterStoreTest, AMissingFolderIsAnEmptyStoreAndTheFirstSaveMakesIt) {
    EXPECT_TRUE(store.characters().empty());
    // Opening the store leaves the missing folder alone; only a save creates it.
    EXPECT_FALSE(std::filesystem::exists(root));
    savePictures(kFirstID, {{CustomSlot::normal, test::blob(30, 24)}});
    EXPECT_TRUE(std::filesystem::is_directory(root / kFirstID));
    EXPECT_EQ(ids(), std::vector{kFirstID});
}

TEST_F(CustomCharacterStoreTest, MovingToAnotherFolderReadsItAndAnnouncesTheList) {
    savePictures(kFirstID, {{CustomSlot::normal, test::blob(30, 24)}});
    int announced = 0;
    const auto watch = store.changed.connect([&] { ++announced; });

    const auto other = home.path() / "Elsewhere";
    store.setRoot(other);
    EXPECT_EQ(store.root(), other);
    EXPECT_TRUE(store.characters().empty());
    // One move gives one announcement, even though the new folder does not exist yet.
    EXPECT_EQ(announced, 1);
    savePictures(kSecondID, {{CustomSlot::normal, test::blob(30, 24)}});
    EXPECT_TRUE(std::filesystem::is_directory(other / kSecondID));

    store.setRoot(home.path() / "Kettlemoor" / "Characters");
    EXPECT_EQ(ids(), std::vector{kFirstID}) << "the first folder is untouched";
}

TEST_F(CustomCharacterStoreTest, EachKindOfCharacterReadsBackEqual) {
    struct Case {
        const char* what;
        std::function<CustomCharacter()> save;
        // Whether the saved character must have a value in real. Of these cases only the photo
        // look with a 120 x 90 picture does; 60 x 40 leaves it empty.
        bool sprite;
    };
    const Case cases[] = {
        {"pixel character from pictures",
         [&] { return savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}, {CustomSlot::busy, test::blob(40, 30)}}); },
         false},
        {"photo look", [&] { return savePictures(kFirstID, {{CustomSlot::normal, test::blob(120, 90)}}, kPhoto); }, true},
        {"photo look with small pictures only", [&] { return savePictures(kFirstID, {{CustomSlot::normal, test::blob(60, 40)}}, kPhoto); }, false},
        {"drawn frames", [&] { return saveArt(kFirstID); }, false},
    };
    for (const auto& c : cases) {
        // A new folder per case lets every case reuse the same id. The lambdas save through the
        // fixture's store, so reopen must run before c.save.
        TempFolder folder;
        reopen(folder.path());
        const auto saved = c.save();
        EXPECT_EQ(saved.real.has_value(), c.sprite) << c.what;
        // Seven poses with at least one frame each; a frame is 68 x 40 pixels of four bytes, or
        // 10880 bytes.
        ASSERT_EQ(saved.frames.size(), 7u) << c.what;
        for (const auto& pose : saved.frames) {
            ASSERT_FALSE(pose.empty()) << c.what;
            for (const auto& frame : pose) EXPECT_EQ(frame.size(), 68u * 40 * 4) << c.what;
        }
        ASSERT_EQ(store.characters().size(), 1u) << c.what;
        EXPECT_EQ(store.characters().front(), saved) << c.what;
        // A second store that has seen nothing but the files, so a value that never reached the
        // disk would show up here.
        const CustomCharacterStore again(root);
        ASSERT_EQ(again.characters().size(), 1u) << c.what;
        EXPECT_EQ(again.characters().front(), saved) << c.what;
    }
}

TEST_F(CustomCharacterStoreTest, SavingRecordsWhatTheFolderFormatAsks) {
    // Three inputs must not reach the record as given: the 300 x 200 picture is larger than the
    // canvas, normal is named as an AI slot but has no picture, and the time carries half a
    // second.
    const auto saved = savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}, {CustomSlot::busy, test::blob(300, 200)}},
                                    PhotoLook{}, {CustomSlot::busy, CustomSlot::normal}, kCreated + 0.5);
    const auto written = record(kFirstID);
    EXPECT_EQ(written["slots"], json({"rest", "busy"}));
    EXPECT_EQ(written["aiSlots"], json({"busy"})) << "an AI slot without a picture is not recorded";
    EXPECT_EQ(written["created"], "2026-03-04T05:06:07Z");
    // The braces build an object, since every entry is a pair that starts with a string.
    EXPECT_EQ(written["look"], json({{"style", "pixel"}, {"size", "medium"}, {"outline", "thin"}}));
    EXPECT_EQ(written["chibi"], true);
    EXPECT_EQ(written["canvasWidth"], 68);
    EXPECT_EQ(written["frameCounts"].size(), 7u);
    EXPECT_FALSE(written.contains("kind") || written.contains("persona") || written.contains("cries"));
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID / "frames.json"));
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID / "input-normal.png"));

    const auto inputs = CustomCharacterStore::inputs(root / kFirstID);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs.at(CustomSlot::rest).width, 30) << "a picture within the canvas is kept as it is";
    EXPECT_LT(inputs.at(CustomSlot::busy).width, 300) << "a larger one is trimmed to what shows";

    // The returned character is the one built in memory, with its .5 intact, while the list
    // follows the record, whose text has no fraction.
    EXPECT_EQ(saved.created, kCreated + 0.5) << "the caller's character keeps its time";
    EXPECT_EQ(store.characters().front().created, kCreated) << "the stored one keeps whole seconds";
}

TEST_F(CustomCharacterStoreTest, DrawnFramesKeepThePicturesButNotTheLook) {
    const auto saved = saveArt(kFirstID, {{CustomSlot::normal, test::blob(30, 24)}});
    const auto written = record(kFirstID);
    EXPECT_EQ(written["kind"], "frames");
    EXPECT_EQ(written["slots"], json({"normal"}));
    // saveArt passed both, so their absence means they were dropped on the way to the record.
    EXPECT_FALSE(written.contains("look") || written.contains("aiSlots"));
    EXPECT_EQ(written["persona"], "shy");
    EXPECT_EQ(written["cries"], json({"멍멍"}));
    EXPECT_TRUE(std::filesystem::exists(root / kFirstID / "frames.json"));
    EXPECT_TRUE(std::filesystem::exists(root / kFirstID / "input-normal.png"));
    EXPECT_EQ(saved.look, PhotoLook{});
    EXPECT_EQ(saved.art, drawing());
    EXPECT_EQ(saved.voice, tessel::PersonaStyle::shy);

    // The rim and chibi switches are kept but only flipped changes drawn frames.
    const auto other = store.save(kFirstID, "그림", false, true, true, kPhoto, {}, {}, drawing(), kCreated,
                                  std::nullopt, {});
    EXPECT_EQ(other.frames, saved.frames);
    // Now flipped is off as well. The frames differ because the drawing is off centre; a symmetric
    // one would look the same mirrored.
    const auto mirrored = store.save(kFirstID, "그림", false, false, true, kPhoto, {}, {}, drawing(), kCreated,
                                     std::nullopt, {});
    EXPECT_NE(mirrored.frames, saved.frames);
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID / "input-normal.png")) << "a picture no longer given is removed";
}

TEST_F(CustomCharacterStoreTest, VoicesAndCriesAreCleaned) {
    // The automatic style counts as no voice and is not written. The empty cry and the overlong
    // one are dropped whole, not shortened, so one of the three survives.
    const auto saved = store.save(kFirstID, "", false, false, true, PhotoLook{}, {{CustomSlot::rest, test::blob(30, 24)}},
                                  {}, std::nullopt, kCreated, tessel::PersonaStyle::auto_,
                                  {"멍", "", "아주아주아주긴울음소리"});
    EXPECT_FALSE(saved.voice.has_value());
    EXPECT_EQ(saved.cries, std::vector<std::string>{"멍"});
    const auto written = record(kFirstID);
    EXPECT_FALSE(written.contains("persona"));
    EXPECT_EQ(written["cries"], json({"멍"}));

    struct Case {
        json persona;
        std::optional<tessel::PersonaStyle> voice;
    };
    // Reading applies the same rules again. An unknown style such as grumpy costs the character
    // its voice but not its place in the list.
    const Case cases[] = {{"calm", tessel::PersonaStyle::calm}, {"auto", std::nullopt}, {"grumpy", std::nullopt}};
    for (const auto& c : cases) {
        auto edited = written;
        edited["persona"] = c.persona;
        edited["cries"] = {"냥", "", "냥냥냥냥냥냥냥냥냥"};
        writeFile(root / kFirstID / "character.json", edited.dump());
        store.reload();
        ASSERT_EQ(store.characters().size(), 1u) << c.persona;
        EXPECT_EQ(store.characters().front().voice, c.voice) << c.persona;
        EXPECT_EQ(store.characters().front().cries, std::vector<std::string>{"냥"}) << c.persona;
    }
}

TEST_F(CustomCharacterStoreTest, ListsOldestFirstAndSameSecondsByID) {
    const Pictures one{{CustomSlot::rest, test::blob(30, 24)}};
    // Saved out of order. The second id at 05:06:07.0 and the first at 05:06:07.9 share a recorded
    // second, so the ids decide between them, while uuid(3) is a minute older and leads.
    savePictures(kSecondID, one, {}, {}, kCreated);
    savePictures(uuid(3), one, {}, {}, kCreated - 60);
    savePictures(kFirstID, one, {}, {}, kCreated + 0.9);
    EXPECT_EQ(ids(), (std::vector<std::string>{uuid(3), kFirstID, kSecondID}));
}

TEST_F(CustomCharacterStoreTest, CharactersWithoutANameAreNumberedInTheirOrderAndStaySoAfterARestart) {
    // The expected names are Korean texts, so the comparisons would fail in another language.
    if (tessel::Localizer::shared().language() != tessel::Language::korean) GTEST_SKIP() << "runs in Korean";
    const Pictures one{{CustomSlot::rest, test::blob(30, 24)}};
    const auto save = [&](const std::string& id, const std::string& name, double created) {
        return store.save(id, name, false, false, true, {}, one, {}, std::nullopt, created, std::nullopt, {});
    };
    const auto first = save(kFirstID, "", kCreated);
    save(kSecondID, "보리", kCreated + 1);
    const auto third = save(uuid(3), "", kCreated + 2);
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const auto& character : store.characters()) names.push_back(store.shownName(character));
        return names;
    };
    // Only characters without a name are counted: the third one gets 2, not 3, because the named
    // one between them takes no number. The first shows none.
    EXPECT_EQ(shown(), (std::vector<std::string>{"나만의 캐릭터", "보리", "나만의 캐릭터 2"}));
    EXPECT_EQ(record(kFirstID).at("name"), "") << "the file keeps the name empty";

    reopen(root);
    EXPECT_EQ(shown(), (std::vector<std::string>{"나만의 캐릭터", "보리", "나만의 캐릭터 2"})) << "after a restart";
    // The number is worked out when asked: with the first gone, the third moves up and loses its
    // 2. Both variables are copies, so they stay usable after the removal.
    store.remove(kFirstID);
    EXPECT_EQ(store.shownName(third), "나만의 캐릭터") << "the only one left without a name";
    EXPECT_EQ(store.shownName(first), "나만의 캐릭터") << "a character the store no longer holds";
    EXPECT_EQ(tessel::L("나만의 캐릭터"), "나만의 캐릭터") << "the heading of their section";
}

TEST_F(CustomCharacterStoreTest, LeavesOutFoldersThatDoNotReadButKeepsThemOnDisk) {
    const Pictures one{{CustomSlot::rest, test::blob(30, 24)}};
    savePictures(kFirstID, one);
    const auto model = record(kFirstID);
    // Copies every file of a good character and then replaces the record, so only the folder name
    // and the record can decide whether the copy is listed.
    const auto copyAs = [&](const std::string& folder, json meta) {
        std::filesystem::copy(root / kFirstID, root / folder, std::filesystem::copy_options::recursive);
        writeFile(root / folder / "character.json", meta.dump());
    };
    const std::string lower = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    auto lowerID = model;
    lowerID["id"] = lower;
    copyAs(uuid(2), lowerID);  // names another character
    copyAs(lower, lowerID);    // a folder in lower case
    auto broken = model;
    // An empty name is accepted, as the nameless characters show, but a record without the key is
    // not.
    broken.erase("name");
    copyAs(uuid(4), broken);
    writeFile(root / "notes.txt", "not a folder");
    // The folder name is in upper case and the id in its record in lower case. They still count as
    // the same id, and the list shows the upper-case form.
    auto lowerInUpperFolder = model;
    lowerInUpperFolder["id"] = lower;
    copyAs(kSecondID, lowerInUpperFolder);

    // The folders were made without the store, so its list does not know them until this call.
    store.reload();
    EXPECT_EQ(ids(), (std::vector<std::string>{kFirstID, kSecondID}));
    EXPECT_TRUE(std::filesystem::exists(root / uuid(4) / "input-rest.png"));
    EXPECT_EQ(store.character(lower)->id, kSecondID) << "found from the lower-case text";
    EXPECT_FALSE(store.character(std::string("nonsense")));
    EXPECT_FALSE(store.character(std::nullopt));
    EXPECT_FALSE(store.character(uuid(9)));
}

TEST_F(CustomCharacterStoreTest, HowAFolderIsReadDependsOnItsRecord) {
    savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
    const auto saved = store.characters().front();
    const auto folder = root / kFirstID;
    const auto model = record(kFirstID);

    struct Case {
        const char* what;
        // edit changes a copy of the good record, and files then removes what the case wants
        // missing from the folder.
        std::function<void(json&)> edit;
        std::function<void()> files;
        bool listed;
    };
    const auto none = [] {};
    // The record decides which files matter. The 68 x 40 canvas needs the sheet, a 34 x 20 one
    // needs the pictures instead, and kind frames needs frames.json. The kind photo reads like a
    // character made from pictures. Erasing index 6 takes away the last of the seven counts.
    const Case cases[] = {
        {"as saved", [](json&) {}, none, true},
        {"without look", [](json& r) { r.erase("look"); }, none, true},
        {"another kind", [](json& r) { r["kind"] = "photo"; }, none, true},
        {"six frame counts", [](json& r) { r["frameCounts"].erase(6); }, none, false},
        {"a frame count of 0", [](json& r) { r["frameCounts"][0] = 0; }, none, false},
        {"no sheet", [](json&) {}, [&] { std::filesystem::remove(folder / "sheet.png"); }, false},
        {"a 34 x 20 canvas, drawn again from its pictures",
         [](json& r) { r["canvasWidth"] = 34; r["canvasHeight"] = 20; },
         [&] { std::filesystem::remove(folder / "sheet.png"); }, true},
        {"a 34 x 20 canvas without pictures", [](json& r) { r["canvasWidth"] = 34; },
         [&] { std::filesystem::remove(folder / "input-rest.png"); }, false},
        {"kind frames without frames.json", [](json& r) { r["kind"] = "frames"; }, none, false},
    };
    for (const auto& c : cases) {
        // Saving again restores the files that the case before removed. It has to come first,
        // since it also rewrites the record that the edited one replaces.
        savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
        auto edited = model;
        c.edit(edited);
        writeFile(folder / "character.json", edited.dump());
        c.files();
        store.reload();
        EXPECT_EQ(store.characters().size(), c.listed ? 1u : 0u) << c.what;
        // Skips the checks below for an unlisted character, and also when a listed one is missing
        // after all, because front must not be called on an empty list.
        if (!c.listed || store.characters().empty()) continue;
        const auto& read = store.characters().front();
        // Holds for the record without look too: a missing look reads as the default.
        EXPECT_EQ(read.look, PhotoLook{}) << c.what;
        EXPECT_EQ(read.frames.size(), 7u) << c.what;
        EXPECT_TRUE(read.chibi) << c.what;
    }
}

TEST_F(CustomCharacterStoreTest, RefusesASaveWithNothingToDrawAndASixthCharacter) {
    // A try block instead of EXPECT_THROW, because the kind of the error is checked as well;
    // ADD_FAILURE reports a save that did not throw.
    try {
        store.save(kFirstID, "", false, false, true, PhotoLook{}, {}, {}, std::nullopt, kCreated, std::nullopt, {});
        ADD_FAILURE() << "saved without pictures or art";
    } catch (const CharacterFileError& error) {
        EXPECT_EQ(error.kind(), Kind::fileWriteInvalidFileName);
    }
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID));

    // Five characters fill the store. A new id is then refused as out of space, whereas saving
    // uuid(3) again replaces a character and leaves the count at five.
    for (int n = 1; n <= 5; ++n) saveArt(uuid(n), {}, kCreated + n);
    ASSERT_EQ(store.characters().size(), 5u);
    try {
        saveArt(kFirstID);
        ADD_FAILURE() << "saved a sixth character";
    } catch (const CharacterFileError& error) {
        EXPECT_EQ(error.kind(), Kind::fileWriteOutOfSpace);
    }
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID));
    EXPECT_NO_THROW(saveArt(uuid(3))) << "a known id is always taken";
    EXPECT_EQ(store.characters().size(), 5u);
}

TEST_F(CustomCharacterStoreTest, AFailedSaveKeepsTheCharacterItReplaces) {
    saveArt(kFirstID);
    const auto before = store.characters();
    // A folder that is not empty occupies the name under which the new record is staged, so the
    // save cannot finish. The stored character has drawn frames and the attempt brings pictures,
    // so a mix of old and new files would show after the reload.
    std::filesystem::create_directories(root / kFirstID / ".character.json.staged" / "in-the-way");
    EXPECT_THROW(savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}}), CharacterFileError);
    EXPECT_EQ(store.characters(), before);
    store.reload();
    EXPECT_EQ(store.characters(), before) << "the old record still finds its own frames";
}

TEST_F(CustomCharacterStoreTest, AnnouncesEveryReloadBeforeTheListChanges) {
    std::vector<std::size_t> seen;
    // The listener reads the list while the signal runs and gets the state before the change: 0
    // during the save, then 1 during the reload. Code that needs the new list cannot take it from
    // inside this callback.
    const auto subscription = store.changed.connect([&] { seen.push_back(store.characters().size()); });
    savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
    store.reload();
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
}

TEST_F(CustomCharacterStoreTest, DeletesOnlyItsOwnFolders) {
    savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
    savePictures(kSecondID, {{CustomSlot::rest, test::blob(30, 24)}});
    store.remove(kFirstID);
    EXPECT_FALSE(std::filesystem::exists(root / kFirstID));
    EXPECT_EQ(ids(), std::vector{kSecondID});

    TempFolder outside;
    writeFile(outside.path() / "keep.txt", "mine");
    // A link under a well-formed id that leads out of the root, to a folder whose file must
    // survive.
    std::filesystem::create_directory_symlink(outside.path(), root / uuid(7));
    writeFile(root / uuid(8), "a file");
    struct Case {
        std::string id;
        Kind kind;
    };
    // The link and the plain file are refused for lack of permission, while an id with nothing
    // behind it gives a file system error. The last text swaps the first three characters of an id
    // for ../, so it has the length of an id but points outside the root.
    const Case cases[] = {
        {uuid(7), Kind::fileWriteNoPermission},
        {uuid(8), Kind::fileWriteNoPermission},
        {uuid(9), Kind::fileSystem},
        {"../" + kSecondID.substr(3), Kind::fileWriteNoPermission},
    };
    for (const auto& c : cases) {
        try {
            store.remove(c.id);
            ADD_FAILURE() << c.id << " was removed";
        } catch (const CharacterFileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.id;
        }
    }
    EXPECT_EQ(readFile(outside.path() / "keep.txt"), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(root / uuid(7)));
    EXPECT_EQ(ids(), std::vector{kSecondID});
}

TEST_F(CustomCharacterStoreTest, NeverSavesThroughALinkInItsFolder) {
    TempFolder outside;
    // The store makes its folder only on the first save, but the link needs a parent now.
    std::filesystem::create_directories(root);
    std::filesystem::create_directory_symlink(outside.path(), root / kFirstID);
    try {
        savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
        ADD_FAILURE() << "saved through the link";
    } catch (const CharacterFileError& error) {
        EXPECT_EQ(error.kind(), Kind::fileWriteNoPermission);
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_TRUE(store.characters().empty());
}

TEST_F(CustomCharacterStoreTest, AISlotsComeFromTheRecordOnDisk) {
    savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}, {CustomSlot::busy, test::blob(30, 24)}}, {},
                 {CustomSlot::busy});
    EXPECT_EQ(store.aiSlots(kFirstID), std::set{CustomSlot::busy});
    // The lower-case form of kFirstID finds the same record.
    EXPECT_EQ(store.aiSlots("0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"), std::set{CustomSlot::busy});
    EXPECT_TRUE(store.aiSlots(kSecondID).empty());
    // No reload follows, so the empty answer comes from the broken file itself. It counts as no AI
    // slots and does not throw.
    writeFile(root / kFirstID / "character.json", "{");
    EXPECT_TRUE(store.aiSlots(kFirstID).empty());
}

TEST_F(CustomCharacterStoreTest, MergesAIPicturesOnlyWhileTheUsersPicturesStayAsTheyWere) {
    using Size = CustomCharacterStore::PixelSize;
    const Pictures cut{{CustomSlot::busy, test::blob(30, 20, 40, 200, 40)}};
    struct Case {
        const char* what;
        std::string id;
        Pictures cuts;
        // Sizes of the user's pictures that the cuts were based on. They must match the user's
        // present pictures slot for slot, so 31 x 24 against the stored 30 x 24 is refused.
        std::map<CustomSlot, Size> basis;
        bool merged;
    };
    // The drawn character was saved without pictures, so its empty basis is no mismatch; it is
    // refused because it is drawn.
    const Case cases[] = {
        {"a cut for an empty slot", kFirstID, cut, {{CustomSlot::rest, {30, 24}}}, true},
        {"no cuts", kFirstID, {}, {{CustomSlot::rest, {30, 24}}}, false},
        {"an unknown id", uuid(9), cut, {{CustomSlot::rest, {30, 24}}}, false},
        {"a drawn character", kSecondID, cut, {}, false},
        {"the user's picture changed size", kFirstID, cut, {{CustomSlot::rest, {31, 24}}}, false},
        {"the user added a picture", kFirstID, cut, {}, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        reopen(folder.path());
        savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}});
        saveArt(kSecondID);
        const auto before = store.characters();
        EXPECT_EQ(store.mergeAI(c.id, c.cuts, c.basis), c.merged) << c.what;
        if (!c.merged) {
            EXPECT_EQ(store.characters(), before) << c.what;
            continue;
        }
        EXPECT_EQ(store.aiSlots(kFirstID), std::set{CustomSlot::busy}) << c.what;
        EXPECT_EQ(CustomCharacterStore::inputs(root / kFirstID).size(), 2u) << c.what;
        // The merge keeps the creation time, so the character does not move in the list.
        EXPECT_EQ(store.character(kFirstID)->created, before.front().created) << c.what;
    }
}

TEST_F(CustomCharacterStoreTest, ACutForTheUsersOwnSlotLeavesThePictureAndStillSaves) {
    savePictures(kFirstID, {{CustomSlot::rest, test::blob(30, 24)}, {CustomSlot::busy, test::blob(30, 24)}}, {},
                 {CustomSlot::busy});
    const auto before = store.characters();
    const Pictures cuts{{CustomSlot::rest, test::blob(20, 20, 0, 0, 255)}, {CustomSlot::busy, test::blob(28, 22)}};
    // The iterator pair takes only the first entry, the cut for rest. The basis names rest alone,
    // as a slot filled by the AI does not count as the user's picture. The merge reports success
    // although it changes nothing.
    EXPECT_TRUE(store.mergeAI(kFirstID, {cuts.begin(), std::next(cuts.begin())}, {{CustomSlot::rest, {30, 24}}}));
    EXPECT_EQ(store.characters(), before);
    EXPECT_TRUE(store.mergeAI(kFirstID, cuts, {{CustomSlot::rest, {30, 24}}})) << "an AI slot takes a new AI picture";
    EXPECT_EQ(CustomCharacterStore::inputs(root / kFirstID).at(CustomSlot::busy).width, 28);
    // Still the user's 30, not the 20 of the cut.
    EXPECT_EQ(CustomCharacterStore::inputs(root / kFirstID).at(CustomSlot::rest).width, 30);
}

TEST_F(CustomCharacterStoreTest, StyledDrawsTheOtherLookFromThePicturesAndRemembersIt) {
    const auto pixel = savePictures(kFirstID, {{CustomSlot::normal, test::blob(120, 90)}});
    ASSERT_FALSE(pixel.real);
    const auto drawn = saveArt(kSecondID);

    EXPECT_EQ(pixel.styled(RenderStyle::auto_, store), pixel);
    EXPECT_EQ(pixel.styled(RenderStyle::pixel, store), pixel) << "already in that look";
    EXPECT_EQ(drawn.styled(RenderStyle::illustration, store), drawn);

    // Drawn from the stored input picture, which must still exist at this point. At 120 x 90 it is
    // large enough to give a value in real.
    const auto photo = pixel.styled(RenderStyle::illustration, store);
    ASSERT_TRUE(photo.real);
    EXPECT_EQ(photo.look.style, PhotoLook::Style::real);
    EXPECT_EQ(photo.look.size, pixel.look.size);
    EXPECT_NE(photo.frames, pixel.frames);
    EXPECT_EQ(store.character(kFirstID), pixel) << "the stored character is not changed";

    // Asked again, it answers from memory: the pictures are no longer needed.
    std::filesystem::remove(root / kFirstID / "input-normal.png");
    EXPECT_EQ(pixel.styled(RenderStyle::illustration, store), photo);
    // This direction was not asked for before, so there is no remembered answer to fall back on.
    EXPECT_EQ(photo.styled(RenderStyle::pixel, store), photo) << "without pictures it stays as it is";
}

}  // namespace
}  // namespace kettlemoor
