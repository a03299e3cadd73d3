/*
 * Exports a temporary data folder and an in-memory settings store, then parses the written file
 * and compares its entries with the counts the export returned. The tests cover what is carried,
 * what is left out and counted, what stops the export altogether, how picture paths inside
 * settings are rewritten, and the command that wraps it. The fixture gives each test its own
 * folder and store.
 */
#include <sstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupExportCommand.hpp"
#include "Kettlemoor/App/SettingsFile/SetupStaged.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
using platform::MemorySettingsStore;
using setuptest::bytesOf;
using setuptest::TempFolder;
using setuptest::Value;

// A fixed time, so the creation date in the file can be compared exactly.
constexpr double now = 1'766'000'000;

// The root dictionary of a written file.
Value::Dictionary written(const fs::path& file) {
    const std::string bytes = setuptest::readBytes(file);
    return *SetupFile::parse(bytesOf(bytes)).get<Value::Dictionary>();
}

// Names come in the dictionary's own order, and the tests compare them as whole lists, so they
// write their expectations in that order.
std::vector<std::string> entryPaths(const Value::Dictionary& root) {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : *root.at("files").get<Value::Dictionary>()) paths.push_back(path);
    return paths;
}

class SetupExport : public ::testing::Test {
protected:
    // Uses the normal size limit; the test that needs a smaller one calls exportTo itself.
    SetupFile::ExportResult exportNow() { return SetupFile::exportTo(file_, store_, dirs_, now, SetupFile::maxBytes); }

    // Must be declared before the data folders and the output file, whose initial values are built
    // from its path. The output lies beside the data folder, not in it, so an export can't pick up
    // its own file.
    TempFolder folder_;
    SetupFile::Dirs dirs_{folder_.path() / "data"};
    MemorySettingsStore store_;
    fs::path file_ = folder_.path() / "out.bramblewick";
};

TEST_F(SetupExport, AnEmptyDataFolderExportsTheSettingsAlone) {
    store_.set("focus.goal", 20);  // exported as it is; the reader drops it
    store_.set("character", "cat");
    store_.set("showCPUPercent", 1);  // not a Boolean: not exported
    store_.set("hotkeys.on", true);    // not carried
    const auto result = exportNow();
    EXPECT_EQ(result.packs, 0);
    EXPECT_EQ(result.characters, 0);
    // The goal and the character. The settings left out don't raise the skipped count, which stays
    // 0.
    EXPECT_EQ(result.settings, 2);
    EXPECT_EQ(result.skipped, 0);

    const auto root = written(file_);
    EXPECT_EQ(root.at("format"), Value(2));
    EXPECT_EQ(root.at("created"), Value(Value::Date{now}));
    EXPECT_EQ(root.at("settings"), Value(Value::Dictionary{{"character", Value("cat")}, {"focus.goal", Value(20)}}));
    EXPECT_EQ(root.at("files"), Value(Value::Dictionary{}));
}

TEST_F(SetupExport, LeavesOutAndCountsWhatMayNotOrCannotBeCarried) {
    setuptest::writeBytes(dirs_.packs() / "P" / "pack.json", "{}");
    setuptest::writeBytes(dirs_.packs() / "p" / "pack.json", "{}");  // listed after P, whose name it takes
    // Lies outside the data folder, so its content could get into an export just through the two
    // links below. A hard link looks like an ordinary file apart from its link count, so it takes
    // a check of its own beside the one for symbolic links.
    setuptest::writeBytes(folder_.path() / "secret", "secret");
    fs::create_symlink(folder_.path() / "secret", dirs_.packs() / "p" / "link.json");
    fs::create_hard_link(folder_.path() / "secret", dirs_.packs() / "p" / "hard.json");
    setuptest::writeBytes(dirs_.packs() / "p" / "._resource", "x");
    // Eight folders down. The folder is counted once as skipped, whatever it holds, while the file
    // at a/ok.json in the same tree is carried.
    setuptest::writeBytes(dirs_.characters() / "a/b/c/d/e/f/g/h" / "too-deep.json", "x");
    setuptest::writeBytes(dirs_.characters() / "a" / "ok.json", "x");
    // A file directly under the packs folder is carried but isn't counted as a pack, so the count
    // below stays 1.
    setuptest::writeBytes(dirs_.packs() / "readme", "loose file");

    const auto result = exportNow();
    // p/pack.json, link.json, hard.json, ._resource and the folder at depth eight.
    EXPECT_EQ(result.skipped, 5);
    EXPECT_EQ(result.packs, 1);
    EXPECT_EQ(result.characters, 1);
    const auto paths = entryPaths(written(file_));
    EXPECT_EQ(paths, (std::vector<std::string>{"Characters/a/ok.json", "Packs/P/pack.json", "Packs/readme"}));
}

TEST_F(SetupExport, TooManyFilesFailTheWholeExportAndWriteNothing) {
    // The loop runs to maxEntries inclusive and so writes one file more than is allowed.
    for (std::size_t i = 0; i <= SetupFile::maxEntries; ++i) {
        setuptest::writeBytes(dirs_.packs() / "p" / std::to_string(i), "1");
    }
    EXPECT_THROW(exportNow(), SetupFile::Problem);
    EXPECT_FALSE(fs::exists(file_));
    // Bytes beyond the limit in force fail alike.
    fs::remove_all(dirs_.packs());
    // The folder was emptied first, so the number of files can't be the cause here: 2000 bytes
    // against a limit of 1000 are.
    setuptest::writeBytes(dirs_.packs() / "p" / "big", std::string(2000, 'x'));
    EXPECT_THROW(SetupFile::exportTo(file_, store_, dirs_, now, 1000), SetupFile::Problem);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SetupExport, PicturesAreNumberedAcrossBothFriendSettings) {
    const auto png = setuptest::picture();
    const std::string pngText(png.begin(), png.end());
    for (const char* name : {"a.png", "b.png", "c.png"}) setuptest::writeBytes(folder_.path() / name, pngText);
    // Has a picture's name but not its content, so the export has to look at the bytes to leave it
    // out.
    setuptest::writeBytes(folder_.path() / "text.png", "not a picture");
    const auto path = [&](const char* name) { return (folder_.path() / name).string(); };
    // gone.png is never written. A picture that can't be carried loses its imagePath, but its slot
    // stays as an empty object so that the slots after it keep their positions.
    store_.set("hangingFriends",
               bytesOf(nlohmann::json{{"slots", {{{"imagePath", path("a.png")}}, {{"imagePath", path("gone.png")}}}}}.dump()));
    store_.set("meadowFriends",
               bytesOf(nlohmann::json{{"slots", {{{"imagePath", path("b.png")}}, {{"imagePath", path("text.png")}},
                                                 {{"imagePath", path("c.png")}}}}}.dump()));
    store_.set("desktopToys", bytesOf("not json"));  // not a picture setting: carried as it is

    const auto result = exportNow();
    EXPECT_EQ(result.picturesLeftOut, 2);
    const auto root = written(file_);
    // Numbering goes on from one setting to the next, and pictures left out use up no number:
    // a.png becomes 1, b.png 2 and c.png 3.
    EXPECT_EQ(entryPaths(root), (std::vector<std::string>{"Pictures/1.png", "Pictures/2.png", "Pictures/3.png"}));
    const auto& settings = *root.at("settings").get<Value::Dictionary>();
    const auto slots = [&](const char* key) {
        const auto& bytes = *settings.at(key).get<Value::Data>();
        return nlohmann::json::parse(bytes).at("slots");
    };
    EXPECT_EQ(slots("hangingFriends"), nlohmann::json::parse(R"([{"imagePath":"Pictures/1.png"},{}])"));
    EXPECT_EQ(slots("meadowFriends"),
              nlohmann::json::parse(R"([{"imagePath":"Pictures/2.png"},{},{"imagePath":"Pictures/3.png"}])"));
    EXPECT_EQ(settings.at("desktopToys"), Value(bytesOf("not json")));
}

TEST_F(SetupExport, APictureSettingThatIsNotAnObjectIsNotExported) {
    // Valid JSON, but an array has no slots whose paths could be rewritten, so the setting is
    // dropped. The broken text in desktopToys above was carried because that setting isn't
    // searched for pictures.
    store_.set("hangingFriends", bytesOf("[1,2]"));
    EXPECT_EQ(exportNow().settings, 0);
}

TEST_F(SetupExport, TheCommandLineWritesItsFileAndPrintsWhatItHolds) {
    setuptest::writeBytes(dirs_.packs() / "p" / "pack.json", "{}");
    setuptest::writeBytes(dirs_.characters() / "c" / "character.json", "{}");
    // The link is there to be counted as left out; what it points to doesn't matter.
    fs::create_symlink("/etc/hostname", dirs_.packs() / "link");
    store_.set("character", "cat");
    const fs::path out = folder_.path() / "out";
    fs::create_directories(out);
    // A file of the same name is already there, so the command has to replace it; the entries read
    // back below must be the new ones.
    setuptest::writeBytes(out / kettlemoor::setupExportFileName, "an older export");

    std::ostringstream printed;
    kettlemoor::exportSetupCommand(out, store_, dirs_, now, printed);
    // The four counts come in the order packs, characters, settings and items left out, the last
    // being the link.
    EXPECT_EQ(printed.str(), "팩 1 · 캐릭터 1 · 설정 1 · 못 담은 것 1\n");
    EXPECT_EQ(entryPaths(written(out / kettlemoor::setupExportFileName)),
              (std::vector<std::string>{"Characters/c/character.json", "Packs/p/pack.json"}));
}

}  // namespace
