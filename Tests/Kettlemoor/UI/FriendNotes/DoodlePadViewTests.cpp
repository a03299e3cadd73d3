/*
 * Drives the drawing pad by calling its drag methods directly and by pressing its labelled buttons
 * in a host, then reads back its lines, its failure mark and the texts on display. The send
 * callback records each doodle and returns the answer a test has set, which decides whether the
 * pad reports a refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/UI/FriendNotes/DoodlePadView.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// A pad in a host, with a send that answers as told and records what it got.
struct Pad {
    // The pad's callback uses answer and sent, and the host's builder uses pad, so each member is
    // declared before the one that depends on it.
    bool answer = true;
    std::vector<Doodle> sent;
    DoodlePadView pad{[this](const Doodle& d) {
        sent.push_back(d);
        return answer;
    }};
    viewkit::ViewHost host{[this] { return pad.body(); }};

    Pad() {
        qtTestApp();
        host.setSize({240, 290});
    }

    void drag(std::vector<DoodlePoint> points) {
        // The start flag goes with the first point alone; the points after it extend the same
        // line.
        for (std::size_t i = 0; i < points.size(); ++i) pad.dragChanged(points[i], i == 0);
        pad.dragEnded();
    }
    std::vector<std::string> texts() { return hostlabels::labels(host); }
    bool shows(const std::string& text) {
        for (const auto& t : texts()) {
            if (t.find(text) != std::string::npos) return true;
        }
        return false;
    }
    void press(const std::string& label) {
        // A missing button is recorded as a failure without stopping the test, so later checks
        // still run.
        if (!hostlabels::press(host, label)) ADD_FAILURE() << "no button " << label;
    }
};

}  // namespace

TEST(DoodlePadView, EachDragStartsALineAndEndsWithAnEmptyOne) {
    Pad p;
    p.drag({{10, 10}, {40, 10}});
    p.drag({{100, 100}});
    // Two drags give four lines: two points, empty, one point, empty. The counter adds up points,
    // 2 + 1 = 3, so the empty lines cost nothing.
    ASSERT_EQ(p.pad.lines().size(), 4u);
    EXPECT_EQ(p.pad.lines()[0].size(), 2u);
    EXPECT_TRUE(p.pad.lines()[1].empty());
    EXPECT_EQ(p.pad.lines()[2], (std::vector<DoodlePoint>{{100, 100}}));
    EXPECT_TRUE(p.shows("3/300"));

    // A move without a start (no lines yet) still opens a line.
    Pad q;
    q.pad.dragChanged({5, 5}, false);
    EXPECT_EQ(q.pad.lines().size(), 1u);
}

TEST(DoodlePadView, SendIsRefusedVisiblyAndTheDrawingIsKept) {
    Pad p;
    p.press("보내기");
    EXPECT_TRUE(p.sent.empty()) << "nothing drawn: the button does nothing";

    p.drag({{10, 10}, {60, 60}});
    p.answer = false;
    p.press("보내기");
    ASSERT_EQ(p.sent.size(), 1u);
    // The expected doodle is packed from the pad's lines as they stand after the refusal, with the
    // trailing empty line included.
    EXPECT_EQ(p.sent[0], Doodle::pack(p.pad.lines(), 192, 192));
    EXPECT_TRUE(p.pad.failed());
    EXPECT_TRUE(p.shows("지금은 못 보내요. 잠깐 뒤에 다시 해 주세요."));
    EXPECT_EQ(p.pad.lines().size(), 2u);

    p.answer = true;
    p.press("보내기");
    EXPECT_FALSE(p.pad.failed());
    EXPECT_TRUE(p.shows("5초 동안 친구 화면에 떴다가 사라져요. 저장하지 않아요."));

    p.answer = false;
    p.press("보내기");
    p.press("지우기");
    // Clearing leaves no lines at all, not even the empty one that the end of a drag adds.
    EXPECT_TRUE(p.pad.lines().empty());
    EXPECT_FALSE(p.pad.failed());
    EXPECT_TRUE(p.shows("0/300"));
}
