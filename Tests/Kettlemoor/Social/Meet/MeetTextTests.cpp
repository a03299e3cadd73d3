/*
 * Covers the text rules of MeetWire: chat shapes what a user typed, clean decides what is kept of
 * an event, and describe gives its log text. Each test is a table of inputs and exact results,
 * with event() and with() building events that hold at most one optional field. clean returns
 * nothing when a field the kind needs is missing or bad, and otherwise an event cut to its bounds,
 * whereas describe also takes events that clean would refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Social/Meet/MeetWire.hpp"

using namespace kettlemoor;
using Kind = MeetEvent::Kind;

namespace {

// std::string(n, c) repeats a single byte, so pieces of several bytes such as 가 need this loop.
std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

MeetEvent event(Kind kind, std::string name = "nabi") {
    MeetEvent made;
    made.kind = kind;
    made.name = std::move(name);
    return made;
}

// T is deduced from the field and from the value, and the two must agree. That is why the calls
// write std::string("hi") or std::int64_t{91}; a bare literal wouldn't compile.
template <class T>
MeetEvent with(Kind kind, std::optional<T> MeetEvent::*field, T value) {
    MeetEvent made = event(kind);
    made.*field = std::move(value);
    return made;
}

// 32 characters of lower-case hex, the form of target that clean lets through.
const std::string kMember(32, 'c');

}  // namespace

TEST(MeetChat, ShapesATypedLine) {
    const std::string l150(150, 'a');
    struct Case { const char* what; std::string typed; std::string sent; };
    // Breaks are unified and empty lines dropped, then three lines are kept; the cut to 200 comes
    // after that and counts the breaks, as in 150 + 1 + 49. Trimming follows the cut: 197 letters,
    // a break, b and a space make 200, and the space goes, leaving 199. Length is counted in
    // visible characters, so a heart of two code points is one. A tab is removed, not turned into
    // a space.
    const Case cases[] = {
        {"two spaces around a word", "  word  ", "word"},
        {"only blanks and breaks", " \t\n \r\n ", ""},
        {"CR LF between two words", "one\r\ntwo", "one\ntwo"},
        {"three line feeds", "one\n\n\ntwo", "one\ntwo"},
        {"other line breaks", "a\u2028b\u0085c\u000Bd", "a\nb\nc"},
        {"five lines keep three", "1\n2\n3\n4\n5", "1\n2\n3"},
        {"a line of 250 keeps 200", std::string(250, 'x'), std::string(200, 'x')},
        {"three lines of 150 cut after joining", l150 + "\n" + l150 + "\n" + l150, l150 + "\n" + std::string(49, 'a')},
        {"invisible and direction characters go", "a\u200Bb\uFEFFc\u00ADd\u202Ee\u2066f", "abcdef"},
        {"tabs go, spaces stay", "a\tb c", "ab c"},
        {"other format characters go too", "a\u2062b\U000E0041c", "abc"},
        {"characters, not bytes", times("가", 201), times("가", 200)},
        {"an emoji with its selector counts once", times("\u2764\uFE0F", 201), times("\u2764\uFE0F", 200)},
        {"a cut never ends in an empty line", std::string(199, 'a') + "\nbbb", std::string(199, 'a')},
        {"a cut never ends in a space", std::string(197, 'a') + "\nb cc", std::string(197, 'a') + "\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetWire::chat(c.typed), c.sent) << c.what;
}

TEST(MeetClean, KeepsOnlyTheFieldsOfEachKindWithinTheirBounds) {
    // Carries fields that a line has no use for, plus a lower-case id; cleanLine below is what
    // remains of it.
    MeetEvent lineWithExtras = with(Kind::line, &MeetEvent::text, std::string("hi"));
    lineWithExtras.note = FriendNote{"2026-12-19", std::nullopt, 0, std::nullopt};
    lineWithExtras.item = 91;
    lineWithExtras.look = FriendLook{};
    lineWithExtras.id = "5f0e2a4c-1b2d-4e6f-8a9b-0c1d2e3f4a5b";
    MeetEvent hit = with(Kind::hit, &MeetEvent::item, std::int64_t{91});
    hit.target = kMember;

    struct Case { const char* what; MeetEvent in; std::optional<MeetEvent> out; };
    MeetEvent cleanLine = with(Kind::line, &MeetEvent::text, std::string("hi"));
    cleanLine.id = "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A5B";
    const auto renamed = [](MeetEvent e, std::string name) {
        e.name = std::move(name);
        return e;
    };
    // Copies hit, so it relies on the item set above; only the target changes.
    const auto hitAt = [&](std::string target) {
        MeetEvent e = hit;
        e.target = std::move(target);
        return e;
    };
    // Bad input has two outcomes. A name or fortune that is too long is cut (20 to 16, 80 to 60)
    // and an unusable line id is dropped alone, but a bad field that the kind needs refuses the
    // event. A name with nothing visible becomes 친구. The ko range of 1 to 10 includes both ends,
    // and a target has exactly 32 lower-case hex characters.
    const Case cases[] = {
        {"a name of 20 cut to 16", event(Kind::bye, std::string(20, 'n')), event(Kind::bye, std::string(16, 'n'))},
        {"a name of zero-width spaces", event(Kind::bye, "\u200B\u200B"), event(Kind::bye, "친구")},
        {"status pretendOff becomes off", with(Kind::status, &MeetEvent::status, OfficeStatus::pretendOff),
         with(Kind::status, &MeetEvent::status, OfficeStatus::off)},
        {"status without a status", event(Kind::status), std::nullopt},
        {"hello without status or look", event(Kind::hello), event(Kind::hello)},
        {"a bare heart", with(Kind::emote, &MeetEvent::text, std::string("\u2764")), std::nullopt},
        {"a heart with its selector", with(Kind::emote, &MeetEvent::text, std::string("\u2764\uFE0F")),
         with(Kind::emote, &MeetEvent::text, std::string("\u2764\uFE0F"))},
        {"an emote that is no emote", with(Kind::emote, &MeetEvent::text, std::string("hi")), std::nullopt},
        {"a fortune of 80 cut to 60", with(Kind::fortune, &MeetEvent::text, std::string(80, 'f')),
         with(Kind::fortune, &MeetEvent::text, std::string(60, 'f'))},
        {"an empty fortune", with(Kind::fortune, &MeetEvent::text, std::string(" ")), std::nullopt},
        {"a line keeps only text and id, id upper-cased", lineWithExtras, cleanLine},
        {"a line whose id is no UUID", [&] { MeetEvent e = cleanLine; e.id = "x"; return e; }(),
         with(Kind::line, &MeetEvent::text, std::string("hi"))},
        {"a line of blanks", with(Kind::line, &MeetEvent::text, std::string(" \n ")), std::nullopt},
        {"a hit at a member", hit, hit},
        {"a hit at upper-case hex", hitAt(std::string(32, 'C')), std::nullopt},
        {"a hit at 31 characters", hitAt(std::string(31, 'c')), std::nullopt},
        {"a hit at 33 characters", hitAt(std::string(33, 'c')), std::nullopt},
        {"a hit with an unknown item", [&] { MeetEvent e = hit; e.item = 7; return e; }(), std::nullopt},
        {"a hit with a throwable", [&] { MeetEvent e = hit; e.item = 3; return e; }(),
         [&] { MeetEvent e = hit; e.item = 3; return e; }()},
        {"a ko of 0", with(Kind::ko, &MeetEvent::seconds, std::int64_t{0}), std::nullopt},
        {"a ko of 11", with(Kind::ko, &MeetEvent::seconds, std::int64_t{11}), std::nullopt},
        {"a ko of 1", with(Kind::ko, &MeetEvent::seconds, std::int64_t{1}), with(Kind::ko, &MeetEvent::seconds, std::int64_t{1})},
        {"a ko of 10", with(Kind::ko, &MeetEvent::seconds, std::int64_t{10}), with(Kind::ko, &MeetEvent::seconds, std::int64_t{10})},
        {"a note without its note", event(Kind::note), std::nullopt},
        {"a note with a bad day", with(Kind::note, &MeetEvent::note, FriendNote{"today", std::nullopt, 0, std::nullopt}),
         std::nullopt},
        {"typing keeps nothing more", renamed(with(Kind::typing, &MeetEvent::text, std::string("x")), "a"),
         event(Kind::typing, "a")},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetWire::clean(c.in), c.out) << c.what;
}

TEST(MeetDescribe, GivesTheLogTextOfEachKind) {
    // No title, two choices and a fixed seed. The winner isn't pinned: the check at the end takes
    // either choice, as long as game, crown and name are in the text.
    MeetEvent draw = event(Kind::draw);
    draw.draw = DrawShare{"abcdefgh", DrawGame::roulette, std::nullopt, {"짜장", "짬뽕"}, 42};
    const std::string drawn = MeetWire::describe(draw);
    MeetEvent hit = with(Kind::hit, &MeetEvent::item, std::int64_t{0});
    hit.target = kMember;
    struct Case { const char* what; MeetEvent event; std::string text; };
    // describe answers incomplete events too: a status or note without content yields an empty
    // string, and the item numbers 0 and 77, which have no name of their own here, fall back to
    // the general throwing text.
    const Case cases[] = {
        {"hello", event(Kind::hello), "모임에 들어왔어요"},
        {"bye", event(Kind::bye), "모임에서 나갔어요"},
        {"status", with(Kind::status, &MeetEvent::status, OfficeStatus::meal), "\U0001F35A 식사"},
        {"status absent", event(Kind::status), ""},
        {"emote", with(Kind::emote, &MeetEvent::text, std::string("\U0001F389")), "\U0001F389"},
        {"fortune", with(Kind::fortune, &MeetEvent::text, std::string("좋은 날")), "오늘의 운세: 좋은 날"},
        {"note", with(Kind::note, &MeetEvent::note, FriendNote{"2026-12-19", "점심 뭐 먹지", 0, std::nullopt}),
         "\U0001F4AC 점심 뭐 먹지"},
        {"note without a line", with(Kind::note, &MeetEvent::note, FriendNote{"2026-12-19", std::nullopt, 0, std::nullopt}), ""},
        {"doodle", event(Kind::doodle), "\u270F\uFE0F 낙서 쪽지"},
        {"kiss", with(Kind::hit, &MeetEvent::item, std::int64_t{91}), "\U0001F495 뽀뽀했어요"},
        {"a bump", hit, "\U0001F3AF 던지기"},
        {"a throwable", with(Kind::hit, &MeetEvent::item, std::int64_t{4}), "\U0001F3AF 토마토"},
        {"an unknown item", with(Kind::hit, &MeetEvent::item, std::int64_t{77}), "\U0001F3AF 던지기"},
        {"ko", event(Kind::ko), "\U0001F4AB 기절했어요"},
        {"typing", event(Kind::typing), "입력 중\u2026"},
        {"presence adds nothing", event(Kind::presence), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetWire::describe(c.event), c.text) << c.what;
    EXPECT_TRUE(drawn == "\U0001F3A1 룰렛: \U0001F451 짜장" || drawn == "\U0001F3A1 룰렛: \U0001F451 짬뽕") << drawn;
}
