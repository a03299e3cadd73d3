/*
 * Drives the whole scene through the fixture and checks what reaches the strip, the spoken lines,
 * the cries and the friends' own state. A typical test sets prefs, sends clicks or drags, then
 * moves time and looks at the result. Work that the scene puts on the queue needs only advance(),
 * while walking, falling, the rope and the dance need tickFor(), which also ticks the scene.
 * Several tests write a friend's walk or held state directly to reach a situation without acting
 * it out. PetRub is also fed by itself, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Kettlemoor/App/Meadow/PetRub.hpp"
#include "MeadowFixture.hpp"

using namespace kettlemoor;
using meadowtest::FakeStrip;
using meadowtest::Meadow;
using State = MeadowWalk::State;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

// Said lines are dressed in the friend's voice, which may add a lead or a tail.
bool saysOneOf(const std::string& said, const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return said.find(line) != std::string::npos; });
}

}  // namespace

TEST(MeadowFriends, ShowsBetweenOneAndSixFriendsAtTheirSlots) {
    struct Case { std::int64_t count; std::size_t shown; };
    // The scene holds the count to 1...6: 0 and -3 show one friend, 9 shows six. The store keeps
    // the number as it is, so the limit has to be applied here.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{3, 3}, Case{9, 6}}) {
        Meadow meadow(Meadow::on(c.count));
        ASSERT_EQ(meadow.scene->friends().size(), c.shown) << "count " << c.count;
        // The default slots lie at (i + 1) / 7 of the width, so the first friend on a 1000 point
        // screen stands at 142.86.
        EXPECT_NEAR(meadow.at(0).walk.x, 1000.0 / 7, 1e-9);
    }
    Meadow meadow;
    EXPECT_EQ(meadow.strip->frame(), (desktop::Rect{0, 60, 1000, 300}));
    EXPECT_EQ(meadow.at(2).rest, BuddyGait::eat) << "the third friend snacks while idle";
    EXPECT_EQ(meadow.at(1).rest, BuddyGait::stand);
}

TEST(MeadowFriends, TurningOffRemovesEveryFriendAndTurningOnRebuildsThem) {
    Meadow meadow;
    auto prefs = meadow.store.prefs.get();
    prefs.on = false;
    meadow.store.prefs.set(prefs);
    meadow.scene->refresh();
    EXPECT_TRUE(meadow.scene->friends().empty());
    EXPECT_FALSE(meadow.strip->visible());
    // An interval of 0 means that no timer is wanted, so a meadow that is off costs no ticks.
    EXPECT_EQ(meadow.scene->interval(), 0);
    EXPECT_FALSE(meadow.scene->head(0));

    prefs.on = true;
    meadow.store.prefs.set(prefs);
    meadow.scene->refresh();
    ASSERT_EQ(meadow.scene->friends().size(), 4u);
    // The fourth slot, 4/7 of 1000 points. The rebuilt friends start at their slots again.
    EXPECT_NEAR(meadow.at(3).walk.x, 4000.0 / 7, 1e-9);
    EXPECT_EQ(meadow.scene->interval(), MeadowFriends::fastTick);
}

TEST(MeadowFriends, SleepingScreensTakeTheFriendsDownUntilTheyWake) {
    Meadow meadow;
    // The signal alone must do it: the prefs still say on, and refresh() is not called by the
    // test.
    meadow.screensDidSleep.emit();
    EXPECT_TRUE(meadow.scene->friends().empty());
    EXPECT_EQ(meadow.scene->interval(), 0);
    meadow.screensDidWake.emit();
    EXPECT_EQ(meadow.scene->friends().size(), 4u);
    EXPECT_EQ(meadow.scene->interval(), MeadowFriends::fastTick);
}

TEST(MeadowFriends, OnlyWhatTheFriendsAreMadeOfRebuildsThem) {
    Meadow meadow;
    // A copy of the list, taken so that later lists can be compared with it by identity. Equal
    // entries mean the very same friends, with their walks and reactions untouched.
    const auto first = meadow.scene->friends();
    auto prefs = meadow.store.prefs.get();
    prefs.onTop = true;
    meadow.store.prefs.set(prefs);
    meadow.scene->refresh();
    EXPECT_EQ(meadow.scene->friends(), first) << "the level changes, the friends stay";
    EXPECT_EQ(meadow.strip->level(), 3);

    // The second slot changes but the first friend is checked: one changed slot rebuilds all of
    // them, not just its own.
    prefs.slots[1].character = "other";
    meadow.store.prefs.set(prefs);
    meadow.scene->refresh();
    EXPECT_NE(meadow.scene->friends().front(), first.front());

    const auto second = meadow.scene->friends();
    // Changed in place. The fixture's screen callback gives the new width the next time the scene
    // asks.
    meadow.screen->frame.width = 1200;
    meadow.scene->refresh();
    EXPECT_NE(meadow.scene->friends().front(), second.front());
}

TEST(MeadowFriends, FastClicksMakeAFriendDizzyThenCross) {
    Meadow meadow;
    std::vector<Reaction> seen;
    for (int i = 0; i < 6; ++i) {
        meadow.click(1);
        // Party stands for "no reaction" here, so that seen keeps one entry for each click and its
        // index is the click's number.
        seen.push_back(meadow.at(1).react ? meadow.at(1).react->r.reaction : Reaction::party);
        meadow.advance(0.5);
    }
    // Index 2 is the third click and index 4 the fifth. At 0.5 s apart all of them belong to one
    // run, and the sixth starts a new one.
    EXPECT_EQ(seen[2], Reaction::dizzy);
    EXPECT_EQ(seen[4], Reaction::pout);
    EXPECT_NE(seen[5], Reaction::dizzy) << "the count starts again after the pout";
    EXPECT_NE(seen[5], Reaction::pout);
    EXPECT_TRUE(meadow.at(1).facingLeft) << "a pout turns the friend away";
    // Indexed by click as well, so these two lines rely on one cry for each click.
    EXPECT_EQ(meadow.cries[2], FriendCry::Kind::dizzy);
    EXPECT_EQ(meadow.cries[4], FriendCry::Kind::sulk);
}

TEST(MeadowFriends, ClicksFarerApartThanTheWindowStartTheCountAgain) {
    Meadow meadow;
    for (int i = 0; i < 4; ++i) {
        meadow.click(0);
        // A gap of 0.5 s still continues a run in the test above, 0.8 s no longer does. After four
        // clicks the count is therefore 1 and not 4.
        meadow.advance(0.8);
    }
    EXPECT_EQ(meadow.at(0).combo.count, 1);
}

TEST(MeadowFriends, PlainClicksTalkAtMostEveryFourSecondsButDizzyAlwaysTalks) {
    Meadow meadow;
    meadow.click(0);
    EXPECT_EQ(meadow.said.size(), 1u);
    meadow.advance(0.5);
    meadow.click(0);
    EXPECT_EQ(meadow.said.size(), 1u) << "within the talking gap";
    meadow.advance(0.5);
    // The third click comes 1 s after the first, well inside the four seconds, and is heard only
    // because it makes the friend dizzy.
    meadow.click(0);
    ASSERT_EQ(meadow.said.size(), 2u) << "dizzy speaks regardless";
    EXPECT_TRUE(saysOneOf(meadow.said.back(), MeadowReaction{Reaction::dizzy, BuddyGait::dizzy}.lines()));
}

TEST(MeadowFriends, AClickPicksOnlyPlaysWhoseGaitTheFriendHas) {
    struct Case { std::vector<BuddyGait> gaits; std::vector<Reaction> allowed; };
    // With only the walk the one play left is the jump; with only the run it is one of three
    // others. A play that needs a gait the friend lacks would have no picture to show.
    const Case cases[] = {
        {{BuddyGait::walk}, {Reaction::jump}},
        {{BuddyGait::run}, {Reaction::spin, Reaction::surprised, Reaction::sneeze}},
    };
    for (const auto& c : cases) {
        Meadow meadow(Meadow::on(1), c.gaits);
        for (int i = 0; i < 8; ++i) {
            meadow.click(0);
            ASSERT_TRUE(meadow.at(0).react);
            const Reaction r = meadow.at(0).react->r.reaction;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), r), c.allowed.end()) << rawValue(r);
            // One second is beyond the gap at which clicks add up, so the third and fifth click do
            // not turn into dizzy or pout, which are not on the allowed lists.
            meadow.advance(1);
        }
    }
}

TEST(MeadowFriends, AFriendsOwnLinesAreSaidAsTheyAre) {
    MeadowPrefs prefs = Meadow::on(1);
    prefs.slots[0].character = "talker";
    Meadow meadow(prefs, {BuddyGait::walk, BuddyGait::special});
    for (int i = 0; i < 8; ++i) {
        meadow.click(0);
        // Five seconds is past the four second talking gap, so no click is kept silent for having
        // come too soon.
        meadow.advance(5);
    }
    // An exact match on purpose. saysOneOf would also accept the line with a lead or a tail added.
    EXPECT_NE(std::find(meadow.said.begin(), meadow.said.end(), "my own line"), meadow.said.end())
        << "the special gait's own line, undressed";
}

TEST(MeadowFriends, AClickTurnsTheNearestNeighbourWithinThreeWidths) {
    struct Case { double otherX; bool turns; };
    // The clicked friend stands at 100 points. A neighbour at 200 is 100 away, within three widths
    // of 40 (120); one at 600 is 500 away and must not notice.
    for (const Case c : {Case{0.2, true}, Case{0.6, false}}) {
        MeadowPrefs prefs = Meadow::on(2);
        prefs.slots[0].x = 0.1;
        prefs.slots[1].x = c.otherX;
        Meadow meadow(prefs);
        meadow.click(0);
        // The neighbour answers with a delay through the queue, so nothing is to be seen before
        // time moves.
        meadow.advance(0.31);
        const double x = meadow.at(1).walk.x;
        const bool marked = std::any_of(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                                        [x](const auto& m) { return m.text == "!" && m.over.midX() == x; });
        EXPECT_EQ(marked, c.turns) << c.otherX;
        // The neighbour stands to the right of the clicked friend, so turning towards it means
        // facing left.
        EXPECT_EQ(meadow.at(1).facingLeft, c.turns) << c.otherX;
        EXPECT_EQ(meadow.at(1).walk.state == State::hop, c.turns) << c.otherX;
    }
}

TEST(MeadowFriends, ADroppedFriendFallsBackToTheGroundLine) {
    for (const bool still : {false, true}) {
        Meadow meadow;
        meadow.still = still;
        // The flag and the stage argument carry the same value, so the scene gets one answer
        // whichever of the two it goes by.
        meadow.scene->qaStage({}, still);
        const desktop::Point start = meadow.over(0);
        meadow.event(Type::leftDown, 0, start);
        meadow.event(Type::leftDragged, 0, desktop::Point{start.x + 10, start.y + 80});
        EXPECT_TRUE(meadow.at(0).held);
        // The friend follows the pointer's movement since the press, not its absolute place: 80
        // points up from the press gives a height of 80.
        EXPECT_NEAR(meadow.at(0).walk.y, 80, 1e-9);
        meadow.event(Type::leftUp, 0, desktop::Point{start.x + 10, start.y + 80});
        EXPECT_FALSE(meadow.at(0).held);
        // With reduced motion there is no fall to watch: the friend is on the ground line right
        // after the release, before any tick.
        if (still) {
            EXPECT_EQ(meadow.at(0).walk.y, 0);
            continue;
        }
        EXPECT_EQ(meadow.at(0).walk.state, State::hop);
        // The fall is played by ticks. After 0.6 s it must be over, with the height at exactly 0
        // and not merely near it.
        meadow.tickFor(0.6);
        EXPECT_EQ(meadow.at(0).walk.y, 0);
        EXPECT_EQ(meadow.at(0).walk.state, State::idle);
    }
}

// A friend standing still keeps its click panel where it is; one that walks takes it along, a
// held one has it placed every tick, and once the strip was away its panel comes back with it.
TEST(MeadowFriends, AClickPanelIsPlacedAgainOnlyWhenItMustBe) {
    Meadow meadow;  // nobody decides anything by itself
    FakeStrip& strip = *meadow.strip;
    const auto placed = [&] {
        std::vector<int> counts;
        for (std::size_t i = 0; i < 4; ++i) counts.push_back(strip.placements[i]);
        return counts;
    };
    // The first second lets the panels be placed and settle. Only placements after this count
    // against the friends standing still.
    meadow.tickFor(1);
    const std::vector<int> standing = placed();
    meadow.tickFor(2);
    EXPECT_EQ(placed(), standing) << "nobody moved";

    // Thirty points are meant to keep the friend walking for the whole half second that follows.
    meadow.at(1).walk.target = meadow.at(1).walk.x + 30;
    meadow.at(1).walk.state = State::walk;
    meadow.tickFor(0.5);
    // Half a second is about 15 ticks; asking for 14 leaves room for one that places nothing.
    EXPECT_GE(strip.placements[1], standing[1] + 14) << "the walker, on every step";
    EXPECT_NEAR(strip.clicks[1].frame.midX(), strip.frame().minX() + meadow.at(1).walk.x, 1e-9);
    EXPECT_EQ(strip.placements[0], standing[0]) << "a friend standing by";

    meadow.at(0).held = true;
    const int held = strip.placements[0];
    meadow.tickFor(0.5);
    EXPECT_GE(strip.placements[0], held + 14) << "a held friend, though it stays put";
    meadow.at(0).held = false;

    // Takes the strip away without telling the scene, which has to notice on its next ticks and
    // hide the panels itself.
    strip.orderOut();
    meadow.tickFor(0.1);
    EXPECT_FALSE(strip.clicks[2].shown) << "no panels without the strip";
    // Uses the frame and level that the fake kept through orderOut, so that only the visibility
    // changes.
    strip.show(strip.frame(), strip.level());
    meadow.tickFor(0.1);
    EXPECT_TRUE(strip.clicks[2].shown) << "back with the strip";
}

// The outline a friend's click panel was last placed with is kept from tick to tick: it must
// still be the mask of the picture the friend shows, mirrored as it faces, with the spot it
// stands on only while it reacts, through a walk's changing frames, a turn and a reaction.
TEST(MeadowFriends, AClickOutlineIsAlwaysThatOfThePictureShown) {
    // No sleeping gait, so the click's play is always a reaction and never a sit.
    Meadow meadow(Meadow::on(4, false), {BuddyGait::walk, BuddyGait::stand, BuddyGait::special});
    FakeStrip& strip = *meadow.strip;
    MeadowFriend& f = meadow.at(1);
    // Two walk frames whose art ends a different number of rows above the feet.
    const auto frame = [](int clearRows) {
        auto pixels = tessel::RGBAImage::blank(40, 30);
        // Skips 160 bytes for each clear row, 40 pixels of 4 bytes: 4 rows leave the first 640 of
        // 4800 bytes transparent. The two frames so have different masks, and an outline kept from
        // the wrong frame shows up.
        std::fill(pixels->bytes.begin() + std::ptrdiff_t(clearRows) * 40 * 4, pixels->bytes.end(), std::uint8_t{255});
        return SpriteImage::bitmaps(40, 30, {*pixels});
    };
    const SpriteFrames walk{frame(4), frame(12)};
    // Swapped into the running friend. The local copy holds the same images, which lets the end of
    // the walk check by pointer that both were shown.
    f.frames[BuddyGait::walk] = walk;
    // Worked out from the picture anew at each check, so a mask that the scene kept too long
    // cannot agree with itself.
    const auto mask = [](const SpriteImage& image) {
        return AlphaHit::from(image.render(40, 30, Appearance::light, Interpolation::none));
    };
    std::set<const SpriteImage*> shown;
    bool reacted = false;
    const auto check = [&](const char* when) {
        const HotspotShape& shape = strip.clicks[1].shape;
        // A failed ASSERT in a lambda leaves only the lambda: the loops around it go on with the
        // next tick.
        ASSERT_TRUE(f.sprite.image);
        EXPECT_EQ(shape.hit, mask(*f.sprite.image)) << when;
        EXPECT_EQ(shape.flipped, f.facingLeft) << when;
        EXPECT_EQ(shape.extra.size(), f.react ? 1u : 0u) << when;
        shown.insert(f.sprite.image.get());
        reacted = reacted || f.react;
    };
    for (const double to : {-40.0, 40.0}) {
        // Measured from where the friend is now, so the second leg leads right even if the first
        // did not get all the way.
        f.walk.target = f.walk.x + to;
        f.walk.state = State::walk;
        for (int step = 0; step < 30; ++step) {
            // Exactly one tick, so the outline is checked after each of them and a mismatch
            // lasting a single frame is caught.
            meadow.tickFor(1.0 / 30);
            check(to < 0 ? "walking left" : "walking right");
        }
    }
    EXPECT_TRUE(shown.count(walk[0].get()) && shown.count(walk[1].get())) << "both walk frames";
    meadow.click(1);
    // Ninety ticks are three seconds, long enough for the reaction to start and to end. Both sides
    // of the extra spot rule are covered, as the two checks after the loop confirm.
    for (int step = 0; step < 90; ++step) {
        meadow.tickFor(1.0 / 30);
        check("a reaction and after it");
    }
    EXPECT_TRUE(reacted);
    EXPECT_FALSE(f.react);
}

TEST(MeadowFriends, RubbingAFriendPetsItOnce) {
    Meadow meadow;
    const desktop::Point p = meadow.over(0);
    for (int i = 0; i < 12; ++i) {
        meadow.queue.clock().advance(0.05);
        // The pointer swings 12 points to either side and stays on the 40 point wide friend. Each
        // move is 24 points, so the eleven moves make 264, enough for one pet (220 suffices
        // below). What is left over must not give a second one.
        meadow.scene->rubbed({p.x + (i % 2 == 0 ? 12 : -12), p.y});
    }
    ASSERT_TRUE(meadow.at(0).react);
    EXPECT_EQ(meadow.at(0).react->r, (MeadowReaction{Reaction::blush, BuddyGait::special}));
    ASSERT_EQ(meadow.said.size(), 1u);
    EXPECT_TRUE(saysOneOf(meadow.said.front(), MeadowReaction::petLines()));
    EXPECT_TRUE(std::any_of(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                            [](const auto& m) { return m.text == "♥"; }));
}

TEST(PetRub, CountsTravelOverOneFriendWithoutPauses) {
    // A who of 0 is the first friend, not "nobody"; nobody is nullopt. The last field is what
    // feed() must return for that step.
    struct Step { double x; std::optional<std::size_t> who; double t; bool pet; };
    struct Case { const char* name; std::vector<Step> steps; };
    // 100 + 100 + 20 = 220 points is a pet, while 200 + 0 + 15 = 215 is not yet. The cases that
    // start again have 200 points before the break, so if any of it were carried over the last 20
    // would complete a pet.
    const Case cases[] = {
        {"enough travel", {{0, 0, 0, false}, {100, 0, 0.1, false}, {0, 0, 0.2, false}, {20, 0, 0.3, true}}},
        {"a pause starts again", {{0, 0, 0, false}, {200, 0, 0.1, false}, {0, 0, 0.7, false}, {20, 0, 0.8, false}}},
        {"another friend starts again", {{0, 0, 0, false}, {200, 0, 0.1, false}, {0, 1, 0.2, false}, {20, 1, 0.3, false}}},
        {"the same point counts nothing", {{0, 0, 0, false}, {200, 0, 0.1, false}, {200, 0, 0.2, false}, {215, 0, 0.3, false}}},
        {"leaving the friends starts again", {{0, 0, 0, false}, {200, 0, 0.1, false}, {0, std::nullopt, 0.2, false}, {20, 0, 0.3, false}}},
    };
    for (const auto& c : cases) {
        // A new one for each case, as the travel is kept between calls.
        PetRub rub;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(rub.feed({s.x, 0}, s.who, s.t), s.pet) << c.name << " step " << i;
        }
    }
}

TEST(MeadowFriends, TheRopeItemNeedsTheSwitchThreeFriendsAndMotion) {
    struct Case { std::int64_t count; bool jumpRope; bool still; bool shown; };
    // The first case meets all three conditions, and each of the others breaks exactly one.
    for (const Case c : {Case{3, true, false, true}, Case{2, true, false, false}, Case{3, false, false, false},
                         Case{3, true, true, false}}) {
        Meadow meadow(Meadow::on(c.count, c.jumpRope));
        meadow.still = c.still;
        meadow.scene->qaStage({}, c.still);
        meadow.event(Type::rightDown, 0);
        std::vector<std::string> titles;
        for (const auto& item : meadow.strip->menu) titles.push_back(item.title);
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "줄넘기") != titles.end(), c.shown)
            << c.count << c.jumpRope << c.still;
        // The first and last items stay in place whether or not the rope item is between them.
        EXPECT_EQ(titles.front(), "퀵물어보기");
        EXPECT_EQ(titles.back(), "풀밭 친구들 치우기");
    }
}

TEST(MeadowFriends, TheLastMenuItemPutsTheMeadowAway) {
    Meadow meadow;
    meadow.event(Type::rightDown, 0);
    // Run as the menu would do it. The result is read from the store, since the choice has to
    // outlast the scene.
    meadow.strip->menu.back().run();
    EXPECT_FALSE(meadow.store.prefs.get().on);
}

TEST(MeadowFriends, ARopeRoundNeedsThreeFriendsAndSpacesThemAroundTheMiddleOne) {
    Meadow two(Meadow::on(2, true));
    EXPECT_FALSE(two.scene->startRope(two.queue.clock().uptime()));

    Meadow meadow(Meadow::on(3, true));
    ASSERT_TRUE(meadow.scene->startRope(meadow.queue.clock().uptime()));
    const auto& round = *meadow.scene->ropeRound();
    const double c = meadow.at(1).walk.x;
    ASSERT_EQ(round.spots.size(), 3u);
    // The middle friend is the centre at c. With a width of 40 the holders stand 60 to the left
    // and right, and the jumper's spot comes last in the list.
    EXPECT_NEAR(round.spots[0], c - 60, 1e-9) << "W + 20 to either side";
    EXPECT_NEAR(round.spots[1], c + 60, 1e-9);
    EXPECT_NEAR(round.spots[2], c, 1e-9);
}

TEST(MeadowFriends, ARopeRoundNearTheEdgeKeepsBothHoldersInside) {
    MeadowPrefs prefs = Meadow::on(5, true);
    // All five slots crowd at 10 points, where a holder 60 to the left would stand at -50. The
    // round has to shift to the right as a whole.
    for (auto& slot : prefs.slots) slot.x = 0.01;
    Meadow meadow(prefs);
    ASSERT_TRUE(meadow.scene->startRope(meadow.queue.clock().uptime()));
    const auto& spots = meadow.scene->ropeRound()->spots;
    // Spots are centres, so half a width (20) is taken off to get the leftmost edge.
    EXPECT_GE(*std::min_element(spots.begin(), spots.end()) - 20, 0);
}

TEST(MeadowFriends, ACleanRopeRunOfTenIsCelebratedOnce) {
    Meadow meadow(Meadow::on(3, true));
    ASSERT_TRUE(meadow.scene->startRope(meadow.queue.clock().uptime()));
    // Time for the friends to walk to their spots; the rope does not turn before all have arrived.
    meadow.tickFor(3);
    ASSERT_TRUE(meadow.scene->ropeRound());
    ASSERT_TRUE(meadow.scene->ropeRound()->rope) << "the rope turns once everyone arrived";
    meadow.tickFor(12.5);
    ASSERT_TRUE(meadow.scene->ropeRound());
    // Fetched anew after the ticks, because a round can end during them.
    const auto& round = *meadow.scene->ropeRound();
    EXPECT_GE(round.streak.count, 10);
    const auto hearts = std::count_if(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                                      [](const auto& m) { return m.text == "♥"; });
    EXPECT_EQ(hearts, 3) << "one heart over each of the three, once";
    EXPECT_EQ(std::count_if(meadow.said.begin(), meadow.said.end(),
                            [](const std::string& line) { return saysOneOf(line, {"열 번 연속 성공! 우리 최고예요"}); }),
              1);
    // 12.5 and 6 make 18.5 s since the rope was seen turning, past the 18 s that a round lasts.
    meadow.tickFor(6);
    EXPECT_FALSE(meadow.scene->ropeRound()) << "the round ends 18 s after the rope began to turn";
}

TEST(MeadowFriends, AJumperThatDoesNotHopMissesAndBreaksTheStreak) {
    Meadow meadow(Meadow::on(3, true));
    ASSERT_TRUE(meadow.scene->startRope(meadow.queue.clock().uptime()));
    meadow.tickFor(3);
    ASSERT_TRUE(meadow.scene->ropeRound() && meadow.scene->ropeRound()->rope);
    // Set only once the rope turns, so the low roll decides jumps and not how the friends got
    // there. The default of 0.99 is what makes the run in the test above a clean one.
    meadow.roll = 0.01;  // every jumper stays on the ground
    meadow.tickFor(3);
    EXPECT_TRUE(std::any_of(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                            [](const auto& m) { return m.text == "앗"; }));
    ASSERT_TRUE(meadow.scene->ropeRound());
    EXPECT_EQ(meadow.scene->ropeRound()->streak.count, 0);
}

TEST(MeadowFriends, PickingUpAHolderEndsTheRound) {
    Meadow meadow(Meadow::on(3, true));
    ASSERT_TRUE(meadow.scene->startRope(meadow.queue.clock().uptime()));
    // Marks the holder as held without a drag; the scene finds out on its next tick and gives the
    // round up.
    meadow.scene->ropeRound()->holders.front()->held = true;
    meadow.tickFor(0.05);
    EXPECT_FALSE(meadow.scene->ropeRound());
}

TEST(MeadowFriends, APartyDanceHopsOnEvenBeatsAndEndsAfterTenSeconds) {
    Meadow meadow;
    // The dance needs this stored setting as well as the argument to cheer().
    meadow.defaults->set(MeadowFriends::danceKey, platform::SettingsValue(true));
    meadow.scene->cheer(true);
    ASSERT_TRUE(meadow.scene->dance());
    meadow.tickFor(0.05);
    EXPECT_EQ(meadow.at(0).walk.state, State::hop) << "beat 0 hops";
    // The dance is now a little over half a second old, which is in beat 1. Odd beats turn the
    // friends instead of making them hop.
    meadow.tickFor(0.5);
    EXPECT_TRUE(meadow.at(0).facingLeft) << "beat 1 turns left";
    meadow.tickFor(10);
    EXPECT_FALSE(meadow.scene->dance());
    const auto notes = std::count_if(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                                     [](const auto& m) { return m.text == "♪"; });
    // A note appears on each fourth beat: five such beats times four friends make 20 marks.
    EXPECT_EQ(notes, 5 * 4) << "beats 0, 4, 8, 12 and 16 over four friends";
}

TEST(MeadowFriends, ACheerWithoutADanceHopsEveryoneInTurn) {
    Meadow meadow;
    meadow.scene->cheer(false);
    // Only the queue moves and the scene is not ticked, so the hops come from delayed work, one
    // friend after another. At 0.13 s the second has started and the third has not; by 0.38 s the
    // fourth has too.
    meadow.advance(0.13);
    EXPECT_EQ(meadow.at(1).walk.state, State::hop);
    EXPECT_NE(meadow.at(2).walk.state, State::hop);
    meadow.advance(0.25);
    EXPECT_EQ(meadow.at(3).walk.state, State::hop);
}

TEST(MeadowFriends, WithReducedMotionTheTimerStopsAndACheerPopsHearts) {
    Meadow meadow;
    meadow.still = true;
    meadow.scene->qaStage({}, true);
    meadow.tickFor(0.1);
    EXPECT_EQ(meadow.scene->interval(), 0);
    // The setting and the argument both ask for a dance, so reduced motion alone is what prevents
    // it. The cheer turns into one heart over each of the four friends.
    meadow.defaults->set(MeadowFriends::danceKey, platform::SettingsValue(true));
    meadow.scene->cheer(true);
    EXPECT_FALSE(meadow.scene->dance());
    meadow.advance(0.5);
    const auto hearts = std::count_if(meadow.strip->marks.begin(), meadow.strip->marks.end(),
                                      [](const auto& m) { return m.text == "♥"; });
    EXPECT_EQ(hearts, 4);
}

TEST(MeadowFriends, AStillPictureCatchesEachPoseAtFortyPerCent) {
    Meadow meadow;
    const auto box = meadow.scene->qaStage({{Reaction::hearts, BuddyGait::stand},
                                            {Reaction::pout, BuddyGait::stand},
                                            {Reaction::hearts, BuddyGait::sleep}},
                                           false);
    // 0.48 s is 40 % of 1.2 s. The start is set back in time, so the pose is there at once without
    // a tick.
    EXPECT_NEAR(meadow.queue.clock().uptime() - meadow.at(0).react->start, 0.48, 1e-9);
    EXPECT_TRUE(meadow.at(1).facingLeft);
    EXPECT_DOUBLE_EQ(meadow.at(1).sprite.transform.d, 0.94);
    // Paired with the sleeping gait the entry becomes a sit and not a reaction, hence the empty
    // react.
    EXPECT_EQ(meadow.at(2).walk.state, State::sit);
    EXPECT_FALSE(meadow.at(2).react);
    // Centres are 50 apart, a width of 40 and a gap of 10. The first friend's left edge is at 60 -
    // 20 = 40, and the returned box begins 24 points before it.
    EXPECT_NEAR(meadow.at(0).walk.x, 60, 1e-9);
    EXPECT_NEAR(meadow.at(1).walk.x, 110, 1e-9);
    EXPECT_NEAR(box.x, 40 - 24, 1e-9);
    EXPECT_FALSE(meadow.scene->still()) << "the scene's own motion setting comes back";
}

// The program's window reaching down over the strip: the friends must not stand on its bottom.
TEST(MeadowFriends, FriendsStepOutFromUnderTheProgramsOwnWindowsAndWalkNoFurtherThanTheirEdge) {
    Meadow meadow;
    const auto clear = [&](std::size_t i) {
        const MeadowFriend& f = meadow.at(i);
        // Tests the friend's sides and not its centre: its right side at or before 300, or its
        // left side at or after 700. At 285.7 the second friend reaches 305.7, so it has to move
        // too.
        return f.walk.x + f.size.width / 2 <= 300 || f.walk.x - f.size.width / 2 >= 700;
    };
    ASSERT_FALSE(clear(2));
    ASSERT_FALSE(clear(3));
    meadow.windows = {{300, 200, 400, 300}};  // its bottom above the friends' heads
    meadow.tickFor(1);
    EXPECT_NEAR(meadow.at(2).walk.x, 3000.0 / 7, 1e-9) << "a window above their heads is left alone";

    meadow.windows = {{300, 0, 400, 500}};  // x 300...700, down past the strip's bottom
    // Four seconds cover stepping out and settling. The idle check fails if a friend is still
    // being sent from one side to the other.
    meadow.tickFor(4);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(clear(i)) << meadow.at(i).walk.x;
        EXPECT_EQ(meadow.at(i).walk.state, State::idle) << "settled, not pushed back and forth";
    }
    // The third friend starts at 428.6, which is 128.6 from the left edge and 271.4 from the
    // right. The fourth, at 571.4, is the mirror image.
    EXPECT_LT(meadow.at(2).walk.x, 300) << "out the nearer side";
    EXPECT_GT(meadow.at(3).walk.x, 700);

    Meadow alone(Meadow::on(1));
    alone.windows = meadow.windows;
    MeadowFriend& walker = alone.at(0);
    walker.walk.target = 900;
    walker.walk.state = State::walk;
    alone.tickFor(10);
    // The window begins at 300. Half a width (20) and 6 points of room put the centre at 274, far
    // short of the target of 900.
    EXPECT_NEAR(walker.walk.x, 274, 1e-9) << "a walk ends at the window's edge";

    alone.windows.clear();
    // The walk that stopped at the edge is over, so target and state are given again; clearing the
    // window does not resume it.
    walker.walk.target = 900;
    walker.walk.state = State::walk;
    alone.tickFor(16);
    EXPECT_GT(walker.walk.x, 700) << "with the window gone the walk goes through";
}
