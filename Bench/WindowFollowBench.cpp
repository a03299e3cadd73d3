// What following other programs' windows costs, beside the cursor buddy lying still, all in one
// run: one second of a friend's seat hanging on a window and of a folder friend sitting on a
// file manager's window, each while the window stands still and while it is dragged (the window
// server telling of a new frame 30 times in the second). The windows are the tests' own, listed
// as the window server lists them: the program's shown panels in front, the list's change told a
// moment after one is shown or hidden. So the figures are the program's share of the work, without
// the window server's answers. The counter "coreShare" is the time of one simulated second as a
// share of that second; "windowQuestions" counts what the second asked of the window server
// (lists and frames), none while nothing moves; "shownOrHidden" counts the times the seat's or the
// friend's window was hidden or shown again, none while it stays put.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "../Tests/Kettlemoor/App/FolderFriends/DeskRig.hpp"
#include "../Tests/Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "CoreShare.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

using namespace kettlemoor;

namespace {

const desktop::Rect kScreen{0, 0, 1440, 900};
const desktop::Rect kWindow{200, 200, 600, 400};
constexpr std::uint32_t kId = 9;

// A seat hanging on the top of one window, its rope at rest.
struct HangingSeat : roomtest::HubRoom {
    roomtest::FakeWindows windows{{{kId, 4242, 0, kWindow, 1}}};
    std::shared_ptr<RoomSeat> seat;

    HangingSeat() {
        (void)qtTestApp();
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        room.quietTest = [] { return false; };
        windows.list(panels, queue);
        room.windows = windows.source();
        store->set(FriendRoom::hangKey, true);
        seat = roomtest::addSeat(room, "a", desktop::Rect{400, 610, 90, 94}, 0);
        const auto panel = std::static_pointer_cast<roomtest::FakeRoomPanel>(seat->panel);
        panel->onShownOrHidden = panels.onShownOrHidden;
        panels.made.push_back(panel);
        room.hangOn(*seat);
        queue.advance(std::chrono::seconds(2));
    }
    int shownOrHidden() const { return static_cast<const roomtest::FakeRoomPanel&>(*seat->panel).shownOrHidden; }
};

// One folder friend sitting on a Nautilus window.
struct SittingFolderFriend : foldertest::DeskRig {
    SittingFolderFriend() {
        window(kId, "org.gnome.Nautilus", kWindow);
        dice = 0.6;  // it sits, and sits again
        switchOn();
        queue.advance(std::chrono::seconds(3));
    }
    int shownOrHidden() const { return strips.back()->shownOrHidden; }
};

BENCHMARK(buddyLyingStill)->Name("BM_BuddyLyingStill");

template <typename Rig, typename Moved, typename Asked>
void oneSecond(benchmark::State& state, bool dragged, Moved moved, Asked asked) {
    buddytest::BuddyRig buddy;
    buddy.idle = 600;
    buddy.buddy->start();
    Rig rig;
    double x = kWindow.x;
    const int askedBefore = asked(rig);
    const int shownOrHiddenBefore = rig.shownOrHidden();
    for (auto _ : state) {
        buddy.tickAfter(0.5);
        buddy.tickAfter(0.5);
        for (int step = 0; step < 30; ++step) {
            if (dragged) {
                x = x > 400 ? kWindow.x : x + 3;
                moved(rig, desktop::Rect{x, kWindow.y, kWindow.width, kWindow.height});
            }
            rig.queue.advance(std::chrono::duration<double>(1.0 / 30));
        }
    }
    reportShare(state, 1);
    state.counters["windowQuestions"] = benchmark::Counter(asked(rig) - askedBefore, benchmark::Counter::kAvgIterations);
    state.counters["shownOrHidden"] =
        benchmark::Counter(rig.shownOrHidden() - shownOrHiddenBefore, benchmark::Counter::kAvgIterations);
}

int seatAsked(const HangingSeat& rig) { return rig.windows.questions; }
int folderAsked(const SittingFolderFriend& rig) { return rig.lists + rig.frameQuestions + rig.classQuestions; }

void BM_BuddyBesideASeatHangingOnAStillWindow(benchmark::State& state) {
    oneSecond<HangingSeat>(state, false, [](HangingSeat&, const desktop::Rect&) {}, seatAsked);
}
BENCHMARK(BM_BuddyBesideASeatHangingOnAStillWindow);

void BM_BuddyBesideASeatHangingOnADraggedWindow(benchmark::State& state) {
    oneSecond<HangingSeat>(
        state, true,
        [](HangingSeat& rig, const desktop::Rect& to) {
            rig.windows.at(kId).frame = to;
            rig.windows.tell({kId});
        },
        seatAsked);
}
BENCHMARK(BM_BuddyBesideASeatHangingOnADraggedWindow);

void BM_BuddyBesideAFolderFriendOnAStillWindow(benchmark::State& state) {
    oneSecond<SittingFolderFriend>(state, false, [](SittingFolderFriend&, const desktop::Rect&) {}, folderAsked);
}
BENCHMARK(BM_BuddyBesideAFolderFriendOnAStillWindow);

void BM_BuddyBesideAFolderFriendOnADraggedWindow(benchmark::State& state) {
    oneSecond<SittingFolderFriend>(
        state, true,
        [](SittingFolderFriend& rig, const desktop::Rect& to) {
            rig.frameOf(kId) = to;
            rig.tell({kId});
        },
        folderAsked);
}
BENCHMARK(BM_BuddyBesideAFolderFriendOnADraggedWindow);

}  // namespace
