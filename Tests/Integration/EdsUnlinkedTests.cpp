/*
 * Checks what the calendar link, the quick ask, the chat and the agent say when no store is there
 * to read: exact sentences, absent values and empty lists instead of a crash or a made-up zero.
 * Every case runs in one fixture, which skips unless the "bare" bus was asked for, and works
 * through one shared Program. Calls that finish later get a callback from `answer`, which hands
 * back the delivered value as an optional; blocking reads run on a worker thread while the case
 * waits.
 */
#include "EdsRig.hpp"

#include <future>

#include <glib.h>

#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"

// A desktop without Evolution Data Server: the session bus answers, but nothing on it keeps
// calendars, task lists or address books.

using namespace kettlemoor;
using edsrig::Program;
using edsrig::tuesday;

namespace {

class NoEds : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp here, so a skipped run neither changes the log mask nor
        // builds the program, and the case's body does not run.
        if (!edsrig::wanted("bare")) GTEST_SKIP() << "needs tools/eds-test.sh with BW_EDS_BUS=bare";
        // The store's libraries assert on the console when asked for what a missing store cannot
        // have (its default sources): any such assertion ends the test.
        g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
        program();  // the program's seams and its modules' folder, before a case reads through them
    }
    static Program& program() { return Program::shared(); }
};

}  // namespace

TEST_F(NoEds, AskingForEitherKindNamesWhatIsMissing) {
    for (const auto type : {CalendarEntity::events, CalendarEntity::reminders}) {
        const auto note = program().answer<std::optional<std::string>>(
            [type](auto done) { CalendarLink::shared().request(type, done); });
        // Two layers: the outer optional tells whether an answer came, the inner one whether it
        // holds a note. Both must hold before `**note` is read.
        ASSERT_TRUE(note && *note);
        const std::string name = type == CalendarEntity::events ? "캘린더" : "미리알림";
        EXPECT_EQ(**note, "켜져 있는 " + name + " 목록을 찾지 못했어요. evolution-data-server가 설치돼 있는지, GNOME 캘린더나 Evolution에서 " +
                              name + " 목록을 켰는지 확인해 주세요.");
        EXPECT_FALSE(CalendarLink::shared().store().fullAccess(type));
    }
    // No value, which is different from a progress of zero.
    EXPECT_EQ(CalendarLink::shared().todayProgress(tuesday, true), std::nullopt);
    EXPECT_TRUE(CalendarLink::shared().todayLines(tuesday, true).empty());
}

TEST_F(NoEds, TheQuickAskAndTheChatSayTheyAreNotLinked) {
    FriendQuickAsk store(program().queue, FriendQuickAsk::systemHooks(), FriendQuickAsk::Desk{});
    const auto asked = [&](FriendQuickAsk::Chip chip) { return program().chipAnswer(store, chip); };
    const std::string reminders = "미리알림이 연결돼 있지 않아서 몰라. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 줘.";
    EXPECT_EQ(asked(FriendQuickAsk::Chip::progress), reminders);
    EXPECT_EQ(store.progress(), std::nullopt);
    EXPECT_EQ(asked(FriendQuickAsk::Chip::now), reminders);
    // Only this chip blames the calendar; the two before it blame the reminders, so a mix-up of
    // the two kinds would show here.
    EXPECT_EQ(asked(FriendQuickAsk::Chip::next), "캘린더가 연결돼 있지 않아서 몰라. 비서 설정에서 캘린더를 켜 줘.");

    const auto today = program().answer<AssistantModel::Today>(
        [](auto done) { AssistantModel::Services::live().today(tuesday, done); });
    ASSERT_TRUE(today);
    EXPECT_EQ(today->progress, std::nullopt);
    EXPECT_TRUE(today->events.empty() && today->reminders.empty());
    EXPECT_FALSE(today->calendarLinked || today->remindersLinked);
}

TEST_F(NoEds, TheAgentsReadsAndActsReportNoAccess) {
    const PersonalReads reads = PersonalReads::live();
    // Runs the read on a thread of its own and blocks in get() until it is done, so the lambdas
    // may capture locals by reference.
    const auto onWorker = [](auto read) { return std::async(std::launch::async, read).get(); };
    EXPECT_EQ(onWorker([&] { return reads.calendarList(tuesday, tuesday + 86'400); }),
              "캘린더 접근이 꺼져 있어요. 설정에서 캘린더를 허용하면 읽을 수 있어요.");
    EXPECT_EQ(onWorker([&] { return reads.remindersList(); }),
              "미리알림 접근이 꺼져 있어요. 설정에서 미리알림을 허용하면 읽을 수 있어요.");
    EXPECT_EQ(onWorker([&] { return reads.contactsFind("김민수"); }),
              "연락처 접근이 꺼져 있어요. 설정에서 연락처를 허용하면 찾을 수 있어요.");
    // The expected value is an optional holding false: an empty one, meaning no answer came, would
    // fail.
    EXPECT_EQ(program().answer<bool>([](auto done) { ContactsFinder::requestIfNeeded(ContactsFinder::Store::program(), done); }),
              std::optional<bool>(false));
    EXPECT_TRUE(onWorker([] { return ContactsFinder::lookup("김민수", true); }).empty());

    using Answer = std::pair<std::optional<std::string>, std::exception_ptr>;
    // The callback takes two values but `answer` delivers one, so the id and the failure travel as
    // a pair.
    const auto answer = program().answer<Answer>([](auto give) {
        AgentCalendar::program().addReminder(ReminderDraft{"우유", std::nullopt, std::nullopt, true}, false,
                                             [give](auto id, auto failed) { give(Answer{id, failed}); });
    });
    // Rethrowing a null exception_ptr is undefined, so the failure must be there before the try
    // block.
    ASSERT_TRUE(answer && answer->second);
    try {
        std::rethrow_exception(answer->second);
    } catch (const NativeActionError& error) {
        // rfind from position 0 can match only at the start, so this compares the first sentence
        // and leaves the rest of the message open.
        EXPECT_EQ(std::string(error.what()).rfind("켜져 있는 미리알림 목록을 찾지 못했어요.", 0), 0u) << error.what();
    }
}
