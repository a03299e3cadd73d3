/*
 * Presses the phone notification settings like a user and checks what is sent, stored, copied and
 * shown. The fixture joins the page's in-memory world to the rows under test, which share its
 * settings store and page state. Labels and buttons are looked up on a page built afresh for that
 * lookup, so a change to the settings, the keyring or the state shows in the next one. Nothing
 * leaves the process: a push is recorded as a request and stays open until the test calls its
 * stored answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../../Components/SheetHost.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Assistant/Settings/PhonePushRows.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

// PageWorld is a base, so the store and state are ready before these members use them. Of the
// members, customs must stay ahead of settings, and settings ahead of rows, because each is passed
// to the next one's constructor.
struct PhoneRows : ::testing::Test, PageWorld {
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    PhonePushRows rows{state, settings};

    viewkit::View both() { return viewkit::VStack(8, viewkit::Alignment::leading, {rows.options(), rows.shortcutRow()}); }
    // Matches a whole label, not a part of one, so a text must be given exactly as the page shows
    // it.
    bool shows(std::string_view label) {
        sheettest::SheetHost page([this] { return both(); });
        const auto all = hostlabels::labels(page.host);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    bool press(std::string_view label) {
        sheettest::SheetHost page([this] { return both(); });
        return hostlabels::pressSegment(page.host, label, 0);  // the control, not its title
    }
};

TEST_F(PhoneRows, TheTestPushCarriesTheProductAndTheCharacterAndShowsHowItWent) {
    struct Case { std::optional<long> status; std::string line; };
    const Case cases[] = {
        {200, "보냈어요. 휴대폰을 확인해 주세요."},
        {401, "보내지 못했어요 (응답 401)."},
        {std::nullopt, "보내지 못했어요. 인터넷 연결을 확인해 주세요."},
    };
    for (const auto& c : cases) {
        // The three cases share one fixture. Without clearing both lists, the second case would
        // find two pushes and would call the first case's answer again through index 0.
        pushes.clear();
        pushAnswers.clear();
        ASSERT_TRUE(press("테스트 알림 보내기"));
        ASSERT_EQ(pushes.size(), 1U);
        EXPECT_NE(pushes[0].body.find("브램블윅"), std::string::npos);
        EXPECT_NE(pushes[0].body.find(settings.characterName() + "의 테스트 알림이에요."), std::string::npos);
        EXPECT_TRUE(state->sending);
        EXPECT_TRUE(shows("보내는 중…"));
        // The result is not checked, since the button may refuse the press or ignore it; what
        // counts is that no second request appears.
        press("보내는 중…");
        EXPECT_EQ(pushes.size(), 1U) << "one test push at a time";

        // Answering is what ends the sending state: 200 gives the success line, 401 puts its
        // number in the failure line, and no status at all is reported as a connection problem.
        pushAnswers[0](c.status);
        EXPECT_FALSE(state->sending);
        EXPECT_EQ(state->phoneNote, c.line);
        EXPECT_TRUE(shows(c.line));
        EXPECT_TRUE(shows("테스트 알림 보내기"));
    }
}

TEST_F(PhoneRows, PushoverWithoutItsKeysSendsNothingAndSaysWhatIsMissing) {
    assistant.phoneService.set(PhoneService::pushover);
    // Only the user key is set. The app token stays missing, which is enough to stop the push
    // before a request is made.
    assistant.pushoverUser.set("u-key");
    EXPECT_TRUE(shows("사용자 키 (User Key)"));
    EXPECT_FALSE(shows("새 주소"));
    ASSERT_TRUE(press("테스트 알림 보내기"));
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(state->phoneNote, "Pushover 사용자 키와 앱 토큰을 넣어 주세요.");
    EXPECT_FALSE(state->sending);
}

TEST_F(PhoneRows, UncheckingAnEventTakesItOutOfTheStoredSetAndTheTestStillGoes) {
    // The set must start with all the events that allCases yields. A press toggles, so an event
    // left out here would be added by the loop and the set would not end up empty.
    assistant.phoneEvents.set({PhoneEvent::batteryLow, PhoneEvent::hot, PhoneEvent::taskDone, PhoneEvent::pet});
    for (const auto event : tessel::allCases<PhoneEvent>()) ASSERT_TRUE(press(label(event)));
    EXPECT_TRUE(assistant.phoneEvents.get().empty());
    ASSERT_TRUE(press(label(PhoneEvent::hot)));
    EXPECT_EQ(assistant.phoneEvents.get(), std::set<PhoneEvent>{PhoneEvent::hot});
    // A second settings object over the same store has to read the value back from there, which
    // shows the change was stored and not just held by the first object.
    AssistantSettings reread(store);
    EXPECT_EQ(reread.phoneEvents.get(), std::set<PhoneEvent>{PhoneEvent::hot});
    press("테스트 알림 보내기");
    EXPECT_EQ(pushes.size(), 1U);
}

TEST_F(PhoneRows, SayWhenTheKeyringTheyLiveInCannotBeUsed) {
    EXPECT_FALSE(shows(KeyringNotice::unavailable()));
    // Turned off after the rows were built, so the notice has to follow the keyring's present
    // state rather than one read at construction.
    phoneKeyring.usable = false;
    EXPECT_TRUE(shows(KeyringNotice::unavailable()));
    assistant.phoneService.set(PhoneService::pushover);
    EXPECT_TRUE(shows(KeyringNotice::unavailable())) << "the Pushover keys live there too";
}

TEST_F(PhoneRows, ANewTopicReplacesTheAddressThatIsShownAndCopied) {
    const std::string before = assistant.ntfyTopic.get();
    EXPECT_TRUE(shows("구독 주소 QR 코드"));
    ASSERT_TRUE(press("새 주소"));
    const std::string first = assistant.ntfyTopic.get();
    ASSERT_TRUE(press("새 주소"));
    const std::string second = assistant.ntfyTopic.get();
    EXPECT_NE(first, before);
    EXPECT_NE(first, second);
    EXPECT_TRUE(shows(second));
    EXPECT_EQ(rows.subscriptionAddress(), std::string(Phone::ntfyBase) + second);

    // Old content is planted because the fake's setString appends: if the copy did not clear
    // first, "old" would still stand before the address.
    pasteboard.strings = {"old"};
    ASSERT_TRUE(press("주소 복사"));
    EXPECT_EQ(pasteboard.clears, 1);
    EXPECT_EQ(pasteboard.strings, std::vector<std::string>{std::string(Phone::ntfyBase) + second});
}

TEST_F(PhoneRows, WithoutATopicNoCodeOrAddressShowsAndTheRowsSayWhy) {
    assistant.ntfyTopic.set("");
    // The whole address is empty, not the bare ntfy base, which would look usable but lead to no
    // topic.
    EXPECT_EQ(rows.subscriptionAddress(), "");
    EXPECT_FALSE(shows("구독 주소 QR 코드"));
    EXPECT_FALSE(shows("주소 복사"));
    EXPECT_TRUE(shows("아직 구독 주소(토픽)가 없어서 QR 코드를 보여 드릴 수 없어요. '새 주소'를 눌러 만들어 주세요."));
    ASSERT_TRUE(press("새 주소"));
    EXPECT_FALSE(assistant.ntfyTopic.get().empty());
    EXPECT_TRUE(shows("구독 주소 QR 코드"));

    // Without a keyring no topic can be kept, so none is offered.
    assistant.ntfyTopic.set("");
    phoneKeyring.usable = false;
    EXPECT_FALSE(shows("구독 주소 QR 코드"));
    EXPECT_FALSE(shows("새 주소"));
    EXPECT_TRUE(shows("구독 주소(토픽)는 키링에만 보관해요. 키링을 쓸 수 없어서 주소를 만들지 않았고, 그래서 QR 코드도 보여 드리지 않아요."));
}

TEST_F(PhoneRows, TheSayAddressAndItsCopyShowOnlyWhileShortcutsMaySpeak) {
    const std::string example = "bramblewick://say?text=안녕";
    EXPECT_FALSE(shows(example));
    EXPECT_TRUE(shows("단축키나 런처, 스크립트에서 이 주소를 열면(xdg-open) 캐릭터가 말풍선에 '주소로 온 말:'을 붙여 보여 줘요 (200자, 30초에 한 번, 소리 없이). 웹 페이지도 이 주소를 열 수 있어서 처음엔 꺼져 있어요."));
    ASSERT_TRUE(press("주소 열기로 말 시키기"));
    EXPECT_TRUE(assistant.urlSay.get());
    EXPECT_TRUE(shows(example));

    assistant.phoneService.set(PhoneService::pushover);  // the only other copy button is ntfy's
    // Stored strings start out empty here, so the one expected entry can only come from this
    // press.
    ASSERT_TRUE(press("주소 복사"));
    EXPECT_EQ(pasteboard.strings, std::vector<std::string>{example});
}

}  // namespace
}  // namespace kettlemoor
