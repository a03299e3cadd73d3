/*
 * Tests how an InboxCenter turns incoming items into spoken lines, what it remembers, and how it
 * probes its sources, along with the InboxSettings it obeys. Items go in through add, which also
 * records them in memory, and each flush says at most one line if the switches, mute and timing
 * allow it. CenterFixture replaces the clock, speech, probes and both work queues, so nothing runs
 * until a test asks for it. Settings, accounts and center share one InboxMemory, which is why
 * switching a source off can erase what was remembered.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "MailFixture.hpp"

using namespace kettlemoor;
using Kind = InboxItem::Kind;

namespace {

constexpr double kNow = 1'800'000'000;

const MailAccount kWork{MailPreset::gmail, "imap.gmail.com", 993, "kim@gmail.com", true, std::nullopt};
const MailAccount kHome{MailPreset::naver, "imap.naver.com", 993, "kim", false, std::nullopt};

InboxItem item(Kind kind, std::string who, std::optional<std::string> preview = std::nullopt,
               std::optional<std::string> account = std::nullopt) {
    return InboxItem{kind, std::move(who), std::move(preview), kNow, std::nullopt, std::move(account)};
}

// A center over its own settings, accounts (work on, home off) and memory, whose bubble
// accepts lines unless told to refuse, and whose probes answer what the test sets; background
// work and main-thread work wait until the test runs them.
struct CenterFixture {
    // The member order matters: center is built last from references to the members above it, and
    // its hooks and probes capture this. The fixture therefore has to stay where it was built.
    mailtest::AccountsFixture mail{{kWork, kHome}};
    InboxSettings settings{mail.store, mail.memory};
    platform::ManualClock clock{kNow};
    bool muted = false;
    bool polite = false;
    bool mailSwitch = false;
    // While set, say returns false, which tells the center that the line was not accepted.
    bool refuse = false;
    std::vector<std::string> said;
    InboxAccess messagesProbe = InboxAccess::missing;
    InboxAccess notificationsProbe = InboxAccess::ok;
    std::vector<std::string> mostNotifying;
    std::vector<int> topAppsAsked;  // the limit of each query
    std::vector<std::function<void()>> background, main;
    InboxCenter center{settings, *mail.accounts, mail.memory, clock,
                       InboxCenter::Hooks{
                           .muted = [this] { return muted; },
                           .polite = [this] { return polite; },
                           .mailSwitch = [this] { return mailSwitch; },
                           .say =
                               [this](const std::string& text) {
                                   if (refuse) return false;
                                   said.push_back(text);
                                   return true;
                               },
                       },
                       probes()};

    // Runs while center is being initialised, so it only builds closures; they read the fixture's
    // fields later, when called. A test can thus change a probe's answer after the center exists.
    InboxCenter::Probes probes() {
        return {
            .messages = [this] { return messagesProbe; },
            .notifications = [this] { return notificationsProbe; },
            .topApps =
                [this](int limit) {
                    topAppsAsked.push_back(limit);
                    return mostNotifying;
                },
            .background = [this](std::function<void()> work) { background.push_back(std::move(work)); },
            .main = [this](std::function<void()> work) { main.push_back(std::move(work)); },
            .sampleRun = false,
            .ownIDs = {"kettlemoor"},
        };
    }

    // Returns just the lines of this flush, as earlier ones are cleared first.
    std::vector<std::string> flush() {
        said.clear();
        center.flush();
        return said;
    }

    // Runs the probes, then hands their results to the main thread.
    void finishRefresh() {
        // The exchange empties the queue before its work runs, so work that queues more does not
        // change the vector being walked. The background pass comes first because it fills the
        // main queue.
        for (auto& work : std::exchange(background, {})) work();
        for (auto& work : std::exchange(main, {})) work();
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(InboxCenter, SaysOnlyMailOfAccountsThatAreOn) {
    CenterFixture f;
    // The mail from kHome is dropped as that account is off; the two left are counted and named in
    // order of arrival. The subjects stay unsaid because their switch is off by default.
    f.center.add({item(Kind::mail, "팀장", "회의", kWork.id()), item(Kind::mail, "엄마", "안부", kHome.id()),
                  item(Kind::mail, "부장", std::nullopt, kWork.id())},
                 Kind::mail);
    EXPECT_EQ(f.flush(), Lines{"메일 2통 왔어: 팀장, 부장"});

    // The dropped item does not come back once its account is on.
    f.mail.accounts->setOn(kHome.id(), true);
    // Two minutes are more than the one-minute gap, so silence here means the item is gone and not
    // merely held.
    f.clock.advance(120);
    EXPECT_EQ(f.flush(), Lines{});
}

TEST(InboxCenter, MailWithoutAccountNeedsTheAssistantsMailSwitch) {
    for (const bool mailSwitch : {false, true}) {
        CenterFixture f;
        f.mailSwitch = mailSwitch;
        f.polite = true;
        // This item has no account to look up, so the mailSwitch hook alone decides. Polite speech
        // only changes the ending of the line.
        f.center.add({item(Kind::mail, "팀장", "회의")}, Kind::mail);
        EXPECT_EQ(f.flush(), mailSwitch ? Lines{"팀장한테서 메일 왔어요"} : Lines{}) << mailSwitch;
    }
}

TEST(InboxCenter, PreviewsAreSaidOnlyWhereTheirSwitchIsOn) {
    for (const bool subject : {false, true}) {
        CenterFixture f;
        f.settings.setMailSubject(subject);
        f.center.add({item(Kind::mail, "팀장", "회의 자료", kWork.id())}, Kind::mail);
        EXPECT_EQ(f.flush(), subject ? Lines{"팀장한테서 메일 왔어: 회의 자료"} : Lines{"팀장한테서 메일 왔어"}) << subject;
    }
}

TEST(InboxCenter, AKindThatIsOffLosesItsBatch) {
    CenterFixture f;
    f.settings.setMessages(true);
    f.muted = true;
    f.center.add({item(Kind::message, "엄마")}, Kind::message);
    EXPECT_EQ(f.flush(), Lines{});  // held while muted

    // The batch survives the mute but not a flush made while its kind is off. Turning messages on
    // again brings back nothing, so only the later sender is named.
    f.settings.setMessages(false);
    f.muted = false;
    EXPECT_EQ(f.flush(), Lines{});
    f.settings.setMessages(true);
    f.center.add({item(Kind::message, "아빠")}, Kind::message);
    EXPECT_EQ(f.flush(), Lines{"아빠한테서 문자 왔어"});

    // With no account on and the mail switch off, mail is off too.
    f.mail.accounts->setOn(kWork.id(), false);
    f.center.add({item(Kind::mail, "팀장", std::nullopt, kWork.id())}, Kind::mail);
    EXPECT_EQ(f.flush(), Lines{});
    // The mail was discarded by the flush made while no account was on, so turning the account on
    // again does not revive it.
    f.mail.accounts->setOn(kWork.id(), true);
    EXPECT_EQ(f.flush(), Lines{});
}

TEST(InboxCenter, OneKindPerFlushInKindOrder) {
    CenterFixture f;
    f.settings.setMessages(true);
    f.settings.setNotifications(true);
    // Items are added in the reverse of the spoken order, so the result cannot come from arrival
    // order. The clock stands still between flushes, which shows that each kind has its own
    // minute.
    f.center.add({item(Kind::notification, "카카오톡")}, Kind::notification);
    f.center.add({item(Kind::mail, "팀장", std::nullopt, kWork.id())}, Kind::mail);
    f.center.add({item(Kind::message, "엄마")}, Kind::message);
    EXPECT_EQ(f.flush(), Lines{"엄마한테서 문자 왔어"});
    EXPECT_EQ(f.flush(), Lines{"팀장한테서 메일 왔어"});
    EXPECT_EQ(f.flush(), Lines{"카카오톡 알림 왔어"});
    EXPECT_EQ(f.flush(), Lines{});
}

TEST(InboxCenter, RefusedLineWaitsAMinuteAndJoinsNewerItems) {
    CenterFixture f;
    f.settings.setMessages(true);
    f.center.add({item(Kind::message, "엄마")}, Kind::message);
    f.refuse = true;
    // A refused line goes back into the batch, yet the attempt still starts the minute. At 30
    // seconds nothing is said; at 30 + 31 = 61 both senders share one line.
    EXPECT_EQ(f.flush(), Lines{});
    f.refuse = false;

    f.clock.advance(30);
    EXPECT_EQ(f.flush(), Lines{});
    f.center.add({item(Kind::message, "아빠")}, Kind::message);
    f.clock.advance(31);
    EXPECT_EQ(f.flush(), Lines{"문자 2개 왔어: 엄마, 아빠"});
}

TEST(InboxCenter, MemoryKeepsTheLastTenForTheAgent) {
    CenterFixture f;
    std::vector<InboxItem> items;
    for (int i = 0; i < 11; ++i) items.push_back(item(Kind::message, "보낸이 " + std::to_string(i)));
    // Ten items and then one more push out the oldest, leaving items 1 to 10. They are remembered
    // on add, with no flush and with messages still switched off.
    f.center.add({items.begin(), items.begin() + 10}, Kind::message);
    f.center.add({items[10]}, Kind::message);
    EXPECT_EQ(f.mail.memory.items(), std::vector<InboxItem>(items.begin() + 1, items.end()));

    const InboxItem work = item(Kind::mail, "팀장", "회의", kWork.id());
    const InboxItem home = item(Kind::mail, "엄마", "안부", kHome.id());
    const InboxItem gone = item(Kind::mail, "누구", "광고", "gone@nowhere");
    // Three mails push out three more messages, leaving seven. The filtered view then hides the
    // mail of the account that is off and the one whose account does not exist: 7 + 1 = 8.
    f.center.add({work, home, gone}, Kind::mail);
    const auto remembered = InboxCenter::memory(f.mail.memory, *f.mail.accounts);
    ASSERT_EQ(remembered.size(), 8u);  // seven messages and the work mail
    EXPECT_EQ(remembered.back(), work);
    EXPECT_EQ(f.mail.memory.items().size(), 10u);  // the memory itself keeps them
}

TEST(InboxCenter, RefreshProbesOnlyTheSourcesThatAreOn) {
    CenterFixture f;
    f.center.refresh();
    EXPECT_TRUE(f.background.empty()) << "both sources off: nothing is probed";

    f.settings.setMessages(true);
    f.center.refresh();
    // The probe has not run yet, so the access is still unknown, which differs from missing.
    EXPECT_EQ(f.center.messagesAccess(), std::nullopt) << "published on the main thread only";
    f.finishRefresh();
    EXPECT_EQ(f.center.messagesAccess(), InboxAccess::missing);
    EXPECT_EQ(f.center.notificationsAccess(), std::nullopt);
    EXPECT_TRUE(f.topAppsAsked.empty());

    // A source that is off keeps what its last probe found.
    f.settings.setMessages(false);
    f.settings.setNotifications(true);
    f.notificationsProbe = InboxAccess::denied;
    f.center.refresh();
    f.finishRefresh();
    EXPECT_EQ(f.center.messagesAccess(), InboxAccess::missing);
    EXPECT_EQ(f.center.notificationsAccess(), InboxAccess::denied);
    EXPECT_TRUE(f.topAppsAsked.empty()) << "no programs are read while notifications cannot be";
    EXPECT_TRUE(f.center.topApps().empty());
}

TEST(InboxCenter, RefreshListsTheMostNotifyingProgramsButNotOurOwn) {
    CenterFixture f;
    f.settings.setNotifications(true);
    // The empty name and the center's own ID are left out, and so is com.apple.Safari.
    // com.apple.mail stays, so the com.apple prefix alone does not exclude a program.
    f.mostNotifying = {"org.telegram.desktop", "", "kettlemoor", "com.apple.Safari", "com.apple.mail", "Slack"};
    int changes = 0;
    const auto watch = f.center.willChange.connect([&] { ++changes; });
    f.center.refresh();
    f.finishRefresh();
    EXPECT_EQ(f.topAppsAsked, std::vector<int>{12});
    EXPECT_EQ(f.center.notificationsAccess(), InboxAccess::ok);
    EXPECT_EQ(f.center.topApps(), (std::vector<std::string>{"org.telegram.desktop", "com.apple.mail", "Slack"}));
    // Access and program list both changed, yet observers are told once for the whole refresh.
    EXPECT_EQ(changes, 1);

    // Once notifications are off, a refresh for messages alone empties the list.
    f.settings.setNotifications(false);
    f.settings.setMessages(true);
    f.center.refresh();
    f.finishRefresh();
    EXPECT_TRUE(f.center.topApps().empty());
    EXPECT_EQ(f.center.notificationsAccess(), InboxAccess::ok);
}

TEST(InboxCenter, AScreenshotRunShowsTheSampleWithoutProbing) {
    CenterFixture f;
    auto probes = f.probes();
    // The other probes still belong to the fixture, so any probing would show up in its background
    // queue. Its messages probe would answer missing, so the ok below can only come from the
    // sample.
    probes.sampleRun = true;
    InboxCenter sample{f.settings, *f.mail.accounts, f.mail.memory, f.clock, {}, std::move(probes)};
    f.settings.setMessages(true);
    f.settings.setNotifications(true);
    sample.refresh();
    EXPECT_TRUE(f.background.empty());
    EXPECT_EQ(sample.messagesAccess(), InboxAccess::ok);
    EXPECT_EQ(sample.notificationsAccess(), InboxAccess::ok);
    EXPECT_EQ(sample.topApps(), InboxCenter::sampleApps);
}

TEST(InboxSettings, SwitchingOffForgetsWhatItCovers) {
    struct Case {
        const char* name;
        std::function<void(InboxSettings&)> switchOff;
        std::vector<InboxItem> left;
        const char* removedKey;
    };
    const InboxItem text = item(Kind::message, "엄마", "어디야");
    const InboxItem mail = item(Kind::mail, "팀장", "회의", kWork.id());
    const InboxItem note = item(Kind::notification, "카카오톡", "안녕");
    // Takes the item by value, so the original keeps its preview for the other cases.
    auto bare = [](InboxItem i) {
        i.preview.reset();
        return i;
    };
    // Switching a source off removes its items and its stored cursor. Switching off only its texts
    // keeps the items and clears their previews. Items of the other kinds stay as they are, in the
    // same order.
    const Case cases[] = {
        {"messages", [](InboxSettings& s) { s.setMessages(false); }, {mail, note}, "assistant.inbox.messagesCursor"},
        {"message texts", [](InboxSettings& s) { s.setMessagesPreview(false); }, {bare(text), mail, note}, nullptr},
        {"notifications", [](InboxSettings& s) { s.setNotifications(false); }, {text, mail},
         "assistant.inbox.notificationsCursor"},
        {"notification texts", [](InboxSettings& s) { s.setNotificationsPreview(false); }, {text, mail, bare(note)},
         nullptr},
        {"mail subjects", [](InboxSettings& s) { s.setMailSubject(false); }, {text, bare(mail), note}, nullptr},
        {"turning on", [](InboxSettings& s) { s.setMailSubject(true); }, {text, mail, note}, nullptr},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<platform::MemorySettingsStore>();
        store->set("assistant.inbox.messagesCursor", 5);
        store->set("assistant.inbox.notificationsCursor", 6);
        InboxMemory memory;
        memory.add({text, mail, note});
        InboxSettings settings(store, memory);
        c.switchOff(settings);
        EXPECT_EQ(memory.items(), c.left) << c.name;
        if (c.removedKey) {
            EXPECT_FALSE(store->has(c.removedKey)) << c.name;
        }
        // Two cursors are stored at the start and the switch writes its own key, which makes
        // three; removing a cursor brings it back to two.
        EXPECT_EQ(store->keys().size(), c.removedKey ? 2u : 3u) << c.name;
    }
}

TEST(InboxSettings, KeepsItsValuesUnderTheirKeys) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    InboxMemory memory;
    {
        InboxSettings settings(store, memory);
        EXPECT_FALSE(settings.messages());
        settings.setMessages(true);
        settings.setMailSubject(true);
        settings.setOffApps({"com.kakao.KakaoTalkMac", "com.apple.Music", "org.gnome.Calendar"});
    }
    EXPECT_EQ(store->boolean("assistant.inbox.messages"), true);
    // The programs are stored sorted, not in the order they were given, so the saved value does
    // not depend on that order.
    EXPECT_EQ(store->value("assistant.inbox.offApps"),
              platform::SettingsValue(platform::SettingsValue::Array{"com.apple.Music", "com.kakao.KakaoTalkMac", "org.gnome.Calendar"}));
    InboxSettings again(store, memory);
    EXPECT_TRUE(again.messages() && again.mailSubject() && !again.notifications());
    EXPECT_EQ(again.offApps().size(), 3u);

    // One element that is not a string voids the whole list, so "a" is not kept either. The text
    // "true" is not a boolean and reads as off.
    store->set("assistant.inbox.offApps", platform::SettingsValue::Array{"a", 5});
    store->set("assistant.inbox.notifications", "true");
    InboxSettings odd(store, memory);
    EXPECT_TRUE(odd.offApps().empty());
    EXPECT_FALSE(odd.notifications());
}
