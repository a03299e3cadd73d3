/*
 * Checks how a settings file is turned into a staging folder, and which damage or size stops it.
 * Helpers build the input: fileRoot gives a well-formed root, small edits break one thing at a
 * time, and sharedEntries writes a binary property list by hand so that many entries can refer to
 * one object. Tests go through inspect, which reads and parses a file, or call stage directly with
 * a parsed value. After a refusal the given folder must hold nothing new; after a success the
 * caller has to discard the result.
 */
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Kettlemoor/App/SettingsFile/SetupStaged.hpp"
#include "SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
using setuptest::bytesOf;
using setuptest::fileRoot;
using setuptest::plistBytes;
using setuptest::TempFolder;
using setuptest::Value;

// A call that goes through gives a text no expected message equals, so a missing refusal shows as
// a mismatch. Exceptions of other types pass on and fail the test.
std::string problemText(const std::function<void()>& action) {
    try {
        action();
    } catch (const SetupFile::Problem& problem) {
        return problem.what();
    }
    return "(no problem)";
}

// Starts from a root that is valid apart from the change, so a refusal can be traced to that
// change.
std::string withRoot(const std::function<void(Value::Dictionary&)>& change) {
    auto root = fileRoot({}, {{"Packs/p/pack.json", Value(bytesOf("{}"))}});
    change(root);
    return plistBytes(Value(root));
}

std::string withFiles(Value::Dictionary files) { return plistBytes(Value(fileRoot({}, std::move(files)))); }

// The head must not be longer than size, since it is copied over the filler. A picture's first
// bytes make an entry begin like a picture, leaving its path or size as the reason for refusal.
Value data(std::size_t size, std::string_view head = "") {
    Value::Data bytes(size, 'x');
    std::copy(head.begin(), head.end(), bytes.begin());
    return Value(std::move(bytes));
}

// A settings file whose `count` entries all refer to one data object of `size` bytes, as another
// writer may keep equal data once: small on disk, count times size once unfolded.
std::string sharedEntries(std::size_t count, std::size_t size) {
    // Objects refer to each other by their place in this list, so the order of the push_back calls
    // must match the indices computed below.
    std::vector<std::string> objects;
    // Writes the highest byte first, as the format wants: 5012 in two bytes is 0x13 0x94.
    const auto put = [](std::string& to, std::uint64_t value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) to += static_cast<char>(value >> shift);
    };
    // Uses the long form of a length for short ones too, which avoids a second branch: low four
    // bits of F say that the length follows as an integer.
    const auto sized = [&](int type, std::uint64_t length) {
        std::string marker(1, static_cast<char>(type << 4 | 0x0F));
        marker += '\x13';  // an eight-byte integer follows
        put(marker, length, 8);
        return marker;
    };
    const auto text = [&](const std::string& value) { return sized(0x5, value.size()) + value; };
    // Places in the list: root 0, its keys 1 to 5, their values 6 to 10, then the entry names and
    // last the shared data. For count = 3 the names are 11 to 13 and the data is 14. Two-byte
    // references suffice, as 5,000 entries make 5,012 objects.
    const std::size_t keys = 1, values = 6, names = 11, shared = names + count;
    std::string root = "\xD5";  // format, app, created, settings and files (object 10)
    for (std::size_t i = 0; i < 5; ++i) put(root, keys + i, 2);
    for (std::size_t i = 0; i < 5; ++i) put(root, values + i, 2);
    objects.push_back(root);
    for (const char* key : {"format", "app", "created", "settings", "files"}) objects.push_back(text(key));
    objects.push_back("\x10\x02");
    objects.push_back(text("3.8.1"));
    // The zero bytes are built by count because a literal read as a C string would end at the
    // first of them.
    objects.push_back(std::string("\x33", 1) + std::string(8, '\0'));
    objects.push_back("\xD0");
    // All names come first, then the references to their values; here the same one is repeated
    // count times, which lets a small file unfold into a large one.
    std::string entries = sized(0xD, count);
    for (std::size_t i = 0; i < count; ++i) put(entries, names + i, 2);
    for (std::size_t i = 0; i < count; ++i) put(entries, shared, 2);
    objects.push_back(entries);
    for (std::size_t i = 0; i < count; ++i) objects.push_back(text("Packs/p" + std::to_string(i) + "/sheet.png"));
    objects.push_back(sized(0x4, size) + std::string(size, 'x'));
    EXPECT_EQ(objects.size(), shared + 1);

    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    for (const auto offset : offsets) put(bytes, offset, 4);
    // The closing part has a fixed size of 32 bytes: 6 of filler, two width bytes, then three
    // eight-byte numbers for the object count, the root's index 0 and the start of the offset
    // table.
    bytes += std::string(6, '\0');
    bytes += '\x04';  // offsets take four bytes
    bytes += '\x02';  // references two
    put(bytes, objects.size(), 8);
    put(bytes, 0, 8);
    put(bytes, table, 8);
    return bytes;
}

Value::Dictionary manyEntries(std::size_t count) {
    Value::Dictionary files;
    for (std::size_t i = 0; i < count; ++i) files.emplace("Packs/p/" + std::to_string(i), Value(bytesOf("1")));
    return files;
}

TEST(SetupStaging, DamagedFilesAreRefusedWithTheirTextAndLeaveNothingBehind) {
    const std::string bad = SetupFile::bad().what(), notAllowed = SetupFile::notAllowed().what(),
                      newer = SetupFile::fromNewerProgram().what();
    const std::string png(reinterpret_cast<const char*>(setuptest::picture().data()), 24);
    const std::string good = withFiles({{"Packs/p/pack.json", Value(bytesOf("{}"))}});
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Format 2 is accepted only as a number: 2.5 is not cut down to 2, and true and the text "2"
    // are refused. Damaged structure gives the bad text, while readable files with disallowed
    // paths, pictures or entry counts give notAllowed.
    const Case cases[] = {
        {"empty file", "", bad},
        {"not a property list", "hello, I am text", bad},
        {"XML property list", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>", bad},
        {"truncated", good.substr(0, good.size() / 2), bad},
        {"root not a dictionary", plistBytes(Value(Value::Array{})), bad},
        {"sixth root key", withRoot([](auto& root) { root.emplace("extra", Value(1)); }), bad},
        {"no created", withRoot([](auto& root) { root.erase("created"); }), bad},
        {"format 3", withRoot([](auto& root) { root.insert_or_assign("format", Value(3)); }), newer},
        {"format 3 with a sixth key",
         withRoot([](auto& root) {
             // The format has to be judged before the number of keys; the other way round this
             // file would be called damaged instead of newer.
             root.insert_or_assign("format", Value(3));
             root.emplace("extra", Value(1));
         }),
         newer},
        {"format 1", withRoot([](auto& root) { root.insert_or_assign("format", Value(1)); }), bad},
        {"format 2.5", withRoot([](auto& root) { root.insert_or_assign("format", Value(2.5)); }), bad},
        {"format a Boolean", withRoot([](auto& root) { root.insert_or_assign("format", Value(true)); }), bad},
        {"format a text", withRoot([](auto& root) { root.insert_or_assign("format", Value("2")); }), bad},
        {"created not a date", withRoot([](auto& root) { root.insert_or_assign("created", Value(0)); }), bad},
        {"an entry that is not data", withFiles({{"Packs/p/a", Value("text")}}), bad},
        {"a path that climbs out", withFiles({{"Packs/../../.ssh/authorized_keys", Value(bytesOf("k"))}}), notAllowed},
        {"an absolute path", withFiles({{"/etc/cron.d/x", Value(bytesOf("k"))}}), notAllowed},
        {"a folder outside the three", withFiles({{"Backups/x.bramblewick", Value(bytesOf("k"))}}), notAllowed},
        {"names that clash ignoring case",
         withFiles({{"Packs/p/a.json", Value(bytesOf("1"))}, {"Packs/P/a.json", Value(bytesOf("2"))}}), notAllowed},
        {"a text file as a picture", withFiles({{"Pictures/1.png", Value(bytesOf("not a picture"))}}), notAllowed},
        {"a picture in a subfolder", withFiles({{"Pictures/a/1.png", data(100, png)}}), notAllowed},
        {"an oversized picture",
         withFiles({{"Pictures/1.png", data(static_cast<std::size_t>(SetupFile::maxPictureBytes) + 1, png)}}),
         notAllowed},
        {"an entry over 50 MiB",
         withFiles({{"Packs/p/big", data(static_cast<std::size_t>(SetupFile::maxFileBytes) + 1)}}),
         "너무 커요. 파일 안의 Packs/p/big이(가) 50MB를 넘어요. 파일 하나는 50MB까지만 담을 수 있어요."},
        {"5,001 entries", withFiles(manyEntries(SetupFile::maxEntries + 1)), notAllowed},
        // A few MB on disk: what is too big is what it unfolds into, not the file.
        {"5,000 entries sharing one 4 MiB object", sharedEntries(SetupFile::maxEntries, 4 * 1024 * 1024),
         SetupFile::unfoldsTooFar().what()},
    };
    for (const auto& c : cases) {
        // Source and staging are kept apart, so that an empty staging folder proves inspect left
        // nothing.
        TempFolder source, staging;
        const fs::path file = source.path() / "in.bramblewick";
        setuptest::writeBytes(file, c.bytes);
        EXPECT_EQ(problemText([&] { SetupFile::inspect(file, SetupFile::maxBytes, staging.path()); }), c.text)
            << c.name;
        EXPECT_TRUE(fs::is_empty(staging.path())) << c.name;
    }
}

// Entries that share one object stage as long as what they unfold into stays within the bound.
TEST(SetupStaging, EntriesSharingOneSmallObjectStage) {
    TempFolder source, staging;
    const fs::path file = source.path() / "in.bramblewick";
    // Unfolded this is 3 times 1024, or 3072 bytes. The entries lie in p0, p1 and p2, so they
    // count as three packs.
    setuptest::writeBytes(file, sharedEntries(3, 1024));
    const auto staged = SetupFile::inspect(file, SetupFile::maxBytes, staging.path());
    EXPECT_EQ(staged.packs, 3);
    EXPECT_EQ(fs::file_size(staged.temp / "Packs" / "p2" / "sheet.png"), 1024u);
    staged.discard();
}

TEST(SetupStaging, FilesAboveTheLimitAreTooBigBeforeTheyAreParsed) {
    TempFolder folder;
    const fs::path file = folder.path() / "in.bramblewick";
    // Being both too long and unreadable, it shows which check comes first: the size.
    setuptest::writeBytes(file, std::string(1001, 'x'));  // not even a property list
    EXPECT_EQ(problemText([&] { SetupFile::inspect(file, 1000, folder.path()); }), SetupFile::tooBig().what());
    EXPECT_EQ(problemText([&] { SetupFile::inspect(folder.path() / "missing", 1000, folder.path()); }),
              SetupFile::bad().what());
    // Smaller than the limit on disk, entries that together pass it once parsed.
    const Value::Dictionary two = {{"Packs/p/a", data(600)}, {"Packs/p/b", data(600)}};
    // Each entry has 600 bytes, below 1000, but together they have 1200, so stage has to add them
    // up. It is called directly because a plain file holding both would already be too big on
    // disk.
    EXPECT_EQ(problemText([&] { SetupFile::stage(Value(setuptest::fileRoot({}, two)), 1000, folder.path()); }),
              SetupFile::entriesTooBig().what());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "nothing staged";
}

TEST(SetupStaging, StagesEveryEntryInTheFinalLayoutWithFilteredSettings) {
    TempFolder source, staging;
    const auto png = setuptest::picture();
    const Value::Dictionary files = {
        {"Packs/p/pack.json", Value(bytesOf("{\"id\":\"p\"}"))},
        {"Packs/p/frames/1.json", Value(bytesOf("[1]"))},
        {"Characters/c/character.json", Value(bytesOf("{}"))},
        {"Pictures/1.png", Value(png)},
    };
    // weatherSize 9 and hotkeys.on are dropped without refusing the file; just the other two come
    // through.
    const Value::Dictionary settings = {
        {"focus.goal", Value(25)}, {"weatherSize", Value(9)}, {"character", Value("cat")}, {"hotkeys.on", Value(true)}};
    const fs::path file = source.path() / "in.bramblewick";
    setuptest::writeBytes(file, plistBytes(Value(fileRoot(settings, files))));

    const auto staged = SetupFile::inspect(file, SetupFile::maxBytes, staging.path());
    EXPECT_EQ(staged.temp.parent_path(), staging.path());
    EXPECT_EQ(staged.packs, 1);
    EXPECT_EQ(staged.characters, 1);
    EXPECT_EQ(staged.settings, (SetupFile::Settings{{"character", Value("cat")}, {"focus.goal", Value(25)}}));
    for (const auto& [path, bytes] : files) {
        const fs::path written = staged.temp / path;
        const auto& expected = *bytes.get<Value::Data>();
        EXPECT_EQ(setuptest::readBytes(written), std::string(expected.begin(), expected.end())) << path;
        EXPECT_EQ(fs::status(written).permissions(), fs::perms(0644)) << path;
    }
    EXPECT_EQ(fs::status(staged.temp / "Packs/p/frames").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(staged.temp).permissions(), fs::perms(0755));

    staged.discard();
    EXPECT_TRUE(fs::is_empty(staging.path()));
}

TEST(SetupStaging, ReadsAFileWrittenByAnotherPropertyListWriter) {
    TempFolder staging;
    const auto staged =
        SetupFile::inspect(fs::path(BW_FIXTURES) / "setup-small.bramblewick", SetupFile::maxBytes, staging.path());
    EXPECT_EQ(staged.packs, 1);
    EXPECT_EQ(staged.characters, 1);
    EXPECT_EQ(staged.settings.at("showCPUPercent"), Value(true));
    EXPECT_EQ(staged.settings.at("focus.goal"), Value(25));
    EXPECT_EQ(staged.settings.at("assistant.calendarLeads"), Value(Value::Array{Value(15), Value(5)}));
    EXPECT_EQ(staged.settings.at("assistant.lines"), Value(Value::Dictionary{{"hi", Value("안녕")}}));
    // Four of the six settings are compared above; the count shows that none was lost or added.
    EXPECT_EQ(staged.settings.size(), 6u);
    EXPECT_EQ(setuptest::readBytes(staged.temp / "Packs/p/pack.json"), R"({"id":"p"})");
    EXPECT_TRUE(fs::is_regular_file(staged.temp / "Pictures/1.png"));
    staged.discard();
}

TEST(SetupStaging, FiveThousandEntriesAndNoEntriesBothStage) {
    // Both ends of the allowed range: exactly maxEntries passes, while one more is refused above.
    // With no entries the staging folder still exists, empty.
    for (const std::size_t entries : {std::size_t{0}, SetupFile::maxEntries}) {
        TempFolder staging;
        const auto staged = SetupFile::stage(Value(fileRoot({}, manyEntries(entries))), SetupFile::maxBytes, staging.path());
        EXPECT_EQ(staged.packs, entries ? 1 : 0) << entries;
        EXPECT_EQ(fs::is_empty(staged.temp), entries == 0) << entries;
        staged.discard();
    }
}

TEST(SetupStaging, AStagingFolderThatCannotBeMadeIsReportedAndLeavesNothing) {
    TempFolder folder;
    // This parent is not made, and stage must not create it. The expected text is not the one for
    // damaged files, as the file is not at fault.
    const fs::path missing = folder.path() / "gone";
    EXPECT_EQ(problemText([&] { SetupFile::stage(Value(fileRoot()), SetupFile::maxBytes, missing); }),
              SetupFile::couldNotProcess().what());
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
