/*
 * Checks how raw mouse events turn into rug gestures or a menu request, with event times given by
 * hand so that no clock or window is needed. Short event lists are fed through one recogniser and
 * the results joined into a string, which makes the order and the absence of gestures visible in a
 * single comparison. The remaining tests cover positions, the interruption by a menu and the
 * arithmetic of moving a whole rug.
 */
#include "Kettlemoor/App/Rug/RugGestures.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using kettlemoor::RugGestures;
using Type = kettlemoor::HotspotPanel::MouseEvent::Type;
using Kind = kettlemoor::ClickRecognizer::Gesture::Kind;

namespace {

struct Event {
    Type type;
    double x, y, t;
    bool control = false;
};

// The gesture's kind is used as an index into names, so the list must keep the order of the Kind
// enumerators and needs an entry for each one.
std::string describe(const kettlemoor::ClickRecognizer::Gestures& gestures) {
    static const char* names[] = {"single", "double", "dragBegan", "dragged", "dragEnded"};
    std::string out;
    for (const auto& g : gestures) out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(g.kind)];
    return out;
}

// Feeds the events and returns what came out: gestures by name, "menu" for a menu request.
std::string run(RugGestures& gestures, const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        // The event's own location is stale on purpose: only the pointer position counts.
        const auto routed = gestures.route({e.type, {-999, -999}, e.t, e.control}, {e.x, e.y});
        // A menu request hides any gestures routed with it. Events that yield nothing add no text,
        // so an ignored event leaves the expected string unchanged.
        std::string part = routed.menu ? "menu" : describe(routed.gestures);
        if (!part.empty()) out += (out.empty() ? "" : " ") + part;
    }
    return out;
}

}  // namespace

TEST(RugGestures, RoutesEachKindOfMouseEvent) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::string expected;
        bool draggingAfter;
    };
    // Times are in seconds. No timer reports a lone click: in that case the release at 1.05 yields
    // nothing, and only the press at 2, too late for a double click, brings out "single".
    const Case cases[] = {
        {"right press opens the menu", {{Type::rightDown, 10, 10, 1}}, "menu", false},
        {"control-click opens the menu and starts nothing",
         {{Type::leftDown, 10, 10, 1, true}, {Type::leftDragged, 40, 10, 1.05}, {Type::leftUp, 40, 10, 1.1}},
         "menu", false},
        {"a drag past 4 points", {{Type::leftDown, 10, 10, 1}, {Type::leftDragged, 20, 10, 1.05}}, "dragBegan dragged", true},
        {"a drag and its release",
         {{Type::leftDown, 10, 10, 1}, {Type::leftDragged, 20, 10, 1.05}, {Type::leftUp, 20, 10, 1.1}},
         "dragBegan dragged dragEnded", false},
        {"double click",
         {{Type::leftDown, 10, 10, 1}, {Type::leftUp, 10, 10, 1.05}, {Type::leftDown, 10, 10, 1.2}, {Type::leftUp, 10, 10, 1.25}},
         "double", false},
        {"a lone click is reported at the next late press",
         {{Type::leftDown, 10, 10, 1}, {Type::leftUp, 10, 10, 1.05}, {Type::leftDown, 10, 10, 2}}, "single", false},
        {"plain moves, right releases and the rest are ignored",
         {{Type::moved, 10, 10, 1}, {Type::entered, 10, 10, 1}, {Type::exited, 10, 10, 1}, {Type::other, 10, 10, 1}},
         "", false},
    };
    for (const Case& c : cases) {
        // A fresh recogniser for each case, since a click waiting for its second half would carry
        // over into the next one.
        RugGestures gestures;
        EXPECT_EQ(run(gestures, c.events), c.expected) << c.name;
        EXPECT_EQ(gestures.dragging(), c.draggingAfter) << c.name;
    }
}

TEST(RugGestures, UsesThePointerPositionNotTheEventLocation) {
    RugGestures gestures;
    // Both events claim to be at (0, 0). Going by that there would be no movement and no drag; the
    // pointer moves 20 points, past the threshold of 4.
    gestures.route({Type::leftDown, {0, 0}, 1}, {100, 50});
    const auto routed = gestures.route({Type::leftDragged, {0, 0}, 1.05}, {120, 50});
    ASSERT_EQ(routed.gestures.size(), 2u);
    EXPECT_EQ(routed.gestures[0].at, (desktop::Point{100, 50})) << "the drag begins at the press";
    EXPECT_EQ(routed.gestures[1].at, (desktop::Point{120, 50}));
}

TEST(RugGestures, TheMenuEndsADragWithoutAThrowAndForgetsPendingClicks) {
    RugGestures gestures;
    // 50 points in 0.01 s is a fast drag, so the zero velocity expected below cannot come from a
    // pointer at rest.
    run(gestures, {{Type::leftDown, 10, 10, 1}, {Type::leftDragged, 60, 10, 1.01}});
    const auto ended = gestures.interruptForMenu({70, 15});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, Kind::dragEnded);
    EXPECT_EQ(ended->at, (desktop::Point{70, 15}));
    EXPECT_EQ(ended->velocity, (desktop::Vector{0, 0}));
    EXPECT_FALSE(gestures.dragging());
    EXPECT_EQ(run(gestures, {{Type::leftUp, 70, 15, 1.1}}), "") << "the release after the menu is no gesture";

    // A click waiting for its second half is dropped, so no double click spans the menu.
    run(gestures, {{Type::leftDown, 10, 10, 2}, {Type::leftUp, 10, 10, 2.05}});
    EXPECT_FALSE(gestures.interruptForMenu({10, 10})) << "no drag, nothing to end";
    // This press comes 0.05 s after the last release, soon enough for a double click. Empty output
    // means that the earlier click was forgotten and this one is waiting in its place.
    EXPECT_EQ(run(gestures, {{Type::leftDown, 10, 10, 2.1}, {Type::leftUp, 10, 10, 2.15}}), "");
}

TEST(RugGestures, WholeRugMoveKeepsTheGrabOffsetAndGivesTheCentreAsAFraction) {
    const RugGestures::Lift lift{{100, 80}, {150, 120}};
    // The origin moves as far as the pointer has since the grab: (250 - 150, 220 - 120) = (100,
    // 100), added to (100, 80).
    EXPECT_EQ(RugGestures::liftedOrigin(lift, {250, 220}), (desktop::Point{200, 180}));
    // A 255 x 170 rug at (200, 180) in a 1000 x 500 panel has its centre at (327.5, 265).
    const desktop::Point home = RugGestures::homeFraction({200, 180}, {255, 170}, {1000, 500});
    EXPECT_DOUBLE_EQ(home.x, 0.3275);
    EXPECT_DOUBLE_EQ(home.y, 0.53);
}
