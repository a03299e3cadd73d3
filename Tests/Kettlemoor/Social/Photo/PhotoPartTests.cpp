/*
 * Follows a photo from its split into numbered parts, through the JSON form of a part, to the
 * assembly that joins the parts again for each friend. The first cases check PhotoPart alone:
 * sizes, numbers that must agree, and decoding. The PhotoAssembly cases then push parts under a
 * friend's name and a time given by the case. A photo comes back only from the push that completes
 * it, and parts have to arrive in order, beginning with part 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Photo/PhotoAssembly.hpp"
#include "Kettlemoor/Social/Photo/PhotoPart.hpp"

namespace kettlemoor {
namespace {

// The arguments are thumbnail first, but PreparedPhoto is filled with the full picture first.
PreparedPhoto photoOf(std::size_t thumb, std::size_t full) {
    PreparedPhoto photo{std::string(full, 'F'), std::string(thumb, 'T')};
    // Marks every 997th byte so that parts of the full picture differ. As 997 does not divide
    // 32,768, the marks sit at other offsets in each part, and swapped parts would not compare
    // equal.
    for (std::size_t at = 0; at < photo.full.size(); at += 997) photo.full[at] = static_cast<char>(at / 997);
    return photo;
}

TEST(PhotoPart, SplitsThumbnailThenFullPictureIntoPartsOf32KiB) {
    struct Case {
        std::size_t thumb, full;
        std::size_t parts, lastSize;
    };
    // The first row is the largest photo: 131,072 + 2,097,152 bytes fill exactly 68 parts. The
    // next two sit on either side of a part's edge, where one more byte opens a second part. A
    // photo with a thumbnail alone is still split.
    const Case cases[] = {
        {131'072, 2'097'152, 68, 32'768},
        {1, 32'767, 1, 32'768},
        {1, 32'768, 2, 1},
        {10, 0, 1, 10},
    };
    for (const auto& c : cases) {
        const PreparedPhoto photo = photoOf(c.thumb, c.full);
        const auto parts = PhotoPart::split(photo, 77);
        ASSERT_EQ(parts.size(), c.parts) << c.thumb + c.full;
        EXPECT_EQ(parts.back().data.size(), c.lastSize);
        std::string whole;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].index, static_cast<std::int64_t>(i));
            EXPECT_EQ(parts[i].count, static_cast<std::int64_t>(c.parts));
            EXPECT_EQ(parts[i].total, static_cast<std::int64_t>(c.thumb + c.full));
            EXPECT_EQ(parts[i].thumb, static_cast<std::int64_t>(c.thumb));
            EXPECT_EQ(parts[i].id, 77u);
            whole += parts[i].data;
        }
        EXPECT_EQ(whole, photo.thumb + photo.full);
    }
    EXPECT_TRUE(PhotoPart::split({}, 1).empty());
}

TEST(PhotoPart, IsSaneOnlyWhenItsNumbersAgree) {
    // The sound part that each row spoils: 40,000 bytes need two parts of up to 32,768, and part 0
    // is full.
    const PhotoPart good{1, 0, 2, 40'000, 1'000, std::string(32'768, 'x')};
    ASSERT_TRUE(good.isSane());
    struct Case {
        const char* name;
        void (*change)(PhotoPart&);
    };
    // Where a row changes the total it sets the matching count too, so that the count is not the
    // reason for the refusal: 200,000 bytes make 7 parts, and 2,097,154 make 65.
    const Case cases[] = {
        {"count not from total", [](PhotoPart& p) { p.count = 3; }},
        {"thumb equals total", [](PhotoPart& p) { p.thumb = p.total; }},
        {"no thumb", [](PhotoPart& p) { p.thumb = 0; }},
        {"thumb over 128 KiB", [](PhotoPart& p) { p.thumb = 131'073; p.total = 200'000; p.count = 7; }},
        {"full over 2 MiB", [](PhotoPart& p) { p.thumb = 1; p.total = 2'097'154; p.count = 65; }},
        {"total over the most", [](PhotoPart& p) { p.thumb = 131'072; p.total = 2'228'225; p.count = 69; }},
        {"index past count", [](PhotoPart& p) { p.index = 2; }},
        {"negative index", [](PhotoPart& p) { p.index = -1; }},
        {"no bytes", [](PhotoPart& p) { p.data.clear(); }},
        {"more than a part's bytes", [](PhotoPart& p) { p.data.push_back('x'); }},
    };
    for (const auto& c : cases) {
        PhotoPart part = good;
        c.change(part);
        EXPECT_FALSE(part.isSane()) << c.name;
    }
}

TEST(PhotoPart, WireFormKeepsEveryFieldAndRefusesWhatDoesNotDecode) {
    // Uses the largest 32-bit id and data with a zero byte, whose length is given because the
    // string would otherwise end at that zero. Nine bytes are fewer than the 7,232 a second part
    // of 40,000 would hold, and decoding returns the part all the same.
    const PhotoPart part{4'294'967'295u, 1, 2, 40'000, 1'000, std::string("\x00\xFF\x10 bytes", 9)};
    // Goes through text and back, so the numbers have the types a received message would give
    // them.
    const auto wire = nlohmann::json::parse(part.json().dump());
    EXPECT_EQ(wire["data"], "AP8QIGJ5dGVz");
    EXPECT_EQ(PhotoPart::fromJSON(wire), part);

    struct Case {
        const char* name;
        void (*change)(nlohmann::json&);
    };
    const Case cases[] = {
        {"missing data", [](nlohmann::json& j) { j.erase("data"); }},
        {"missing thumb", [](nlohmann::json& j) { j.erase("thumb"); }},
        {"id past 32 bits", [](nlohmann::json& j) { j["id"] = 4'294'967'296LL; }},
        {"negative id", [](nlohmann::json& j) { j["id"] = -1; }},
        {"index as text", [](nlohmann::json& j) { j["index"] = "1"; }},
        {"total as a fraction", [](nlohmann::json& j) { j["total"] = 40000.5; }},
        {"data not Base64", [](nlohmann::json& j) { j["data"] = "AP8QIGJ5dGVz!"; }},
        {"data with a line break", [](nlohmann::json& j) { j["data"] = "AP8Q\nIGJ5dGVz"; }},
        {"data as a number", [](nlohmann::json& j) { j["data"] = 5; }},
    };
    for (const auto& c : cases) {
        nlohmann::json changed = wire;
        c.change(changed);
        EXPECT_FALSE(PhotoPart::fromJSON(changed)) << c.name;
    }
    // JSON that is no object gives an empty result too, and no exception.
    EXPECT_FALSE(PhotoPart::fromJSON(nlohmann::json::array()));
}

class PhotoAssemblyTest : public testing::Test {
protected:
    PhotoAssembly assembly;
    // 75,000 bytes in all, split into 32,768, 32,768 and 9,464. The photo must be declared before
    // parts, which is built from it.
    const PreparedPhoto photo = photoOf(5'000, 70'000);  // three parts
    std::vector<PhotoPart> parts = PhotoPart::split(photo, 9);

    std::optional<PreparedPhoto> pushAll(const std::vector<PhotoPart>& all, const std::string& from, double now) {
        std::optional<PreparedPhoto> done;
        // Keeps the result of the last push alone, so a photo counts as rebuilt only if the final
        // part completes it.
        for (const auto& part : all) done = assembly.push(part, from, now);
        return done;
    }
};

TEST_F(PhotoAssemblyTest, RebuildsAPhotoSentInOrderAndKeepsFriendsApart) {
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_FALSE(assembly.push(parts[0], "a", 0));
    EXPECT_FALSE(assembly.push(parts[0], "b", 0));
    EXPECT_FALSE(assembly.push(parts[1], "a", 0));
    EXPECT_FALSE(assembly.push(parts[1], "b", 0));
    EXPECT_EQ(assembly.push(parts[2], "a", 0), photo);
    EXPECT_FALSE(assembly.open().contains("a"));
    EXPECT_EQ(assembly.push(parts[2], "b", 0), photo);
}

TEST_F(PhotoAssemblyTest, HostilePartsDropThePhotoInProgress) {
    struct Case {
        const char* name;
        std::vector<PhotoPart> (*sequence)(const std::vector<PhotoPart>&);
    };
    // Most rows go on with good parts after the bad one. These must neither finish the photo nor
    // open a new one, since only part 0 can start.
    const Case cases[] = {
        {"0, 2, 1: out of order", [](const auto& p) { return std::vector{p[0], p[2], p[1]}; }},
        {"part 1 twice", [](const auto& p) { return std::vector{p[0], p[1], p[1], p[2]}; }},
        {"other photo id", [](const auto& p) {
             auto other = p[1];
             other.id = 10;
             return std::vector{p[0], other, p[2]};
         }},
        {"other thumb size", [](const auto& p) {
             auto other = p[1];
             other.thumb += 1;
             return std::vector{p[0], other, p[2]};
         }},
        {"count that does not match total", [](const auto& p) {
             auto other = p[1];
             other.count = 4;
             return std::vector{p[0], other, p[2]};
         }},
        {"last part short of total", [](const auto& p) {
             auto shorter = p[2];
             shorter.data.pop_back();
             return std::vector{p[0], p[1], shorter};
         }},
        {"oversized total", [](const auto& p) {
             auto huge = p[1];
             huge.total = 1LL << 40;
             // The count is made to fit the huge total, so the two agree with each other and the
             // part has to be refused for another reason.
             huge.count = (huge.total + 32'767) / 32'768;
             return std::vector{p[0], huge, p[2]};
         }},
        {"new photo before the last part", [](const auto& p) {
             auto restart = p[0];
             // Part 0 under a new id replaces photo 9, so the last part of photo 9 then fits
             // nothing in progress and drops the new photo as well.
             restart.id = 11;
             return std::vector{p[0], p[1], restart, p[2]};
         }},
    };
    for (const auto& c : cases) {
        PhotoAssembly fresh;
        std::optional<PreparedPhoto> done;
        for (const auto& part : c.sequence(parts)) done = fresh.push(part, "a", 0);
        EXPECT_FALSE(done) << c.name;
        EXPECT_FALSE(fresh.open().contains("a")) << c.name << ": nothing left in progress";
    }
}

TEST_F(PhotoAssemblyTest, ARepeatedStartRestartsThePhotoAndCounts) {
    EXPECT_FALSE(assembly.push(parts[0], "a", 0));
    EXPECT_FALSE(assembly.push(parts[1], "a", 0));
    EXPECT_EQ(pushAll(parts, "a", 1), photo) << "part 0 again starts the photo over";
    // The start at 0 counts although its photo was never finished, and the one at 1 makes two.
    EXPECT_EQ(assembly.starts().at("a").size(), 2u);
}

TEST_F(PhotoAssemblyTest, AcceptsSixStartsAMinuteFromEachFriend) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pushAll(parts, "a", 100 + i), photo) << i;
    // The six starts came at 100 to 105, and at 159.9 the oldest is 59.9 seconds old, so all six
    // still count.
    EXPECT_FALSE(pushAll(parts, "a", 159.9)) << "the seventh start within 60 seconds";
    EXPECT_EQ(pushAll(parts, "b", 159.9), photo) << "another friend has starts of its own";
    // The start at 100 has now run out and five remain. The refused one at 159.9 was not counted,
    // or there would still be six.
    EXPECT_EQ(pushAll(parts, "a", 160), photo) << "60 seconds after the oldest";
}

TEST_F(PhotoAssemblyTest, ForgettingAFriendDropsItsPartialPhoto) {
    EXPECT_FALSE(assembly.push(parts[0], "a", 0));
    assembly.forget("a");
    // With part 0 forgotten, the later parts have nothing to join and are refused, while a full
    // sequence from part 0 works again.
    EXPECT_FALSE(assembly.push(parts[1], "a", 0));
    EXPECT_FALSE(assembly.push(parts[2], "a", 0));
    EXPECT_EQ(pushAll(parts, "a", 1), photo) << "the next photo starts clean";
}

}  // namespace
}  // namespace kettlemoor
