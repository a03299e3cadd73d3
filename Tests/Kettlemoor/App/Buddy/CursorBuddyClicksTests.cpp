/*
 * Drives a buddy through clicks, drags, presses and throws, and checks the mode, cries, words and
 * marks that follow. Gestures are either handed to the buddy directly or built from raw mouse
 * events sent to the fake surface, which also records menus and click shapes. Time comes from the
 * rig's clock, so a test sets or ticks it rather than waiting. The later tests compare the
 * clickable panel with the sprite as it is drawn. Coordinates have y growing upward, and the plain
 * box is 68 by 40 points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "CursorBuddyTestSupport.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;
using Mode = CursorBuddy::Mode;
using Gesture = ClickRecognizer::Gesture;
using Event = HotspotPanel::MouseEvent;

namespace {

// Empty in any mode but React, so comparing the result with a reaction is simply false when the
// buddy does something else.
std::optional<Reaction> reaction(const BuddyRig& rig) {
    const auto* react = rig.mode<Mode::React>();
    return react ? std::optional(react->reaction) : std::nullopt;
}

// The gesture carries no time of its own, so the clock has to be set before it is handed over; the
// gap between two clicks is the difference between their `at` values.
void click(BuddyRig& rig, double at) {
    rig.queue.inner.clock().setUptime(at);
    rig.buddy->handle({Gesture::Kind::single, rig.pointer, {}});
}

Event event(Event::Type type, double time, bool control = false) {
    Event e;
    e.type = type;
    e.time = time;
    e.control = control;
    return e;
}

}  // namespace

TEST(CursorBuddyClicks, AQuickRunOfClicksGoesDizzyOnTheThirdAndPoutsOnTheFifth) {
    BuddyRig rig;
    rig.buddy->start();
    // Empty entries stand for an ordinary reaction. The count starts over after the pout on click
    // 5, so click 8 is the third of a new run and click 10 its fifth.
    const std::optional<Reaction> special[] = {std::nullopt,    std::nullopt, Reaction::dizzy, std::nullopt,
                                               Reaction::pout,  std::nullopt, std::nullopt,    Reaction::dizzy,
                                               std::nullopt,    Reaction::pout};
    double t = 100;
    for (std::size_t i = 0; i < std::size(special); ++i) {
        click(rig, t += 0.3);
        const auto got = reaction(rig);
        ASSERT_TRUE(got) << "click " << i + 1;
        if (special[i]) {
            EXPECT_EQ(*got, *special[i]) << "click " << i + 1;
        } else {
            // Which ordinary reaction comes up is left open; it only must not be one of the two
            // kept for runs.
            EXPECT_NE(*got, Reaction::dizzy) << "click " << i + 1;
            EXPECT_NE(*got, Reaction::pout) << "click " << i + 1;
        }
    }
}

TEST(CursorBuddyClicks, AClickCountsAsQuickUpTo0Point7SecondsAfterTheLast) {
    struct Case {
        double gap;
        bool dizzy;
    };
    // The first two clicks are 0.3 s apart, so the third completes a run only if its own gap is
    // short enough. At 0.71 s the run is broken and the click counts as a first one.
    const Case cases[] = {{0.5, true}, {0.7, true}, {0.71, false}, {2, false}};
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        click(rig, 9.7);
        click(rig, 10);
        click(rig, 10 + c.gap);
        EXPECT_EQ(reaction(rig) == Reaction::dizzy, c.dizzy) << c.gap;
    }
}

TEST(CursorBuddyClicks, PartyJoinsThePoolOnlyWhileItsGiftIsOpen) {
    for (const bool open : {false, true}) {
        BuddyRig rig;
        rig.party = open;
        rig.buddy->start();
        bool partied = false;
        // Clicks 2 s apart never form a run, so dizzy and pout do not take the place of a draw.
        // The open case relies on 200 draws being enough to meet party at least once.
        for (int i = 0; i < 200; ++i) {
            click(rig, 100 + 2.0 * i);
            partied = partied || reaction(rig) == Reaction::party;
        }
        EXPECT_EQ(partied, open);
    }
}

TEST(CursorBuddyClicks, TheReleaseSpeedDecidesBetweenThrowAndDrop) {
    struct Case {
        const char* name;
        desktop::Vector velocity;
        bool still;
        bool throws;
        double speed;  // of the throw
    };
    // The speed is the length of the vector: (300, 400) gives exactly 500, which still throws,
    // while 499.9 drops. A throw of 6000 is cut to 3000, and with reduced motion even 2000 only
    // drops.
    const Case cases[] = {
        {"exactly 500", {300, 400}, false, true, 500},
        {"just below", {0, 499.9}, false, false, 0},
        {"capped at 3000", {0, -6000}, false, true, 3000},
        {"reduced motion", {2000, 0}, true, false, 0},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        rig.reduce = c.still;
        // The setting changes after the start, so the change is announced before the drag begins.
        rig.display.emit();
        rig.buddy->handle({Gesture::Kind::dragBegan, rig.pointer, {}});
        ASSERT_TRUE(rig.mode<Mode::Hang>()) << c.name;
        EXPECT_TRUE(rig.mode<Mode::Hang>()->byHand) << c.name;
        rig.buddy->handle({Gesture::Kind::dragEnded, rig.pointer, c.velocity});
        if (c.throws) {
            const auto* fly = rig.mode<Mode::Fly>();
            ASSERT_TRUE(fly) << c.name;
            EXPECT_NEAR(fly->fling.velocity.length(), c.speed, 1e-9) << c.name;
            // The cross product of both velocities is zero when they are parallel: the cap may
            // shorten the throw but not bend it. The products reach millions, hence the wider
            // tolerance.
            EXPECT_NEAR(fly->fling.velocity.x * c.velocity.y, fly->fling.velocity.y * c.velocity.x, 1e-6) << c.name;
            EXPECT_EQ(rig.cried, std::vector{FriendCry::Kind::hop}) << c.name;
        } else {
            const auto* drop = rig.mode<Mode::Drop>();
            ASSERT_TRUE(drop) << c.name;
            // A drop by hand ends 24 points below where the buddy was let go, and makes no cry.
            EXPECT_DOUBLE_EQ(drop->land, rig.buddy->position().y - 24) << c.name;
            EXPECT_TRUE(rig.cried.empty()) << c.name;
        }
    }
}

TEST(CursorBuddyClicks, ADragEndChangesNothingUnlessTheBuddyHangsByHand) {
    BuddyRig rig;
    rig.buddy->start();
    // False means the buddy clings by itself. The release at 900 points per second would be a
    // throw if it were held by hand, so staying in Hang shows that the flag decides.
    rig.buddy->hang(false, rig.pointer, rig.now());
    rig.buddy->handle({Gesture::Kind::dragEnded, rig.pointer, {900, 0}});
    EXPECT_TRUE(rig.mode<Mode::Hang>());
}

TEST(CursorBuddyClicks, ALongPressHopsOnlyFromACalmMode) {
    struct Case {
        const char* name;
        double held;
        bool hanging;
        bool still;
        const char* result;
    };
    // The press is split at 0.4 s: 0.39 s is still a click and ends in React. A hanging buddy
    // stays as it is, and reduced motion replaces the flight with an act on the spot.
    const Case cases[] = {
        {"0.4 s hops", 0.4, false, false, "fly"},
        {"shorter is a click", 0.39, false, false, "react"},
        {"not while hanging", 0.4, true, false, "hang"},
        {"reduced motion cheers", 0.5, false, true, "act"},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.queue.inner.clock().setUptime(10);
        rig.buddy->start();
        rig.reduce = c.still;
        rig.display.emit();
        if (c.hanging) rig.buddy->hang(true, rig.pointer, rig.now());
        const double t = rig.now();
        rig.surface->onMouse(event(Event::Type::leftDown, t));
        // The clock moves along with the event's own time, so the length of the press is the same
        // by either measure.
        rig.queue.inner.clock().setUptime(t + c.held);
        rig.surface->onMouse(event(Event::Type::leftUp, t + c.held));
        const auto& m = rig.buddy->mode();
        const std::string got = m.is<Mode::Fly>()     ? "fly"
                                : m.is<Mode::React>() ? "react"
                                : m.is<Mode::Hang>()  ? "hang"
                                : m.is<Mode::Act>()   ? "act"
                                                      : "other";
        EXPECT_EQ(got, c.result) << c.name;
        // The buddy ticks 30 times a second after each of the four outcomes.
        EXPECT_DOUBLE_EQ(rig.buddy->interval(), 1.0 / 30) << c.name;
        if (got == "fly") {
            EXPECT_EQ(rig.surface->marks, std::vector<std::string>{"✦"}) << c.name;
        }
    }
}

TEST(CursorBuddyClicks, AHopLandsWhereItJumpedAndCheers) {
    BuddyRig rig;
    rig.buddy->start();
    const double y = rig.buddy->position().y;
    rig.buddy->hop();
    ASSERT_TRUE(rig.mode<Mode::Fly>());
    EXPECT_FALSE(rig.mode<Mode::Fly>()->fling.ledge);
    // The limit of 200 ticks, about 6.7 s, lets a hop that never lands fail the checks below
    // instead of looping forever.
    for (int i = 0; i < 200 && rig.mode<Mode::Fly>(); ++i) rig.tickAfter(1.0 / 30);
    EXPECT_NEAR(rig.buddy->position().y, y, 1e-6);
    const auto* act = rig.mode<Mode::Act>();
    ASSERT_TRUE(act);
    EXPECT_EQ(act->gait, BuddyGait::special);
}

TEST(CursorBuddyClicks, AThrowFindsALedgeOnlyOnAWindowWideAndLowEnough) {
    struct Case {
        const char* name;
        std::optional<desktop::Rect> front;
        std::optional<Ledge> ledge;
    };
    // A ledge runs from 34 points, half a box, inside one window edge to 34 inside the other, 2
    // points below the top: 100 to 500 becomes 134 to 466 at 498. The window needs a width of 102,
    // one and a half boxes. A top at 761 lies above the walls' 760, so it gives none. Off screen,
    // only the part from 0 to 200 counts, which leaves 34 to 166.
    const Case cases[] = {
        {"no window", std::nullopt, std::nullopt},
        {"wide window", desktop::Rect{100, 200, 400, 300}, Ledge{134, 466, 498}},
        {"one and a half boxes", desktop::Rect{100, 200, 102, 300}, Ledge{134, 168, 498}},
        {"a point narrower", desktop::Rect{100, 200, 101, 300}, std::nullopt},
        {"no room above", desktop::Rect{100, 200, 400, 561}, std::nullopt},
        {"partly off screen", desktop::Rect{-200, 200, 400, 300}, Ledge{34, 166, 498}},
    };
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        rig.front = c.front;
        rig.buddy->fling({800, 800}, false);
        const auto* fly = rig.mode<Mode::Fly>();
        ASSERT_TRUE(fly) << c.name;
        EXPECT_EQ(fly->fling.ledge, c.ledge) << c.name;
        // The walls do not depend on the window: x may run from 34 to 966 and y from 0 to 760 in
        // each case.
        EXPECT_EQ(fly->fling.walls, (desktop::Rect{34, 0, 932, 760})) << c.name;
    }
}

TEST(CursorBuddyClicks, WithoutAnyScreenAThrowDoesNothing) {
    BuddyRig rig;
    rig.buddy->start();
    // The screens vanish after the start, so the buddy has had a place; a throw then has no walls
    // to fly between and the mode stays Follow.
    rig.screens = desktop::ScreenSpace{};
    rig.buddy->fling({800, 800}, false);
    EXPECT_TRUE(rig.mode<Mode::Follow>());
}

TEST(CursorBuddyClicks, ALandingIsDizzyWhenHardAndSpeaksAtMostOnceIn30Seconds) {
    BuddyRig rig;
    rig.buddy->start();
    // Hard sets only the impact and bouncy only the bounces, so each shows that one of them is
    // enough for dizziness. Soft has 1500 and 3 together and still lands well.
    Fling hard;
    hard.impact = 1600;
    Fling bouncy;
    bouncy.bounces = 4;
    Fling soft;
    soft.impact = 1500;
    soft.bounces = 3;

    rig.buddy->land(hard, rig.now());
    ASSERT_TRUE(rig.mode<Mode::Act>());
    EXPECT_EQ(rig.mode<Mode::Act>()->gait, BuddyGait::dizzy);
    EXPECT_DOUBLE_EQ(rig.mode<Mode::Act>()->until, rig.now() + 2);
    EXPECT_EQ(rig.said.size(), 1u);

    // The later time is passed in while the clock stands still. Ten seconds after the first line
    // the buddy is dizzy again but says nothing, so the count stays at one.
    rig.buddy->land(bouncy, rig.now() + 10);
    EXPECT_EQ(rig.mode<Mode::Act>()->gait, BuddyGait::dizzy);
    EXPECT_EQ(rig.said.size(), 1u);

    rig.buddy->land(soft, rig.now());
    EXPECT_EQ(rig.mode<Mode::Act>()->gait, BuddyGait::special);
    // The cheer after a good landing is shorter than the dizziness: 1.2 s against 2 s.
    EXPECT_DOUBLE_EQ(rig.mode<Mode::Act>()->until, rig.now() + 1.2);
}

TEST(CursorBuddyClicks, ARightClickDuringADragDropsTheBuddyBeforeTheMenu) {
    BuddyRig rig;
    rig.buddy->start();
    rig.buddy->handle({Gesture::Kind::dragBegan, rig.pointer, {}});
    // The drag gets no dragEnded here, so the right click itself has to let go of the buddy;
    // otherwise it would still hang while the menu is open.
    rig.surface->onMouse(event(Event::Type::rightDown, rig.now()));
    EXPECT_TRUE(rig.mode<Mode::Drop>());
    EXPECT_EQ(rig.surface->menus, 1);

    // Resting switches the setting off at once, whereas the buddy is given 0.3 s of run time
    // before it must have stopped.
    rig.surface->rest();
    EXPECT_FALSE(rig.motion.cursorBuddy.get());
    rig.run(0.3);
    EXPECT_FALSE(rig.buddy->running());
}

TEST(CursorBuddyClicks, AControlClickOpensTheMenuInsteadOfPressing) {
    BuddyRig rig;
    rig.buddy->start();
    rig.surface->onMouse(event(Event::Type::leftDown, rig.now(), true));
    // The release carries no control flag and comes after 0.1 s, short enough for a click. It must
    // not count as one, because its press went to the menu.
    rig.surface->onMouse(event(Event::Type::leftUp, rig.now() + 0.1));
    EXPECT_EQ(rig.surface->menus, 1);
    EXPECT_FALSE(rig.mode<Mode::React>());
}

TEST(CursorBuddyClicks, TheIdleTimeIsReadAtMostOnceASecondAndGrowsWithTheClock) {
    BuddyRig rig;
    rig.idle = 5;
    EXPECT_DOUBLE_EQ(rig.buddy->idleSeconds(100), 5);
    // Half a second after the reading, the value is extended without asking again: 5 + 0.5 = 5.5.
    EXPECT_DOUBLE_EQ(rig.buddy->idleSeconds(100.5), 5.5);
    EXPECT_EQ(rig.idleReads, 1);
    rig.idle = 0;
    // A full second after the last reading the idle time is read anew, so the drop to zero shows.
    EXPECT_DOUBLE_EQ(rig.buddy->idleSeconds(101), 0);
    EXPECT_EQ(rig.idleReads, 2);
}

// Lifted, the buddy's panel takes clicks on the spot it rose from as well, where it stands
// however the sprite above it turns: three quick clicks during a spinning hop all find the buddy.
TEST(CursorBuddyClicks, TheClickPanelCoversTheLiftedSpriteAndTheSpotItRoseFrom) {
    struct Case {
        double rise;
        double angle;
        std::size_t spots;
    };
    // A spot is added whenever the rise is above zero, whatever the angle. A rise that is not a
    // number counts as none, and turning alone adds no spot.
    const Case cases[] = {{0, 0, 0}, {10.2, 0, 1}, {NAN, 0, 0}, {10.2, 1.0, 1}, {6, 3.14159, 1}, {0, 0.3, 0}};
    for (const auto& c : cases) {
        BuddyRig rig;
        rig.buddy->start();
        rig.buddy->takeClicks({100, 100}, {68, 40}, c.rise, {c.angle, 1, 1}, 0.5);
        ASSERT_TRUE(rig.surface->clicks) << c.rise;
        const desktop::Rect panel = *rig.surface->clicks;
        const HotspotShape& shape = rig.surface->clickShape;
        EXPECT_TRUE(shape.hit) << c.rise;
        // Exact rectangles are compared only for an upright sprite. The rise is rounded up to
        // whole points: 10.2 becomes 11, so the panel starts at 89 and is 51 high, with the sprite
        // drawn 11 above its lower edge.
        if (c.angle == 0) {
            const double r = std::isnan(c.rise) ? 0 : std::ceil(c.rise);
            EXPECT_EQ(panel, (desktop::Rect{100, 100 - r, 68, 40 + r})) << c.rise;
            EXPECT_EQ(shape.drawn, (desktop::Rect{0, r, 68, 40})) << c.rise;
        }
        ASSERT_EQ(shape.unturned.size(), c.spots) << c.rise << " turned " << c.angle;
        if (c.spots == 0) continue;
        const desktop::Rect spot = shape.unturned.front();
        EXPECT_EQ(spot.size(), (desktop::Size{68, 40})) << c.angle;
        // The spot is kept relative to the panel, so the panel's corner is added to get its place
        // on the screen: (100, 89) for a rise of 10.2 and (100, 94) for 6, turned or not.
        EXPECT_EQ((desktop::Point{panel.x + spot.x, panel.y + spot.y}), (desktop::Point{100, 100 - std::ceil(c.rise)}))
            << c.angle;
        const QPainterPath outline = shape.path();
        // Nine points, from near the corners to the centre, must lie inside the outline, including
        // where the turned sprite and the spot overlap.
        for (const double fx : {0.05, 0.5, 0.95})
            for (const double fy : {0.05, 0.5, 0.95})
                EXPECT_TRUE(outline.contains(QPointF(spot.x + fx * spot.width, spot.y + fy * spot.height)))
                    << "turned " << c.angle << " at " << fx << ", " << fy;
    }
    BuddyRig hidden;
    hidden.buddy->start();
    // A surface that has been ordered out gets no click panel at all.
    hidden.surface->orderOut();
    hidden.buddy->takeClicks({100, 100}, {68, 40}, 0);
    EXPECT_FALSE(hidden.surface->clicks);
}

// Frame after frame the buddy's box, its rise and its picture change in any order; the shape it
// hands over each time is the one a buddy seeing that frame first makes.
TEST(CursorBuddyClicks, EachFramesClickShapeIsMadeAfreshFromThatFrame) {
    struct Frame {
        desktop::Size box;
        double rise;
        int picture;
    };
    // Some steps change only the box, only the rise or only the picture, others all three, so
    // anything carried over from the frame before would show.
    const Frame frames[] = {{{68, 40}, 0, 0}, {{70.5, 41.5}, 0, 0}, {{70.5, 41.5}, 6.3, 0}, {{72, 43}, 0, 1},
                            {{72, 43}, 0, 0}, {{68, 40}, 2, 1},     {{68, 40}, 0, 1}};
    BuddyRig rig;
    rig.buddy->start();
    for (const Frame& f : frames) {
        rig.surface->showFrame(f.picture);
        rig.buddy->takeClicks({100, 100}, f.box, f.rise);
        // This second buddy has seen no earlier frame, so its shape serves as the expected value.
        BuddyRig fresh;
        fresh.buddy->start();
        fresh.surface->showFrame(f.picture);
        fresh.buddy->takeClicks({100, 100}, f.box, f.rise);
        ASSERT_TRUE(rig.surface->clickShape.hit);
        EXPECT_EQ(rig.surface->clickShape, fresh.surface->clickShape)
            << f.box.width << " rise " << f.rise << " picture " << f.picture;
        EXPECT_EQ(rig.surface->clicks, fresh.surface->clicks);
    }
}

// Walking and running, the buddy changes its picture, its size and its lean from tick to tick:
// after every tick the click outline is the picture drawn then, where it is drawn.
TEST(CursorBuddyClicks, TheClickOutlineIsThePictureAsDrawnAtEveryTickOfAWalk) {
    // Four frames, each with its own clear band, so a mask of another frame does not fit.
    const auto banded = [](double width, double height) {
        SpriteFrames frames;
        for (int i = 0; i < 4; ++i) {
            auto picture = tessel::RGBAImage::blank(int(width), int(height));
            for (int y = 0; y < int(height); ++y)
                for (int x = 0; x < int(width); ++x)
                    if (x / 8 != i) picture->bytes[4 * std::size_t(y * int(width) + x) + 3] = 255;
            frames.push_back(SpriteImage::bitmaps(width, height, {std::move(*picture)}));
        }
        return frames;
    };
    const auto corners = [](const desktop::Rect& r) {
        return std::array<desktop::Point, 4>{{{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}}};
    };
    struct Case {
        const char* name;
        desktop::Vector step;  // of the pointer per tick
        bool leans;
    };
    // Twenty steps of 45 take the pointer from 50 to 950, at 1,350 points per second; steps of 4
    // make 120 per second, too slow to lean.
    const Case cases[] = {{"a walk", {4, 0}, false}, {"a run that grows and leans", {45, 0}, true},
                          {"a walk back", {-4, 0}, false}};
    for (const Case& c : cases) {
        BuddyRig rig;
        rig.motion.buddyBoost.set(BuddyBoost::big);
        BuddyCut cut = fullCut();
        // Every gait gets the same four pictures, so the masks can be told apart whichever gait is
        // playing.
        for (auto& [gait, frames] : cut.frames) frames = banded(68, 40);
        rig.nextCut = cut;
        rig.pointer = {c.step.x > 0 ? 50.0 : 950.0, 400};
        rig.buddy->start();
        rig.run(0.5);
        bool leaned = false;
        for (int tick = 0; tick < 20; ++tick) {
            rig.pointer += c.step;
            rig.tickAfter(1.0 / 30);
            const FakeSurface& s = *rig.surface;
            ASSERT_TRUE(s.clicks) << c.name << " tick " << tick;
            const auto* shown = s.frames.at(std::size_t(s.index)).get();
            // The mask is taken at the picture's own 68 by 40 without smoothing, so it does not
            // depend on the size at which the sprite is drawn.
            const auto drawnMask = AlphaHit::from(shown->render(68, 40, Appearance::light, Interpolation::none));
            EXPECT_EQ(s.clickShape.hit, drawnMask) << c.name << " tick " << tick << ": the mask of the frame drawn";
            // One leaning tick is enough for the run, while a walk has to stay upright through all
            // twenty.
            leaned = leaned || !s.drawing.turn.isIdentity();
            const auto drawn = corners(s.drawing.sprite);
            const auto clicked = corners(s.clickShape.drawn);
            for (std::size_t k = 0; k < 4; ++k) {
                // Picture and outline live in two windows with origins of their own. Each corner
                // is turned by its own transform and then moved to screen coordinates, where both
                // must meet.
                const desktop::Point a = s.drawing.turn.apply(drawn[k]);
                const desktop::Point b = s.clickShape.transform.apply(clicked[k]);
                EXPECT_NEAR(s.drawing.window.x + a.x, s.clicks->x + b.x, 1e-6) << c.name << " tick " << tick << " corner " << k;
                EXPECT_NEAR(s.drawing.window.y + a.y, s.clicks->y + b.y, 1e-6) << c.name << " tick " << tick << " corner " << k;
                EXPECT_GE(b.x, -1e-6) << c.name << ": the panel holds the turned picture";
                EXPECT_LE(b.x, s.clicks->width + 1e-6) << c.name;
                EXPECT_GE(b.y, -1e-6) << c.name;
                EXPECT_LE(b.y, s.clicks->height + 1e-6) << c.name;
            }
        }
        EXPECT_EQ(leaned, c.leans) << c.name;
    }
}
