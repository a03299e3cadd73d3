/*
 * Feeds timed presses, moves, releases and polls to the recognizer and compares the gestures it
 * returns, written out as one string per case. The table walks along the borders of time and
 * distance between a click, a double click and a drag. A click is held back until no second press
 * can join it, so the caller has to poll; the last test checks the time the recognizer gives for
 * that.
 */
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using kettlemoor::ClickRecognizer;
using Kind = ClickRecognizer::Gesture::Kind;
using desktop::Point;

namespace {

// One raw event of a sequence fed to the recognizer.
struct Step {
    enum Type { down, move, up, poll } type;
    // A poll uses only t, so its x and y are filled with zeros in the table.
    double x, y, t;
};

// One recognizer lives through all steps, since the meaning of a press depends on the release
// before it. The gestures are joined in order, so the result does not tell which step gave them.
ClickRecognizer::Gestures run(const std::vector<Step>& steps) {
    ClickRecognizer r;
    ClickRecognizer::Gestures all;
    for (const Step& s : steps) {
        ClickRecognizer::Gestures g;
        switch (s.type) {
            case Step::down: g = r.mouseDown({s.x, s.y}, s.t); break;
            case Step::move: g = r.mouseMoved({s.x, s.y}, s.t); break;
            case Step::up: g = r.mouseUp({s.x, s.y}, s.t); break;
            case Step::poll: g = r.poll(s.t); break;
        }
        all.insert(all.end(), g.begin(), g.end());
    }
    return all;
}

std::string describe(const ClickRecognizer::Gestures& gestures) {
    // Indexed by the number of the kind, so the order must match the enum, and a new kind needs
    // its name here.
    static const char* names[] = {"single", "double", "dragBegan", "dragged", "dragEnded"};
    std::string out;
    for (const auto& g : gestures) {
        // Positions are cut to whole numbers: 14.01 shows as 14.
        out += std::string(names[int(g.kind)]) + "(" + std::to_string(int(g.at.x)) + "," + std::to_string(int(g.at.y));
        // Velocity is the last move's distance over its time: (10,0) to (30,10) in 0.01 s gives
        // 2000,1000. With a single move it counts from the press: 50 points in 0.02 s give 2500.
        if (g.kind == Kind::dragEnded) out += " v" + std::to_string(std::lround(g.velocity.x)) + "," + std::to_string(std::lround(g.velocity.y));
        out += ") ";
    }
    return out;
}

}  // namespace

TEST(ClickRecognizer, TurnsEventSequencesIntoGestures) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* gestures;
    };
    // The window runs 0.28 s from the release: let go at 1.05, a click is still pending at 1.33
    // and final at 1.331. In the missed-release case the press at 1.1 already counted as the
    // second, so the one at 2.5 still ends as a double click.
    const Case cases[] = {
        {"a click is final only after the double-click window",
         {{Step::down, 10, 10, 1.0}, {Step::up, 10, 10, 1.05}, {Step::poll, 0, 0, 1.33}}, ""},
        {"just past the window it becomes a single click at the release point",
         {{Step::down, 10, 10, 1.0}, {Step::up, 12, 11, 1.05}, {Step::poll, 0, 0, 1.331}}, "single(12,11) "},
        {"a second press exactly 0.28 s after the release makes a double click",
         {{Step::down, 10, 10, 1.0}, {Step::up, 10, 10, 1.0}, {Step::down, 10, 10, 1.28}, {Step::up, 20, 20, 1.3}},
         "double(20,20) "},
        {"0.29 s later the second press reports the first as single and starts anew",
         {{Step::down, 10, 10, 1.0}, {Step::up, 10, 10, 1.0}, {Step::down, 30, 30, 1.29}, {Step::up, 30, 30, 1.3},
          {Step::poll, 0, 0, 1.5}, {Step::poll, 0, 0, 1.6}},
         "single(10,10) single(30,30) "},
        {"moving exactly 4 points is no drag",
         {{Step::down, 10, 10, 1.0}, {Step::move, 14, 10, 1.02}, {Step::up, 14, 10, 1.03}, {Step::poll, 0, 0, 2}},
         "single(14,10) "},
        {"4.01 points begins a drag at the press point, then the drag itself",
         {{Step::down, 10, 10, 1.0}, {Step::move, 14.01, 10, 1.02}}, "dragBegan(10,10) dragged(14,10) "},
        {"a drag released at once carries the last velocity",
         {{Step::down, 0, 0, 1.0}, {Step::move, 10, 0, 1.01}, {Step::move, 30, 10, 1.02}, {Step::up, 30, 10, 1.05}},
         "dragBegan(0,0) dragged(10,0) dragged(30,10) dragEnded(30,10 v2000,1000) "},
        {"a drag released after the pointer rested throws nothing",
         {{Step::down, 0, 0, 1.0}, {Step::move, 10, 0, 1.01}, {Step::up, 10, 0, 1.2}},
         "dragBegan(0,0) dragged(10,0) dragEnded(10,0 v0,0) "},
        {"a drag cancels the pending click",
         {{Step::down, 0, 0, 1.0}, {Step::up, 0, 0, 1.01}, {Step::down, 0, 0, 1.1}, {Step::move, 50, 0, 1.12},
          {Step::up, 50, 0, 1.13}, {Step::poll, 0, 0, 3}},
         "dragBegan(0,0) dragged(50,0) dragEnded(50,0 v2500,0) "},
        {"moves without a press and a release without a press give nothing",
         {{Step::move, 5, 5, 1.0}, {Step::up, 5, 5, 1.1}, {Step::poll, 0, 0, 3}}, ""},
        {"a missed release makes the next press a second click",
         {{Step::down, 0, 0, 1.0}, {Step::up, 0, 0, 1.01}, {Step::down, 0, 0, 1.1}, {Step::down, 0, 0, 2.5},
          {Step::up, 1, 1, 2.6}},
         "double(1,1) "},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(run(c.steps)), c.gestures) << c.name;
}

TEST(ClickRecognizer, TellsWhenToPollForThePendingClick) {
    ClickRecognizer r;
    EXPECT_FALSE(r.pollAt());
    (void)r.mouseDown({0, 0}, 5.0);
    (void)r.mouseUp({0, 0}, 5.1);
    ASSERT_TRUE(r.pollAt());
    // The release at 5.1 plus the window of 0.28 s; the press at 5.0 does not count.
    EXPECT_DOUBLE_EQ(*r.pollAt(), 5.38);
    EXPECT_EQ(r.poll(5.4).size(), 1u);
    EXPECT_FALSE(r.pollAt());
}
