/*
 * Checks how text lines become an inbox report, how the report is worded as an answer, and how
 * newly arrived items are said in one line. Most tests go through made(), which parses the
 * question and gives the query, the lines and one shared moment to the report. Expected dates come
 * from the same current calendar the query uses, so they follow the machine's time zone. The last
 * test sends finished reports through the chat and expects their wording unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/Assistant/Engines/ChatEngine.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"

namespace kettlemoor {
namespace {

using Kind = InboxItem::Kind;
using State = InboxReport::State;

// A local time in the user's calendar, as the report reads its lines; month from 1.
double local(int year, int month, int day, int hour, int minute) {
    auto calendar = driftcalendar::current();
    // set() below leaves the milliseconds alone; without clear() they would come from the current
    // time and the exact date comparisons would fail.
    calendar->clear();
    // ICU counts months from 0, so May goes in as 4.
    calendar->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    // ICU gives milliseconds, while the items carry seconds.
    return calendar->getTime(status) / 1000.0;
}

// The default moment for query() and made(): 12 May 2026 15:00, later than the times of day used
// in the lines below.
const double now = local(2026, 5, 12, 15, 0);

InboxQuery query(const char* question, std::optional<std::string> previous = std::nullopt, double at = now) {
    return InboxQuery::parse(question, previous, at, *driftcalendar::current());
}

// The same moment goes to the query and to the report, so a period such as today and the dates of
// the lines refer to the same day.
InboxReport made(const std::vector<std::string>& lines, const char* question = "문자 온 거 있어?", double at = now) {
    return InboxReport::made(lines, query(question, std::nullopt, at), at);
}

TEST(InboxReport, ReadsItemLines) {
    // The second line has stray spaces and an account name before its kind, which ends up in the
    // item as "회사 메일". The third names no kind and is dropped. The fourth has no colon, so its
    // item has no preview.
    const InboxReport report = made({"14:05 문자 엄마: 저녁 먹었어?", "  09:30 회사 메일 팀장: 회의 ", "09:30 회사 팀장: 회의",
                                     "13:00 알림 카카오톡"},
                                    "오늘 뭐 왔어?");
    ASSERT_EQ(report.items.size(), 3u);
    EXPECT_EQ(report.items[0], (InboxItem{Kind::message, "엄마", std::string("저녁 먹었어?"), local(2026, 5, 12, 14, 5),
                                          std::nullopt, std::nullopt}));
    // Items are sorted by time, not by line: the 13:00 notification stood last but comes before
    // the 09:30 mail.
    EXPECT_EQ(report.items[1].who, "카카오톡");
    EXPECT_EQ(report.items[1].preview, std::nullopt);
    EXPECT_EQ(report.items[2], (InboxItem{Kind::mail, "팀장", std::string("회의"), local(2026, 5, 12, 9, 30),
                                          std::string("회사 메일"), std::nullopt}));
    // No status line was given; an item line is enough to mark its kind as ok.
    EXPECT_EQ(report.states, (std::map<Kind, State>{{Kind::message, State::ok}, {Kind::mail, State::ok},
                                                    {Kind::notification, State::ok}}));
}

TEST(InboxReport, DatesALaterMonthDayInTheYearBefore) {
    const double newYear = local(2027, 1, 1, 10, 0);
    // On 1 January 2027 the date 12/31 would still lie ahead in the current year, so it is placed
    // in 2026. The date 1/2/3 does not have the month/day form, and its line is dropped.
    const InboxReport report = made({"12/31 23:00 메일 알림봇: 공지", "1/2/3 10:00 메일 누구: 무시"}, "메일 왔어?", newYear);
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_EQ(report.items[0].date, local(2026, 12, 31, 23, 0));
}

TEST(InboxReport, StatusLinesSetStatesPreviewsAndNotes) {
    struct Case {
        std::vector<std::string> lines;
        State mail;
        std::optional<std::string> note;
    };
    // Mail stays off without a line about it. A denial holds whether items come before or after
    // it. Text after the colon that is not a known status becomes a note and leaves the state ok,
    // and a line that opens with the kind but has no colon is kept whole as the note.
    const std::vector<Case> cases{
        {{}, State::off, std::nullopt},
        {{"10:00 메일 팀장: 회의", "메일: 권한 없음", "11:00 메일 팀장: 또"}, State::denied, std::nullopt},
        {{"메일: 권한 풀림"}, State::deniedAfterUpdate, std::nullopt},
        {{"메일: 기록 없음"}, State::missing, std::nullopt},
        {{"메일: 없음"}, State::ok, std::nullopt},
        {{"메일: 서버 응답 없음 (시간 초과)"}, State::ok, std::string("서버 응답 없음 (시간 초과)")},
        {{"메일 계정 하나가 잠겼어요"}, State::ok, std::string("메일 계정 하나가 잠겼어요")},
        {{"아무 말"}, State::off, std::nullopt},
    };
    for (const Case& c : cases) {
        const InboxReport report = made(c.lines, "메일 왔어?");
        EXPECT_EQ(report.states.at(Kind::mail), c.mail) << (c.lines.empty() ? "" : c.lines.front());
        const auto note = report.notes.find(Kind::mail);
        EXPECT_EQ(note == report.notes.end() ? std::nullopt : std::optional(note->second), c.note);
        // at() throws for a kind without an entry, so this also requires a state for texts
        // although the question names mail alone.
        EXPECT_EQ(report.states.at(Kind::message), State::off);
    }

    // The status line removes the preview "배포 끝" from the item but keeps the item, and the kind
    // still counts as ok.
    const InboxReport quiet = made({"알림: 미리보기 꺼짐", "10:00 알림 슬랙: 배포 끝"}, "알림 왔어?");
    ASSERT_EQ(quiet.items.size(), 1u);
    EXPECT_EQ(quiet.items[0].preview, std::nullopt);
    EXPECT_EQ(quiet.states.at(Kind::notification), State::ok);
}

TEST(InboxReport, KeepsTheThreeNewestAndTellsThereIsMore) {
    std::vector<std::string> lines;
    // The lines run from oldest to newest, s10 to s14, so the expected order has to come from the
    // times. Five matches against a limit of 3 leave two over, which brings the closing offer to
    // show more.
    for (int minute = 10; minute < 15; ++minute) lines.push_back("10:" + std::to_string(minute) + " 문자 s" + std::to_string(minute) + ": 안녕");
    const InboxReport report = made(lines);
    ASSERT_EQ(report.items.size(), 3u);
    EXPECT_EQ(report.items[0].who, "s14");
    EXPECT_TRUE(report.more);
    EXPECT_EQ(report.answer(false, now),
              "받은 문자 중 최근 3개야.\n10:14 s14: 안녕\n10:13 s13: 안녕\n10:12 s12: 안녕\n"
              "더 있어. '더 보여줘'라고 하면 이어서 알려 줄게.");
}

TEST(InboxAnswer, WordsWhatWasFound) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* question;
        // Changes the verb endings, such as 하나야 to 하나예요, but not the facts told.
        bool polite;
        const char* reply;
    };
    // One item is told as a sentence, several as a list. A list line names its kind only when
    // kinds are mixed, and carries a date only for another day, as 5/11 does against a now of
    // 5/12. The first colon ends the sender, so a chat notification keeps "엄마: 밥" as its preview.
    // Asking for unread texts adds that the read state is unknown; asking for unread mail does
    // not.
    const std::vector<Case> cases{
        {"one", {"14:05 문자 엄마: 저녁 먹었어?"}, "문자 온 거 있어?", false,
         "최근 받은 문자는 이거 하나야. 엄마한테서 14:05에 왔어: 저녁 먹었어?"},
        {"one polite", {"14:05 문자 엄마: 저녁 먹었어?"}, "문자 온 거 있어?", true,
         "최근 받은 문자는 이거 하나예요. 엄마한테서 14:05에 왔어요: 저녁 먹었어?"},
        {"two", {"14:05 문자 엄마: 저녁 먹었어?", "13:40 문자 김서연: 10분 늦어요"}, "문자 온 거 있어?", false,
         "최근 받은 문자 2개야.\n14:05 엄마: 저녁 먹었어?\n13:40 김서연: 10분 늦어요"},
        {"two kinds", {"14:05 문자 엄마: 밥", "5/11 13:40 메일 팀장"}, "뭐 왔어?", false,
         "최근 받은 문자·메일 2개야.\n14:05 문자 엄마: 밥\n5/11 13:40 메일 팀장"},
        {"latest", {"14:05 문자 엄마: 밥", "13:00 문자 아빠"}, "마지막 문자", false, "가장 최근 문자는 엄마한테서 14:05에 온 거야: 밥"},
        {"sender", {"14:05 문자 엄마: 밥", "13:00 문자 아빠"}, "엄마한테 온 문자", true, "엄마한테서 14:05에 온 문자예요: 밥"},
        {"kakao", {"14:05 알림 카카오톡: 엄마: 밥", "13:00 알림 카카오톡"}, "카톡 왔어?", false,
         "카카오톡에서 온 알림 2개야.\n14:05 카카오톡: 엄마: 밥\n13:00 카카오톡"},
        {"unread", {"14:05 문자 엄마: 밥", "13:00 문자 아빠"}, "안 읽은 문자", false,
         "읽었는지는 내가 알 수 없어서 최근 받은 문자 2개를 알려 줄게.\n14:05 엄마: 밥\n13:00 아빠"},
        {"unread mail", {"14:05 메일 팀장", "13:00 메일 부장"}, "안 읽은 메일", false, "최근 받은 메일 2개야.\n14:05 팀장\n13:00 부장"},
        {"previews off", {"알림: 미리보기 꺼짐", "14:05 알림 슬랙: 배포"}, "알림 왔어?", false,
         "최근 받은 알림은 이거 하나야. 슬랙에서 14:05에 왔어.\n알림 내용 보기가 꺼져 있어서 보낸 사람과 시각만 알려 줬어. "
         "내용까지 들으려면 비서 설정에서 '제목과 내용 미리보기'를 켜 줘."},
        {"items and a notice", {"14:05 문자 엄마: 밥", "메일: 권한 없음"}, "문자나 메일 왔어?", false,
         "최근 받은 문자는 이거 하나야. 엄마한테서 14:05에 왔어: 밥\n기록 파일을 읽을 권한이 없어서 지금은 메일을 읽을 수 없어. "
         "기록 파일의 읽기 권한을 확인해 줘."},
    };
    for (const Case& c : cases) {
        // The whole reply is compared, so spaces, line breaks and the order of the closing hints
        // count too.
        EXPECT_EQ(made(c.lines, c.question).answer(c.polite, now), c.reply) << c.name;
    }
}

TEST(InboxAnswer, TellsWhyNothingWasFound) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* question;
        bool polite;
        const char* reply;
    };
    // A kind that is off names the setting to turn on, while a ready but empty one says that
    // nothing came. A note of the form "A (B)" is turned around: "연결 실패 (인증 오류)" becomes "연결 실패야:
    // 인증 오류." In the row about 민수 a text from 아빠 exists, yet the reply says that none came from 민수
    // and does not offer the other one.
    const std::vector<Case> cases{
        {"all off", {}, "뭐 왔어?", false,
         "문자·메일·알림 연동이 꺼져 있어서 지금은 볼 수 없어. 비서 설정에서 '문자 메시지 알려주기', "
         "'메일 계정', '다른 앱 알림 알려주기'를 켜 줘."},
        {"mail missing", {"메일: 기록 없음"}, "메일 왔어?", false,
         "받은 메일이나 문자는 지금 내가 볼 수 없어. 비서 설정의 연동에서 켜 줘."},
        {"mail ready", {"메일: 없음"}, "메일 왔어?", true, "앱이 켜진 뒤로 새로 온 메일은 아직 없어요."},
        {"note", {"메일: 연결 실패 (인증 오류)"}, "메일 왔어?", false, "연결 실패야: 인증 오류."},
        {"note polite", {"메일: 연결 실패 (인증 오류)"}, "메일 왔어?", true, "연결 실패예요: 인증 오류."},
        {"none today", {"문자: 없음"}, "오늘 문자 왔어?", false, "오늘 받은 문자는 없어."},
        {"none from", {"14:05 문자 아빠", "문자: 없음"}, "민수한테 온 문자", false, "최근 받은 문자 중엔 민수한테서 온 게 없어."},
        {"message missing", {"문자: 기록 없음"}, "문자 왔어?", false,
         "KDE Connect로 연결된 휴대폰이 없어서 지금은 문자를 받아 올 수 없어. 비서 설정의 '문자 메시지 알려주기' 아래 "
         "안내대로 휴대폰을 연결해 줘."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(made(c.lines, c.question).answer(c.polite, now), c.reply) << c.name;
    }
}

TEST(InboxLine, ShortensAPreviewToOneLine) {
    // Each run of spaces, tabs and line breaks becomes one space, the ends are trimmed, and the
    // object placeholder character written as three escaped bytes is removed.
    EXPECT_EQ(InboxLine::shortened("  첫 줄 \r\n\n\t둘째 줄\xEF\xBF\xBC ", 20), "첫 줄 둘째 줄");
    // The limit counts characters, not bytes: each of these letters takes three bytes in UTF-8.
    // The ellipsis comes on top of the limit, and a text of exactly 3 letters is not cut.
    EXPECT_EQ(InboxLine::shortened("가나다라마", 3), "가나다…");
    EXPECT_EQ(InboxLine::shortened("가나다", 3), "가나다");
}

TEST(InboxLine, SaysABatchOfOneKindInOneLine) {
    // The date is left at 0 because none of the expected lines mentions a time.
    const auto item = [](Kind kind, std::string who, std::optional<std::string> preview = std::nullopt,
                         std::optional<std::string> via = std::nullopt) {
        return InboxItem{kind, std::move(who), std::move(preview), 0, std::move(via), std::nullopt};
    };
    struct Case {
        std::vector<InboxItem> items;
        bool polite;
        std::optional<std::string> line;
    };
    // An empty batch gives no line. The count is of items but the names are of distinct senders:
    // three texts from two people give "3개" and two names. Five mails from a, b, c, d and a again
    // name the first two and add "외 2" for the senders c and d, not for the mails left. A preview
    // is cut after 30 characters.
    const std::vector<Case> cases{
        {{}, false, std::nullopt},
        {{item(Kind::message, "엄마", "지금 어디야?")}, true, "엄마한테서 문자 왔어요: 지금 어디야?"},
        {{item(Kind::notification, "카카오톡")}, false, "카카오톡 알림 왔어"},
        {{item(Kind::message, "엄마"), item(Kind::message, "아빠"), item(Kind::message, "엄마")}, true, "문자 3개 왔어요: 엄마, 아빠"},
        {{item(Kind::mail, "a"), item(Kind::mail, "b"), item(Kind::mail, "c"), item(Kind::mail, "d"), item(Kind::mail, "a")},
         false, "메일 5통 왔어: a, b 외 2"},
        {{item(Kind::mail, "팀장", "회의", "회사 메일")}, false, "회사 메일: 팀장한테서 메일 왔어: 회의"},
        {{item(Kind::message, "엄마", std::string(40, 'x'))}, false, "엄마한테서 문자 왔어: " + std::string(30, 'x') + "…"},
    };
    for (const Case& c : cases) EXPECT_EQ(InboxLine::line(c.items, c.polite), c.line);
}

// Whether no engine answers or the built-in one does (the chat's engine without an AI of the
// user's own), the chat shows the report whole: its list and the closing sentence that says where
// to turn contents on are not cut like an engine's reply.
TEST(InboxAnswer, TheChatShowsTheWholeReportWithoutAnAIOfTheUsersOwn) {
    // Fails every request, so whatever the chat shows cannot have come from an engine.
    struct NoEngine final : ChatEngine {
        bool strong() const override { return false; }
        ChatReply answer(const ChatRequest&) override { return ChatError::unavailable("none"); }
    } none;
    // This default text appears in none of the reports, so showing it in place of a report fails
    // the comparison.
    TemplateEngine builtIn("기본 답변이에요. 숫자로 지금 상태를 알려 드려요.");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* question;
    };
    const std::vector<Case> cases{
        {"previews off", {"알림: 미리보기 꺼짐", "14:05 알림 슬랙: 배포", "13:00 알림 슬랙: 점심", "12:00 알림 메일"}, "알림 왔어?"},
        {"a list", {"14:05 문자 엄마: 저녁 먹었어?", "13:40 문자 김서연: 10분 늦어요", "13:00 문자 아빠"}, "문자 온 거 있어?"},
        {"four mails",
         {"14:05 메일 팀장: 회의", "13:40 메일 김서연: 자료", "13:00 메일 아빠: 저녁", "12:00 메일 알림봇: 공지"},
         "메일 온 거 있어?"},
        {"one mail, contents off", {"메일: 미리보기 꺼짐", "14:05 메일 팀장"}, "메일 온 거 있어?"},
    };
    // The casts give both pointers one type; a braced list of pointers to two different classes
    // would not compile here.
    for (ChatEngine* engine : {static_cast<ChatEngine*>(&none), static_cast<ChatEngine*>(&builtIn)}) {
        for (const Case& c : cases) {
            ChatRequest request;
            request.question = c.question;
            request.now = now;
            request.inbox = made(c.lines, c.question);
            // The intent is set by hand instead of being worked out from the question.
            request.intent = AssistantIntent::inbox;
            // The expected text is the report's own answer, so the comparison checks that the chat
            // passes it on; the wording itself is covered by the tests above.
            const std::string whole = request.inbox->answer(false, now);
            EXPECT_EQ(AssistantAnswer::make(request, *engine).text, whole) << c.name;
            // Equal texts could both lack the fourth mail. This makes sure that the oldest one,
            // from 알림봇, is in the report at all.
            if (c.lines.back() == "12:00 메일 알림봇: 공지") {
                EXPECT_NE(whole.find("알림봇"), std::string::npos) << whole;
            }
            // In the same way, this makes sure that the closing hint about contents is part of the
            // text being compared.
            if (c.lines.front() == "메일: 미리보기 꺼짐") {
                EXPECT_NE(whole.find("내용까지 들으려면"), std::string::npos) << whole;
            }
        }
    }
}

}  // namespace
}  // namespace kettlemoor
