/*
 * Checks how GPTPet turns a pet's sprite sheet into frames, from the first header bytes to whole
 * folders and zips. The helpers at the top forge picture headers whose stated size and contents
 * disagree, so that a refusal shows which stage made it. The plain tests call the grid, decoding
 * and cutting steps on bytes or pixels in memory; those of PetSheetReading write pets to a
 * temporary folder and go through GPTPet::read or GPTPet::discovered. Failures are told apart by
 * their whole Korean message, so a change of wording in the program has to be made here too.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"
#include "Support/InputGrowth.hpp"
#include "Support/ResidentRise.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
using test::DrawnCell;
using test::failureOf;
using test::makeZip;
using test::TempFolder;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

const std::string notASheet =
    "ChatGPT 펫 시트가 아니에요. 가로 8칸, 세로 11칸(1536x2288)이나 9칸(1536x1872)으로 나뉜 투명 PNG나 WebP 를 넣어 주세요.";
const std::string notAPicture = "그림을 읽지 못했어요. PNG 나 WebP 파일인지 확인해 주세요.";
const std::string sheetNotFound = "펫 폴더나 zip 안에서 스프라이트 시트(spritesheet.webp 나 .png)를 찾지 못했어요.";

// The first bytes of a PNG whose header claims the size; no pixel data follows.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The length 16 has to be given: the text holds zero bytes, and without a length the string
    // would end at the first of them. It is 8 signature bytes, the chunk length 13 in four bytes
    // and the name IHDR.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    }
    return bytes + std::string("\x08\x06\0\0\0", 5) + "crc!";
}

// A lossless WebP header claiming the size.
std::string webpHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // A lossless WebP packs both sides, each less one, into 14 bits apiece: 1536 x 2288 gives 1535
    // | 2287 << 14. A side of 0 would wrap round, so both must be 1 to 16384.
    const std::uint32_t bits = (width - 1) | (height - 1) << 14;
    // The RIFF size says 64 bytes follow, but only 37 do, and the chunk says 32 where 25 follow.
    // The header can be read in full while the picture cannot.
    std::string bytes = std::string("RIFF\x40\0\0\0WEBPVP8L\x20\0\0\0\x2f", 21);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(bits >> shift & 0xFF);
    return bytes + std::string(20, '\0');
}

// An extended WebP header stating a sheet of 1536 x 2288 in front of an 8 x 8 picture.
std::string lyingWebP() {
    const std::string small = test::webp(*tessel::RGBAImage::blank(8, 8));
    const std::string stream = small.substr(12);  // the picture's own chunks
    // The VP8X chunk holds 10 bytes: four begun by the alpha flag 0x10, then each side less one in
    // three bytes, lowest first. 1535 is 0x5FF and becomes FF 05 00.
    std::string extended("VP8X\x0a\0\0\0\x10\0\0\0", 12);
    for (const std::uint32_t side : {1536u - 1, 2288u - 1}) {
        for (int shift = 0; shift < 24; shift += 8) extended += static_cast<char>(side >> shift & 0xFF);
    }
    const std::string body = "WEBP" + extended + stream;
    std::string riff = "RIFF";
    for (int shift = 0; shift < 32; shift += 8) riff += static_cast<char>(body.size() >> shift & 0xFF);
    return riff + body;
}

int redOf(const tessel::RGBAImage& image, int x, int y) {
    return image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

}  // namespace

TEST(PetSheet, GridRule) {
    struct Case { int width, height; std::optional<int> rows; };
    // A cell of the standard sheet is 192 x 208: 1536 / 8, and 2288 / 11 or 1872 / 9. A small
    // deviation is let through, 1540 / 8 = 192.5 against 208, but 2300 / 11 = 209.1 is too far
    // off. A width of 7 cannot hold eight columns, and a height of 0 has no rows.
    const Case cases[] = {
        {1536, 2288, 11}, {1536, 1872, 9}, {768, 1144, 11}, {1540, 2288, 11},
        {1536, 2300, {}}, {1536, 2000, {}}, {7, 10, {}},     {8, 0, {}},
    };
    for (const auto& c : cases) {
        const auto grid = GPTPet::grid(c.width, c.height);
        EXPECT_EQ(grid ? std::optional(grid->rows) : std::nullopt, c.rows) << c.width << "x" << c.height;
    }
    EXPECT_DOUBLE_EQ(GPTPet::grid(1540, 2288)->cellWidth, 192.5);
}

// A forged header has no pixels to decode, so the message reveals the order of the checks:
// notASheet comes from the stated size, and notAPicture means the size passed or could not be
// read.
TEST(PetSheet, TestsTheHeaderBeforeDecoding) {
    struct Case { const char* name; std::string bytes; std::string failure; };
    // 6145 x 9155 has the proportions of an eleven-row sheet, 768.1 x 832.3 a cell, so it is the
    // side length that refuses it.
    const Case cases[] = {
        {"PNG too wide", pngHeaderOnly(6145, 9155), notASheet},
        {"PNG off the grid", pngHeaderOnly(1536, 2000), notASheet},
        {"PNG sheet-sized but no pixels", pngHeaderOnly(1536, 2288), notAPicture},
        {"WebP too wide", webpHeaderOnly(6145, 9155), notASheet},
        {"WebP sheet-sized but truncated", webpHeaderOnly(1536, 2288), notAPicture},
        {"WebP stating the sheet's size over a smaller picture", lyingWebP(), notAPicture},
        {"JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10) + std::string(100, '\0'), notAPicture},
        {"empty", "", notAPicture},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf([&] { GPTPet::image(c.bytes); }), c.failure) << c.name;
}

// The size check passes here, and 5040 x 6142 x 4 = 123,822,720 bytes would be due if the buffer
// were reserved from the header alone. The limit of 32 << 20 bytes is about a quarter of that.
TEST(PetSheet, AHeaderClaimingTheLargestSheetSetsNothingAsideForIt) {
    // 5040 x 6142 is the largest sheet within the side limit: 124 MB of pixels.
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"PNG header alone", pngHeaderOnly(5040, 6142)},
        {"PNG header and a little data", pngHeaderOnly(5040, 6142) + std::string("\0\0\x04\0IDAT", 8) + std::string(1024, 'x')},
        {"WebP shorter than its RIFF size", webpHeaderOnly(5040, 6142)},
    };
    for (const auto& c : cases) {
        std::string failure;
        const std::uint64_t rise = testsupport::residentRise([&] { failure = failureOf([&] { GPTPet::image(c.bytes); }); });
        EXPECT_EQ(failure, notAPicture) << c.name;
        EXPECT_LT(rise, std::uint64_t{32} << 20) << c.name;
    }
}

// Cells are 12 x 13 here and each square starts at (1, 1) of its cell. The squares alone reach 4
// in both directions; the stray pixel at (9, 8) stretches the common box to 9 x 8. One box for
// every cell keeps the frames the same size and the figure from jumping between them.
TEST(PetSheet, CutsDrawnCellsOfRowsZeroToEightToOneSharedBox) {
    auto sheet = test::sheetPicture(test::smallWidth, test::smallHeight,
                                    {{0, 0, 4, 10}, {0, 5, 4, 20}, {2, 7, 3, 30}, {9, 0}, {10, 0}});
    // Cell (1, 1) has 7 pixels above alpha 16 and one of exactly 16: not a frame.
    for (int i = 0; i < 8; ++i) sheet.bytes[(static_cast<std::size_t>(13 + 2) * test::smallWidth + 12 + 2 + i) * 4 + 3] = i < 7 ? 17 : 16;
    // A stray pixel widens the box of every cell.
    sheet.bytes[(static_cast<std::size_t>(0 + 8) * test::smallWidth + 5 * 12 + 9) * 4 + 3] = 255;

    const auto rows = GPTPet::cells(sheet);
    // Nine lists come back though the sheet has eleven rows. A row without frames keeps its empty
    // list, so that an index still names the sheet's row.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[1].size(), 0u);
    EXPECT_EQ(rows[2].size(), 1u);
    for (const auto& row : rows) {
        for (const auto& cell : row) {
            EXPECT_EQ(cell.width, 9);  // x 1 ... 9
            EXPECT_EQ(cell.height, 8);  // y 1 ... 8
        }
    }
    EXPECT_EQ(redOf(rows[0][0], 0, 0), 10);
    EXPECT_EQ(redOf(rows[0][1], 0, 0), 20);
    EXPECT_EQ(redOf(rows[2][0], 2, 2), 30);
    EXPECT_EQ(rows[2][0].bytes[(3 * 9 + 3) * 4 + 3], 0);  // outside its 3 x 3 square
}

// Which columns count depends on the row: in row 8 column 5 is a frame and column 6 is not, while
// the test above finds one in column 7 of row 2. A sheet with a picture only in an ignored cell
// counts as empty.
TEST(PetSheet, ANineRowSheetAndAnEmptySheet) {
    const auto nine = test::sheetPicture(96, 117, {{8, 5}});
    EXPECT_EQ(GPTPet::cells(nine)[8].size(), 1u);
    EXPECT_EQ(failureOf([] { GPTPet::cells(test::sheetPicture(96, 117, {{8, 6}})); }), "시트에 그림이 하나도 없어요.");
}

TEST(PetSheet, DecodesPNGAndWebPSheetsAsPremultipliedPixels) {
    auto picture = test::sheetPicture(test::smallWidth, test::smallHeight, {{0, 0}});
    // PNG and WebP store colour before it is multiplied by alpha: 100 at alpha 128 is written as
    // about 199, and 199 x 128 / 255 comes back as 100.
    picture.bytes[3] = 128, picture.bytes[0] = 100;  // premultiplied red 100 at half alpha
    for (const auto& [format, bytes] : {std::pair("PNG", GPTPet::png(picture)), std::pair("WebP", test::webp(picture))}) {
        const auto decoded = GPTPet::image(bytes);
        EXPECT_EQ(decoded.width, test::smallWidth) << format;
        EXPECT_EQ(decoded.bytes, picture.bytes) << format;
    }
}

class PetSheetReading : public ::testing::Test {
protected:
    fs::path pet(const std::string& name, const std::map<std::string, std::string>& files) {
        const fs::path folder = temp.path() / name;
        fs::create_directories(folder);
        for (const auto& [file, bytes] : files) writeFile(folder / file, bytes);
        return folder;
    }
    TempFolder temp;
    const std::string sheet = test::sheetPNG({{1, 0}});
    const std::string webpSheet = test::webp(test::sheetPicture(test::smallWidth, test::smallHeight, {{1, 0}}));
};

TEST_F(PetSheetReading, FindsTheSheetOfAPetFolder) {
    struct Case { const char* name; std::map<std::string, std::string> files; std::string failure; std::string id; };
    // A name in pet.json settles the choice between bori.png and x.png. A spritesheet.webp comes
    // before the png, and a broken one is reported, not passed over. Without an id the folder's
    // name serves. The oversized pet.json is valid JSON of 65,544 bytes, so its size is what
    // refuses it.
    const Case cases[] = {
        {"named by pet.json", {{"pet.json", R"({"id":"bori","spritesheetPath":"bori.png"})"}, {"bori.png", sheet}, {"x.png", "x"}}, "", "bori"},
        {"a path in a subfolder is ignored", {{"pet.json", R"({"spritesheetPath":"sub/x.png"})"}, {"spritesheet.png", sheet}}, "", "b"},
        {"a hidden name is ignored", {{"pet.json", R"({"spritesheetPath":".x.png"})"}, {".x.png", "x"}, {"spritesheet.png", sheet}}, "", "c"},
        {"webp before png", {{"spritesheet.webp", "not a picture"}, {"spritesheet.png", sheet}}, notAPicture, ""},
        {"the only picture", {{"sheet.PNG", sheet}, {"notes.txt", "x"}}, "", "e"},
        {"two pictures, neither standard", {{"a.png", sheet}, {"b.png", sheet}}, sheetNotFound, ""},
        {"id 7", {{"pet.json", R"({"id":7})"}, {"spritesheet.png", sheet}}, "pet.json 을 읽지 못했어요.", ""},
        {"id null", {{"pet.json", R"({"id":null,"displayName":"보리"})"}, {"spritesheet.png", sheet}}, "", "h"},
        {"pet.json too large", {{"pet.json", "{\"x\":\"" + std::string(65536, 'a') + "\"}"}, {"spritesheet.png", sheet}}, "pet.json 을 읽지 못했어요.", ""},
        {"a WebP sheet", {{"spritesheet.webp", webpSheet}, {"spritesheet.png", "not a picture"}}, "", "j"},
    };
    // Folders are called a, b, c and so on in table order. The expected ids b, c, e, h and j are
    // those letters, so a case put in the middle shifts the ones after it.
    char folder = 'a';
    for (const auto& c : cases) {
        const fs::path path = pet(std::string(1, folder++), c.files);
        if (!c.failure.empty()) {
            EXPECT_EQ(failureOf([&] { GPTPet::read(path); }), c.failure) << c.name;
            continue;
        }
        const auto source = GPTPet::read(path);
        EXPECT_EQ(source.id, c.id) << c.name;
        EXPECT_EQ(source.image.width, test::smallWidth) << c.name;
    }
    EXPECT_EQ(GPTPet::read(temp.path() / "h").displayName, "보리");
    EXPECT_EQ(GPTPet::read(temp.path() / "e").displayName, std::nullopt);
    EXPECT_EQ(GPTPet::read(temp.path() / "j").image.bytes, GPTPet::read(temp.path() / "e").image.bytes);
}

TEST_F(PetSheetReading, RefusesLinksAndWhatIsNotARegularFile) {
    const fs::path real = pet("real", {{"spritesheet.png", sheet}});
    fs::create_directory_symlink(real, temp.path() / "linked");
    const fs::path inner = pet("inner", {});
    fs::create_symlink(real / "spritesheet.png", inner / "spritesheet.png");
    const fs::path fifo = pet("fifo", {});
    // Opening a fifo for reading waits until someone opens it for writing, so a reader that opened
    // it like a plain file would hang here. Without the fifo the check below would only test an
    // empty folder, hence ASSERT.
    ASSERT_EQ(::mkfifo((fifo / "spritesheet.png").c_str(), 0600), 0);

    EXPECT_EQ(failureOf([&] { GPTPet::read(temp.path() / "linked"); }), "바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요.");
    EXPECT_EQ(failureOf([&] { GPTPet::read(inner); }), "파일을 읽지 못했어요.");
    EXPECT_EQ(failureOf([&] { GPTPet::read(fifo); }), "파일을 읽지 못했어요.");
    EXPECT_EQ(failureOf([&] { GPTPet::read(temp.path() / "missing.png"); }), "파일을 읽지 못했어요.");
}

TEST_F(PetSheetReading, ABareSheetIsNamedAfterItsFile) {
    writeFile(temp.path() / "Mochi.png", sheet);
    const auto source = GPTPet::read(temp.path() / "Mochi.png");
    EXPECT_EQ(source.id, "Mochi");
    EXPECT_EQ(source.displayName, std::nullopt);
}

TEST_F(PetSheetReading, RefusesFilesAboveFiftyMegabytesBeforeOpeningThem) {
    for (const char* name : {"big.zip", "big.png"}) {
        const fs::path path = temp.path() / name;
        writeFile(path, "");
        // Stretches the empty file to one byte over the limit without writing content. Both names
        // give the same message, so the size is judged before the kind of file.
        fs::resize_file(path, GPTPet::maxFileBytes + 1);
        EXPECT_EQ(failureOf([&] { GPTPet::read(path); }), "파일이 너무 커요. 50MB 까지 넣을 수 있어요.") << name;
    }
}

TEST_F(PetSheetReading, ReadsAZipOfAPetFolder) {
    const std::string manifest = R"({"id":"mypet","displayName":"My Pet"})";
    struct Case { const char* name; std::vector<test::ZipItem> items; std::string failure; };
    // Files count at the top of the zip or one folder deep, and the folder is dropped:
    // a/spritesheet.png and b/spritesheet.png become one name and the first wins. 52,428,801 is 50
    // x 1024 x 1024 + 1, and that declared size is what refuses the last case.
    const Case cases[] = {
        {"one folder deep", {{"mypet/", ""}, {"mypet/pet.json", manifest}, {"mypet/spritesheet.png", sheet, true}}, ""},
        {"at the top, resource forks ignored", {{"__MACOSX/mypet/._spritesheet.png", "junk"}, {"pet.json", manifest}, {"spritesheet.png", sheet}}, ""},
        {"the first of two equal names", {{"a/spritesheet.png", sheet}, {"b/spritesheet.png", "junk"}, {"pet.json", manifest}}, ""},
        {"two folders deep", {{"x/mypet/pet.json", manifest}, {"x/mypet/spritesheet.png", sheet}}, sheetNotFound},
        {"declared above 50 MB", {{"spritesheet.png", sheet, true, 52'428'801}}, "zip 파일을 읽지 못했어요."},
    };
    for (const auto& c : cases) {
        const fs::path path = temp.path() / "pet.zip";
        writeFile(path, makeZip(c.items));
        if (!c.failure.empty()) {
            EXPECT_EQ(failureOf([&] { GPTPet::read(path); }), c.failure) << c.name;
            continue;
        }
        const auto source = GPTPet::read(path);
        EXPECT_EQ(source.id, "mypet") << c.name;
        EXPECT_EQ(source.displayName, "My Pet") << c.name;
        EXPECT_EQ(source.image.height, test::smallHeight) << c.name;
    }
}

TEST_F(PetSheetReading, ReadingAZipGrowsWithIt) {
    const std::string manifest = R"({"id":"mypet","displayName":"My Pet"})";
    struct Shape {
        const char* what;
        std::size_t n;
        std::function<std::vector<test::ZipItem>(std::size_t)> items;
    };
    const Shape shapes[] = {
        // n pixels of sheet: 768 x 1144, then 1536 x 2288.
        {"sheet pixels", 768 * 1144,
         [&](std::size_t n) {
             // Doubling both sides makes four times the pixels. The height is multiplied before it
             // is divided, so 768 x 143 / 96 is exactly 1144.
             const int width = n == 768 * 1144 ? 768 : 1536;
             const auto picture = test::sheetPicture(width, width * 143 / 96, test::fullRows({0, 1, 2, 3}));
             return std::vector<test::ZipItem>{{"mypet/pet.json", manifest}, {"mypet/spritesheet.png", GPTPet::png(picture)}};
         }},
        // Beside the pet, 198 entries of one long name, each below a folder of its own: the names
        // collide once the reader drops the folders.
        {"colliding name length", 2000,
         [&](std::size_t n) {
             std::vector<test::ZipItem> items{{"mypet/pet.json", manifest}, {"mypet/spritesheet.png", sheet}};
             for (int i = 0; i < 198; ++i) items.push_back({std::to_string(i) + "/" + std::string(n, 'n') + ".png", "x"});
             return items;
         }},
    };
    for (const auto& shape : shapes) {
        // Both zips are written before the measuring starts, so that making them is not counted.
        std::map<std::size_t, fs::path> zips;
        for (const std::size_t n : {shape.n, 4 * shape.n}) {
            zips[n] = temp.path() / (std::to_string(n) + ".zip");
            writeFile(zips[n], makeZip(shape.items(n)));
        }
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            const auto rows = GPTPet::cells(GPTPet::read(zips.at(n)).image);
            EXPECT_FALSE(rows.at(1).empty()) << shape.what;
        });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

TEST_F(PetSheetReading, DiscoversTheFirstTwentyPetFoldersByName) {
    for (int i = 0; i < 25; ++i) {
        const std::string name = "pet" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        // Only pet00 has a readable manifest, with a name of 45 letters that is cut to 40. The
        // others show that a pet.json which cannot be parsed still makes a pet folder, listed
        // under the folder's name.
        pet(name, {{"pet.json", i == 0 ? R"({"displayName":")" + std::string(45, 'n') + R"("})" : "{not json"}});
    }
    // Sorts before pet00, so it would be found[0] if a folder without pet.json counted.
    pet("aaa-no-manifest", {{"spritesheet.png", sheet}});
    const auto found = GPTPet::discovered(temp.path());
    ASSERT_EQ(found.size(), 20u);
    EXPECT_EQ(found[0].name, std::string(40, 'n'));
    EXPECT_EQ(found[1].name, "pet01");
    EXPECT_EQ(found[19].url, temp.path() / "pet19");
    EXPECT_TRUE(GPTPet::discovered(temp.path() / "missing").empty());
}

TEST(PetSheet, CodexPetsFolderFollowsCodexHome) {
    {
        const testsupport::ScopedVariable codexHome("CODEX_HOME", "/tmp/codex-home");
        EXPECT_EQ(GPTPet::codexPets(), fs::path("/tmp/codex-home/pets"));
    }
    const testsupport::ScopedVariable noCodexHome("CODEX_HOME", nullptr);
    EXPECT_EQ(GPTPet::codexPets(), fs::path(std::getenv("HOME")) / ".codex" / "pets");
}
