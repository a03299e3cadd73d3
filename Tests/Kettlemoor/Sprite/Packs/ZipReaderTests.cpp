/*
 * Builds small zip archives in memory with makeZip and checks what ZipReader lists, reads and
 * refuses. Each test runs in the order a caller must follow: entries() turns the archive bytes
 * into a listing, then read() takes one listed entry together with the same bytes and a size
 * limit. Refusals are thrown, and failureOf turns them into the message text that gets compared.
 * The last two tests look at cost instead of results: how the work grows with the input, and how
 * much memory a false header can claim.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"
#include "PetSheetFixtures.hpp"
#include "Support/InputGrowth.hpp"
#include "Support/ResidentRise.hpp"

using namespace kettlemoor;
using test::failureOf;
using test::makeZip;
using test::ZipItem;
using test::ZipShape;

namespace {

// Shared by the tests on malformed bytes and wrong sizes. Too many entries and unsafe paths have
// messages of their own, so comparing the text also shows which check refused the archive.
const std::string unreadable = "zip 파일을 읽지 못했어요.";

// Listing and reading both happen here, so a refusal from either step reaches failureOf. An empty
// listing would throw from at(0) with another message and not pass as a refusal.
std::string readOnly(const std::string& archive, std::size_t maxBytes = 1 << 20) {
    const auto entries = ZipReader::entries(archive);
    return ZipReader::read(entries.at(0), archive, maxBytes);
}

}  // namespace

TEST(ZipReader, ListsTheCentralDirectoryAndReadsStoredAndDeflatedEntries) {
    const std::string text(5000, 'k');
    const std::string archive = makeZip({{"pet/", ""}, {"pet/pet.json", "{}"}, {"pet/sheet.png", text, true}});
    const auto entries = ZipReader::entries(archive);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "pet/");
    EXPECT_EQ(entries[0].size, 0u);
    EXPECT_EQ(entries[1].method, 0);
    EXPECT_EQ(entries[2].method, 8);
    EXPECT_EQ(entries[2].size, 5000u);
    // 5000 equal letters deflate to far fewer than 100 bytes, so this shows that the listing gives
    // the packed size apart from the declared one.
    EXPECT_LT(entries[2].compressedSize, 100u);
    // The limit equals the entry's size here and in the next line: maxBytes is inclusive.
    EXPECT_EQ(ZipReader::read(entries[1], archive, 2), "{}");
    EXPECT_EQ(ZipReader::read(entries[2], archive, 5000), text);
}

TEST(ZipReader, FindsTheEndRecordBehindTheLongestComment) {
    // The comment length is a 16-bit field, so 65535 is the longest comment. With the 22 bytes of
    // the end record, the search has to reach 65557 bytes back from the end; one comment byte more
    // is refused.
    EXPECT_EQ(ZipReader::entries(makeZip({{"a", "1"}}, ZipShape::commented(65535))).size(), 1u);
    EXPECT_EQ(failureOf([] { ZipReader::entries(makeZip({{"a", "1"}}, ZipShape::commented(65536))); }),
              unreadable);
}

TEST(ZipReader, RefusesMalformedArchivesWithTheGeneralMessage) {
    const std::string good = makeZip({{"a.png", "hello"}});
    std::string badCentral = good;
    badCentral[badCentral.find("PK\x01\x02") + 2] = 'X';
    std::string longName = good;  // the name length of the central record points past the end
    // Byte 28 of a central record is the low byte of its name length. It becomes 127, while only
    // the 5 name bytes and the 22 of the end record follow the record's fixed part.
    longName[longName.find("PK\x01\x02") + 28] = '\x7f';
    std::string zip64 = good;  // the central directory's offset as ZIP64 writes it
    // Without a comment the end record is the last 22 bytes, and the directory offset is at its
    // byte 16, hence size - 6.
    zip64.replace(zip64.size() - 6, 4, "\xff\xff\xff\xff");
    struct Case { const char* name; std::string bytes; };
    // The first case keeps 21 bytes, one fewer than an end record needs. The truncated one still
    // has the record's signature, but only 19 bytes from there on.
    const Case cases[] = {
        {"shorter than an end record", good.substr(good.size() - 21)},
        {"not a zip", std::string(300, 'x')},
        {"truncated", good.substr(0, good.size() - 3)},
        {"bad central signature", badCentral},
        {"name past the end", longName},
        {"name not UTF-8", makeZip({{"\xff\xfe.png", "x"}})},
        {"ZIP64 offset", zip64},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf([&] { ZipReader::entries(c.bytes); }), unreadable) << c.name;
}

TEST(ZipReader, AllowsTwoHundredEntriesAndNoMore) {
    std::vector<ZipItem> many;
    for (int i = 0; i < 200; ++i) many.push_back({"f" + std::to_string(i), "x"});
    EXPECT_EQ(ZipReader::entries(makeZip(many)).size(), 200u);
    // The archive holds one entry and merely announces 201. Getting this message and not the
    // general one shows that the announced count is judged by itself.
    EXPECT_EQ(failureOf([] { ZipReader::entries(makeZip({{"a", "1"}}, ZipShape::announcing(201))); }),
              "zip 안에 파일이 너무 많아요.");
}

TEST(ZipReader, PathSafety) {
    struct Case { const char* name; bool safe; };
    // Two dots are refused only as a whole path component, so "..x" and "x.." pass while "a/.."
    // does not. Doubled and trailing slashes are allowed; a leading slash, a drive prefix and a
    // backslash are not.
    const Case cases[] = {
        {"a/b/", true},  {"a//b", true},   {"..x", true},     {"x..", true},   {"pet/sheet.png", true},
        {"", false},     {"a/../b", false}, {"../x", false},  {"..", false},   {"/etc/x", false},
        {"C:x", false},  {"a\\b", false},   {"a/..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipReader::isSafe(c.name), c.safe) << '"' << c.name << '"';
}

// The first entry is good in both archives, yet entries() throws: a caller gets no partial list
// from which the bad name was dropped.
TEST(ZipReader, AnUnsafeNameRefusesTheWholeListing) {
    for (const char* name : {"pet/../../x.png", ""}) {
        EXPECT_EQ(failureOf([&] { ZipReader::entries(makeZip({{"pet/pet.json", "{}"}, {name, "x"}})); }),
                  "zip 안에 폴더 밖을 가리키는 경로가 있어서 열지 않았어요.")
            << name;
    }
}

TEST(ZipReader, ReadsOnlyEntriesThatGiveExactlyTheirDeclaredSize) {
    std::string unknownMethod = makeZip({{"a", "abc"}});
    // Byte 10 of the central record is the compression method. The listing test above reads 0 for
    // stored and 8 for deflated entries; 12 is neither.
    unknownMethod[unknownMethod.find("PK\x01\x02") + 10] = 12;
    const std::string big(4000, 'q');
    struct Case { const char* name; std::string archive; std::size_t maxBytes; };
    // The fourth value of an item replaces its declared size. The 4000 letters are declared as
    // 4001 and as 3999, so one byte either way is enough to be refused, even with a limit of 10000
    // that leaves room for both.
    const Case cases[] = {
        {"stored, sizes differ", makeZip({{"a", "abc", false, 4}}), 100},
        {"deflated short of its size", makeZip({{"a", big, true, 4001}}), 10000},
        {"deflated past its size", makeZip({{"a", big, true, 3999}}), 10000},
        {"declared above the limit", makeZip({{"a", "tiny", true, 5000}}), 4999},
        {"stored above the limit", makeZip({{"a", "12345"}}), 4},
        {"unknown method", unknownMethod, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf([&] { readOnly(c.archive, c.maxBytes); }), unreadable) << c.name;
}

TEST(ZipReader, ReadsEdgeShapesOfGoodEntries) {
    EXPECT_EQ(readOnly(makeZip({{"a", "", true, 0}})), "");
    EXPECT_EQ(readOnly(makeZip({{"a", "exact", true}}), 5), "exact");
    // Extra bytes in the local header move the start of the data. The text comes out whole only if
    // the reader takes the lengths from the local header and not from the central record.
    EXPECT_EQ(readOnly(makeZip({{"a", "local lengths"}}, ZipShape::localExtraOf(9))), "local lengths");
}

TEST(ZipReader, ListingAndReadingGrowWithTheArchive) {
    // The largest count the 16-bit field can hold. It is passed as the limit because the entry
    // shape uses 8000 and 32000 entries, far above the default of 200.
    constexpr std::size_t mostEntries = std::numeric_limits<std::uint16_t>::max();
    struct Shape {
        const char* what;
        std::size_t n;
        std::function<std::vector<ZipItem>(std::size_t)> items;
    };
    const Shape shapes[] = {
        {"entries", 8000,
         [](std::size_t n) {
             std::vector<ZipItem> items;
             for (std::size_t i = 0; i < n; ++i) items.push_back({"pet/f" + std::to_string(i) + ".png", "x"});
             return items;
         }},
        {"name length", 2000,
         [](std::size_t n) {
             std::vector<ZipItem> items;
             for (int i = 0; i < 200; ++i) items.push_back({std::to_string(i) + "/" + std::string(n, 'n'), "x"});
             return items;
         }},
        {"deflated bytes", 2'000'000,
         [](std::size_t n) {
             // Letters in no order, which deflate can only code, not repeat.
             std::string data(n, '\0');
             std::uint32_t state = 1;
             // The top 4 bits of the 32-bit state pick one of 16 letters, 'a' to 'p'. From state 1
             // the first step gives 1015568748, whose top bits are 3, so the data begins with 'd'.
             // Unsigned overflow wraps, and the fixed start gives the same bytes on each run.
             for (auto& c : data) c = static_cast<char>('a' + ((state = state * 1664525u + 1013904223u) >> 28));
             return std::vector<ZipItem>{{"pet/sheet.png", data, true}};
         }},
    };
    for (const auto& shape : shapes) {
        // Both archives are built before the measurement, so the cost of makeZip stays out of the
        // growth. The keys must be exactly n and 4n, as at() throws for another size.
        const std::map<std::size_t, std::string> archives{{shape.n, makeZip(shape.items(shape.n))},
                                                          {4 * shape.n, makeZip(shape.items(4 * shape.n))}};
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            const std::string& archive = archives.at(n);
            std::size_t bytes = 0;
            for (const auto& entry : ZipReader::entries(archive, mostEntries)) {
                bytes += ZipReader::read(entry, archive, entry.size).size();
            }
            EXPECT_GT(bytes, 0u) << shape.what;
        });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

TEST(ZipReader, RefusesWhatTheHeadersClaimBeyondTheBytes) {
    constexpr std::size_t mostEntries = std::numeric_limits<std::uint16_t>::max();
    constexpr std::uint64_t mebibyte = 1 << 20;
    const std::string zeros(mebibyte, '\0');
    struct Case {
        const char* what;
        std::string archive;
    };
    // The first archive passes the entry limit, which equals the announced count, and has to fail
    // on the absent records. The second claims 4294967280 bytes, just below the value that marks
    // ZIP64. The third inflates to 16 times what it declares.
    const Case cases[] = {
        {"the end record counts every entry a zip may have", makeZip({{"a", "1"}}, ZipShape::announcing(mostEntries))},
        {"a mebibyte declared as four gibibytes", makeZip({{"a", zeros, true, 0xFFFF'FFF0u}})},
        {"sixteen mebibytes declared as one", makeZip({{"a", std::string(16 * mebibyte, '\0'), true, mebibyte}})},
    };
    for (const auto& c : cases) {
        std::string failure;
        const std::uint64_t rise = testsupport::residentRise([&] {
            failure = failureOf([&] {
                for (const auto& entry : ZipReader::entries(c.archive, mostEntries)) {
                    // With the largest possible limit the caller's bound cannot be what refuses
                    // the entry; the declared size has to be checked against the data.
                    ZipReader::read(entry, c.archive, std::numeric_limits<std::size_t>::max());
                }
            });
        });
        EXPECT_EQ(failure, unreadable) << c.what;
        // 64 MiB is far below the 4 GiB claimed, so a buffer allocated and filled to the declared
        // size would show up here.
        EXPECT_LT(rise, 64 * mebibyte) << c.what;
    }
}
