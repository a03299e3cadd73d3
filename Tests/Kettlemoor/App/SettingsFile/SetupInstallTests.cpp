/*
 * Checks moving a setup between two simulated machines: a file exported from one is installed on
 * another whose folders and settings differ. Data goes from a store and data folder through
 * exportTo into a file, through inspect into a staging folder under the receiving root, and
 * through install into the receiving folders and store. A staged result serves one install, since
 * its folder must be gone afterwards, on success and on failure alike. Failures are injected
 * through the folder-move callback or provoked by sizes, and trees and settings are then compared
 * with snapshots taken beforehand.
 */
#include <nlohmann/json.hpp>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupInstall.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
using platform::MemorySettingsStore;
using setuptest::bytesOf;
using setuptest::TempFolder;
using setuptest::Value;

constexpr double now = 1'766'000'000;
const SetupFile::Rect screens[] = {{0, 0, 1920, 1080}};

Value json(const nlohmann::json& value) { return Value(bytesOf(value.dump())); }

// Dereferences the optional and the data pointer without a check, so the value must be present and
// hold data. Parsing lets tests compare JSON by meaning and not by its exact text.
nlohmann::json parsed(const std::optional<Value>& value) {
    const auto& bytes = *value->get<Value::Data>();
    return nlohmann::json::parse(bytes);
}

SetupFile::Settings contents(const platform::SettingsStore& store) {
    SetupFile::Settings all;
    for (const auto& key : store.keys()) all.emplace(key, *store.value(key));
    return all;
}

// A data folder with a pack, a character and a picture, and a store of settings pointing at it.
struct Machine {
    explicit Machine(const fs::path& root) : dirs{root} {}

    // The tag goes into each file's text, which later tells whose copy ended up in a folder. The
    // picture is plain text under a .png name, and the test of what a backup leaves out depends on
    // that.
    void addFiles(std::string_view tag) {
        setuptest::writeBytes(dirs.packs() / "p" / "pack.json", std::string("pack of ") + std::string(tag));
        setuptest::writeBytes(dirs.characters() / "c" / "character.json", std::string("character of ") + std::string(tag));
        setuptest::writeBytes(dirs.pictures() / "kept.png", std::string("picture of ") + std::string(tag));
    }

    SetupFile::Dirs dirs;
    MemorySettingsStore store;
};

// A settings file made on another machine: two packs, a character, a picture in a friend's slot.
class SetupInstall : public ::testing::Test {
protected:
    // Exports once, so each test starts with file_ ready; tests that need other contents change
    // other_ and export over the same path. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        const SetupFile::Dirs& dirs = other_.dirs;
        setuptest::writeBytes(dirs.packs() / "p1" / "pack.json", R"({"id":"p1"})");
        setuptest::writeBytes(dirs.packs() / "p1" / "frames" / "1.json", "[1,2]");
        setuptest::writeBytes(dirs.packs() / "p2" / "pack.json", R"({"id":"p2"})");
        setuptest::writeBytes(dirs.characters() / "c1" / "character.json", R"({"id":"c1"})");
        const auto png = setuptest::picture();
        setuptest::writeBytes(photo(), std::string(png.begin(), png.end()));
        auto& store = other_.store;
        store.set("character", "custom");
        store.set("focus.goal", 25);
        store.set("showCPUPercent", true);
        store.set("weatherX", 100.0);
        store.set("weatherY", 200.0);
        store.set("assistant.calendarLeads", Value::Array{Value(15), Value(5)});
        store.set("assistant.lines", Value::Dictionary{{"greeting", Value("안녕")}});
        store.set("profile", json({{"name", "Bori"}}));
        // One slot with a picture and one without: the path must be rewritten on install, while
        // the other slot passes through unchanged. The photo lies outside other_'s data folder, so
        // the export has to follow this path to bring it in.
        store.set("hangingFriends", json({{"slots", {{{"imagePath", photo().string()}}, {{"n", 1}}}}}));
        store.set("hotkeys.on", true);  // not carried
        file_ = otherFolder_.path() / "setup.bramblewick";
        const auto result = SetupFile::exportTo(file_, store, dirs, now - 3600, SetupFile::maxBytes);
        ASSERT_EQ(result.packs, 2);
        ASSERT_EQ(result.characters, 1);
        ASSERT_EQ(result.skipped, 0);

        // Prepares three outcomes: focus.goal is overwritten by the file's 25, motionLevel is
        // missing from the file and must go, and hotkeys.on must stay false.
        here_.addFiles("here");
        here_.store.set("focus.goal", 50);
        here_.store.set("motionLevel", "calm");
        here_.store.set("hotkeys.on", false);
    }

    fs::path photo() const { return otherFolder_.path() / "photos" / "dog.png"; }
    // Makes a new staging folder under here_'s root. Call it once per install, and take tree
    // snapshots first, as the folder lies inside the compared root.
    SetupFile::Staged stage() { return SetupFile::inspect(file_, SetupFile::maxBytes, here_.dirs.root); }

    // Nothing but the backups folder may differ after a failed install.
    void expectUnchanged(const std::map<std::string, std::string>& files, const SetupFile::Settings& settings,
                         const std::string& name) {
        EXPECT_EQ(setuptest::tree(here_.dirs.root), files) << name;
        EXPECT_EQ(contents(here_.store), settings) << name;
        EXPECT_EQ(SetupFile::backups(here_.dirs.backups()).size(), 1u) << name;
    }

    // Members are built in the order they are declared: the folders must stay above the machines,
    // whose roots come from their paths.
    TempFolder otherFolder_, hereFolder_;
    Machine other_{otherFolder_.path() / "data"};
    Machine here_{hereFolder_.path() / "data"};
    fs::path file_;
};

TEST_F(SetupInstall, ARoundTripBringsTheSameSettingsAndFiles) {
    const auto staged = stage();
    EXPECT_EQ(staged.packs, 2);
    EXPECT_EQ(staged.characters, 1);
    const fs::path backup = SetupFile::install(staged, here_.store, here_.dirs, screens, now);

    // Whole folders are replaced, so the expected tree is the other machine's own and nothing of
    // here_'s p, c or kept.png may remain. The picture is added by hand because it lay outside
    // that tree; it arrives as 1.png, not dog.png.
    auto expectedFiles = setuptest::tree(other_.dirs.root);
    const auto png = setuptest::picture();
    expectedFiles["Pictures/"] = "";
    expectedFiles["Pictures/1.png"] = std::string(png.begin(), png.end());
    EXPECT_EQ(setuptest::tree(here_.dirs.root), expectedFiles);

    // Values are compared as optionals, so a key absent on both sides counts as equal, and one the
    // install failed to remove is caught. hangingFriends gets its own check because its picture
    // path has to differ.
    for (const auto& [key, kind] : SetupFile::keys()) {
        if (key == "hangingFriends") continue;
        EXPECT_EQ(here_.store.value(key), other_.store.value(key)) << key;
    }
    EXPECT_EQ(parsed(here_.store.value("hangingFriends")),
              (nlohmann::json{{"slots", {{{"imagePath", (here_.dirs.pictures() / "1.png").string()}}, {{"n", 1}}}}}));
    EXPECT_EQ(here_.store.boolean("hotkeys.on"), false);  // outside the table: untouched
    EXPECT_FALSE(here_.store.has("motionLevel"));         // not in the file: back to its default
    EXPECT_EQ(here_.store.boolean("setupImportedHello"), true);

    EXPECT_FALSE(fs::exists(staged.temp));
    EXPECT_EQ(SetupFile::backups(here_.dirs.backups()), std::vector<fs::path>{backup});
    // The backup is an ordinary settings file of what was here.
    TempFolder check;
    // Unpacked into an unrelated folder, so here_ is not touched. Finding 50 and not the imported
    // 25 shows that the backup was taken before the settings were written.
    const auto before = SetupFile::inspect(backup, SetupFile::maxBytes, check.path());
    EXPECT_EQ(setuptest::readBytes(before.temp / "Packs/p/pack.json"), "pack of here");
    EXPECT_EQ(before.settings.at("focus.goal"), Value(50));
    before.discard();
}

// cursorBuddy is an exception to the removal of keys the file lacks: the receiving machine keeps
// its own value, or its lack of one. A value in the file still wins: true here and false in the
// file gives false.
TEST_F(SetupInstall, TheBuddySwitchStaysAsItIsWhenTheFileLacksIt) {
    struct Case {
        std::optional<bool> here, inFile, after;
    };
    const Case cases[] = {
        {true, std::nullopt, true}, {false, std::nullopt, false}, {std::nullopt, std::nullopt, std::nullopt},
        {true, false, false},       {false, true, true},
    };
    for (const auto& c : cases) {
        if (c.inFile) other_.store.set("cursorBuddy", *c.inFile);
        else other_.store.remove("cursorBuddy");
        ASSERT_EQ(SetupFile::exportTo(file_, other_.store, other_.dirs, now - 3600, SetupFile::maxBytes).skipped, 0);
        if (c.here) here_.store.set("cursorBuddy", *c.here);
        else here_.store.remove("cursorBuddy");
        // Set again in each round, because the install of the round before removed it.
        here_.store.set("motionLevel", "calm");

        SetupFile::install(stage(), here_.store, here_.dirs, screens, now);
        const auto name = ::testing::PrintToString(c.here) + " here, " + ::testing::PrintToString(c.inFile) + " in the file";
        EXPECT_EQ(here_.store.boolean("cursorBuddy"), c.after) << name;
        EXPECT_FALSE(here_.store.has("motionLevel")) << name << ": another key the file lacks is removed";
        fs::remove_all(here_.dirs.backups());
    }
}

TEST_F(SetupInstall, AFailedMoveAnywhereInTheSwapPutsEverythingBack) {
    const auto files = setuptest::tree(here_.dirs.root);
    const auto settings = contents(here_.store);
    // Each of the three folders is moved aside, then its staged one moved in: six moves.
    for (int failing = 1; failing <= 6; ++failing) {
        const auto staged = stage();
        // The count goes up before the check, and the failing call moves nothing. With failing =
        // 3, moves 1 and 2 have swapped Packs and putting Characters aside throws; the moves that
        // undo the work use the same callback, count from 4 on and succeed.
        int moves = 0;
        const SetupFile::FolderMove move = [&](const fs::path& from, const fs::path& to) {
            if (++moves == failing) throw fs::filesystem_error("injected", from, to, std::make_error_code(std::errc::io_error));
            SetupFile::renameFolder(from, to);
        };
        try {
            SetupFile::install(staged, here_.store, here_.dirs, screens, now, move);
            ADD_FAILURE() << "move " << failing << " failed, yet the install went on";
        } catch (const SetupFile::Problem& problem) {
            EXPECT_STREQ(problem.what(), "중간에 멈춰서 원래대로 돌려 놨어요. 이 컴퓨터의 설정은 그대로예요.") << failing;
        }
        EXPECT_FALSE(fs::exists(staged.temp)) << failing;
        expectUnchanged(files, settings, "move " + std::to_string(failing));
        // expectUnchanged wants exactly one backup, so this round's must go before the next.
        fs::remove_all(here_.dirs.backups());
    }
}

// Two failures in one run: the install can neither finish nor fully undo itself. The undo must
// still go on to the remaining folders after one of them fails, and the message must send the user
// to the backup.
TEST_F(SetupInstall, AMoveBackThatFailsPointsToTheBackupAndKeepsWhatWasPutAside) {
    const auto staged = stage();
    int moves = 0;
    const SetupFile::FolderMove move = [&](const fs::path& from, const fs::path& to) {
        ++moves;
        // Packs and Characters are swapped, putting Pictures aside fails, and so does moving Characters back.
        if (moves == 5 || moves == 6) throw fs::filesystem_error("injected", from, to, std::make_error_code(std::errc::io_error));
        SetupFile::renameFolder(from, to);
    };
    try {
        SetupFile::install(staged, here_.store, here_.dirs, screens, now, move);
        ADD_FAILURE() << "the install went on";
    } catch (const SetupFile::Problem& problem) {
        EXPECT_STREQ(problem.what(),
                     "중간에 멈췄어요. 설정 > 가져오기 전 백업 보기에서 가장 최근 백업을 열면 되돌아가요.");
    }
    EXPECT_FALSE(fs::exists(staged.temp));
    EXPECT_EQ(SetupFile::backups(here_.dirs.backups()).size(), 1u);
    EXPECT_EQ(setuptest::readBytes(here_.dirs.packs() / "p" / "pack.json"), "pack of here");  // moved back
    // Characters could not return to its place, so its old contents must still be in the put-aside
    // folder. Exactly one such folder may be left.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(here_.dirs.root)) {
        if (entry.path().filename().string().starts_with(".replaced-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(setuptest::readBytes(aside[0] / "Characters" / "c" / "character.json"), "character of here");
    EXPECT_EQ(here_.store.integer("focus.goal"), 50);
}

TEST_F(SetupInstall, ABackupThatCannotBeMadeStopsTheInstallBeforeAnythingChanges) {
    // The loop includes i = maxEntries, so this pack alone has one file more than a settings file
    // may hold, and the backup that the install makes first must fail.
    for (std::size_t i = 0; i <= SetupFile::maxEntries; ++i) {
        setuptest::writeBytes(here_.dirs.packs() / "many" / std::to_string(i), "1");
    }
    const auto files = setuptest::tree(here_.dirs.root);
    const auto settings = contents(here_.store);
    const auto staged = stage();
    try {
        SetupFile::install(staged, here_.store, here_.dirs, screens, now);
        ADD_FAILURE() << "the install went on";
    } catch (const SetupFile::Problem& problem) {
        EXPECT_EQ(std::string(problem.what()),
                  "지금 상태를 백업하지 못해서 가져오지 않았어요.\n" + std::string(SetupFile::tooBig().what()));
    }
    EXPECT_FALSE(fs::exists(staged.temp));
    EXPECT_EQ(setuptest::tree(here_.dirs.root), files);
    EXPECT_EQ(contents(here_.store), settings);
    EXPECT_TRUE(SetupFile::backups(here_.dirs.backups()).empty());
}

// Pruning goes by the moment in the name, but the backup just made is kept whatever its date. In
// the last case it is the oldest of four, at now against now + 100 to now + 300, and now + 100 is
// the one dropped.
TEST_F(SetupInstall, KeepsTheThreeNewestBackupsCountingTheOneJustMade) {
    struct Case {
        const char* name;
        std::vector<double> earlier;   // moments of backups already there
        std::vector<double> survivors;  // besides the one just made
    };
    const Case cases[] = {
        {"four older", {now - 400, now - 300, now - 200, now - 100}, {now - 200, now - 100}},
        {"two older", {now - 200, now - 100}, {now - 200, now - 100}},
        {"dated after this one", {now + 100, now + 200, now + 300}, {now + 200, now + 300}},
    };
    for (const auto& c : cases) {
        fs::remove_all(here_.dirs.backups());
        for (const double moment : c.earlier) {
            const fs::path backup = here_.dirs.backups() / SetupFile::backupName(moment);
            // The contents are no settings file, as a backup is recognised by its name. Its
            // leftovers folder, the same stem with a suffix, must be kept or deleted together with
            // it.
            setuptest::writeBytes(backup, "old");
            setuptest::writeBytes(backup.parent_path() / (backup.stem().string() + " 남은 파일") / "Packs" / "x", "x");
        }
        setuptest::writeBytes(here_.dirs.backups() / "notes.txt", "not a backup");
        const fs::path made = SetupFile::install(stage(), here_.store, here_.dirs, screens, now);

        std::vector<fs::path> expected;
        for (const double moment : c.survivors) expected.push_back(here_.dirs.backups() / SetupFile::backupName(moment));
        expected.push_back(made);
        auto kept = SetupFile::backups(here_.dirs.backups());
        // The new backup was appended last to the expected ones, though in the third case it is
        // the oldest; sorting removes that difference.
        std::sort(kept.begin(), kept.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << c.name;
        for (const double moment : c.earlier) {
            const fs::path backup = here_.dirs.backups() / SetupFile::backupName(moment);
            EXPECT_EQ(fs::exists(backup.parent_path() / (backup.stem().string() + " 남은 파일")), fs::exists(backup))
                << c.name;
        }
        EXPECT_TRUE(fs::exists(here_.dirs.backups() / "notes.txt")) << c.name;
    }
}

// Backup names go down to the second, so the second install finds its name taken and must move on
// to now + 1 instead of replacing the first backup.
TEST_F(SetupInstall, TwoInstallsInOneSecondMakeTwoBackupsASecondApart) {
    const fs::path first = SetupFile::install(stage(), here_.store, here_.dirs, screens, now);
    const fs::path second = SetupFile::install(stage(), here_.store, here_.dirs, screens, now);
    EXPECT_EQ(first.filename(), SetupFile::backupName(now));
    EXPECT_EQ(second.filename(), SetupFile::backupName(now + 1));
}

// A backup can succeed and still leave things out, such as a link. The replaced folder is then
// kept beside it instead of being deleted. The link case looks for p/pack.json, an ordinary file,
// which shows that the whole Packs folder stays and not just the link.
TEST_F(SetupInstall, WhatTheBackupLeftOutSurvivesBesideIt) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> prepare;
        std::optional<std::string> keptFile;  // inside the leftover folder
    };
    const Case cases[] = {
        {"nothing left out", [](Machine&) {}, std::nullopt},
        {"a link in Packs", [](Machine& m) { fs::create_symlink("/etc/hostname", m.dirs.packs() / "link"); },
         "Packs/p/pack.json"},
        {"a picture that is no picture",
         [](Machine& m) {
             // addFiles writes kept.png in each case, but here a setting points to it. A picture
             // no setting uses does not count as left out, as the first case shows.
             m.store.set("meadowFriends", json({{"slots", {{{"imagePath", (m.dirs.pictures() / "kept.png").string()}}}}}));
         },
         "Pictures/kept.png"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        Machine here(folder.path() / "data");
        here.addFiles("here");
        c.prepare(here);
        const auto staged = SetupFile::inspect(file_, SetupFile::maxBytes, here.dirs.root);
        const fs::path backup = SetupFile::install(staged, here.store, here.dirs, screens, now);
        const fs::path leftover = backup.parent_path() / (backup.stem().string() + " 남은 파일");
        EXPECT_EQ(fs::exists(leftover), c.keptFile.has_value()) << c.name;
        if (c.keptFile) {
            EXPECT_TRUE(fs::exists(leftover / *c.keptFile)) << c.name;
        }
        for (const auto& entry : fs::directory_iterator(here.dirs.root)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << c.name << ": " << entry.path();
        }
    }
}

TEST_F(SetupInstall, AFileWithoutPicturesLeavesNoPicturesFolder) {
    other_.store.remove("hangingFriends");
    ASSERT_NO_THROW(SetupFile::exportTo(file_, other_.store, other_.dirs, now, SetupFile::maxBytes));
    // With this folder gone too, the install has nothing to put aside and nothing to move in for
    // Pictures, and must neither fail nor create an empty folder.
    fs::remove_all(here_.dirs.pictures());
    SetupFile::install(stage(), here_.store, here_.dirs, screens, now);
    EXPECT_FALSE(fs::exists(here_.dirs.pictures()));
}

// A point off the screen is pulled back to 160 short of the far edges: 5000 becomes 1920 - 160 =
// 1760 and 3000 becomes 1080 - 160 = 920. Values below zero become 0. A lone x is no position, so
// neither key may be stored.
TEST_F(SetupInstall, TheWeatherWindowLandsOnAScreenOfThisMachineOrLosesItsPlace) {
    struct Case {
        const char* name;
        std::optional<double> x, y;
        std::optional<SetupFile::Point> placed;
    };
    const Case cases[] = {
        {"on screen", 100, 200, SetupFile::Point{100, 200}},
        {"far right and above", 5000, 3000, SetupFile::Point{1760, 920}},
        {"left and below", -50, -900, SetupFile::Point{0, 0}},
        {"x without y", 100, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared first, since the last case sets x alone and would otherwise keep the y of the
        // case before.
        other_.store.remove("weatherX");
        other_.store.remove("weatherY");
        if (c.x) other_.store.set("weatherX", *c.x);
        if (c.y) other_.store.set("weatherY", *c.y);
        SetupFile::exportTo(file_, other_.store, other_.dirs, now, SetupFile::maxBytes);
        SetupFile::install(stage(), here_.store, here_.dirs, screens, now);
        if (c.placed) {
            EXPECT_EQ(here_.store.number("weatherX"), c.placed->x) << c.name;
            EXPECT_EQ(here_.store.number("weatherY"), c.placed->y) << c.name;
        } else {
            EXPECT_FALSE(here_.store.has("weatherX") || here_.store.has("weatherY")) << c.name;
        }
    }
}

// (1050, 50) lies on the second screen and stays. (3000, 3000) lies on neither and goes to the
// first, at 1000 - 160 = 840 and 800 - 160 = 640. On the small screen 100 - 160 is negative, so
// the result stops at the origin. Without screens the point is returned as it is.
TEST(SetupClamp, MovesAPointOntoTheFirstScreenOnlyWhenNoScreenHoldsIt) {
    const SetupFile::Rect two[] = {{0, 0, 1000, 800}, {1000, 0, 100, 100}};
    const SetupFile::Rect small[] = {{0, 0, 100, 100}};
    struct Case {
        const char* name;
        std::span<const SetupFile::Rect> screens;
        SetupFile::Point point, expected;
    };
    const Case cases[] = {
        {"no screens", {}, {-5000, 9}, {-5000, 9}},
        {"on the second screen", two, {1050, 50}, {1050, 50}},
        {"beyond both", two, {3000, 3000}, {840, 640}},
        {"a screen smaller than the margin", small, {500, 500}, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(SetupFile::clamp(c.point, c.screens), c.expected) << c.name;
}

TEST(SetupImportFiles, SwapsTheFoldersIntoAnyRootAndKeepsTheReplacedOnes) {
    TempFolder source, target;
    Machine other(source.path() / "data");
    other.addFiles("other");
    other.store.set("character", "cat");
    const fs::path file = source.path() / "in.bramblewick";
    SetupFile::exportTo(file, other.store, other.dirs, now, SetupFile::maxBytes);
    Machine here(target.path() / "data");
    here.addFiles("here");

    // No store is passed, so the settings are returned and left for the caller to apply. The
    // replaced folders go to before-import under the backups folder.
    const auto imported = SetupFile::importFiles(file, here.dirs.root);
    EXPECT_EQ(imported.packs, 1);
    EXPECT_EQ(imported.characters, 1);
    EXPECT_EQ(imported.settings, (SetupFile::Settings{{"character", Value("cat")}}));
    EXPECT_EQ(setuptest::readBytes(here.dirs.packs() / "p" / "pack.json"), "pack of other");
    EXPECT_FALSE(fs::exists(here.dirs.pictures()));  // the file carried no pictures
    const fs::path kept = here.dirs.backups() / "before-import";
    EXPECT_EQ(setuptest::readBytes(kept / "Packs" / "p" / "pack.json"), "pack of here");
    EXPECT_EQ(setuptest::readBytes(kept / "Pictures" / "kept.png"), "picture of here");
    for (const auto& entry : fs::directory_iterator(here.dirs.root)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

}  // namespace

namespace {

// Settings that together would not fit in this machine's settings file are refused before
// anything changes, with words that name the biggest of them: no backup, no folder moved, no
// setting written, no staging folder left.
TEST(SetupInstallRoom, SettingsThatTogetherDoNotFitTheStoreAreRefusedBeforeAnythingChanges) {
    constexpr std::size_t mebibyte = 1024 * 1024;
    const std::vector<std::string> five = {"profile", "characterColors", "catLooks", "outfits", "motionPrefs"};
    struct Case {
        const char* name;
        std::vector<std::string> large;  // each a JSON text of 1 MiB
        std::size_t most;
        std::optional<std::string> refusal;
    };
    // Five texts of 1 MiB pass a 4 MiB bound but fit in 8. A single one fills a 1 MiB bound by
    // itself, so what is stored beside it goes over; the text then says 1.1MB against 1MB, and the
    // two sizes do not read the same.
    const Case cases[] = {
        {"five large settings beside a 4 MiB store", five, 4 * mebibyte,
         "너무 커요. 이 파일의 설정을 다 담으면 이 컴퓨터의 설정 파일이 5MB가 되는데, 설정 파일에는 4MB까지만 담을 수 "
         "있어요. 큰 설정: catLooks, characterColors, motionPrefs, outfits, profile. 아무것도 바꾸지 않았어요."},
        {"one just over the store's bound", {"profile"}, mebibyte,
         "너무 커요. 이 파일의 설정을 다 담으면 이 컴퓨터의 설정 파일이 1.1MB가 되는데, 설정 파일에는 1MB까지만 담을 수 "
         "있어요. 큰 설정: profile. 아무것도 바꾸지 않았어요."},
        {"five large settings beside an 8 MiB store", five, 8 * mebibyte, std::nullopt},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const SetupFile::Dirs other{folder.path() / "other"}, here{folder.path() / "here"};
        setuptest::writeBytes(other.packs() / "theirs" / "pack.json", "theirs");
        MemorySettingsStore theirs;
        for (const auto& key : c.large) theirs.set(key, setuptest::jsonOfSize(mebibyte));
        theirs.set("weatherCity", "Busan");
        const fs::path file = folder.path() / "in.bramblewick";
        SetupFile::exportTo(file, theirs, other, now, SetupFile::maxBytes);

        setuptest::writeBytes(here.packs() / "mine" / "pack.json", "mine");
        setuptest::BoundedStore store;
        store.most = c.most;
        store.set("weatherCity", "Seoul");
        store.set("hotkeys.on", true);
        const auto files = setuptest::tree(here.root, true);
        const auto settings = contents(store);

        // inspect is given no store and so must accept these settings; the refusal has to come
        // from install, which can ask the store for its bound.
        const auto staged = SetupFile::inspect(file, SetupFile::maxBytes, here.root);
        // Stays empty when nothing is thrown, so one comparison covers refused and accepted cases.
        std::optional<std::string> refusal;
        try {
            SetupFile::install(staged, store, here, screens, now);
        } catch (const SetupFile::Problem& problem) {
            refusal = problem.what();
        }
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_FALSE(fs::exists(staged.temp)) << c.name;
        if (c.refusal) {
            EXPECT_EQ(setuptest::tree(here.root, true), files) << c.name;
            EXPECT_EQ(contents(store), settings) << c.name;
        } else {
            EXPECT_EQ(setuptest::readBytes(here.packs() / "theirs" / "pack.json"), "theirs") << c.name;
            EXPECT_EQ(store.string("weatherCity"), "Busan") << c.name;
            const auto room = store.room(contents(store));
            EXPECT_LE(room->needed, room->most) << c.name;
        }
    }
}

}  // namespace
