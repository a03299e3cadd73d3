/*
 * Draws the meeting pages and the remote room to PNG files and checks names, sizes and a few
 * pixels instead of comparing whole pictures. A Render must exist before a QA render call: its
 * constructor swaps process-wide state, the settings store and XDG_CONFIG_HOME, and its destructor
 * puts both back. written() then lists the files and picture() loads one. RemoteMeet::shared()
 * isn't reset by Render, and one test reads the state that the last scene left there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/UI/Meet/MeetQA.hpp"
#include "Kettlemoor/UI/Meet/RemoteRoomQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

// A fresh folder, settings in memory and private XDG folders for one render.
struct Render {
    // The process id keeps test processes running side by side apart. Two Render objects alive in
    // one process would share the folder, and the first one destroyed would delete the other's
    // files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("meet-render-" + std::to_string(::getpid()));
    // Member initialisers run before the constructor body, so this holds the store that was in use
    // before setStore replaces it.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    std::optional<std::string> configHome;

    Render() {
        qtTestApp();
        installLastingQueue();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        // Clears what an earlier run with the same process id may have left; a stray PNG would
        // show up in written().
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        // Copied into a string at once, because setenv may invalidate the pointer that getenv
        // gave. No value means the variable wasn't set, and the destructor then unsets it rather
        // than leaving it empty.
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) configHome = home;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    ~Render() {
        AppDefaults::setStore(before);
        if (configHome) ::setenv("XDG_CONFIG_HOME", configHome->c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }

    // The PNG files written, oldest first.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() == ".png") names.push_back(file.path().filename().string());
        }
        // Directory iteration has no set order, so the write time puts the names in the order the
        // scenes were drawn, which the expected lists follow.
        std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(folder / a) < std::filesystem::last_write_time(folder / b);
        });
        return names;
    }
    // A missing or unreadable file gives a null image of width and height 0, so the size checks
    // fail without a crash.
    QImage picture(const std::string& name) const { return QImage(QString::fromStdString((folder / name).string())); }
};

}  // namespace

TEST(MeetQA, DrawsThePageInEveryStateAndThePluginList) {
    Render render;
    MeetQA::render(render.folder);
    EXPECT_EQ(render.written(), (std::vector<std::string>{"meet-off.png", "meet-noroom.png", "meet-waiting.png", "meet-live.png",
                                                          "meet-full.png", "meet-resting.png", "meet-live-dark.png",
                                                          "meet-plugins.png"}));
    for (const auto& name : render.written()) {
        // 864 pixels for the plugin list, 784 for the page.
        EXPECT_EQ(render.picture(name).width(), name == "meet-plugins.png" ? (400 + 32) * 2 : (360 + 32) * 2) << name;
    }
    const int off = render.picture("meet-off.png").height(), noRoom = render.picture("meet-noroom.png").height(),
              live = render.picture("meet-live.png").height(), full = render.picture("meet-full.png").height();
    EXPECT_LT(off, noRoom) << "switched off: only the switch and its text";
    EXPECT_LT(full, live) << "only the live room shows its last lines";
    EXPECT_EQ(render.picture("meet-live-dark.png").height(), live);
    EXPECT_GT(qGray(render.picture("meet-live.png").pixel(4, 4)), 160);
    EXPECT_LT(qGray(render.picture("meet-live-dark.png").pixel(4, 4)), 96);

    EXPECT_EQ(RemoteMeet::shared().code.get(), std::string(MeetQA::sampleCode)) << "the last scene's state stays";
    EXPECT_EQ(RemoteMeet::shared().codeStore.load(), std::nullopt) << "nothing reached the user's code store";
    MeetQA::render(render.folder);
    EXPECT_EQ(render.written().size(), 8u) << "a second run overwrites";
}

TEST(RemoteRoomQA, DrawsTheRoomTheTalkAndTheSettingsInBothAppearances) {
    Render render;
    RemoteRoomQA::render(render.folder);
    EXPECT_EQ(render.written(),
              (std::vector<std::string>{"room-bottom-light.png", "room-bottom-dark.png", "room-top-light.png", "room-top-dark.png",
                                        "recent-light.png", "recent-dark.png", "settings-full-light.png",
                                        "settings-noroom-light.png", "settings-full-dark.png", "settings-noroom-dark.png"}));
    EXPECT_EQ(render.picture("room-bottom-light.png").size(), QSize(1520, 600));
    EXPECT_EQ(render.picture("recent-dark.png").size(), QSize(720, 1040));
    EXPECT_EQ(render.picture("settings-full-light.png").width(), (360 + 32) * 2);
    EXPECT_GT(render.picture("settings-full-light.png").height(), render.picture("settings-noroom-light.png").height())
        << "the room block is taller than the join block";

    // The sky at the top left, and the bubbles where the placement put them: none for 콩이.
    const QImage room = render.picture("room-bottom-light.png");
    const QColor sky = room.pixelColor(2, 2);
    EXPECT_NEAR(sky.red(), 204, 3);
    EXPECT_NEAR(sky.blue(), 237, 3);
    RemoteRoomQA::Seats seats;
    for (int i = 0; i < 4; ++i) {
        seats.push_back(std::make_shared<RoomSeat>(SocialFriend{"s" + std::to_string(i), "", {}, OfficeStatus::working, 0}, 0));
    }
    // Matched to the seats by index: seat 0 says nothing, seats 1 and 3 show text and seat 2 the
    // typing mark.
    const RemoteRoomQA::Talk talk{std::nullopt, SeatTalk::Show(std::string("a")), SeatTalk::Show(SeatTalk::Typing{}),
                                  SeatTalk::Show(std::string("b"))};
    const auto placement = RemoteRoomQA::place(seats, talk, RoomEdge::bottom);
    EXPECT_FALSE(placement.bubbles[0]);
    // Neighbouring bubbles may overlap by 8 points on each side, no more.
    const auto overlapBeyondSlack = [](const desktop::Rect& a, const desktop::Rect& b) {
        // Both rectangles are shrunk by 8 on each side and must still cross on both axes. With a
        // from 0 to 100 and b from 84 to 184 the second comparison is 92 < 92, so an overlap of 16
        // is allowed; with b starting at 83 it is 91 < 92 and counts.
        return a.minX() + 8 < b.maxX() - 8 && b.minX() + 8 < a.maxX() - 8 && a.minY() + 8 < b.maxY() - 8 &&
               b.minY() + 8 < a.maxY() - 8;
    };
    // Starts at 1 since seat 0 has no bubble; the inner loop then meets the pairs 2-1, 3-1 and 3-2
    // once each.
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_TRUE(placement.bubbles[i]);
        EXPECT_GT(placement.bubbles[i]->maxY(), placement.seats[i].minY()) << "above the seat's lower edge";
        for (std::size_t j = 1; j < i; ++j) EXPECT_FALSE(overlapBeyondSlack(*placement.bubbles[i], *placement.bubbles[j]));
    }
    EXPECT_EQ(AppDefaults::openSuite(RemoteRoomQA::talkSuite)->keys().size(), 0u) << "the talk suite is emptied";
}
