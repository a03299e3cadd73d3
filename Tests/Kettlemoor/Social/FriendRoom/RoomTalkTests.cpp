/*
 * Exercises how a friend room turns spoken lines and typing into bubbles beside its seats, using
 * fake screens, fake panels and a hand-driven clock. A test adds seats through TalkRoom, then
 * calls said, or changes a seat's talk and calls updateTalk, and reads the outcome from the seat's
 * shown and bubble. Time stands still until queue.advance, which also runs the refreshes that fall
 * due, so deadlines can be checked to a tenth of a second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "RoomFakes.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomBubbles.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;
using roomtest::FakeRoomPanel;

const desktop::Rect kScreen{0, 0, 1000, 800};

// A room on one screen whose bubbles are drawn still and untinted.
struct TalkRoom {
    // The store, queue, screens and panels are declared before room because members are built in
    // this order and room is given them in its initialiser.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};
    bool quiet = false;

    TalkRoom() {
        qtTestApp();
        screens.list = {RoomScreen{{1, "Main", kScreen, 1}, kScreen}};
        // Reads the field on each call, so a test can flip quiet at any point; the captured this
        // ties the fixture to its address.
        room.quietTest = [this] { return quiet; };
        room.bubbleLook = [](const SeatTalk::Show& show, bool tailUp) { return SeatBubbleView{show, tailUp, 0.0}; };
    }

    std::shared_ptr<RoomSeat> addSeat(const std::string& id, std::optional<desktop::Rect> panel) {
        return roomtest::addSeat(room, id, panel, queue.clock().now());
    }

    double now() const { return queue.clock().uptime(); }
    // Needs a seat that has a bubble, since the pointer is dereferenced unchecked.
    FakeRoomPanel& bubble(const RoomSeat& seat) { return static_cast<FakeRoomPanel&>(*seat.bubble); }
};

TEST(RoomTalk, SaidRefusesWhileQuietForUnknownSeatsAndHiddenOrMissingPanels) {
    TalkRoom f;
    const auto shown = f.addSeat("m:a", desktop::Rect{100, 0, 90, 94});
    const auto hidden = f.addSeat("m:b", desktop::Rect{300, 0, 90, 94});
    static_cast<FakeRoomPanel&>(*hidden->panel).visible = false;
    const auto bare = f.addSeat("m:c", std::nullopt);

    f.quiet = true;
    EXPECT_FALSE(f.room.said("m:a", "안녕"));
    f.quiet = false;
    EXPECT_FALSE(f.room.said("m:z", "안녕"));
    EXPECT_FALSE(f.room.said("m:b", "안녕"));
    EXPECT_FALSE(f.room.said("m:c", "안녕"));
    for (const auto& seat : {shown, hidden, bare}) {
        EXPECT_EQ(seat->talk, SeatTalk{}) << seat->id << ": a refused line changes nothing";
        EXPECT_FALSE(seat->bubble) << seat->id;
    }
    EXPECT_TRUE(f.panels.made.empty());
    EXPECT_EQ(f.queue.scheduledCount(), 0u);
}

TEST(RoomTalk, ALineShowsForItsReadingTimeWithOnePendingRefresh) {
    TalkRoom f;
    const auto seat = f.addSeat("m:a", desktop::Rect{100, 0, 90, 94});
    const double start = f.now();
    ASSERT_TRUE(f.room.said("m:a", "안녕"));
    EXPECT_DOUBLE_EQ(seat->talk.lineUntil, start + 6);
    EXPECT_EQ(seat->shown, SeatTalk::Show(std::string("안녕")));
    ASSERT_EQ(f.panels.made.size(), 1u);
    // Kept as a reference because seat->bubble is emptied at the deadline, while visible is still
    // read after it.
    FakeRoomPanel& bubble = f.bubble(*seat);
    EXPECT_TRUE(bubble.visible);
    const QSizeF fitting = SeatBubbleView{std::string("안녕"), false, 0.0}.fittingSize();
    EXPECT_EQ(bubble.frame().size(), (desktop::Size{fitting.width(), fitting.height()}));
    EXPECT_EQ(bubble.frame(), RoomBubbles::wanted(seat->panel->frame(), seat->spriteSize(), bubble.frame().size(), kScreen, false))
        << "standing on the character";
    EXPECT_EQ(f.queue.scheduledCount(), 1u);

    f.queue.advance(3s);
    ASSERT_TRUE(f.room.said("m:a", "안녕"));
    EXPECT_EQ(f.panels.made.size(), 1u) << "the same text keeps its bubble";
    EXPECT_EQ(f.queue.scheduledCount(), 1u) << "never more than one refresh pending";

    // 3 + 5.9 = 8.9 s is past the first deadline of 6 s and short of the new one at 9 s; the next
    // 0.2 s crosses it.
    f.queue.advance(5.9s);
    EXPECT_TRUE(bubble.visible) << "the repeat extended the time to 3 + 6 seconds";
    f.queue.advance(0.2s);
    EXPECT_FALSE(bubble.visible) << "the refresh just after the deadline removes it";
    EXPECT_FALSE(seat->bubble);
    EXPECT_FALSE(seat->shown);
    EXPECT_EQ(f.queue.scheduledCount(), 0u) << "and schedules nothing";
}

TEST(RoomTalk, ALineEndsTheTypingDotsAndTypingWaitsForTheLine) {
    TalkRoom f;
    const auto seat = f.addSeat("m:a", desktop::Rect{100, 0, 90, 94});
    // Changes the seat's talk without going through the room, so updateTalk has to run before
    // shown and bubble follow.
    seat->talk.typed(0, f.now());
    f.room.updateTalk();
    EXPECT_EQ(seat->shown, SeatTalk::Show(SeatTalk::Typing{}));
    ASSERT_TRUE(seat->bubble);
    // A second pointer to the same panel, which later tells a reused panel from a newly made one.
    const auto panel = seat->bubble;
    const double typingWidth = panel->frame().width;

    ASSERT_TRUE(f.room.said("m:a", "점심 먹으러 가자"));
    EXPECT_EQ(seat->shown, SeatTalk::Show(std::string("점심 먹으러 가자"))) << "at once";
    EXPECT_EQ(seat->bubble, panel) << "the panel is reused with new content";
    EXPECT_NE(panel->frame().width, typingWidth) << "and resized to it";

    seat->talk.typed(0, f.now());
    f.room.updateTalk();
    EXPECT_EQ(seat->shown, SeatTalk::Show(std::string("점심 먹으러 가자"))) << "typing under a shown line";
    // The clock has not moved since the line was said, so the dots end at 5.5 s and the line at 6
    // s; at 6.1 s neither is left to show.
    f.queue.advance(6.1s);
    EXPECT_FALSE(seat->bubble) << "the typing sign of 5.5 seconds ended before the line";
}

TEST(RoomTalk, NeighbouringBubblesStackAwayFromTheStrip) {
    struct Case {
        const char* edge;
        bool below;
    };
    for (const Case c : {Case{"bottom", false}, Case{"top", true}, Case{"left", false}}) {
        TalkRoom f;
        f.store->set(FriendRoom::edgeKey, std::string(c.edge));
        // On the top edge the panel touches the top of the screen, 800 - 94 = 706, and the bubble
        // has to go below it. The left edge follows the same rule as the bottom one.
        const double y = c.below ? 706 : 0;
        const auto a = f.addSeat("m:a", desktop::Rect{400, y, 90, 94});
        // Just 20 points to the right of the first seat, so the second bubble would cover the
        // first if it stayed at its wanted place.
        const auto b = f.addSeat("m:b", desktop::Rect{420, y, 90, 94});
        ASSERT_TRUE(f.room.said("m:a", "안녕하세요"));
        ASSERT_TRUE(f.room.said("m:b", "안녕하세요"));
        const desktop::Rect first = a->bubble->frame(), second = b->bubble->frame();
        EXPECT_EQ(first, RoomBubbles::wanted(a->panel->frame(), a->spriteSize(), first.size(), kScreen, c.below)) << c.edge;
        if (c.below) {
            EXPECT_DOUBLE_EQ(second.maxY(), first.minY() + 13) << c.edge << ": lowered, its top 13 above the other's bottom";
        } else {
            EXPECT_DOUBLE_EQ(second.minY(), first.maxY() - 13) << c.edge << ": raised, its bottom 13 below the other's top";
        }
        // Stacking shifts the second bubble vertically; its x stays where it would be if it stood
        // alone.
        EXPECT_EQ(second.x, RoomBubbles::wanted(b->panel->frame(), b->spriteSize(), second.size(), kScreen, c.below).x);
    }
}

}  // namespace
}  // namespace kettlemoor
