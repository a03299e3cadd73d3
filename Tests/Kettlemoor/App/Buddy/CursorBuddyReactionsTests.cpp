/*
 * Calls for reactions directly, without clicks, and checks what they set off: a cry, a mark, a
 * spoken line and the React mode. Some modes turn a reaction away without a trace, while a
 * butterfly story gives way to it. Spoken lines are held back for a while after one was said, but
 * the reaction itself still plays. Times are passed in, so tests can look ahead without moving the
 * clock.
 */
#include <gtest/gtest.h>

#include "CursorBuddyTestSupport.hpp"
#include "TesselCore/Text/Localization.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;
using Mode = CursorBuddy::Mode;

TEST(CursorBuddyReactions, ABusyBuddyIgnoresReactions) {
    struct Case {
        const char* name;
        Mode mode;
    };
    const Case cases[] = {
        {"hang", Mode{Mode::Hang{Dangle{}, true, 1e9}}},
        {"drop", Mode{Mode::Drop{0, 0}}},
        {"fly", Mode{Mode::Fly{Fling{}}}},
        {"deliver", Mode{Mode::Deliver{{0, 0}, std::nullopt}}},
        {"kick", Mode{Mode::Kick{0, 1, {0, 0}}}},
        {"sponsor", Mode{Mode::Sponsor{0}}},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        rig.buddy->setMode(c.mode);
        const auto index = rig.buddy->mode().value.index();
        // Dizzy normally both cries and speaks, so silence here means that the whole reaction was
        // refused, not just its change of mode.
        rig.buddy->react(Reaction::dizzy, rig.now());
        EXPECT_EQ(rig.buddy->mode().value.index(), index) << c.name;
        EXPECT_TRUE(rig.cried.empty()) << c.name;
        EXPECT_TRUE(rig.surface->marks.empty()) << c.name;
        EXPECT_TRUE(rig.said.empty()) << c.name;
    }
}

TEST(CursorBuddyReactions, EachReactionCriesItsKindShowsItsMarkAndPlays) {
    using K = FriendCry::Kind;
    struct Case {
        Reaction reaction;
        K kind;
    };
    const Case cases[] = {
        {Reaction::hearts, K::normal}, {Reaction::blush, K::normal}, {Reaction::surprised, K::normal},
        {Reaction::giggle, K::normal}, {Reaction::sneeze, K::normal}, {Reaction::jump, K::hop},
        {Reaction::spin, K::hop},      {Reaction::party, K::hop},    {Reaction::dizzy, K::dizzy},
        {Reaction::pout, K::sulk},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        // Starting from a running story shows that a reaction may interrupt one, and the buddy is
        // parked afterwards.
        rig.buddy->setMode(Mode{Mode::Story{ButterflyStory{}, rig.now()}});
        rig.buddy->react(c.reaction, rig.now());
        EXPECT_EQ(rig.cried, std::vector{c.kind}) << rawValue(c.reaction);
        const auto* react = rig.mode<Mode::React>();
        ASSERT_TRUE(react) << rawValue(c.reaction);
        EXPECT_EQ(react->reaction, c.reaction);
        EXPECT_TRUE(rig.buddy->parked());
        const auto expected = mark(c.reaction);
        EXPECT_EQ(rig.surface->marks.size(), expected ? 1u : 0u) << rawValue(c.reaction);
        // A failed size check does not end the test, so an empty list must be caught before its
        // first element is read.
        if (expected && !rig.surface->marks.empty()) {
            EXPECT_EQ(rig.surface->marks[0], expected->text);
        }
    }
}

TEST(CursorBuddyReactions, TwoPoutsWithin30SecondsTurnTheBuddyTwiceAndSpeakOnce) {
    BuddyRig rig;
    rig.buddy->start();
    const bool left = rig.buddy->facingLeft();
    rig.buddy->react(Reaction::pout, rig.now());
    EXPECT_NE(rig.buddy->facingLeft(), left);
    // Five seconds later the pout turns the buddy back to its first side and cries again, but the
    // line is not repeated.
    rig.buddy->react(Reaction::pout, rig.now() + 5);
    EXPECT_EQ(rig.buddy->facingLeft(), left);
    EXPECT_EQ(rig.cried, (std::vector{FriendCry::Kind::sulk, FriendCry::Kind::sulk}));
    EXPECT_EQ(rig.said, std::vector<std::string>{"~" + tessel::L("그만 눌러요, 흥!")});

    // This is 31 s after the spoken pout but only 26 s after the silent one: the wait runs from
    // the last line said, not from the last pout.
    rig.buddy->react(Reaction::pout, rig.now() + 31);
    EXPECT_EQ(rig.said.size(), 2u);
}

TEST(CursorBuddyReactions, ADizzyReactionSoonAfterASpokenOneIsSilent) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->react(Reaction::dizzy, rig.now());
    rig.buddy->react(Reaction::dizzy, rig.now() + 10);
    EXPECT_EQ(rig.said.size(), 1u);
    // Only the words are held back; the buddy still goes dizzy.
    EXPECT_EQ(rig.mode<Mode::React>()->reaction, Reaction::dizzy);
}

TEST(CursorBuddyReactions, DizzyLinesNeverRepeatAndCarryTheCharactersCry) {
    const std::vector<std::string> lines{tessel::L("어질어질…"), tessel::L("세상이 빙글빙글 돌아요"),
                                         tessel::L("눈앞이 핑핑 돌아요")};
    BuddyRig rig;
    rig.cries = {"멍"};
    for (int i = 0; i < 30; ++i) rig.buddy->sayDizzy();
    for (std::size_t i = 0; i < rig.said.size(); ++i) {
        const auto& text = rig.said[i];
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        ASSERT_EQ(text.rfind("멍 ", 0), 0u) << text;
        // The prefix is cut by its length in bytes, as one Korean letter takes several of them in
        // UTF-8.
        EXPECT_NE(std::find(lines.begin(), lines.end(), text.substr(std::string("멍 ").size())), lines.end()) << text;
        if (i > 0) {
            // Only neighbours must differ; with three lines to choose from, 30 calls have to use
            // some of them again.
            EXPECT_NE(text, rig.said[i - 1]);
        }
    }

    BuddyRig plain;
    // With no cry given to the rig, the line opens with a tilde instead.
    plain.buddy->sayDizzy();
    ASSERT_EQ(plain.said.size(), 1u);
    EXPECT_EQ(plain.said[0].front(), '~');
}
