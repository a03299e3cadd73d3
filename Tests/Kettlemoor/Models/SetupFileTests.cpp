/*
 * Checks the rules that a setup file's contents must pass: which settings keys and values are
 * kept, which paths are accepted, and which files and pictures are read. Most tests run a table of
 * cases, often with the last accepted value beside the first refused one, so a moved limit shows
 * up by name. Path checks build on each other: components() splits and vets a path, and Names then
 * takes the result and refuses clashes. The file-reading test works on real files in a temporary
 * folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Kettlemoor/App/SettingsFile/SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
using SetupFile::Kind;
using setuptest::bytesOf;
using setuptest::TempFolder;
using setuptest::Value;

// The counts per kind add up to the total: 24 + 20 + 7 + 15 + 1 + 1 = 68. A key added to the table
// or moved to another kind must be matched here.
TEST(SetupFile, KeyTableHoldsSixtyEightKeysOfTheirKinds) {
    std::map<Kind, int> perKind;
    for (const auto& [key, kind] : SetupFile::keys()) ++perKind[kind];
    EXPECT_EQ(SetupFile::keys().size(), 68u);
    EXPECT_EQ(perKind[Kind::boolean], 24);
    EXPECT_EQ(perKind[Kind::string], 20);
    EXPECT_EQ(perKind[Kind::number], 7);
    EXPECT_EQ(perKind[Kind::data], 15);
    EXPECT_EQ(perKind[Kind::ints], 1);
    EXPECT_EQ(perKind[Kind::stringMap], 1);
}

// A refused value is left out of the result, not corrected: size 7 does not become 6.
TEST(SetupFile, FilterKeepsOnlySaneValuesOfTheKeyTable) {
    const auto array = [](std::initializer_list<Value> values) { return Value(Value::Array(values)); };
    struct Case {
        const char* name;
        const char* key;
        Value value;
        bool kept;
    };
    // Whole numbers may arrive as doubles, so 25.0 passes as a goal and 30.0 as a lead, but 2.5
    // fails as a size. Booleans and numbers do not stand in for each other. Leads must be
    // non-empty and descending. Data that parses as JSON has its numbers checked at any depth,
    // with 1e12 kept and 2e12 refused, while data that is not JSON passes unread. The size limit
    // is inclusive, and a line map is refused when its text goes over it.
    const Case cases[] = {
        {"goal 25", "focus.goal", Value(25), true},
        {"goal 25.0", "focus.goal", Value(25.0), true},
        {"goal 20", "focus.goal", Value(20), false},
        {"size 6", "weatherSize", Value(6), true},
        {"size 7", "weatherSize", Value(7), false},
        {"size -1", "weatherSize", Value(-1), false},
        {"size 2.5", "weatherSize", Value(2.5), false},
        {"lat -90", "weatherLat", Value(-90.0), true},
        {"lat 90.5", "weatherLat", Value(90.5), false},
        {"lat nan", "weatherLat", Value(std::nan("")), false},
        {"lon 180", "weatherLon", Value(180), true},
        {"lon -180.5", "weatherLon", Value(-180.5), false},
        {"volume infinite", "cursorBuddyCryVolume", Value(std::numeric_limits<double>::infinity()), false},
        {"x large but finite", "weatherX", Value(1e300), true},
        {"leads [15, 5]", "assistant.calendarLeads", array({Value(15), Value(5)}), true},
        {"leads [30.0, 10]", "assistant.calendarLeads", array({Value(30.0), Value(10)}), true},
        {"leads [5, 15]", "assistant.calendarLeads", array({Value(5), Value(15)}), false},
        {"leads []", "assistant.calendarLeads", array({}), false},
        {"leads with a Boolean", "assistant.calendarLeads", array({Value(true)}), false},
        {"data of 1 MiB", "petState", Value(Value::Data(SetupFile::maxSettingBytes, ' ')), true},
        {"data of 1 MiB + 1", "petState", Value(Value::Data(SetupFile::maxSettingBytes + 1, ' ')), false},
        {"data not JSON", "profile", Value(bytesOf("\x01not json{")), true},
        {"JSON 1e12", "desktopRug", Value(bytesOf(R"({"a":[1e12,-1e12]})")), true},
        {"JSON 2e12 deep", "desktopRug", Value(bytesOf(R"({"a":[{"b":2e12}]})")), false},
        {"bare JSON number", "desktopRug", Value(bytesOf("3e13")), false},
        {"bool as number 1", "showCPUPercent", Value(1), false},
        {"bool", "showCPUPercent", Value(false), true},
        {"number as bool", "weatherX", Value(true), false},
        {"string", "character", Value("cat"), true},
        {"string too long", "weatherCity", Value(std::string(SetupFile::maxSettingBytes + 1, 'a')), false},
        {"data as string", "profile", Value("{}"), false},
        {"line map", "assistant.lines", Value(Value::Dictionary{{"hi", Value("안녕")}}), true},
        {"line map with a number", "assistant.lines", Value(Value::Dictionary{{"hi", Value(1)}}), false},
        {"line map too long", "assistant.lines",
         Value(Value::Dictionary{{"a", Value(std::string(SetupFile::maxSettingBytes, 'b'))}}), false},
        {"key outside the table", "hotkeys.on", Value(true), false},
    };
    for (const auto& c : cases) {
        // Each case is filtered alone, so one key's result cannot depend on another's.
        const auto filtered = SetupFile::filter({{c.key, c.value}});
        EXPECT_EQ(filtered.contains(c.key), c.kept) << c.name;
    }
}

TEST(SetupFile, ComponentsAcceptOnlyPathsInsideTheCarriedFolders) {
    // The same syllable is accepted in composed form in "Characters/한/사진.png". Refusing the
    // decomposed spelling keeps two byte sequences from naming what looks like one file.
    const std::string decomposed = "Packs/\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";  // 한 as three jamo
    struct Case {
        std::string path;
        bool allowed;
    };
    // Depth ends at eight parts: the path down to g has eight and passes, the one down to h has
    // nine. A single part may have 255 bytes but not 256. Folder names match by exact case, a
    // carried folder needs something below it, and a backslash, a tab, a byte that is not UTF-8 or
    // a leading "._" refuses the path.
    const Case cases[] = {
        {"Packs/a", true},
        {"Packs/a/b/c/d/e/f/g", true},
        {"Pictures/1.png", true},
        {"Characters/한/사진.png", true},
        {"Packs", false},
        {"Packs/", false},
        {"Packs//a", false},
        {"Packs/./a", false},
        {"Packs/../a", false},
        {"Packs/a/../../../etc/passwd", false},
        {"/Packs/a", false},
        {"/etc/passwd", false},
        {"Packs/._a", false},
        {"Notes/a", false},
        {"packs/a", false},
        {"Packs/a/b/c/d/e/f/g/h", false},
        {"Packs/a\\b", false},
        {"Packs/a\tb", false},
        {"Packs/\xFF", false},
        {"Packs/" + std::string(256, 'a'), false},
        {"Packs/" + std::string(255, 'a'), true},
        {decomposed, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SetupFile::components(c.path).has_value(), c.allowed) << c.path;
}

TEST(SetupFile, NamesRefuseClashesIgnoringCase) {
    struct Case {
        const char* first;
        const char* second;
        bool secondTaken;
    };
    // Sharing a folder is fine when it is spelled the same, as with x and y under Packs/a. Packs/A
    // and Packs/a clash because they would be one folder on a file system that ignores case.
    const Case cases[] = {
        {"Packs/A/x", "Packs/a/x", false},   // same name key
        {"Packs/a", "Packs/a/x", false},     // a file where a folder must be
        {"Packs/a/x", "Packs/a", false},     // a folder where a file must be
        {"Packs/a/x", "Packs/a/y", true},
        {"Packs/한", "Packs/한/x", false},
    };
    for (const auto& c : cases) {
        // Names remembers what it has taken, so each case needs a fresh one. Both paths of a case
        // must be valid by themselves, since the results of components() are dereferenced
        // unchecked.
        SetupFile::Names names;
        ASSERT_TRUE(names.take(*SetupFile::components(c.first))) << c.first;
        EXPECT_EQ(names.take(*SetupFile::components(c.second)), c.secondTaken) << c.first << " then " << c.second;
    }
}

TEST(SetupFile, CountCountsDistinctFoldersWithFiles) {
    const std::vector<std::string> paths = {"Packs/x/pack.json", "Packs/x/frames/1.json", "Packs/y/pack.json",
                                            "Packs/readme", "Packs/Y/other.json", "Characters/c/a.json"};
    // x is counted once for its two files, and y and Y count as one folder. Packs/readme lies
    // directly in Packs and adds none, which leaves 2.
    EXPECT_EQ(SetupFile::count(paths, "Packs"), 2);
    EXPECT_EQ(SetupFile::count(paths, "Characters"), 1);
    EXPECT_EQ(SetupFile::count(paths, "Pictures"), 0);
}

TEST(SetupFile, ImageExtensionNamesOnlyPicturesTheProgramReads) {
    struct Case {
        const char* name;
        setuptest::Bytes bytes;
        std::optional<std::string> extension;
    };
    const auto png = setuptest::picture();
    // The type is judged from the bytes, and a matching signature is not enough. Twenty bytes of a
    // PNG end after the width, before the height. The GIF strings are given a length of 10 because
    // their zero bytes would otherwise end them early; the second one has a width of 0.
    const Case cases[] = {
        {"png", png, "png"},
        {"png cut in its header", setuptest::Bytes(png.begin(), png.begin() + 20), std::nullopt},
        {"jpeg", bytesOf("\xFF\xD8\xFF\xE0 JFIF"), "jpeg"},
        {"gif", bytesOf(std::string("GIF89a\x01\x00\x01\x00", 10)), "gif"},
        {"gif without size", bytesOf(std::string("GIF89a\x00\x00\x01\x00", 10)), std::nullopt},
        {"text", bytesOf("hello, this is text"), std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SetupFile::imageExtension(c.bytes), c.extension) << c.name;
}

TEST(SetupFile, MapPicturesRewritesOrRemovesEachSlotsPicture) {
    // Stands in for the caller's choice of pictures: one path gets a new name, and nullopt for the
    // rest makes mapPictures drop the imagePath member while its slot stays.
    const SetupFile::PathMap map = [](const std::string& path) -> std::optional<std::string> {
        if (path == "/home/me/a.png") return "Pictures/1.png";
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::string json;
        std::optional<std::string> result;
    };
    // slots is empty and valid here, so the refusal can come only from the 2,000 nested arrays in
    // x.
    const std::string deep = R"({"slots":[],"x":)" + std::string(2000, '[') + std::string(2000, ']') + "}";
    // Slots keep their number and order even when they lose their picture: three go in and three
    // come out, the last two empty. An imagePath that is not a text is dropped in the same way,
    // but a wrong shape of slots or of the whole document gives no result at all.
    const Case cases[] = {
        {"mapped and unmapped", R"({"slots":[{"imagePath":"/home/me/a.png","n":1},{"imagePath":"/gone.png"},{}],"v":2})",
         R"({"slots":[{"imagePath":"Pictures/1.png","n":1},{},{}],"v":2})"},
        {"path not a text", R"({"slots":[{"imagePath":5}]})", R"({"slots":[{}]})"},
        {"no slots", R"({"v":[1,2]})", R"({"v":[1,2]})"},
        {"slots not an array", R"({"slots":{}})", std::nullopt},
        {"a slot not an object", R"({"slots":[1]})", std::nullopt},
        {"not an object", R"([1])", std::nullopt},
        {"not JSON", "{", std::nullopt},
        {"nested too deep to write back", deep, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto mapped = SetupFile::mapPictures(bytesOf(c.json), map);
        // Must stop the test on a mismatch, because the comparison below dereferences c.result
        // whenever mapped has a value.
        ASSERT_EQ(mapped.has_value(), c.result.has_value()) << c.name;
        if (mapped) {
            // Compared as parsed JSON, so spacing and the order of members do not matter.
            EXPECT_EQ(nlohmann::json::parse(*mapped), nlohmann::json::parse(*c.result)) << c.name;
        }
    }
}

TEST(SetupFile, ReadFileReadsOnlyPlainSingleLinkedFilesWithinTheLimit) {
    TempFolder folder;
    const auto& root = folder.path();
    setuptest::writeBytes(root / "plain", "12345");
    setuptest::writeBytes(root / "linked", "secret");
    // Both names now lead to one file with a link count of 2, so "linked" is refused too, although
    // it was written as an ordinary file.
    fs::create_hard_link(root / "linked", root / "second-link");
    fs::create_symlink(root / "plain", root / "symlink");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // guard against it would hang here instead of failing.
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    // The limit is inclusive: five bytes pass with a limit of 5. With 4 the file is refused, not
    // cut short.
    EXPECT_EQ(SetupFile::readFile(root / "plain", 5), bytesOf("12345"));
    EXPECT_FALSE(SetupFile::readFile(root / "plain", 4));
    EXPECT_FALSE(SetupFile::readFile(root / "linked", 100));
    EXPECT_FALSE(SetupFile::readFile(root / "symlink", 100));
    EXPECT_FALSE(SetupFile::readFile(root / "fifo", 100));
    EXPECT_FALSE(SetupFile::readFile(root / "missing", 100));
    EXPECT_FALSE(SetupFile::readFile(root, 100));
}

}  // namespace
