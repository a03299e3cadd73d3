/*
 * Checks what the room keeps and shows of its members: who is known, who gets a seat, which keys
 * were already handled, and what a seat says. MeetSeats::heard folds a batch of events into the
 * member map, and MeetSeats::row picks and sorts from such a map, while MeetSeen and SeatTalk hold
 * small states of their own. Where time matters it is passed in, so kNow makes the results exact.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Social/Meet/MeetSeats.hpp"

using namespace kettlemoor;
using Kind = MeetEvent::Kind;

namespace {

constexpr double kNow = 10'000;

MeetWire::Heard heard(std::string member, Kind kind, std::string name = "nabi") {
    MeetEvent event;
    event.kind = kind;
    event.name = std::move(name);
    return {std::move(member), std::move(event)};
}

MeetWire::Heard greeting(std::string member, Kind kind, std::optional<OfficeStatus> status, std::optional<FriendLook> look) {
    auto h = heard(std::move(member), kind);
    h.event.status = status;
    h.event.look = std::move(look);
    return h;
}

FriendLook cat() {
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    return look;
}

MeetMember member(std::string id, std::string name, double heardAt) {
    return {std::move(id), std::move(name), std::nullopt, OfficeStatus::working, heardAt};
}

}  // namespace

TEST(MeetSeats, HeardAddsRefreshesAndRemovesMembers) {
    struct Case {
        const char* what;
        std::vector<MeetWire::Heard> events;
        MeetMembers after;
        bool newFace;
    };
    // Look and status differ from those of a new member, so an event that wrongly resets them
    // shows up.
    MeetMember known = member("a", "nabi", 0);
    known.look = cat();
    known.status = OfficeStatus::meeting;
    const MeetMembers before{{"a", known}};
    // Builds the expected map for the known member: heard moves to kNow, plus the one change
    // given. Working on a copy leaves known as it was for the other rows.
    const auto changed = [&](auto change) {
        MeetMember m = known;
        m.heard = kNow;
        change(m);
        return MeetMembers{{"a", m}};
    };
    // newFace reports that someone new appeared, not that the map grew: a hello and a bye in one
    // batch leave it unchanged and still give true. A field counts only for kinds that carry it,
    // so the look in a status event is ignored.
    const Case cases[] = {
        {"a bye from a stranger changes nothing", {heard("z", Kind::bye)}, before, false},
        {"a stranger's first line", {heard("b", Kind::line, "콩이")},
         {{"a", known}, {"b", member("b", "콩이", kNow)}}, true},
        {"hello then bye of a new member", {heard("b", Kind::hello), heard("b", Kind::bye)}, before, true},
        {"status pretendOff shows off", {greeting("a", Kind::status, OfficeStatus::pretendOff, std::nullopt)},
         changed([](MeetMember& m) { m.status = OfficeStatus::off; }), false},
        {"hello without status keeps the status", {greeting("a", Kind::hello, std::nullopt, FriendLook{})},
         changed([](MeetMember& m) { m.look = FriendLook{}; }), false},
        {"a status event brings no look", {greeting("a", Kind::status, OfficeStatus::away, FriendLook{})},
         changed([](MeetMember& m) { m.status = OfficeStatus::away; }), false},
        {"typing refreshes heard and name only", {heard("a", Kind::typing, "나비")},
         changed([](MeetMember& m) { m.name = "나비"; }), false},
        {"a bye removes", {heard("a", Kind::bye)}, {}, false},
    };
    for (const auto& c : cases) {
        const auto applied = MeetSeats::heard(before, c.events, kNow);
        EXPECT_EQ(applied.members, c.after) << c.what;
        EXPECT_EQ(applied.newFace, c.newFace) << c.what;
    }
}

TEST(MeetSeats, RowSeatsElevenRecentMembersByNameThenID) {
    MeetMembers members;
    // Scrambled so that neither the ids nor the insertion order yields the alphabet. Fourteen
    // members are recent enough, so k, l and m fall off after eleven.
    const char* names[] = {"m", "c", "k", "a", "l", "b", "e", "d", "g", "f", "i", "h", "j"};
    for (int i = 0; i < 13; ++i) {
        const std::string id = "id" + std::to_string(i);
        members[id] = member(id, names[i], kNow - 10);
    }
    // The limit of 2,700 is exclusive: heard exactly that long ago is gone, 0.1 less still sits.
    // The name 0 would sort first if it were kept.
    members["late"] = member("late", "0", kNow - 2'700);
    members["just"] = member("just", "1", kNow - 2'699.9);
    std::vector<std::string> seated;
    for (const auto& m : MeetSeats::row(members, kNow)) seated.push_back(m.name);
    EXPECT_EQ(seated, (std::vector<std::string>{"1", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));

    // c and d spell the same syllable, once as two code points and once composed, so their names
    // tie and the id decides.
    const MeetMembers twins{{"b2", member("b2", "친구", kNow)}, {"a1", member("a1", "친구", kNow)},
                            {"c", member("c", "\u1100\u1161", kNow)}, {"d", member("d", "\uAC00", kNow - 1)}};
    std::vector<std::string> ids;
    for (const auto& m : MeetSeats::row(twins, kNow)) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "d", "a1", "b2"})) << "composed names compare as one; equal names by id";
}

TEST(MeetSeen, KeepsTheTwoHundredNewestKeys) {
    MeetSeen seen;
    EXPECT_TRUE(seen.insert(MeetSeen::key("m", "0")));
    EXPECT_FALSE(seen.insert("m|0"));
    for (int i = 1; i < 200; ++i) ASSERT_TRUE(seen.insert("m|" + std::to_string(i)));
    EXPECT_FALSE(seen.insert("m|0")) << "200 keys: the oldest is still there";
    // The repeat just above didn't renew m|0: it is still the oldest, so this insert pushes it
    // out.
    EXPECT_TRUE(seen.insert("m|200"));
    EXPECT_EQ(seen.order.size(), 200u);
    EXPECT_TRUE(seen.insert("m|0")) << "evicted by the 201st";
}

TEST(SeatTalk, ShowsALineForItsLengthAndTypingUnderneath) {
    struct Case { std::size_t characters; double seconds; };
    for (const Case c : {Case{10, 6}, Case{60, 9}, Case{200, 15}}) {
        SeatTalk talk;
        talk.say(std::string(c.characters, 'x'), kNow);
        EXPECT_DOUBLE_EQ(talk.lineUntil, kNow + c.seconds) << c.characters;
    }
    SeatTalk talk;
    // The first argument is the age of the report: the older it is, the less time remains. The age
    // of 5 that follows would end sooner, so the mark keeps its 3.5.
    talk.typed(2, kNow);
    EXPECT_DOUBLE_EQ(talk.typingUntil, kNow + 3.5);
    talk.typed(5, kNow);
    EXPECT_DOUBLE_EQ(talk.typingUntil, kNow + 3.5) << "an earlier report that reaches further stays";
    EXPECT_EQ(talk.shown(kNow), SeatTalk::Show(SeatTalk::Typing{}));
    talk.say("안녕", kNow);
    EXPECT_EQ(talk.typingUntil, 0) << "a line ends the typing mark";
    // Typing resumes under the line, which lasts until kNow + 6 for these two characters. At that
    // very moment the line is already gone, and the typing mark has run out too.
    talk.typed(0, kNow);
    EXPECT_EQ(talk.shown(kNow + 1), SeatTalk::Show(std::string("안녕"))) << "the line hides the dots";
    EXPECT_EQ(talk.shown(kNow + 6), std::nullopt);
    EXPECT_EQ(meetSeatID("abc"), "m:abc");
}
