// The friend room's share of one core beside the cursor buddy lying still: one second of the
// buddy alone (its two ticks) against one second of the buddy beside a room of three seated
// friends at rest, both in the same run; and what one redraw of a seat costs, which a seat pays
// 30 times a second only while its picture moves. The counter "coreShare" is the time of one
// simulated second as a share of that second; the budget of the buddy with the resting room is
// 0.3 % of one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../Tests/Kettlemoor/App/Buddy/CursorBuddyTestSupport.hpp"
#include "CoreShare.hpp"
#include "../Tests/Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "../Tests/Support/QtTestApp.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/RoomSeating.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;
using namespace kettlemoor::buddytest;

namespace {

const desktop::Rect kScreen{0, 0, 1000, 800};

// A room with friends "a", "b" and "c" online, each seated with a panel that draws nothing.
struct SeatedRoom : roomtest::HubRoom {
    RoomSeating seating{room, panels, queue, [this] {
                            return RoomSeating::guests(true, true, bus.friends.get(), bus.online.get(), {});
                        }};

    SeatedRoom() {
        (void)qtTestApp();
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        room.quietTest = [] { return false; };
        bus.friends.set({SocialFriend{"a", "보리", {}, OfficeStatus::working, 0},
                         SocialFriend{"b", "콩", {}, OfficeStatus::off, 0},
                         SocialFriend{"c", "옛", {}, OfficeStatus::working, 0}});
        bus.online.set({"a", "b", "c"});
        seating.update();
    }
};

BENCHMARK(buddyLyingStill)->Name("BM_BuddyLyingStill");

void BM_BuddyLyingStillBesideARestingRoomOfThree(benchmark::State& state) {
    BuddyRig rig;
    rig.idle = 600;
    rig.buddy->start();
    SeatedRoom seated;
    for (auto _ : state) {
        rig.tickAfter(0.5);
        rig.tickAfter(0.5);
        seated.queue.advance(std::chrono::seconds(1));
    }
    reportShare(state, 1);
}
BENCHMARK(BM_BuddyLyingStillBesideARestingRoomOfThree);

// One frame of a seat whose hearts rise: its picture drawn at its size.
void BM_OneRedrawOfAMovingSeat(benchmark::State& state) {
    SeatedRoom seated;
    seated.room.play(RoomEffect::hearts);
    const auto& seat = *seated.room.seats.front();
    const desktop::Size size = seat.panelSize();
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewkit::renderToImage(RoomFriendView{seat, std::nullopt}.body(),
                                                        QSizeF(size.width, size.height), 1, viewkit::Appearance::light));
    }
    reportShare(state, RoomSeating::frameSeconds);
}
BENCHMARK(BM_OneRedrawOfAMovingSeat);

}  // namespace
