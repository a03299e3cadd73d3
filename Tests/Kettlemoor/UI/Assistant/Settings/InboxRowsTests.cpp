/*
 * Checks the settings rows for the two inbox sources, text messages and other programs'
 * notifications: which access help they show, when they probe, and what their switches and buttons
 * change. PageWorld supplies the fakes and holds started work until finishWork() runs it, so a
 * test can look at the state before and after a probe has answered. The Rows fixture keeps one
 * page for the whole test, while the table test makes a new world for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../Components/SheetHost.hpp"
#include "Kettlemoor/Mail/InboxAccess.hpp"
#include "Kettlemoor/UI/Assistant/Settings/InboxRows.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

constexpr std::string_view kGeneralNote =
    "다른 앱 알림은 세션 D-Bus에서 알림 호출을 지켜보며 앱마다 몇 번 왔는지만 세요. 제목과 내용은 이 컴퓨터에도 저장하지 않고 어디에도 보내지 않아요.";
constexpr std::string_view kNotificationSwitch = "다른 앱 알림 알려주기 (카톡·슬랙 등)";
constexpr std::string_view kAppsHeading = "알려 줄 앱 (자주 알림을 보내는 순)";

// The rows on one page for the whole test, so that they appear once.
struct Rows : ::testing::Test, PageWorld {
    // Declared before page, whose callback draws these rows; both rest on state from the PageWorld
    // base, which is built first.
    InboxRows rows{state};
    sheettest::SheetHost page{[this] { return rows.body(); }};

    Rows() { page.host.setSize({400, 1200}); }

    std::vector<std::string> labels() { return hostlabels::labels(page.host); }
    bool shows(std::string_view label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    bool press(std::string_view label) { return hostlabels::pressSegment(page.host, label, 0); }
    // Probes the sources that are on, as the page does when its rows appear.
    void probe() {
        // Refreshing only starts the probes; their results are there once the work is finished.
        inboxCenter.refresh();
        finishWork();
    }
};

TEST(InboxRows, TheHelpNamesWhatTheFirstUnreadableSourceNeedsRefusedOnesFirst) {
    // Builds the expected text with the same function the rows use, so the table tests which
    // source and reason are picked, not the wording. The result is dereferenced, so it may be
    // called only with an access that has a help text.
    const auto help = [](InboxAccess access, bool hadAccess, bool notifications) {
        return std::string(*InboxLine::accessHelp(access, hadAccess, notifications));
    };
    struct Case {
        const char* name;
        bool messages, notifications, hadAccess;
        // An empty value leaves the world's own probe result in place; with both empty no probe is
        // run at all.
        std::optional<InboxAccess> messagesAccess, notificationsAccess;
        std::string shown;  // the help, or the general note
    };
    const std::string general(kGeneralNote);
    const Case cases[] = {
        {"both off", false, false, false, InboxAccess::missing, InboxAccess::denied, general},
        {"not probed yet", true, true, false, std::nullopt, std::nullopt, general},
        {"both fine", true, true, false, InboxAccess::ok, InboxAccess::ok, general},
        {"refused comes first", true, true, false, InboxAccess::missing, InboxAccess::denied,
         help(InboxAccess::denied, false, true)},
        {"refused after it worked", false, true, true, std::nullopt, InboxAccess::denied,
         help(InboxAccess::denied, true, true)},
        {"no messages here", true, true, false, InboxAccess::missing, InboxAccess::ok,
         help(InboxAccess::missing, false, false)},
        {"no notification service", false, true, false, InboxAccess::missing, InboxAccess::missing,
         help(InboxAccess::missing, false, true)},
        {"a source that is off never counts", false, true, false, InboxAccess::missing, InboxAccess::ok, general},
    };
    for (const auto& c : cases) {
        PageWorld world;
        // Written before the probe, so that a refusal can be told as access that once worked and
        // was lost.
        world.store->set("assistant.inbox.hadAccess", c.hadAccess);
        // Both sources are on while probing, whatever the case says, so results exist even for a
        // source that is switched off below. That is how "a source that is off never counts" gets
        // a missing access to ignore.
        world.inbox.setMessages(true);
        world.inbox.setNotifications(true);
        if (c.messagesAccess) world.messagesProbe = *c.messagesAccess;
        if (c.notificationsAccess) world.notificationsProbe = *c.notificationsAccess;
        if (c.messagesAccess || c.notificationsAccess) {
            world.inboxCenter.refresh();
            world.finishWork();
        }
        world.inbox.setMessages(c.messages);
        world.inbox.setNotifications(c.notifications);
        const InboxRows rows(world.state);
        // Read before the sheet draws the rows, because rows that appear with a source on start a
        // probe again. That work is never finished here, so the drawn text rests on the results
        // from above.
        const auto shown = rows.accessHelp();
        EXPECT_EQ(shown.value_or(general), c.shown) << c.name;

        sheettest::SheetHost sheet([&rows] { return rows.body(); });
        sheet.host.setSize({400, 1200});
        const auto all = hostlabels::labels(sheet.host);
        EXPECT_NE(std::find(all.begin(), all.end(), c.shown), all.end()) << c.name;
        // The button goes with the help: it must be there when a source needs something and absent
        // beside the general note.
        EXPECT_EQ(std::find(all.begin(), all.end(), "데스크톱 설정 열기") != all.end(), shown.has_value()) << c.name;
    }
}

TEST_F(Rows, SwitchingASourceOnProbesAgainAndOffDoesNot) {
    EXPECT_TRUE(work.empty()) << "rows with both sources off probe nothing when they appear";
    ASSERT_TRUE(press(kNotificationSwitch));
    EXPECT_TRUE(inbox.notifications());
    // The press only queues the probe; it is counted once the work runs.
    finishWork();
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(inboxCenter.notificationsAccess(), InboxAccess::ok);

    ASSERT_TRUE(press(kNotificationSwitch));
    EXPECT_FALSE(inbox.notifications());
    // Finishing the work again would reveal a probe started by switching off; the count stays at
    // 1.
    finishWork();
    EXPECT_EQ(probes, 1);
}

TEST_F(Rows, RowsThatAppearWithASourceOnProbeIt) {
    inbox.setNotifications(true);
    notificationsProbe = InboxAccess::denied;
    // The fixture's page appeared while both sources were off, so a second host is needed for the
    // rows to appear with one on.
    sheettest::SheetHost other([this] { return rows.body(); });
    finishWork();
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(shows("데스크톱 설정 열기"));
    EXPECT_EQ(probes, 1) << "redrawing the rows does not probe again";

    // Without the desktop's notification settings the button names the programs it looked for;
    // with them it opens them.
    ASSERT_TRUE(press("데스크톱 설정 열기"));
    EXPECT_EQ(programs.asked, (std::vector<std::string>{"gnome-notifications-panel.desktop", "kcm_notifications.desktop"}));
    // Only notifications are on, so the notice must be the one for that source alone.
    EXPECT_EQ(assistant.integrationNotice.get(), InboxRows::accessSettings(false, true).missing());
    // With one of the programs found, the same button succeeds and also clears the earlier notice.
    programs.installed = {"kcm_notifications.desktop"};
    ASSERT_TRUE(press("데스크톱 설정 열기"));
    EXPECT_FALSE(assistant.integrationNotice.get().has_value());
    EXPECT_TRUE(opened.empty());
}

TEST_F(Rows, TheTextMessageSwitchTurnsOnOnlyWithAPhoneThatTakesTexts) {
    using Reach = KdeConnect::Reach;
    // Covers the states that are not ready. The switch asks first and stays off, and the notice
    // gives the reason for that very state.
    for (const Reach reach : {Reach::missing, Reach::unpaired, Reach::away, Reach::noTexts}) {
        textsPhone = {reach, std::nullopt};
        ASSERT_TRUE(press("문자 메시지 알려주기"));
        finishWork();
        EXPECT_FALSE(inbox.messages()) << int(reach);
        EXPECT_EQ(assistant.integrationNotice.get(), KdeConnect::why(reach)) << int(reach);
        EXPECT_FALSE(shows(KdeConnect::pairingTip()));
    }
    textsPhone = {Reach::ready, KdeConnect::Phone{"b_pixel", "Pixel"}};
    ASSERT_TRUE(press("문자 메시지 알려주기"));
    EXPECT_FALSE(inbox.messages()) << "not before KDE Connect has answered";
    finishWork();
    EXPECT_TRUE(inbox.messages());
    // The reason left by the last failed try must go once the switch is on.
    EXPECT_EQ(assistant.integrationNotice.get(), std::nullopt);
    EXPECT_TRUE(shows(KdeConnect::pairingTip()));
    // Switching off asks nobody, so it holds without finishWork().
    ASSERT_TRUE(press("문자 메시지 알려주기"));
    EXPECT_FALSE(inbox.messages()) << "off at once";
}

TEST_F(Rows, TheMostNotifyingProgramsCanEachBeLeftOut) {
    inbox.setNotifications(true);
    probe();
    EXPECT_FALSE(shows(kAppsHeading)) << "no programs, no list";

    mostNotifying = {"org.example.NoSuchChat", "Slack"};
    // The list is read during a refresh, so the new names show only after another probe.
    probe();
    const auto all = labels();
    const auto heading = std::find(all.begin(), all.end(), kAppsHeading);
    ASSERT_NE(heading, all.end());
    // The heading and the two labels after it make three, which keeps the two reads below inside
    // the list.
    ASSERT_GE(all.end() - heading, 3);
    // The program is shown by the last part of its ID, while appNames keeps the full ID as the
    // key.
    EXPECT_EQ(*(heading + 1), "NoSuchChat");
    EXPECT_EQ(*(heading + 2), "Slack");
    EXPECT_EQ(inboxCenter.appNames.at("org.example.NoSuchChat"), "NoSuchChat");

    ASSERT_TRUE(press("Slack"));
    // The set holds the programs left out, under their IDs and not the names shown; pressing a
    // name a second time takes it out again.
    EXPECT_EQ(inbox.offApps(), std::set<std::string>{"Slack"});
    ASSERT_TRUE(press("NoSuchChat"));
    EXPECT_EQ(inbox.offApps(), (std::set<std::string>{"Slack", "org.example.NoSuchChat"}));
    ASSERT_TRUE(press("Slack"));
    EXPECT_EQ(inbox.offApps(), std::set<std::string>{"org.example.NoSuchChat"});
}

// The access warning's button opens the settings of the sources that are on, and without any of
// their programs names those it looked for.
TEST(InboxAccessSettings, OpenTheSettingsOfTheSourcesThatAreOn) {
    struct Case {
        const char* name;
        bool messages;
        bool notifications;
        std::vector<std::string> ids;
        std::string missing;
    };
    // The fixed beginning of the notice; each case adds the names it expects.
    const std::string prefix = "이 데스크톱에서 열 연결·알림 설정 프로그램을 찾지 못했어요. 찾아본 프로그램: ";
    const std::vector<Case> cases{
        {"texts", true, false, {"org.kde.kdeconnect-settings.desktop", "org.kde.kdeconnect.app.desktop"}, "KDE Connect"},
        {"notifications", false, true, {"gnome-notifications-panel.desktop", "kcm_notifications.desktop"},
         "GNOME Settings, KDE System Settings"},
        {"both",
         true,
         true,
         {"org.kde.kdeconnect-settings.desktop", "org.kde.kdeconnect.app.desktop", "gnome-notifications-panel.desktop",
          "kcm_notifications.desktop"},
         "KDE Connect, GNOME Settings, KDE System Settings"},
    };
    // With both sources on, the programs for texts come before those for notifications. The four
    // IDs give three names, as the two KDE Connect programs are named once.
    for (const Case& c : cases) {
        const ProgramChoice choice = InboxRows::accessSettings(c.messages, c.notifications);
        std::vector<std::string> ids;
        for (const auto& program : choice.programs) ids.push_back(program.desktopID);
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(choice.missing(), prefix + c.missing) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
