/*
 * Checks the exact Korean answers given when the user asks about mail, texts or notifications.
 * Each case parses a question into an InboxQuery, builds a report from a set of
 * InboxLive::Sources, and renders it in plain or polite speech. The reply depends on the kind
 * asked about, its switches and the items held.
 */
#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include "Kettlemoor/Mail/InboxLive.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"

using namespace kettlemoor;
using Kind = InboxItem::Kind;

namespace inboxlivetest {
namespace {

InboxLive::Sources allOff() { return {}; }

// A local time in the user's calendar; month from 1.
double local(int year, int month, int day, int hour, int minute) {
    // Clearing first removes the current time's fields, milliseconds included, so the result
    // depends only on the arguments. ICU counts months from 0 and returns milliseconds, hence the
    // month - 1 and the division by 1000.
    auto calendar = driftcalendar::current();
    calendar->clear();
    calendar->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    return calendar->getTime(status) / 1000.0;
}

}  // namespace

TEST(InboxLive, AnswersFromWhatTheInboxHoldsAndNamesTheRealSwitches) {
    const double now = local(2026, 5, 12, 17, 0);
    // 600 seconds before 17:00 is the 16:50 in the replies; the text below, 300 seconds before,
    // gives 16:55.
    const InboxItem boss{Kind::mail, "팀장", "회의 자료", now - 600, std::nullopt, "kim@gmail.com@imap.gmail.com"};
    struct Case {
        const char* name;
        InboxLive::Sources sources;
        const char* question;
        bool polite;
        std::string reply;
    };
    // The sources build on each other by copying, so each step adds only the fields it names.
    // Since everything leaves messagesFollowed unset, its text question gets the answer about
    // connecting a phone.
    InboxLive::Sources mailOnly = allOff();
    mailOnly.mailOn = true;
    InboxLive::Sources everything = mailOnly;
    everything.messages = true;
    everything.notifications = true;
    InboxLive::Sources failing = mailOnly;
    failing.mailFailing = true;
    InboxLive::Sources held = mailOnly;
    held.items = {boss};
    InboxLive::Sources followed = everything;
    followed.messagesFollowed = true;
    InboxLive::Sources texted = followed;
    texted.messagesPreview = true;
    texted.items = {InboxItem{Kind::message, "010-1234-5678", "7시에 봐요", now - 300, std::nullopt, std::nullopt}};
    InboxLive::Sources subjects = held;
    subjects.mailSubject = true;
    // The hint to turn on mail subjects appears only when a mail is held and its subject is
    // withheld. With the subject on, the line ends with it instead.
    const std::vector<Case> cases{
        {"all off", allOff(), "메일 왔어?", false, "메일 연동이 꺼져 있어서 지금은 볼 수 없어. 비서 설정에서 '메일 계정'을 켜 줘."},
        {"mail on, nothing yet", mailOnly, "메일 왔어?", true, "앱이 켜진 뒤로 새로 온 메일은 아직 없어요."},
        {"every account failing", failing, "메일 왔어?", false,
         "메일 계정에 연결하지 못하고 있어서 비서 설정의 메일 계정에서 확인이 필요해."},
        {"a mail held, subject off", held, "메일 왔어?", false,
         "최근 받은 메일은 이거 하나야. 팀장한테서 16:50에 왔어.\n메일 내용 보기가 꺼져 있어서 보낸 사람과 시각만 알려 줬어. "
         "내용까지 들으려면 비서 설정에서 '메일 제목도 말하기'를 켜 줘."},
        {"a mail held, subject on", subjects, "메일 왔어?", true, "최근 받은 메일은 이거 하나예요. 팀장한테서 16:50에 왔어요: 회의 자료"},
        {"no phone gives texts", everything, "문자 왔어?", false,
         "KDE Connect로 연결된 휴대폰이 없어서 지금은 문자를 받아 올 수 없어. 비서 설정의 '문자 메시지 알려주기' 아래 "
         "안내대로 휴대폰을 연결해 줘."},
        {"the phone's texts followed, none yet", followed, "문자 왔어?", true, "최근에 받은 문자는 없어요."},
        {"a text held", texted, "문자 왔어?", false, "최근 받은 문자는 이거 하나야. 010-1234-5678한테서 16:55에 왔어: 7시에 봐요"},
        {"notifications are only counted", everything, "알림 온 거 있어?", true,
         "다른 앱 알림은 내용 없이 앱마다 몇 번 왔는지만 세고 있어요."},
    };
    for (const Case& c : cases) {
        const auto calendar = driftcalendar::current();
        // The query gets the same now and calendar settings that produced the item times, so the
        // times in the reply do not depend on the machine's time zone.
        const auto query = InboxQuery::parse(c.question, std::nullopt, now, *calendar);
        EXPECT_EQ(InboxLive::report(query, c.sources).answer(c.polite, now), c.reply) << c.name;
    }
}

}  // namespace inboxlivetest
