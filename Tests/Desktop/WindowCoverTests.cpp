/*
 * Checks when another program's window hides a point of a given window, using hand-made window
 * lists instead of a real desktop. The lists run front to back, so whatever precedes the entry
 * with kId stands in front of it. Ownership is decided by process id, and this program's own
 * windows are passed over.
 */
#include "Desktop/Windows/WindowCover.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace desktop {
namespace {

// A window from x 100 to 500 and from y 100 up to its top at y 400, with a point on its top edge.
constexpr std::uint32_t kId = 9;
const ListedWindow kUnder{kId, 4242, 0, {100, 100, 400, 300}, 1};
// With top edges left out, kUnder's frame holds y 100 up to but not including 400, so this point
// is just outside it. The window is therefore named by kId rather than looked up by the point.
const Point kTie{300, 400};

ListedWindow other(Rect frame) { return {5, 77, 0, frame, 1}; }
// Uses the real process id, since own windows are told by the running process.
ListedWindow ours(Rect frame) { return {6, ::getpid(), 3, frame, 1}; }

TEST(WindowCover, APointIsCoveredOnlyByOtherProgramsWindowsInFrontOfItsOwn) {
    struct Case {
        std::string name;
        std::vector<ListedWindow> frontToBack;
        bool covered;
    };
    // Frames are x, y, width, height. {250, 350, 100, 100} spans x 250 to 350 and y 350 to 450, so
    // it holds (300, 400), while the one starting at x 600 misses it.
    const std::vector<Case> cases{
        {"alone", {kUnder}, false},
        {"another program's window over it in front", {other({250, 350, 100, 100}), kUnder}, true},
        {"the same window behind", {kUnder, other({250, 350, 100, 100})}, false},
        {"a window in front elsewhere", {other({600, 350, 100, 100}), kUnder}, false},
        {"the window is gone", {other({250, 350, 100, 100})}, false},
        {"a window that does not say its program", {{5, std::nullopt, 0, {250, 350, 100, 100}, 1}, kUnder}, true},
        // What the program puts on the window stands in front of it, on the very point.
        {"the program's own seat standing on the edge", {ours({255, 400, 90, 94}), kUnder}, false},
        {"the program's own window over it", {ours({250, 350, 100, 100}), kUnder}, false},
        {"its own window, then another program's over it",
         {ours({250, 350, 100, 100}), other({250, 350, 100, 100}), kUnder}, true},
        // A window holds its left and bottom edges, not its right and top ones.
        {"a window in front whose bottom edge lies on the point", {other({250, 400, 100, 100}), kUnder}, true},
        {"a window in front whose top edge lies on the point", {other({250, 300, 100, 100}), kUnder}, false},
        {"a window in front whose left edge lies on the point", {other({300, 350, 100, 100}), kUnder}, true},
        {"a window in front whose right edge lies on the point", {other({200, 350, 100, 100}), kUnder}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowCover::covered(kTie, kId, c.frontToBack), c.covered) << c.name;
}

TEST(WindowCover, TheWindowsInFrontToWatchAreOtherProgramsOnly) {
    const ListedWindow seat = ours({255, 400, 90, 94});
    // Does not touch kTie, yet is expected in the result: inFront goes by order and owner, not by
    // position.
    const ListedWindow front = other({600, 350, 100, 100});
    const ListedWindow behind{7, 78, 0, {0, 0, 800, 600}, 1};
    const auto ids = [](const std::vector<ListedWindow>& windows) {
        std::vector<std::uint32_t> listed;
        for (const ListedWindow& w : windows) listed.push_back(w.id);
        return listed;
    };
    EXPECT_EQ(ids(WindowCover::inFront(kId, {seat, front, kUnder, behind})), std::vector<std::uint32_t>{5});
    // Without kId in the list there is no place to stop, and the answer is empty rather than every
    // foreign window.
    EXPECT_TRUE(WindowCover::inFront(kId, {seat, front, behind}).empty()) << "not listed";
    EXPECT_TRUE(WindowCover::own(seat));
    EXPECT_FALSE(WindowCover::own(front));
    EXPECT_FALSE(WindowCover::own({5, std::nullopt, 0, {}, 1})) << "a window that does not say its program";
}

}  // namespace
}  // namespace desktop
