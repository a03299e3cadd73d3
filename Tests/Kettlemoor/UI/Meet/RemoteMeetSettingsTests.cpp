/*
 * Tests the remote meet's settings page by reading its labels and pressing its buttons in a
 * ViewHost. Most tests set the meet's switch, code, log or notes directly to reach a state, then
 * check what the page says; presses are checked the other way round, by their effect on the meet,
 * the store or the clipboard. The fixture swaps the program-wide settings store for its own while
 * a test runs.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/MemoryKeyring.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

struct Page {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    RemoteMeet meet{store, platform::SystemClock::shared(), MeetCodeStore::memory(std::nullopt)};
    // Optional because it can only be built once the Qt application, the queue and the settings
    // store are in place. The host's lambda reads it, so nothing may ask for the body before then.
    std::optional<RemoteMeetSettings> page;
    viewkit::ViewHost host{[this] { return page->body(); }};

    // Initialised before the constructor's body runs, so it holds the store from before the swap;
    // the destructor puts that one back for later tests.
    std::shared_ptr<platform::SettingsStore> previousStore = AppDefaults::store();

    Page() {
        qtTestApp();
        installLastingQueue();
        AppDefaults::setStore(store);
        page.emplace(meet, SocialBus::shared());
        host.setSize({392, 900});
    }
    ~Page() { AppDefaults::setStore(previousStore); }
    std::vector<std::string> texts() { return hostlabels::labels(host); }
    // Compares whole labels, so a text that is only part of a longer label does not count.
    bool says(const std::string& text) {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    void press(const std::string& label) {
        // Records a failure and lets the test go on, so a missing button is named in the output
        // beside the checks that follow from it.
        if (!hostlabels::press(host, label)) ADD_FAILURE() << "nothing to press: " << label;
    }
};

}  // namespace

TEST(RemoteMeetSettings, SwitchedOffShowsOnlyTheSwitchAndItsText) {
    Page page;
    EXPECT_EQ(page.texts().size(), 2u);
    page.press("원격 모임 켜기");
    EXPECT_TRUE(page.meet.isOn.get());
    EXPECT_EQ(page.store->boolean(RemoteMeet::onKey), true);
    EXPECT_TRUE(page.says("아직 모임이 없어요"));
    EXPECT_TRUE(page.says("같이 놀기와 무전기는 계속 같은 네트워크에서만 돼요."));
}

TEST(RemoteMeetSettings, JoinsOnlyACodeOrInviteLinkAndEmptiesTheField) {
    Page page;
    page.meet.isOn.set(true);
    page.page->typed = "abc";
    page.press("들어가기");
    EXPECT_EQ(page.meet.code.get(), std::nullopt);
    EXPECT_EQ(page.page->typed, "abc") << "no code: the field keeps its text";
    // The spaces around the link are ignored, the code is taken from behind the #, its dashes are
    // dropped and its letters raised: abcd-efgh-jkmn becomes ABCDEFGHJKMN.
    page.page->typed = "  https://bramblewick.app/meet.html#abcd-efgh-jkmn ";
    page.press("들어가기");
    EXPECT_EQ(page.meet.code.get(), "ABCDEFGHJKMN");
    EXPECT_EQ(page.page->typed, "");
}

TEST(RemoteMeetSettings, TheRoomShowsItsLastSixLinesProfilesByNameAndCopiesTheLink) {
    Page page;
    page.meet.isOn.set(true);
    page.meet.code.set("ABCDEFGHJKMN");
    std::vector<RemoteMeet::Entry> log;
    for (int i = 0; i < 8; ++i) log.push_back({std::to_string(i), "nabi", "line " + std::to_string(i), i == 7});
    page.meet.log.set(log);
    // The ids run in a different order from the names, so sorting by id would put 콩이 first and
    // fail the checks below.
    page.meet.notes.set({{"m1", FriendCard{"콩이", std::nullopt, std::nullopt}},
                         {"m2", FriendCard{"nabi", std::nullopt, std::nullopt}},
                         {"m3", FriendCard{"가나", std::nullopt, std::nullopt}}});
    const auto texts = page.texts();
    EXPECT_FALSE(page.says("nabi: line 1"));
    EXPECT_TRUE(page.says("nabi: line 2"));
    EXPECT_TRUE(page.says("나: line 7")) << "own lines are labelled 나";
    const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    EXPECT_LT(at("nabi"), at("가나"));
    EXPECT_LT(at("가나"), at("콩이"));

    page.press("초대 링크 복사");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "https://bramblewick.app/meet.html#ABCDEFGHJKMN");
    EXPECT_TRUE(page.says("복사했어요"));
}

TEST(RemoteMeetSettings, SaysTheRoomIsForgottenAtARestartOnlyWithoutAKeyring) {
    const std::string forgotten = "데스크톱 키링을 쓸 수 없어서 모임 코드를 저장하지 못해요. 앱을 다시 켜면 이 모임을 잊어요.";
    for (const bool usable : {true, false}) {
        Page page;
        testsupport::MemoryKeyring keyring;
        keyring.usable = usable;
        // The path function gives no path, so whether the code can be kept depends on the keyring
        // alone.
        page.meet.codeStore = MeetCodeStore::keychain(keyring, [] { return std::optional<std::filesystem::path>(); });
        // The warning needs the meet switched on, and then stays the same before and after joining
        // a room.
        EXPECT_FALSE(page.says(forgotten)) << "switched off, usable " << usable;
        page.meet.isOn.set(true);
        EXPECT_EQ(page.says(forgotten), !usable) << "usable " << usable;
        page.meet.code.set("ABCDEFGHJKMN");
        EXPECT_EQ(page.says(forgotten), !usable) << "in a room, usable " << usable;
    }
}
