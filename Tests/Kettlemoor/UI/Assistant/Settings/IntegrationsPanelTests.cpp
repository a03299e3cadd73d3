/*
 * Drives an IntegrationsPanel over a faked settings page and checks the settings, notes and labels
 * that result. Presses go through a rendered panel body, while PageWorld records each access
 * request and mail look together with its answer callback, so a test decides when and in what
 * order answers arrive. Each check then reads the setting, the page state or a freshly rendered
 * set of labels. The calendar switches wait for their answer before coming on, while the mail
 * switch comes on first and may be taken back.
 */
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

// PageWorld is a base, so its state and store exist before these fields are built. The fields
// depend on each other in order: settings takes customs, and panel takes settings, so reordering
// them would hand over objects not yet constructed.
struct Integrations : ::testing::Test, PageWorld {
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    IntegrationsPanel panel{state, settings};

    // Builds a new host on each call, so the result reflects the settings and notes as they are
    // now, not as they were at an earlier press.
    std::vector<std::string> labels() {
        sheettest::SheetHost page([this] { return panel.body(); });
        page.host.setSize({400, 2000});
        return hostlabels::labels(page.host);
    }
    bool shows(std::string_view label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // Returns false when nothing with that label could be pressed, which is why callers assert it
    // before looking at the effect.
    bool press(std::string_view label) {
        sheettest::SheetHost page([this] { return panel.body(); });
        page.host.setSize({400, 2000});
        return hostlabels::pressSegment(page.host, label, 0);  // the control, not its title
    }
};

// One access switch: the setting it turns on, its note and the words of its switch.
struct AccessCase {
    CalendarEntity type;
    // Pointers to members let one test body run against either switch. They are applied to the
    // fixture's own assistant and state, as in (assistant.*c.setting).get().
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

        // A text in the answer means access was refused, and the panel shows it word for word as
        // the note. An empty optional means access was given.
        const std::string refused = "데스크톱 설정에서 브램블윅이 캘린더에 접근하도록 허용해 주세요.";
        accessRequests[0].second(refused);
        EXPECT_FALSE((assistant.*c.setting).get());
        EXPECT_EQ((*state).*c.note, refused);
        EXPECT_TRUE(shows(refused));

        // The refusal left the switch off, so this press is a second turn-on and makes request 1.
        // Granting it must also remove the note the refusal left.
        press(c.title);
        accessRequests[1].second(std::nullopt);
        EXPECT_TRUE((assistant.*c.setting).get()) << c.title;
        EXPECT_EQ((*state).*c.note, std::nullopt);
        // Reads the store by the setting's key, so a value held only in the settings object would
        // not pass.
        EXPECT_EQ(store->boolean((assistant.*c.setting).key()), true);
    }
}

TEST_F(Integrations, TurningAnAccessSwitchOffAsksNothingAndClearsItsNoteAndTheNotice) {
    for (const auto& c : accessCases) {
        (assistant.*c.setting).set(true);
        (*state).*c.note = "예전 안내";
        // The switch, its note and the notice are all set directly, past the panel, so that the
        // press below is a turn-off and has something to clear in each place.
        assistant.integrationNotice.set("알림");
        accessRequests.clear();
        ASSERT_TRUE(press(c.title));
        EXPECT_TRUE(accessRequests.empty());
        EXPECT_FALSE((assistant.*c.setting).get());
        EXPECT_EQ((*state).*c.note, std::nullopt);
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
    }
}

// With mayPrompt on, asking opens a hold anchored to the panel. The answer must release it, or
// promptsOpen would stay at 1 after the user has replied.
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
    // The answer is kept back and delivered after the turn-off, as happens when the user changes
    // their mind while the request is still open.
    const auto firstAnswer = accessRequests[0].second;
    assistant.calendar.set(false);
    // The setting still reads false while the request is open, so writing false through the
    // binding is what tells the panel the pending request is out of date.
    panel.permissionBinding(CalendarEntity::events).set(false);
    firstAnswer(std::nullopt);
    EXPECT_FALSE(assistant.calendar.get()) << "the user turned it off while access was asked";

    // Neither turn-on is answered yet, and each makes its own request. The press above took index
    // 0, so these are 1 and 2.
    panel.permissionBinding(CalendarEntity::events).set(true);
    panel.permissionBinding(CalendarEntity::events).set(true);
    // The answers arrive newest first. Request 2 turns the switch on, and the late refusal of
    // request 1 must neither turn it off nor leave its note.
    accessRequests[2].second(std::nullopt);
    accessRequests[1].second("늦은 안내");
    EXPECT_TRUE(assistant.calendar.get());
    EXPECT_EQ(state->calendarNote, std::nullopt) << "only the latest turn-on decides";
}

const std::string mailSwitch = "Evolution 메일 연결";
// Goes with an unavailable answer, after which the switch stays on.
const std::string evolutionClosed =
    "Evolution이 열려 있지 않거나 받은편지함을 읽지 못했어요. Evolution을 연 뒤 스위치를 껐다가 다시 켜 보세요.";
// Goes with a denied answer, which also puts the switch back to off.
const std::string storeClosed =
    "이 사용자는 Evolution의 메일 보관함을 읽을 수 없어요. ~/.cache/evolution/mail과 ~/.local/share/evolution/mail의 읽기 권한을 확인해 주세요.";

TEST_F(Integrations, TheEvolutionSwitchLooksOnceAndKeepsWhatTheLookFound) {
    struct Case {
        const char* name;
        MailLink::Poll poll;
        bool staysOn;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"unread mail", {MailLink::Poll::Kind::unread, {{"101", "Kim", "회의"}}}, true, std::nullopt},
        {"no unread mail", {MailLink::Poll::Kind::unread, {}}, true, std::nullopt},
        {"no usable answer", {MailLink::Poll::Kind::unavailable, {}}, true, evolutionClosed},
        {"a store closed to the user", {MailLink::Poll::Kind::denied, {}}, false, storeClosed},
    };
    // Each row needs the switch off at its start. Rows that stay on are pressed off again at the
    // end, and the denied row turns itself off.
    for (const auto& c : cases) {
        mailPolls.clear();
        assistant.integrationNotice.set("알림");
        ASSERT_TRUE(press(mailSwitch)) << c.name;
        EXPECT_TRUE(assistant.mail.get()) << c.name << ": on at once, before the answer";
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt) << c.name;
        ASSERT_EQ(mailPolls.size(), 1U) << c.name;
        mailPolls[0](c.poll);
        EXPECT_EQ(assistant.mail.get(), c.staysOn) << c.name;
        EXPECT_EQ(state->mailNote, c.note) << c.name;
        if (c.note) {
            EXPECT_TRUE(shows(*c.note)) << c.name;
        }
        EXPECT_TRUE(holdAnchors.empty()) << c.name << ": no prompt comes on this desktop";

        if (!c.staysOn) continue;
        ASSERT_TRUE(press(mailSwitch)) << c.name;
        EXPECT_FALSE(assistant.mail.get()) << c.name;
        EXPECT_EQ(state->mailNote, std::nullopt) << c.name << ": turning it off clears the note";
        EXPECT_EQ(mailPolls.size(), 1U) << c.name << ": turning it off looks at nothing";
    }
}

TEST_F(Integrations, AnEvolutionAnswerOvertakenByALaterChangeOfTheSwitchIsDropped) {
    panel.mailBinding().set(true);
    panel.mailBinding().set(false);
    // Had this answer been accepted, it would have left the evolutionClosed note beside a switch
    // that is off.
    mailPolls[0]({MailLink::Poll::Kind::unavailable, {}});
    EXPECT_FALSE(assistant.mail.get());
    EXPECT_EQ(state->mailNote, std::nullopt) << "the user turned it off while Evolution was looked at";

    panel.mailBinding().set(true);
    panel.mailBinding().set(true);
    // Look 0 belongs to the first turn-on, so the last two are 1 and 2. The newer one finds an
    // empty inbox and keeps the switch on, and the older denial, which would turn it off, comes
    // too late.
    mailPolls[2]({MailLink::Poll::Kind::unread, {}});
    mailPolls[1]({MailLink::Poll::Kind::denied, {}});
    EXPECT_TRUE(assistant.mail.get()) << "only the latest turn-on decides";
    EXPECT_EQ(state->mailNote, std::nullopt);
}

TEST_F(Integrations, TheSubjectChoiceShowsWhileTheEvolutionSwitchIsOnAndWhatTheSwitchDoesAlways) {
    const std::string what = "켜는 순간 Evolution이 열려 있으면 받은편지함에서 안 읽은 메일의 보낸 사람과 제목을 한 번 읽어 봐요. "
                             "메일을 읽음으로 바꾸지 않고, 그 뒤로 저절로 다시 보거나 알려 주지는 않아요. 새 메일을 말해 주는 건 아래 메일 계정이에요.";
    EXPECT_TRUE(shows(what));
    EXPECT_FALSE(shows("메일 제목도 말하기"));
    ASSERT_TRUE(press(mailSwitch));
    EXPECT_TRUE(shows(what));
    // The look started by the switch has not been answered here, so the subject choice depends on
    // the switch being on and not on what the look finds.
    ASSERT_TRUE(press("메일 제목도 말하기"));
    EXPECT_TRUE(inbox.mailSubject());
    for (const auto& label : labels()) EXPECT_EQ(label.find("Apple"), std::string::npos) << label;
}

TEST_F(Integrations, TheAlertTimesShowWhileCalendarAlertsAreOnAndStoreTheWholePreset) {
    EXPECT_FALSE(shows("시작할 때까지 말풍선이 떠 있고 캐릭터가 특별 모션을 보여 줘요. 취소·불참·한가함 일정은 건너뛰어요."));
    // Setting the value directly skips the access step, which has its own tests above.
    assistant.calendar.set(true);
    EXPECT_TRUE(shows("시작할 때까지 말풍선이 떠 있고 캐릭터가 특별 모션을 보여 줘요. 취소·불참·한가함 일정은 건너뛰어요."));
    // Uses its own host because press() always takes segment 0, and this test needs the third
    // choice, index 2, which stands for 15 and 5 minutes.
    sheettest::SheetHost page([this] { return panel.body(); });
    page.host.setSize({400, 2000});
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "알림 시점", 2));
    EXPECT_EQ(assistant.calendarLeads.get(), (std::vector<int>{15, 5}));
    // A second settings object over the same store shows that both lead times were written, not
    // just the first.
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

// Unlike the calendar switches, this one is on right after the press, with no answer to wait for.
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
        // The notice is put back before each press, so both turning on and turning off have one to
        // clear.
        assistant.integrationNotice.set("알림");
        ASSERT_TRUE(press(c.title));
        finishWork();  // the text-message switch first asks KDE Connect for the phone
        EXPECT_TRUE((inbox.*c.on)());
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
        ASSERT_TRUE(press(c.preview));
        EXPECT_TRUE((inbox.*c.previewOn)());

        assistant.integrationNotice.set("알림");
        ASSERT_TRUE(press(c.title));
        // Checked without finishWork(), since turning off takes effect at once.
        EXPECT_FALSE((inbox.*c.on)());
        EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt) << "turning off clears it too";
        EXPECT_FALSE(shows(c.preview));
    }
}

}  // namespace
}  // namespace kettlemoor
