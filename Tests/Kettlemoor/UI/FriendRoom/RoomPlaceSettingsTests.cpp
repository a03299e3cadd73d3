/*
 * Checks the page where a user picks the screen that the friend room remembers, using a FriendRoom
 * over an in-memory store and fake screens and panels. The page and the room work on the same
 * store, so a choice made on one side is read back through the other. The last test renders the
 * page and expects the store to stay empty.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomPlaceSettings.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;

namespace {

// Two displays of the same model side by side.
const ScreenSignature kLeft{11, "DELL U2720Q", {0, 0, 2560, 1440}, 2};
// Differs from the left one only in its number and its x offset, so a match by model name could
// not tell the two apart.
const ScreenSignature kRight{12, "DELL U2720Q", {2560, 0, 2560, 1440}, 2};

struct Page {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};

    Page() { screens.list = {{kLeft, kLeft.frame}, {kRight, kRight.frame}}; }
    // Builds a new page at each call, so it starts from whatever the room remembers at that
    // moment.
    RoomPlaceSettings settings() { return RoomPlaceSettings(room, store, {kLeft, kRight}); }
};

}  // namespace

TEST(RoomPlaceSettings, TheScreenMenuStartsAtTheRoomsChoiceAndWritesTheRememberedScreen) {
    Page page;
    EXPECT_EQ(page.settings().screen(), -1) << "nothing remembered: the main screen";
    page.room.setScreen(kRight);
    const RoomPlaceSettings settings = page.settings();
    EXPECT_EQ(settings.screen(), 1) << "the twin on the right, by its own number";

    int changes = 0;
    const auto watching = settings.changed.connect([&] { ++changes; });
    settings.chooseScreen(0);
    EXPECT_EQ(page.room.screen(), kLeft) << "each entry stores its own signature";
    EXPECT_EQ(settings.screen(), 0);
    settings.chooseScreen(-1);
    EXPECT_FALSE(page.store->has(FriendRoom::screenKey)) << "the main screen forgets the remembered one";
    // Remembers a screen again first: the key is already gone after the -1 above, and the next
    // check would prove nothing.
    page.room.setScreen(kRight);
    settings.chooseScreen(5);
    EXPECT_FALSE(page.store->has(FriendRoom::screenKey)) << "a selection outside the list clears it too";
    EXPECT_EQ(changes, 3);
}

TEST(RoomPlaceSettings, LaysOutItsRowsWithoutTouchingTheSettings) {
    qtTestApp();
    Page page;
    const RoomPlaceSettings settings = page.settings();
    const QImage picture = viewkit::renderToImage(settings.body().frame(360, std::nullopt), QSizeF(360, 240), 1,
                                                  viewkit::Appearance::light);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(page.store->keys().empty()) << "showing the page writes nothing";
}
