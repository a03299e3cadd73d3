#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../../Components/SheetHost.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Assistant/Settings/IntegrationsPanel.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

struct Integrations : ::testing::Test, PageWorld {
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    IntegrationsPanel panel{state, settings};

    std::vector<std::string> labels() {
        sheettest::SheetHost page([this] { return panel.body(); });
        page.host.setSize({400, 2000});
        return hostlabels::labels(page.host);
    }
    bool shows(std::string_view label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    bool press(std::string_view label) {
        sheettest::SheetHost page([this] { return panel.body(); });
        page.host.setSize({400, 2000});
        return hostlabels::pressSegment(page.host, label, 0);  // the control, not its title
    }
};

// One access switch: the setting it turns on, its note and the words of its switch.
struct AccessCase {
    CalendarEntity type;
    Setting<bool> AssistantSettings::*setting;
    std::optional<std::string> SettingsPageState::*note;
    std::string_view title;
};
const AccessCase accessCases[] = {
    {CalendarEntity::events, &AssistantSettings::calendar, &SettingsPageState::calendarNote, "캘린더 일정 알림"},
    {CalendarEntity::reminders, &AssistantSettings::reminders, &SettingsPageState::remindersNote, "미리알림 시간 알림"},
};

TEST_F(Integrations, AnAccessSwitchComesOnOnlyWhenAccessIsThere) {
    for (const auto& c : accessCases) {
        accessRequests.clear();
        ASSERT_TRUE(press(c.title)) << c.title;
        ASSERT_EQ(accessRequests.size(), 1U) << c.title;
        EXPECT_EQ(accessRequests[0].first, c.type);
        EXPECT_FALSE((assistant.*c.setting).get()) << "the switch waits for the answer";
        EXPECT_TRUE(holdAnchors.empty()) << "no prompt can come, so nothing is held";

        const std::string refused = "데스크톱 설정에서 브램블윅이 캘린더에 접근하도록 허용해 주세요.";
        accessRequests[0].second(refused);
        EXPECT_FALSE((assistant.*c.setting).get());
        EXPECT_EQ((*state).*c.note, refused);
        EXPECT_TRUE(shows(refused));

        press(c.title);
        accessRequests[1].second(std::nullopt);
        EXPECT_TRUE((assistant.*c.setting).get()) << c.title;
        EXPECT_EQ((*state).*c.note, std::nullopt);
        EXPECT_EQ(store->boolean((assistant.*c.setting).key()), true);
    }
}

TEST_F(Integrations, TurningAnAccessSwitchOffAsksNothingAndClearsItsNoteAndTheNotice) {
    for (const auto& c : accessCases) {
        (assistant.*c.setting).set(true);
        (*state).*c.note = "예전 안내";
        assistant.integrationNotice.set("알림");
        accessRequests.clear();
        ASSERT_TRUE(press(c.title));
        EXPECT_TRUE(accessRequests.empty());
        EXPECT_FALSE((assistant.*c.setting).get());
        EXPECT_EQ((*state).*c.note, std::nullopt);
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
    }
}

TEST_F(Integrations, APromptIsHeldForTheIntegrationsPanelUntilItIsAnswered) {
    mayPrompt = true;
    ASSERT_TRUE(press("캘린더 일정 알림"));
    EXPECT_EQ(holdAnchors, std::vector<std::optional<std::string>>{"integrations"});
    EXPECT_EQ(promptsOpen, 1);
    accessRequests[0].second(std::nullopt);
    EXPECT_EQ(promptsOpen, 0);
    EXPECT_TRUE(assistant.calendar.get());
}

TEST_F(Integrations, AnAnswerOvertakenByALaterChangeOfTheSwitchIsDropped) {
    press("캘린더 일정 알림");
    const auto firstAnswer = accessRequests[0].second;
    assistant.calendar.set(false);
    panel.permissionBinding(CalendarEntity::events).set(false);
    firstAnswer(std::nullopt);
    EXPECT_FALSE(assistant.calendar.get()) << "the user turned it off while access was asked";

    panel.permissionBinding(CalendarEntity::events).set(true);
    panel.permissionBinding(CalendarEntity::events).set(true);
    accessRequests[2].second(std::nullopt);
    accessRequests[1].second("늦은 안내");
    EXPECT_TRUE(assistant.calendar.get());
    EXPECT_EQ(state->calendarNote, std::nullopt) << "only the latest turn-on decides";
}

TEST_F(Integrations, TheAlertTimesShowWhileCalendarAlertsAreOnAndStoreTheWholePreset) {
    EXPECT_FALSE(shows("시작할 때까지 말풍선이 떠 있고 캐릭터가 특별 모션을 보여 줘요. 취소·불참·한가함 일정은 건너뛰어요."));
    assistant.calendar.set(true);
    EXPECT_TRUE(shows("시작할 때까지 말풍선이 떠 있고 캐릭터가 특별 모션을 보여 줘요. 취소·불참·한가함 일정은 건너뛰어요."));
    sheettest::SheetHost page([this] { return panel.body(); });
    page.host.setSize({400, 2000});
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "알림 시점", 2));
    EXPECT_EQ(assistant.calendarLeads.get(), (std::vector<int>{15, 5}));
    AssistantSettings reread(store);
    EXPECT_EQ(reread.calendarLeads.get(), (std::vector<int>{15, 5}));
}

TEST_F(Integrations, TheNoticeRowShowsANoticeUntilItIsAcknowledged) {
    EXPECT_FALSE(shows("확인"));
    assistant.integrationNotice.set("캘린더 연결이 끊겼어요.");
    EXPECT_TRUE(shows("캘린더 연결이 끊겼어요."));
    ASSERT_TRUE(press("확인"));
    EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
    EXPECT_FALSE(shows("캘린더 연결이 끊겼어요."));
}

TEST_F(Integrations, ThePhoneOptionsShowOnlyWhilePushesAreOnAndTheShortcutRowAlways) {
    EXPECT_FALSE(shows("테스트 알림 보내기"));
    EXPECT_TRUE(shows("주소 열기로 말 시키기"));
    ASSERT_TRUE(press("휴대폰으로 알림 보내기"));
    EXPECT_TRUE(assistant.phone.get());
    EXPECT_TRUE(shows("테스트 알림 보내기"));
    EXPECT_TRUE(accessRequests.empty()) << "pushes need no access step";
}

TEST_F(Integrations, TheInboxSwitchesClearTheNoticeAndShowTheirPreviewChoicesWhileOn) {
    struct Case {
        std::string_view title, preview;
        bool (InboxSettings::*on)() const;
        bool (InboxSettings::*previewOn)() const;
    };
    const Case cases[] = {
        {"문자 메시지 알려주기", "내용 미리보기 (30자)", &InboxSettings::messages, &InboxSettings::messagesPreview},
        {"다른 앱 알림 알려주기 (카톡·슬랙 등)", "제목과 내용 미리보기 (30자)", &InboxSettings::notifications,
         &InboxSettings::notificationsPreview},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(shows(c.preview)) << c.title;
        assistant.integrationNotice.set("알림");
        ASSERT_TRUE(press(c.title));
        finishWork();  // the text-message switch first asks KDE Connect for the phone
        EXPECT_TRUE((inbox.*c.on)());
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
        ASSERT_TRUE(press(c.preview));
        EXPECT_TRUE((inbox.*c.previewOn)());

        assistant.integrationNotice.set("알림");
        ASSERT_TRUE(press(c.title));
        EXPECT_FALSE((inbox.*c.on)());
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt) << "turning off clears it too";
        EXPECT_FALSE(shows(c.preview));
    }
}

}  // namespace
}  // namespace kettlemoor
