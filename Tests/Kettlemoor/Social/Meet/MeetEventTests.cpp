/*
 * Pins down how a MeetEvent turns into JSON and back, and how a look sent by another member is
 * filtered. event() builds a bare event that the tests fill in, and keys() parses the encoded text
 * again to see which keys were written. The round trip compares whole events, so a field lost on
 * either side fails it. The decode table covers form only; whether an event makes sense for its
 * kind is settled by MeetWire::clean.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Meet/MeetEvent.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "Support/NestedJson.hpp"

using namespace kettlemoor;
using Kind = MeetEvent::Kind;

namespace {

MeetEvent event(Kind kind, std::string name = "nabi") {
    MeetEvent made;
    made.kind = kind;
    made.name = std::move(name);
    return made;
}

// Dereferences encoded() unchecked, so the event passed in must be one that can be encoded.
// Comparing sets leaves the order of the keys out of it.
std::set<std::string> keys(const MeetEvent& e) {
    std::set<std::string> names;
    const auto object = nlohmann::json::parse(*e.encoded());
    for (const auto& [key, value] : object.items()) names.insert(key);
    return names;
}

}  // namespace

TEST(MeetEvent, WritesKindNameAndOnlyThePresentFields) {
    MeetEvent hit = event(Kind::hit);
    hit.item = 91;
    hit.target = std::string(32, 'a');
    EXPECT_EQ(keys(event(Kind::bye)), (std::set<std::string>{"kind", "name"}));
    EXPECT_EQ(keys(hit), (std::set<std::string>{"kind", "name", "item", "target"}));
    EXPECT_EQ(nlohmann::json::parse(*hit.encoded())["kind"], "hit");
}

TEST(MeetEvent, ReadsBackWhatItWrote) {
    MeetEvent full = event(Kind::hello, "콩이");
    full.status = OfficeStatus::pretendOff;
    full.text = "줄\n바꿈 \"따옴표\"";
    full.note = FriendNote{"2026-12-19", "안녕", 1, "국수"};
    full.doodle = Doodle{{std::string("\x01\x02\x03\x04", 4)}};
    // The last value is 2^64 - 1, the largest unsigned 64-bit number; it would come back changed
    // if either side passed it through a double or a signed integer.
    full.draw = DrawShare{"abcdefgh", DrawGame::ladder, "점심", {"a", "b"}, 18'446'744'073'709'551'615ull};
    full.item = 90;
    full.target = std::string(32, 'f');
    full.seconds = 6;
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    look.id = "cat-1";
    look.seat = "chair-wood";
    full.look = look;
    full.id = "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A5B";
    // The bare bye shows that absent fields stay absent, and the empty name that decode asks for a
    // string, not for a filled one.
    for (const MeetEvent& e : {full, event(Kind::bye), event(Kind::typing, "")}) {
        const auto encoded = e.encoded();
        ASSERT_TRUE(encoded);
        EXPECT_EQ(MeetEvent::decode(*encoded), e) << *encoded;
    }
}

TEST(MeetEvent, ReadingRefusesWhatBreaksTheForm) {
    struct Case { const char* what; std::string json; bool readable; };
    // A known key of the wrong type makes the whole event unreadable, even when its kind has no
    // use for it. Unknown keys are skipped, and null counts as absent, which the name may not be.
    // The nested row must end in a plain refusal; a reader that recursed once per level would need
    // 100,000 stack frames.
    const Case cases[] = {
        {"a line with an unknown key", R"({"kind":"line","name":"a","text":"hi","colour":"red"})", true},
        {"null text reads as absent", R"({"kind":"line","name":"a","text":null})", true},
        {"a status event without status", R"({"kind":"status","name":"a"})", true},
        {"unknown kind", R"({"kind":"wave","name":"a"})", false},
        {"no name", R"({"kind":"bye"})", false},
        {"name null", R"({"kind":"bye","name":null})", false},
        {"unknown status, even for a kind that ignores it", R"({"kind":"emote","name":"a","status":"Working"})", false},
        {"text of the wrong type", R"({"kind":"line","name":"a","text":5})", false},
        {"item that is no whole number", R"({"kind":"hit","name":"a","item":2.5})", false},
        {"item written as 90.0", R"({"kind":"hit","name":"a","item":90.0})", true},
        {"a malformed note", R"({"kind":"note","name":"a","note":{"line":"x"}})", false},
        {"a malformed look", R"({"kind":"hello","name":"a","look":{"character":"robot"}})", false},
        {"a malformed draw", R"({"kind":"draw","name":"a","draw":{"id":"x"}})", false},
        {"not an object", R"(["kind","bye"])", false},
        {"not JSON", "{kind", false},
        {"a draw nested 100,000 levels", R"({"kind":"draw","name":"a","draw":)" + testsupport::nestedArrays(100'000) + "}",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetEvent::decode(c.json).has_value(), c.readable) << c.what;
    EXPECT_EQ(MeetEvent::decode(R"({"kind":"line","name":"a","text":null})")->text, std::nullopt);
}

TEST(MeetLook, ReceivedDropsCustomCharactersOversizedLooksAndUnknownChairs) {
    FriendLook custom;
    custom.character = tessel::SpriteCharacter::custom;
    custom.profile = tessel::DogProfile::defaultDog();
    // A custom character costs the sender the whole look; an unknown chair, further down, costs
    // only the seat.
    EXPECT_EQ(MeetLook::received(custom), FriendLook{});

    FriendLook seated;
    seated.character = tessel::SpriteCharacter::cat;
    seated.seat = "chair-wood";
    EXPECT_EQ(MeetLook::received(seated), seated);
    seated.seat = "chair-throne";
    EXPECT_EQ(MeetLook::received(seated).seat, std::nullopt);

    FriendLook big;
    big.character = tessel::SpriteCharacter::original;
    big.id = "";
    // The length of the JSON around an empty id. An x takes one byte and needs no escape, so
    // maxEncodedBytes - base of them land exactly on the limit, and the one pushed afterwards goes
    // a byte over.
    const std::size_t base = nlohmann::json(big).dump().size();
    big.id = std::string(MeetLook::maxEncodedBytes - base, 'x');
    EXPECT_EQ(MeetLook::received(big), big) << "exactly 4,096 bytes";
    big.id->push_back('x');
    EXPECT_EQ(MeetLook::received(big), FriendLook{});
}
