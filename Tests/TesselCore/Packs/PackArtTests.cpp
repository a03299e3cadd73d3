/*
 * Builds small character packs on disk and reads them back through PackArt. PackFolder writes a
 * valid manifest and its PNG frames, a test changes one part of them, and the reader must then
 * return the expected data or throw Invalid with an exact reason. Further tests cover reads
 * limited to some frames, the growth of reading time, and loadAll, which reads a folder of packs
 * and reports the ones it skipped.
 */
#include "TesselCore/Packs/PackArt.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "Support/InputGrowth.hpp"
#include "Support/TempFolder.hpp"
#include "TesselCore/FrameArt.hpp"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An RGBA picture with an outline ring of 6E3C24 around a tan fill.
Frame catPixels(int width, int height) {
    // All bytes start at zero, so whatever the loops don't reach is clear. The figure fills the
    // middle half of the width and the lower three quarters of the height: at 68x40 that is
    // columns 17 to 50 and rows 10 to 39.
    Frame rgba(std::size_t(width * height) * 4, 0);
    for (int y = height / 4; y < height; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            const bool rim = y == height / 4 || y == height - 1 || x == width / 4 || x == width * 3 / 4 - 1;
            const std::size_t i = std::size_t(y * width + x) * 4;
            const Frame color = rim ? Frame{0x6E, 0x3C, 0x24, 255} : Frame{0xC2, 0x7A, 0x42, 255};
            std::copy(color.begin(), color.end(), rgba.begin() + std::ptrdiff_t(i));
        }
    }
    return rgba;
}

// Encodes tightly packed RGBA rows as a PNG in memory. libpng is called twice: with a null buffer
// it only reports the size needed, and the second call fills a buffer of that size.
std::string png(const Frame& rgba, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    // The second call stores the number of bytes it really wrote in size, so the string is cut to
    // match.
    bytes.resize(size);
    return bytes;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the caller reads it.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using testsupport::TempFolder;

// A valid pack folder: 1 lying frame, 2 of every other pose, at the manifest's density.
struct PackFolder {
    fs::path folder;
    json manifest;

    // Writes a complete pack at once: the folder, the PNGs for each count in the manifest, then
    // pack.json. The id serves as folder name and manifest id, which must match. The blanks around
    // the name are there for the reader to trim. A later change to manifest reaches the disk only
    // through save().
    PackFolder(const fs::path& root, const std::string& id, int density = 2) : folder(root / id) {
        manifest = {{"version", 1}, {"id", id}, {"name", "  여우  "}, {"density", density}, {"frames", json::object()}};
        for (DogPose pose : allCases<DogPose>()) manifest["frames"][std::string(FrameArt::key(pose))] = pose == DogPose::lying ? 1 : 2;
        fs::create_directories(folder / "frames");
        for (const auto& [key, count] : manifest["frames"].items()) addFrames(key, count.get<int>());
        save();
    }

    // Read from the manifest each time, so a test that edits the density changes the size of
    // frames added afterwards, but not of those already written.
    int density() const { return manifest.value("density", 2); }
    // Writes files without touching the manifest, so a new key needs both a count in the manifest
    // and a call here. One density step is 34x20 pixels; density 2 gives 68x40.
    void addFrames(const std::string& key, int count) {
        const int w = 34 * density(), h = 20 * density();
        for (int n = 0; n < count; ++n) write(framePath(key, n), png(catPixels(w, h), w, h));
    }
    fs::path framePath(const std::string& key, int n) const { return folder / "frames" / (key + "-" + std::to_string(n) + ".png"); }
    void save() const { write(folder / "pack.json", manifest.dump()); }
};

// Reads a pack and returns the reason it was refused, or "(read)" when the constructor succeeds.
// Other exception types pass through and fail the test.
std::string refusal(const fs::path& folder, const PackArt::Keys& keys = std::nullopt) {
    try {
        PackArt pack(folder, keys);
    } catch (const PackArt::Invalid& invalid) {
        return invalid.description();
    }
    return "(read)";
}

TEST(PackArt, ReadsAValidPack) {
    TempFolder root;
    PackFolder fox(root.path(), "pack-fox");
    // The word and its blank are 5 characters, so with 50 marks the title has 55. It is cut to 40,
    // which leaves 35 marks.
    fox.manifest["special"] = "공중제비 " + std::string(50, '!');
    fox.manifest["blurb"] = "";
    fox.manifest["persona"] = "shy";
    // The first cry is trimmed, and the second, with nine letters, is dropped rather than
    // shortened.
    fox.manifest["cries"] = {" 캥 ", "abcdefghi", "컹컹"};
    fox.manifest["frames"]["special"] = 2;
    fox.manifest["frames"]["special.2"] = 3;
    // Both values sit exactly on the limits of the allowed range, 0.05 and 1.0, and must be
    // accepted.
    fox.manifest["seconds"] = {{"walk", 0.05}, {"special", 1.0}};
    // The line break becomes a blank, the empty and blank lines go, and the first six of the rest
    // stay, so "8" is lost. The second take has nothing but a blank line, so its key disappears
    // altogether.
    fox.manifest["say"] = {{"special", {"한 줄\n두 줄", "", "   ", "3", "4", "5", "6", "7", "8"}},
                           {"special.2", {" "}}};
    fox.addFrames("special", 2);
    fox.addFrames("special.2", 3);
    fox.save();

    const PackArt pack(fox.folder);
    EXPECT_EQ(pack.id, "pack-fox");
    EXPECT_EQ(pack.displayName, "여우");
    EXPECT_EQ(pack.specialTitle, "공중제비 " + std::string(35, '!'));
    EXPECT_FALSE(pack.previewBlurb.has_value());
    EXPECT_EQ(pack.voice, PersonaStyle::shy);
    EXPECT_EQ(pack.cries, (std::vector<std::string>{"캥", "컹컹"}));
    EXPECT_EQ(pack.frameSeconds, (std::map<std::string, double>{{"special", 1.0}, {"walk", 0.05}}));
    EXPECT_EQ(pack.sayLines, (std::map<std::string, std::vector<std::string>>{{"special", {"한 줄 두 줄", "3", "4", "5", "6", "7"}}}));
    EXPECT_EQ(pack.lines(ExtraMotion::special, 0).size(), 6u);
    // A take without lines gives an empty list instead of an error.
    EXPECT_TRUE(pack.lines(ExtraMotion::special, 1).empty());
    EXPECT_EQ(pack.density, 2);
    EXPECT_FALSE(pack.smooth);
    EXPECT_EQ(pack.pixelWidth(), 68);
    EXPECT_EQ(pack.pixelHeight(), 40);
    const std::vector<std::size_t> counts{1, 2, 2, 2, 2, 2, 2};
    ASSERT_EQ(pack.poseRGBA.size(), 7u);
    for (std::size_t p = 0; p < 7; ++p) EXPECT_EQ(pack.poseRGBA[p].size(), counts[p]);
    // Index 2 is the walking pose. The fixture's pixels are either clear or opaque, so they
    // survive the trip through PNG and back unchanged.
    EXPECT_EQ(pack.poseRGBA[2][0], catPixels(68, 40));
    EXPECT_EQ(pack.extraRGBA.at(ExtraMotion::special).size(), 2u);
    // The first take is kept in extraRGBA and the later ones here, so "special.2" is element 0.
    ASSERT_EQ(pack.takeRGBA.at(ExtraMotion::special).size(), 1u);
    EXPECT_EQ(pack.takeRGBA.at(ExtraMotion::special)[0].size(), 3u);
    EXPECT_FALSE(pack.extraRGBA.contains(ExtraMotion::eat));
    EXPECT_EQ(pack.outline, PixelColor(0x6E, 0x3C, 0x24));
}

// Each case spoils one thing in a fresh valid pack and names the exact reason expected. Many edits
// also leave the manifest at odds with the files, such as a density of 3 over 68x40 frames, so the
// expected texts also fix the order of checks: the manifest is judged before frames are opened.
TEST(PackArt, RefusesBadPacksWithTheFirstReason) {
    struct Case {
        const char* what;
        std::function<void(PackFolder&)> edit;
        std::string reason;
    };
    // These helpers return edits that run later, so key and value are captured by copy; a
    // reference would outlive the helper's parameters.
    const auto set = [](const char* key, json value) { return [=](PackFolder& p) { p.manifest[key] = value; p.save(); }; };
    const auto frames = [](const char* key, json value) {
        return [=](PackFolder& p) {
            p.manifest["frames"][key] = value;
            p.save();
        };
    };
    // Reasons about the manifest's content start with the folder's name, even when the id inside
    // says something else, and reasons about a file start with the file's name. The size cases are
    // one byte over their limits: 16385 against 16384 and 65537 against 65536.
    const Case cases[] = {
        {"version 2", set("version", 2), "pack-fox: version 2"},
        {"id in other case", set("id", "pack-Fox"), "pack-fox: id must be pack-<slug> and match the folder"},
        {"id of another folder", set("id", "pack-wolf"), "pack-fox: id must be pack-<slug> and match the folder"},
        {"density 3 pixel art", set("density", 3), "pack-fox: density 3: pixel art 1...2"},
        {"density 9 smooth", [](PackFolder& p) { p.manifest["smooth"] = true; p.manifest["density"] = 9; p.save(); },
         "pack-fox: density 9: smooth 1...8"},
        {"blank name", set("name", " \n "), "pack-fox: name"},
        {"long name", set("name", std::string(41, 'a')), "pack-fox: name"},
        {"name a number", set("name", 3), "pack-fox: pack.json unreadable"},
        {"version as text", set("version", "1"), "pack-fox: pack.json unreadable"},
        {"cries not a list", set("cries", "캥"), "pack-fox: pack.json unreadable"},
        {"not JSON", [](PackFolder& p) { write(p.folder / "pack.json", "{\"version\": 1,"); }, "pack-fox: pack.json unreadable"},
        {"unknown frame key", frames("jump", 2), "pack-fox: unknown frame key"},
        {"take five", frames("eat.5", 2), "pack-fox: unknown frame key"},
        {"seconds of a take", set("seconds", {{"special.2", 0.5}}), "pack-fox: seconds: known keys, 0.05...1.0"},
        {"seconds too short", set("seconds", {{"walk", 0.04}}), "pack-fox: seconds: known keys, 0.05...1.0"},
        {"seconds too long", set("seconds", {{"run", 1.5}}), "pack-fox: seconds: known keys, 0.05...1.0"},
        {"walk with one frame", frames("walk", 1), "pack-fox: 'walk' needs 2...12 frames"},
        {"run missing", [](PackFolder& p) { p.manifest["frames"].erase("run"); p.save(); }, "pack-fox: 'run' needs 2...12 frames"},
        {"lying with none", frames("lying", 0), "pack-fox: 'lying' needs 1...12 frames"},
        {"special with 17", frames("special", 17), "pack-fox: 'special' needs 2...16 frames"},
        {"take without extra", frames("special.2", 2), "pack-fox: takes go special, special.2, special.3 in order"},
        {"take 3 without take 2",
         [](PackFolder& p) {
             // No files are written for "special.3", yet the reason is the order of takes, since
             // the keys are checked before any frame is looked for.
             p.manifest["frames"]["special"] = 2;
             p.manifest["frames"]["special.3"] = 2;
             p.addFrames("special", 2);
             p.save();
         },
         "pack-fox: takes go special, special.2, special.3 in order"},
        {"say for a missing extra", set("say", {{"eat", {"", " "}}}), "pack-fox: say: keys of the extras this pack has"},
        {"frames a file", [](PackFolder& p) { fs::remove_all(p.folder / "frames"); write(p.folder / "frames", "x"); },
         "frames: not a folder"},
        {"pack.json missing", [](PackFolder& p) { fs::remove(p.folder / "pack.json"); },
         "pack.json: missing, a link, or over 16384 bytes"},
        {"pack.json too big", [](PackFolder& p) { write(p.folder / "pack.json", std::string(16385, ' ')); },
         "pack.json: missing, a link, or over 16384 bytes"},
        {"pack.json a link",
         [](PackFolder& p) {
             // The link leads to the same valid manifest, so the refusal can come only from its
             // being a link.
             fs::rename(p.folder / "pack.json", p.folder / "real.json");
             fs::create_symlink("real.json", p.folder / "pack.json");
         },
         "pack.json: missing, a link, or over 16384 bytes"},
        {"frame a link",
         [](PackFolder& p) {
             // The target is resolved from the frames folder, where the link lies, hence the step
             // up. It is a good picture, so again the link alone is the reason.
             fs::rename(p.framePath("walk", 0), p.folder / "good.png");
             fs::create_symlink("../good.png", p.framePath("walk", 0));
         },
         "walk-0.png: missing, a link, or over 65536 bytes"},
        {"frame missing", [](PackFolder& p) { fs::remove(p.framePath("sprint", 1)); },
         "sprint-1.png: missing, a link, or over 65536 bytes"},
        {"frame too big", [](PackFolder& p) { write(p.framePath("run", 0), std::string(65537, 'x')); },
         "run-0.png: missing, a link, or over 65536 bytes"},
        {"frame of the wrong size", [](PackFolder& p) { write(p.framePath("walk", 0), png(catPixels(34, 20), 34, 20)); },
         "walk-0.png: not a 68x40 PNG"},
        {"frame not a PNG", [](PackFolder& p) { write(p.framePath("walk", 1), "GIF89a"); }, "walk-1.png: not a 68x40 PNG"},
        {"frame all clear", [](PackFolder& p) { write(p.framePath("lying", 0), png(Frame(68 * 40 * 4, 0), 68, 40)); },
         "lying-0.png: empty frame"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one edit from showing up in the next.
        TempFolder root;
        PackFolder fox(root.path(), "pack-fox");
        c.edit(fox);
        EXPECT_EQ(refusal(fox.folder), c.reason) << c.what;
    }

    TempFolder root;
    PackFolder real(root.path(), "pack-real");
    // The pack behind the link is valid. The folder itself must not be a link, just as its files
    // must not be.
    fs::create_symlink(real.folder, root.path() / "pack-link");
    EXPECT_EQ(refusal(root.path() / "pack-link"), "pack-link: not a folder");
    EXPECT_EQ(refusal(root.path() / "pack-none"), "pack-none: not a folder");
}

TEST(PackArt, AHugeDeclaredImageIsRefusedBeforeDecoding) {
    // A PNG header claiming 30000 x 30000 pixels in a file of a few dozen bytes.
    const auto crc = [](const std::string& bytes) {
        // The CRC-32 that PNG chunks carry, worked out bit by bit. It has to be right here, so
        // that the picture is refused for its size and not for a damaged header.
        std::uint32_t c = 0xFFFFFFFF;
        for (unsigned char b : bytes) {
            c ^= b;
            // When the low bit is 1, 0 - 1 wraps to all ones and the polynomial is mixed in; when
            // it is 0 the mask is zero and the step is a plain shift.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // PNG stores its numbers with the highest byte first.
    const auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // After width and height come 8 bits per channel, colour type 6 (RGBA), and the standard
    // compression, filter and no interlacing. Decoded, the picture would take 30000 * 30000 * 4
    // bytes, or 3.6 GB.
    const std::string ihdr = "IHDR" + be32(30000) + be32(30000) + std::string{8, 6, 0, 0, 0};
    // The length 13 counts the two 4-byte sizes and the 5 bytes after them, but not the chunk
    // type. The CRC covers type and data, so it is taken over ihdr as a whole.
    const std::string bomb = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr));
    TempFolder root;
    PackFolder fox(root.path(), "pack-fox");
    write(fox.framePath("walk", 0), bomb);
    EXPECT_EQ(refusal(fox.folder), "walk-0.png: not a 68x40 PNG");

    // The frame's own size with no pixel data behind it.
    const std::string alone = png(catPixels(68, 40), 68, 40).substr(0, 33);
    // The first 33 bytes are the 8-byte signature and the header chunk: 4 for length, 4 for type,
    // 13 of data and 4 of CRC. The declared size is right, so the read gets past the size check
    // and fails in decoding, with a different reason.
    write(fox.framePath("walk", 0), alone);
    EXPECT_EQ(refusal(fox.folder), "walk-0.png: unreadable");
}

// Compares the time to read a pack with that for one four times as large, once by frames and once
// by lines, and requires the growth to stay under the shared linear bound.
TEST(PackArt, ReadingGrowsWithThePack) {
    struct Shape {
        const char* what;
        std::size_t n;
        std::function<void(PackFolder&, std::size_t)> make;
    };
    const Shape shapes[] = {
        {"frames of every pose", 2,
         [](PackFolder& p, std::size_t n) {
             // The sizes are 2 and 8 frames for each pose, both inside the 2...12 that poses
             // allow.
             for (DogPose pose : allCases<DogPose>()) {
                 const std::string key(FrameArt::key(pose));
                 p.manifest["frames"][key] = n;
                 p.addFrames(key, static_cast<int>(n));
             }
             p.save();
         }},
        {"lines of the special", 500,
         [](PackFolder& p, std::size_t n) {
             p.manifest["frames"]["special"] = 2;
             p.addFrames("special", 2);
             // Reading keeps at most six lines, but all of them have to be gone through. The
             // larger size, 2000 lines at 6 bytes each in the JSON, is about 12000 bytes and still
             // fits under the 16384-byte limit of pack.json.
             p.manifest["say"]["special"] = std::vector<std::string>(n, "a b");
             p.save();
         }},
    };
    // A pack reads in about a millisecond, so each size is read this many times.
    constexpr int reads = 20;
    for (const auto& shape : shapes) {
        TempFolder root;
        // Both packs are written before the clock matters, so the measured function does nothing
        // but read. It looks them up by size, so the map needs an entry for n and for 4n.
        std::map<std::size_t, PackFolder> packs;
        for (const std::size_t n : {shape.n, 4 * shape.n}) {
            PackFolder& pack = packs.try_emplace(n, root.path(), fmt::format("pack-n{}", n)).first->second;
            shape.make(pack, n);
        }
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            for (int i = 0; i < reads; ++i) EXPECT_NO_THROW(PackArt(packs.at(n).folder)) << shape.what;
        });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

TEST(PackArt, PixelArtIsMadeClearOrOpaque) {
    TempFolder root;
    PackFolder fox(root.path(), "pack-fox", 1);
    Frame pixels = catPixels(34, 20);
    // Two pixels on either side of the threshold: alpha 127 must turn clear, and 128 opaque. They
    // replace the first two pixels of the top row, which catPixels leaves clear.
    const Frame faint{200, 100, 50, 127}, half{200, 100, 50, 128};
    std::copy(faint.begin(), faint.end(), pixels.begin());
    std::copy(half.begin(), half.end(), pixels.begin() + 4);
    write(fox.framePath("walk", 1), png(pixels, 34, 20));

    const PackArt pixelArt(fox.folder);
    const Frame& frame = pixelArt.poseRGBA[2][1];
    // A pixel that turns clear loses its colour too, so all four bytes are zero.
    EXPECT_EQ(Frame(frame.begin(), frame.begin() + 4), (Frame{0, 0, 0, 0}));
    // Premultiplied to (100, 50, 25), then scaled back up by 255 / 128.
    EXPECT_EQ(Frame(frame.begin() + 4, frame.begin() + 8), (Frame{199, 99, 49, 255}));

    // The same files are read again as smooth art, where partial alpha is kept and the colours
    // stay premultiplied: 200 * 127 / 255 is 99.6, stored as 100.
    fox.manifest["smooth"] = true;
    fox.save();
    const PackArt smooth(fox.folder);
    const Frame& soft = smooth.poseRGBA[2][1];
    EXPECT_EQ(Frame(soft.begin(), soft.begin() + 8), (Frame{100, 50, 25, 127, 100, 50, 25, 128}));
}

// A key set limits which frames are opened, but not which parts of the manifest are checked.
TEST(PackArt, AKeySetReadsOnlyThoseFramesAndWalking) {
    TempFolder root;
    PackFolder fox(root.path(), "pack-fox");
    fox.manifest["frames"]["eat"] = 2;
    fox.save();  // eat's files do not exist: they must not be opened
    // With these files gone a full read would fail, so success shows that the reader didn't look
    // for them.
    for (const char* key : {"run", "sprint", "slowWalk"}) fs::remove(fox.framePath(key, 0));

    const PackArt pack(fox.folder, std::set<std::string>{"lying"});
    EXPECT_EQ(pack.poseRGBA[0].size(), 1u);
    // Walking wasn't asked for and is read all the same.
    EXPECT_EQ(pack.poseRGBA[2].size(), 2u);
    for (std::size_t p : {1u, 3u, 4u, 5u, 6u}) EXPECT_TRUE(pack.poseRGBA[p].empty()) << p;
    // An extra that was left out keeps its key with an empty list, so "declared but not read" can
    // be told from "not in the pack".
    EXPECT_TRUE(pack.extraRGBA.at(ExtraMotion::eat).empty());

    // 13 is one over the limit. The pose isn't in the key set, but its count is still checked.
    fox.manifest["frames"]["fastWalk"] = 13;
    fox.save();
    EXPECT_EQ(refusal(fox.folder, std::set<std::string>{"lying"}), "pack-fox: 'fastWalk' needs 2...12 frames");
}

// A read that keeps only the first walk frame still decodes and checks every frame it names.
TEST(PackArt, KeepingTheFirstWalkFrameChecksEveryFrameAndHoldsOne) {
    TempFolder root;
    // Writes the pack afresh into the same folder on each call, pictures included. That also
    // repairs what the previous case spoilt, so the loop below can reuse one root.
    const auto withTakes = [&] {
        PackFolder fox(root.path(), "pack-fox");
        fox.manifest["frames"]["special"] = 2;
        fox.manifest["frames"]["special.2"] = 2;
        fox.addFrames("special", 2);
        fox.addFrames("special.2", 2);
        fox.save();
        return fox;
    };
    const PackFolder fox = withTakes();
    const PackArt whole(fox.folder);
    const PackArt kept(fox.folder, std::nullopt, PackArt::Kept::firstWalk);
    const auto walk = static_cast<std::size_t>(DogPose::walk);
    ASSERT_EQ(kept.poseRGBA.size(), whole.poseRGBA.size());
    // The outer list keeps its seven places, so indexing by pose still works; just the walking
    // pose holds a frame.
    for (std::size_t p = 0; p < kept.poseRGBA.size(); ++p) EXPECT_EQ(kept.poseRGBA[p].size(), p == walk ? 1u : 0u) << p;
    EXPECT_EQ(kept.poseRGBA[walk][0], whole.poseRGBA[walk][0]);
    EXPECT_TRUE(kept.extraRGBA.at(ExtraMotion::special).empty());
    // The take keeps its place in the list although its frames are not held.
    EXPECT_TRUE(kept.takeRGBA.at(ExtraMotion::special).at(0).empty());
    EXPECT_EQ(kept.outline, whole.outline);

    struct Case {
        const char* what;
        std::function<void(const PackFolder&)> spoil;
        std::string reason;
    };
    // Each spoilt file is one whose pixels this kind of read would throw away, and it must be
    // refused nevertheless.
    const Case cases[] = {
        {"a later walk frame", [](const PackFolder& f) { write(f.framePath("walk", 1), "not a png"); }, "walk-1.png: not a 68x40 PNG"},
        {"a pose's frame", [](const PackFolder& f) { write(f.framePath("sprint", 0), png(catPixels(10, 10), 10, 10)); },
         "sprint-0.png: not a 68x40 PNG"},
        {"a take's frame", [](const PackFolder& f) { fs::remove(f.framePath("special.2", 1)); },
         "special.2-1.png: missing, a link, or over 65536 bytes"},
    };
    for (const auto& c : cases) {
        const PackFolder spoilt = withTakes();
        c.spoil(spoilt);
        std::string reason = "(read)";
        // The helper refusal() has no way to pass the Kept argument, so the catch is written out
        // here.
        try {
            const PackArt pack(spoilt.folder, std::nullopt, PackArt::Kept::firstWalk);
        } catch (const PackArt::Invalid& invalid) {
            reason = invalid.description();
        }
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

// The index counts from zero while the names count from one, and the first take has no number:
// index 1 gives ".2" and index 3 gives ".4".
TEST(PackArt, TakeKeysNumberFromTwo) {
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::hungry, 0), "hungry");
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::special, 1), "special.2");
    EXPECT_EQ(PackArt::takeKey(ExtraMotion::eat, 3), "eat.4");
}

// By name the order is pack-00, pack-00a, pack-01 and so on, so the first 32 names end at pack-30.
// One of them is broken, which leaves 31 packs; a refused folder uses up a place and no later one
// moves in.
TEST(PackArt, LoadAllReadsTheFirstThirtyTwoFoldersByName) {
    TempFolder root;
    // The PackFolder object is dropped at once, but its files stay until the TempFolder goes.
    // Density 1 keeps the 40 packs small.
    for (int i = 0; i < 40; ++i) PackFolder(root.path(), fmt::format("pack-{:02}", i), 1);
    // This name sorts after the digits and lies beyond the limit, so it isn't reported as skipped.
    write(root.path() / "pack-x", "not a folder");
    write(root.path() / "other", "ignored");
    PackFolder broken(root.path(), "pack-00a", 1);
    broken.manifest["version"] = 7;
    broken.save();

    testing::internal::CaptureStderr();
    const auto packs = PackArt::loadAll(root.path());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(packs.size(), 31u);  // 32 names looked at, one refused
    EXPECT_EQ(packs.front().id, "pack-00");
    EXPECT_EQ(packs.back().id, "pack-30");
    // An entry is the folder's name followed by the reason, and the reason begins with the
    // folder's name as well, so it appears twice. The line on stderr has it once.
    EXPECT_EQ(PackArt::skipped(), (std::vector<std::string>{"pack-00a: pack-00a: version 7"}));
    EXPECT_EQ(err, "캐릭터 팩 건너뜀: pack-00a: version 7\n");

    TempFolder second;
    write(second.path() / "pack-x", "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PackArt::loadAll(second.path()).empty());
    testing::internal::GetCapturedStderr();
    // The list describes the latest loadAll, so the entry from the first folder is gone.
    EXPECT_EQ(PackArt::skipped(), (std::vector<std::string>{"pack-x: pack-x: not a folder"}));

    testing::internal::CaptureStderr();
    // A folder that doesn't exist counts as having no packs. It reports nothing and still clears
    // the list of skipped ones.
    EXPECT_TRUE(PackArt::loadAll(root.path() / "missing").empty());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(PackArt::skipped().empty());
}

TEST(PackArt, NamesPrintedToTheTerminalAreEscaped) {
    TempFolder root;
    // The name holds an escape sequence, a line break and a byte that is not valid UTF-8. Printed
    // raw, it could control the terminal or forge a second line. As a plain file it is refused,
    // which is what brings the name into the message.
    write(root.path() / "pack-\x1b[2J\n\xff", "");
    testing::internal::CaptureStderr();
    PackArt::loadAll(root.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "캐릭터 팩 건너뜀: pack-\\x1B[2J\\x0A\\xFF: not a folder\n");
    // The stored list is escaped as well, in both places where the name appears.
    EXPECT_EQ(PackArt::skipped(), (std::vector<std::string>{"pack-\\x1B[2J\\x0A\\xFF: pack-\\x1B[2J\\x0A\\xFF: not a folder"}));
}

}  // namespace
}  // namespace tessel
