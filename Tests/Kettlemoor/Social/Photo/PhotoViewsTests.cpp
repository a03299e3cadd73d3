/*
 * Covers the photo side of the friend chat, from the sizes and taps of a picture up to a dropped
 * file that ends as a chat line. The first tests use the views and the chat store by themselves.
 * The later ones share a fixture with a real bus, hub and transfer, where only the link is
 * replaced by a function that counts frames. A send there shows its progress in the view's note:
 * the sending text first, then nothing on success or the reason on failure. Since preparation runs
 * on a worker, those tests keep running the queue until the outcome appears.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <QMimeData>
#include <QUrl>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Social/Photo/PhotoPictures.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Kettlemoor/UI/Photo/ChatPhotoView.hpp"
#include "Kettlemoor/UI/Photo/FriendChatView.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/PhotoWindow.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using namespace photo_pictures;

TEST(PhotoViews, SizesFitWithoutEnlarging) {
    struct Case {
        QSize picture, shown;
    };
    // The box is 180 x 180: 320 x 240 shrinks by 180/320 to 180 x 135. A picture without a size
    // takes the whole box, so the view never works out a scale from zero.
    for (const Case& c : {Case{{320, 240}, {180, 135}}, Case{{100, 50}, {100, 50}}, Case{{0, 0}, {180, 180}}}) {
        EXPECT_EQ(ChatPhotoView::shownSize(c.picture), c.shown) << c.picture.width();
    }
    const QSizeF screen(1440, 900);
    // The window gets 80% of the screen, 1152 x 720 here. For 2048 x 1536 the height is the
    // tighter side: 720/1536 = 0.46875, which gives 960 x 720. One zero side is enough to fall
    // back to the whole area.
    for (const Case& c : {Case{{2048, 1536}, {960, 720}}, Case{{300, 200}, {300, 200}}, Case{{0, 5}, {1152, 720}}}) {
        EXPECT_EQ(PhotoWindow::contentSize(c.picture, screen), c.shown) << c.picture.width();
    }
}

TEST(PhotoViews, ATapOpensTheFullPictureOrWhatIsLeftOfIt) {
    qtTestApp();
    const std::string thumb = encoded(halves(320, 240), "jpeg");
    struct Case {
        std::optional<std::string> full;
        std::string opened;
    };
    // The full bytes are no JPEG and still reach the callback unchanged, so a tap passes them on
    // without decoding. With no full picture left, the thumbnail is opened instead.
    for (const Case& c : {Case{"full bytes", "full bytes"}, Case{std::nullopt, thumb}}) {
        std::vector<std::pair<std::string, std::string>> opened;
        const ChatPhotoView view{{thumb, c.full}, "nabi", [&](const std::string& jpeg, const std::string& title) {
                                     opened.emplace_back(jpeg, title);
                                 }};
        viewkit::ViewHost host([&] { return view.body(); });
        host.setSize({200, 200});
        host.rebuild();
        // The middle of the host, where the view is expected; a tap takes both the press and the
        // release.
        host.pointerDown({100, 100});
        host.pointerUp({100, 100});
        EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{{c.opened, "nabi"}}));
    }
    // A thumbnail that does not decode leaves nothing to draw or to tap.
    const ChatPhotoView broken{{"not a picture", std::nullopt}, "", {}};
    EXPECT_TRUE(broken.body().isEmpty());
}

TEST(SocialChat, KeepsFiftyLinesAndTheFullPictureOfTheNewestEightPhotos) {
    SocialChat chat;
    const PreparedPhoto photo{"full", "thumb"};
    // Nine photos are one more than may keep their full picture, so the line at index 0 loses it
    // and indexes 1 to 8 keep theirs.
    for (int i = 0; i < 9; ++i) chat.append("a", "사진", true, false, photo);
    auto lines = chat.lines("a");
    EXPECT_FALSE(lines[0].photo->full) << "the oldest photo keeps only its thumbnail";
    EXPECT_EQ(lines[0].photo->thumb, "thumb");
    for (int i = 1; i < 9; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].photo->full, "full") << i;
    chat.append("a", "사진", true, false, photo);
    EXPECT_FALSE(chat.lines("a")[1].photo->full) << "a tenth drops the second oldest's";

    // 10 photos and 41 texts make 51 lines, so exactly one falls off the front. The line for b
    // counts in its own thread and pushes nothing out of a.
    for (int i = 0; i < 41; ++i) chat.append("a", std::to_string(i), false, false);
    chat.append("b", "hi", false, false);
    lines = chat.lines("a");
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_TRUE(lines[0].photo) << "the former second line is first now";
    EXPECT_EQ(lines.back().text, "40");
    EXPECT_EQ(chat.lines("b").size(), 1u);
}

TEST(SocialChat, MirrorsIntoTheTalkLogOnlyWhenGivenOne) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualClock clock;
    TalkLog talk(store, clock, std::nullopt);
    // The log is chosen when a chat is built: shared writes to it, own has none.
    SocialChat shared(&talk), own;
    own.append("a", "사진", false, false, PreparedPhoto{"f", "t"});
    EXPECT_TRUE(talk.entries.get().empty());
    shared.append("a", "사진", false, false, PreparedPhoto{"f", "t"});
    ASSERT_EQ(talk.entries.get().size(), 1u);
    EXPECT_EQ(talk.entries.get()[0].thread, "a");
    EXPECT_EQ(talk.entries.get()[0].text, "사진");
}

class ChatPhotoBarTest : public testing::Test {
protected:
    ChatPhotoBarTest() {
        qtTestApp();
        bus.friends.set({{"f", "nabi", {}, OfficeStatus::working, 0}, {"old", "콩이", {}, OfficeStatus::off, 0}});
        bus.online.set({"f", "old"});
        bus.versions = {{"f", 3}, {"old", 2}};
        // The link reports what linkTakes says at that moment, so a test can turn it off after the
        // fixture is built.
        bus.setLink([this](const std::string&, const std::string&) {
            ++framesSent;
            return linkTakes;
        });
    }

    void settle(const std::optional<std::string>& until) {
        // Returns at once if the note already matches, and quietly when time runs out, so callers
        // compare the note again afterwards.
        for (int i = 0; i < 12000 && view.photoNote() != until; ++i) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The order matters: each object is built from ones above it and is destroyed before them.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    platform::WorkerPool workers{1};
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    SocialChat chat;
    bool linkTakes = true;
    int framesSent = 0;
    FriendPhotoHub hub{bus, chat};
    PhotoTransfer photos{hub, queue, workers};
    FriendChatView view{"f", bus, chat, photos};
};

TEST_F(ChatPhotoBarTest, TheHintFollowsTheFriendsState) {
    struct Case {
        std::string friendID;
        std::string hint;
    };
    // "old" is online with version 2 and is told to update. "offline" is unknown to the bus, with
    // neither presence nor version, and gets the hint about being online.
    const Case cases[] = {
        {"f", "끌어다 놓거나 붙여넣어도 돼요. 위치 정보는 지우고 보내요."},
        {"old", "친구 앱을 업데이트하면 사진을 주고받을 수 있어요."},
        {"offline", "친구가 온라인일 때 사진을 보낼 수 있어요."},
    };
    for (const auto& c : cases) {
        ChatPhotoBar bar(c.friendID, photos, viewkit::Binding<std::optional<std::string>>::constant(std::nullopt));
        EXPECT_EQ(bar.hint(), c.hint) << c.friendID;
    }
}

TEST_F(ChatPhotoBarTest, ReportsSendingThenTheHintAgainOrTheReason) {
    // A failure found while reading the input goes straight to the note. It does not count as a
    // send, or the next one would have to wait.
    view.photoBar().send(PhotoFailure::tooBig);
    EXPECT_EQ(view.photoNote(), "사진이 너무 커요. 20MB, 한 변 2만 픽셀까지 보낼 수 있어요.");

    view.photoBar().send(encoded(halves(64, 48), "png"));
    EXPECT_EQ(view.photoNote(), "사진을 보내는 중…");
    settle(std::nullopt);
    EXPECT_EQ(view.photoNote(), std::nullopt) << "success shows the hint again";
    ASSERT_EQ(chat.lines("f").size(), 1u);
    EXPECT_TRUE(chat.lines("f")[0].mine);

    // The manual clock has not been moved on by three seconds since the last send, so this one is
    // refused at once and the reason replaces the hint.
    view.photoBar().send(encoded(halves(64, 48), "png"));
    EXPECT_EQ(view.photoNote(), "잠깐 뒤에 다시 보내 주세요.");
}

TEST_F(ChatPhotoBarTest, APhotoTheLinkDidNotTakeIsReportedAndKeptOutOfTheChat) {
    linkTakes = false;
    view.photoBar().send(encoded(halves(64, 48), "png"));
    settle("친구가 지금 사진을 받을 수 없어요.");
    EXPECT_EQ(view.photoNote(), "친구가 지금 사진을 받을 수 없어요.");
    // Frames did reach the link, so the failure comes from its answer and not from a check before
    // sending.
    EXPECT_GT(framesSent, 0);
    EXPECT_TRUE(chat.lines("f").empty());
}

TEST_F(ChatPhotoBarTest, PastesAndDropsAreTakenOnlyWhileTheFriendCanTakePhotos) {
    QMimeData empty;
    // An empty paste is answered with a note, whereas a drop that is not taken just returns false.
    view.paste(empty);
    EXPECT_EQ(view.photoNote(), "사진 파일만 보낼 수 있어요.");

    QMimeData web;
    web.setUrls({QUrl("https://example.com/cat.png")});
    EXPECT_FALSE(view.drop(web, queue)) << "a web address is not a file";
    QMimeData text;
    text.setText("hello");
    EXPECT_FALSE(view.drop(text, queue));

    QMimeData png;
    png.setData("image/png", QByteArray::fromStdString(encoded(halves(8, 8), "png")));
    // Same bus and transfer with another friend; the PNG is the one that view accepts below, so
    // the friend makes the difference.
    FriendChatView old("old", bus, chat, photos);
    EXPECT_FALSE(old.drop(png, queue)) << "the friend's program is too old";
    old.paste(png);
    EXPECT_EQ(old.photoNote(), std::nullopt) << "the paste is ignored";
    EXPECT_TRUE(view.drop(png, queue));
}

TEST_F(ChatPhotoBarTest, ADroppedFileIsReadAndSent) {
    const auto file = std::filesystem::temp_directory_path() / ("photo-drop-" + std::to_string(::getpid()) + ".png");
    std::ofstream(file, std::ios::binary) << encoded(halves(40, 30), "png");
    QMimeData dropped;
    // The web address beside the file does not spoil the drop.
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string())), QUrl("https://example.com/x.png")});
    ASSERT_TRUE(view.drop(dropped, queue));
    for (int i = 0; i < 12000 && chat.lines("f").empty(); ++i) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Removed only after the wait, since a true from drop does not say that the file has been read
    // yet.
    std::filesystem::remove(file);
    ASSERT_EQ(chat.lines("f").size(), 1u);
    EXPECT_EQ(decoded(*chat.lines("f")[0].photo->full).size(), QSize(40, 30));
    EXPECT_EQ(view.photoNote(), std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
