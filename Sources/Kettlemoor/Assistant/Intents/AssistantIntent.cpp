/*
 * Sorts a question into one intent by word lists and patterns, without asking an engine.
 * routeAlone runs its rules in a fixed order and the first hit wins, so moving a rule changes the
 * answers for questions that fit several. route then takes a second look at short questions that
 * stayed open and may hand them the topic of the previous question. The helpers for actions,
 * writing requests, live facts and day offsets each read the text anew and share no changing
 * state; the word tables are constant.
 */
#include "Kettlemoor/Assistant/Intents/AssistantIntent.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Intents/Calc.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxQuery.hpp"
#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

namespace kettlemoor {

namespace tm = textmatch;

// The enum's numeric value is the index, so the names must stand in the order in which the enum
// declares its intents.
std::string_view rawValue(AssistantIntent intent) {
    static constexpr std::array<std::string_view, 13> names{
        "action", "focus", "todoProgress", "inbox", "schedule", "mac", "calc",
        "realtime", "joke", "dance", "cheer", "vague", "general"};
    return names[static_cast<std::size_t>(intent)];
}

namespace assistantintent {

namespace {

const tm::Words focusStartWords{"집중 시작", "집중시작", "집중할래", "집중 할래", "집중 모드",
                                "집중모드", "뽀모도로", "pomodoro", "start focus", "focus mode"};
const tm::Words progressWords{"얼마나 했", "몇 개 했", "몇개 했", "몇 개나 했", "다 했어", "진행률", "how many did", "how much did"};
const tm::Words todoWords{"할 일", "할일", "미리알림", "to-do", "todo"};
const tm::Words inboxWords{"메일", "문자", "메시지", "메세지", "카톡", "카카오톡", "알림", "연락", "디엠", "슬랙",
                           "텔레그램", "부재중", "mail", "email", "message", "text", "notification", "slack", "imessage",
                           "sms", "dm"};
const tm::Words tellWords{"알려", "알랴", "알려죠", "말해", "얘기해", "확인해", "체크해", "tell me", "show me", "check my", "check for"};
const tm::Words anythingNewWords{"뭐 왔", "뭐왔", "머 왔", "머왔", "뭐 온 거", "뭐온거", "새로 온 거", "새로온거",
                                 "anything new", "안 읽은", "안읽은", "unread"};
// The space in "더 " is deliberate: that entry can only hit the lower-cased form, as the compact
// one has no white space.
const tm::Words followWords{"더 ", "더보", "더알", "더읽", "더있", "더없", "또", "나머지", "그 전", "그전", "이전", "다른 거", "more"};
const tm::Words scheduleWords{"일정", "회의", "미팅", "약속", "스케줄", "미리알림", "할 일", "할일", "캘린더",
                              "달력", "오늘 뭐 있", "오늘 뭐 해야", "calendar", "meeting", "schedule", "reminder",
                              "appointment", "agenda"};
// These take trip planning out of the schedule rule: "3일 일정 추천" contains "일 일정" and so is not read
// as a question about the user's own calendar.
const tm::Words tripPlanWords{"며칠 일정", "여행 일정", "일정 짜", "일정이면", "박 일정", "일 일정",
                              "일정으로", "일정 추천", "코스", "몇 박", "몇박"};
const tm::Words jokeWords{"농담", "재밌는 얘기", "재미있는 얘기", "웃긴 얘기", "재밌는 이야기", "웃긴 이야기",
                          "넌센스", "난센스", "아재개그", "joke", "something funny"};
// Korean entries are written without spaces to hit the compact form, so "춤 춰 줘" matches "춤춰"
// however it is spaced.
const tm::Words danceWords{"춤춰", "춤좀춰", "춤보여", "춤좀보여", "춤출래", "댄스해", "댄스보여", "dance for", "dance!"};
const tm::Words cheerWords{"응원해", "응원좀", "응원부탁", "힘내라고해", "힘좀줘", "힘나게해", "격려해", "cheer me", "cheer for me"};
const tm::Words howWords{"방법", "하는 법", "하는법", "쓰는 법", "쓰는법", "어떻게", "설정", "끄", "켜", "주소", "how to", "how do"};
const tm::Words pointerWords{"이거", "그거", "저거", "이게", "그게", "저게", "이건", "그건", "저건", "걔", "this", "that", " it"};
const tm::Words followUpWords{"왜", "어째서", "그럼", "그러면", "그래서", "언제", "몇 시", "누가", "누구", "어디", "why", "when", "who"};
const tm::Words writeWords{"다듬", "고쳐", "번역", "맞춤법", "써 줘", "써줘", "작성", "proofread", "typo", "translate", "rewrite"};
const tm::Words arrivalWords{
    "왔", "온 거", "온거", "온 게", "온게", "온 것", "새로 온", "새로온", "와?", "새 메일", "새 문자", "새 알림",
    "받은", "안 읽은", "안읽은", "몇 통", "몇통", "도착", "unread", "received", "any new", "new mail",
    "new message", "new text", "did i get", "get any", "읽어", "내용", "보여 줘", "보여줘", "누구", "read my",
    "read me", "what did", "내역", "최근", "마지막", "온 문자", "온문자", "온 메일", "온메일", "온 카톡",
    "온카톡", "온 알림", "온알림", "보낸 문자", "보낸 메일", "누가", "보여죠", "보여 죠", "뭐 와", "머 와",
    "뭐와", "머와", "latest", "last ", "who"};

// Stems for rule C, which adds 줘 or 주 itself. A strong verb makes an action even when no known
// object is named.
const tm::Words strongVerbs{"잡아", "보내", "꺼", "켜", "열어", "실행해", "종료해", "지워", "삭제해", "비워", "예약해", "답장해", "전화해"};
const tm::Words englishActions{"send ", "delete ", "turn off", "turn on", "set an alarm", "set a timer", "remind me",
                               "schedule a", "book a", "quit ", "close the"};
// These verbs need an object from the table below: "알람 맞춰 줘" is an alarm action, while "시 만들어 줘"
// is no action at all.
const tm::Words weakVerbs{"만들어", "추가해", "등록해", "넣어", "정리해", "설정해", "바꿔", "걸어", "맞춰"};
// The first group with a hit gives the kind, so "회의 알람 맞춰 줘" is an alarm and not a schedule entry.
const std::vector<std::pair<ActionKind, tm::Words>> objects{
    {ActionKind::alarm, {"알람", "타이머", "alarm", "timer"}},
    {ActionKind::schedule,
     {"일정", "회의", "미팅", "약속", "스케줄", "캘린더", "미리알림", "리마인더", "meeting", "event", "calendar",
      "reminder", "appointment"}},
    {ActionKind::send, {"메일", "문자", "메시지", "메세지", "카톡", "답장", "전화", "mail", "message", "text", "call"}},
    {ActionKind::files,
     {"파일", "캐시", "휴지통", "저장 공간", "저장공간", "용량", "다운로드", "메모리", "file", "cache", "trash"}},
    {ActionKind::apps, {"앱", "어플", "프로그램", "사파리", "크롬", "app"}},
};

// Signs of a question about general knowledge. They keep a topic such as stocks or weather from
// being read as a request for live figures.
const tm::Words generalCues{"몇 월에", "몇월에", "언제 가", "언제가", "계절", "평균", "보통", "기후", "방법",
                            "어떻게", "공부", "뜻", "차이", "이란", "원리", "추천", "좋은 곳", "좋은곳",
                            "여행지", "가기 좋", "가기좋", "how to", "best time", "when to", "difference",
                            "what is a", "recommend"};
const tm::Words englishTime{"what time is it", "time is it now"};
const tm::Words englishDay{"what day", "what date", "today's date"};
const tm::Words englishDate{"what's the date", "what is the date"};
const tm::Words nowCues{"지금", "현재", "오늘", "실시간", "요즘", "최근", "이번 주", "이번주", "내일",
                        "모레", "주말", "now", "today", "current", "latest", "tonight", "tomorrow"};
// A topic alone is not enough for a live question: it needs one of its own cues or a general word
// for now.
struct RealtimeWords {
    RealtimeKind kind;
    tm::Words topics;
    tm::Words cues;
};
const std::vector<RealtimeWords> realtimeWords{
    {RealtimeKind::money,
     {"환율", "달러", "엔화", "유로", "주가", "주식", "코스피", "코스닥", "나스닥", "비트코인", "코인", "금값",
      "exchange rate", "stock", "bitcoin", "crypto"},
     {"얼마", "시세", "올랐", "내렸", "떨어졌", "몇 원", "몇원", "how much"}},
    {RealtimeKind::weather,
     {"날씨", "기온", "비 와", "비와", "눈 와", "미세먼지", "weather", "forecast", "temperature outside"},
     {"와?", "오나", "올까", "와요", "오려나", "몇 도", "몇도", "우산"}},
    {RealtimeKind::news, {"뉴스", "속보", "헤드라인", "news", "headline"}, {"무슨 일", "무슨일", "뭐 있"}},
    {RealtimeKind::sports, {"경기 결과", "스코어", "몇 대 몇", "score", "who won"}, {"결과", "누가 이겼", "이겼어", "졌어", "who won"}},
};
// Searched from the top, so a question that names both today and tomorrow gives 0.
const std::vector<std::pair<int, tm::Words>> dayWords{
    {0, {"오늘", "today", "지금", "현재", "이번달", "이번 달"}}, {1, {"내일", "tomorrow"}}, {2, {"모레"}},
    {3, {"글피"}}, {-1, {"어제", "yesterday"}}, {-2, {"그제", "그저께"}},
};

// The two forms every rule reads: the lower-cased question and the same without white space.
struct Forms {
    // Must stay declared before compact, whose initialiser reads it.
    std::string lowered;
    std::string compact;
    explicit Forms(std::string_view text) : lowered(tm::lower(text)), compact(tm::compact(lowered)) {}

    // Rule A: the entry as it is, in either form.
    bool a(const tm::Words& words) const {
        // An entry with a space can only hit the lower-cased form, so lists read by this rule
        // often carry both spellings, such as "집중 할래" and "집중할래".
        for (const auto word : words) {
            if (tm::contains(lowered, word) || tm::contains(compact, word)) return true;
        }
        return false;
    }
    // Rule B: the entry without its white space may hit the compact form.
    bool b(const tm::Words& words) const {
        // Wider than rule A: "what time is it" also hits "whattimeisit", and one spelling of an
        // entry is enough.
        for (const auto word : words) {
            if (tm::contains(lowered, word) || tm::contains(compact, tm::compact(word))) return true;
        }
        return false;
    }
    // Rule C: a verb followed by 줘 or 주.
    bool c(const tm::Words& verbs) const {
        // The compact form lets "열어 줘" and "열어 주세요" both match the stem "열어".
        for (const auto verb : verbs) {
            const std::string v(verb);
            if (tm::contains(compact, v + "줘") || tm::contains(compact, v + "주")) return true;
        }
        return false;
    }
};

// Whether the question names an inbox source: a Korean entry anywhere in the compact form, an
// English one only as a word of the lower-cased question, so "context" and "admin" name none.
bool namesSource(const Forms& f) {
    // "미리알림" (reminders) contains "알림" (notifications), so it is taken out first; otherwise a
    // question about reminders would name an inbox source.
    const std::string compact = tm::replacingAll(f.compact, "미리알림", "");
    return std::any_of(inboxWords.begin(), inboxWords.end(), [&](std::string_view word) {
        // A first byte below 0x80 is ASCII, which marks the English entries. Reading it requires
        // that no entry is empty.
        const bool english = static_cast<unsigned char>(word.front()) < 0x80;
        return english ? tm::containsWord(f.lowered, word) : tm::contains(compact, word);
    });
}

// Applies the rules from the most specific to the most open and ends in general, so every question
// gets an intent. The previous question matters only to the inbox follow-up rule.
AssistantIntent routeAlone(std::string_view question, bool hasHistory, std::optional<std::string_view> previous) {
    const Forms f(question);
    if (f.a(focusStartWords) || f.a(focusStopWords())) return AssistantIntent::focus;
    // Stands before the schedule rule, which also knows "할 일": "할 일 다 했어?" asks for progress and
    // not for the list.
    if (f.a(progressWords) && f.a(todoWords)) return AssistantIntent::todoProgress;
    // Stands before the inbox rule, so "메일 보내 줘" is an action although it names an inbox source.
    if (actionKind(question)) return AssistantIntent::action;

    const bool writes = asksToWrite(question);
    const bool named = namesSource(f);
    // A named source needs a sign of arrival, or a request to tell that is not a how-to question.
    // A request to write or translate a mail is left to the later rules.
    if (named && (f.a(arrivalWords) || (f.a(tellWords) && !f.a(howWords))) && !writes) return AssistantIntent::inbox;

    const bool schedule = f.a(scheduleWords);
    const bool macAsked = !mactopic::asked(question).empty();
    // These words name no source, so a schedule or machine topic in the same question takes
    // precedence.
    if (f.a(anythingNewWords) && !schedule && !macAsked) return AssistantIntent::inbox;

    const std::size_t length = tm::characters(question);
    // A short follow-up stays with the inbox: "또 있어?" after "메일 왔어?" is inbox again. The previous
    // question is routed without a predecessor of its own, so the recursion goes one level deep.
    // It is the last test because it is a full routing pass.
    if (previous && length <= 20 && !schedule && !macAsked && !writes &&
        (named || f.a(followWords) || InboxQuery::sender(question, true)) &&
        routeAlone(*previous, false, std::nullopt) == AssistantIntent::inbox) {
        return AssistantIntent::inbox;
    }
    if (schedule && !writes && !f.a(tripPlanWords)) return AssistantIntent::schedule;
    if (macAsked) return AssistantIntent::mac;
    if (Calc::solve(question)) return AssistantIntent::calc;
    if (realtimeKind(question)) return AssistantIntent::realtime;
    if (f.a(jokeWords)) return AssistantIntent::joke;
    // Asking how to dance, or for a text about cheering, is not a request to perform.
    if (!writes && !f.a(howWords)) {
        if (f.a(danceWords)) return AssistantIntent::dance;
        if (f.a(cheerWords)) return AssistantIntent::cheer;
    }
    // Only without history is a bare "이거 뭐야?" vague; with history it goes on as general, since
    // earlier turns may say what is meant.
    if (!hasHistory && length <= 15 && f.a(pointerWords)) return AssistantIntent::vague;
    return AssistantIntent::general;
}

}  // namespace

// The list is static and its views point at string literals, so the reference stays valid for
// callers.
const std::vector<std::string_view>& focusStopWords() {
    static const tm::Words words{"집중 그만", "집중그만", "집중 끝", "집중끝", "집중 멈춰", "그만 집중", "stop focus"};
    return words;
}

// Keeps the result of routeAlone unless the question is short, was left open and leans on the
// previous one by a pointer or a question word. A firm result such as calc or action is never
// overridden.
AssistantIntent route(std::string_view question, bool hasHistory, std::optional<std::string_view> previous) {
    const AssistantIntent r = routeAlone(question, hasHistory, previous);
    const bool open = r == AssistantIntent::general || r == AssistantIntent::vague || r == AssistantIntent::realtime;
    if (!previous || tm::characters(question) > 20 || !open || asksToWrite(question)) return r;
    const Forms f(question);
    const bool pointer = f.b(pointerWords);
    // In a live question, words such as "몇 시" belong to the question itself: one read as realtime,
    // like "지금 몇 시야?", must not turn into an inbox question. Such a question needs a pointer word
    // to take over the earlier topic.
    const bool asksWhy = r != AssistantIntent::realtime && f.b(followUpWords);
    // Only one step back is considered, and the previous question is judged on its own words.
    switch (routeAlone(*previous, false, std::nullopt)) {
    case AssistantIntent::inbox: return pointer || asksWhy ? AssistantIntent::inbox : r;
    case AssistantIntent::schedule: return pointer || asksWhy ? AssistantIntent::schedule : r;
    case AssistantIntent::mac:
        // A how-to question keeps its own result, so "그거 어떻게 꺼?" does not become a request for
        // machine readings. Merely mentioning a machine topic is enough here, besides the pointer
        // and question words.
        if (pointer || asksWhy || mactopic::mentions(question)) return f.b(howWords) ? r : AssistantIntent::mac;
        return r;
    default: return r;
    }
}

// Needs a verb first and looks for the object afterwards, so a noun such as "메일" alone is never an
// action.
std::optional<ActionKind> actionKind(std::string_view text) {
    const Forms f(text);
    const bool strong = f.c(strongVerbs) || tm::containsAny(f.lowered, englishActions);
    const bool weak = f.c(weakVerbs);
    if (!strong && !weak) return std::nullopt;
    for (const auto& [kind, words] : objects) {
        if (f.a(words)) return kind;
    }
    // "노래 켜 줘" has a strong verb but no listed object and becomes other; a weak verb in its place
    // would give none.
    if (strong) return ActionKind::other;
    return std::nullopt;
}

bool asksToWrite(std::string_view text) {
    const std::string lowered = tm::lower(text);
    if (tm::containsAny(lowered, writeWords)) return true;
    // Eleven or more characters after the first colon count as a text handed over to work on. In
    // "회의 3:30" only two follow, so a clock time does not trigger it.
    const auto colon = lowered.find(':');
    if (colon == std::string::npos) return false;
    return tm::characters(tm::trimmedBlanks(std::string_view(lowered).substr(colon + 1))) >= 11;
}

// Clock and date questions are settled first, as they need no topic; the topic table comes last
// and yields to the general cues. The patterns are static, so they are built once, and they read
// the compact form, which is why they contain no spaces.
std::optional<RealtimeKind> realtimeKind(std::string_view text) {
    static const tm::Pattern clock("(지금|현재)(몇시|시간)|몇시(야|예요|에요|지|니|인가|일까|쯤이야|쯤이에요|인지)");
    static const tm::Pattern dateWord("(며칠|몇일|몇월|날짜|무슨요일|뭔요일|무슨날)");
    static const tm::Pattern bareDate(
        R"(^(며칠|몇일|몇월|몇월며칠|무슨요일|뭔요일|날짜)(이야|이에요|예요|이지|인가요?|일까|이니|야)?\??$)");
    const Forms f(text);
    const bool general = f.b(generalCues);
    if (clock.found(f.compact) || f.b(englishTime)) return RealtimeKind::time;
    // The offset is tested for presence and not for its value, so today's 0 counts. "내일 무슨 요일이야?"
    // has offset 1 and a date word, which makes it a date question.
    if (dayOffset(text) && (dateWord.found(f.compact) || f.b(englishDay))) return RealtimeKind::date;
    // Without a day word, the date phrase must be the whole question: "며칠이야?" passes, while a
    // longer sentence that merely contains "며칠" does not.
    if (tm::characters(f.compact) <= 12 && bareDate.found(f.compact)) return RealtimeKind::date;
    if (f.b(englishDate)) return RealtimeKind::date;
    // "요즘 주식 공부 추천" has a topic and a word for now, but "공부" ends it here, so it is not a request
    // for prices.
    if (general) return std::nullopt;
    const bool now = f.b(nowCues);
    for (const auto& entry : realtimeWords) {
        // "오늘 날씨" passes through the word for now, "달러 얼마야?" through the topic's own cue. With
        // several topics the earlier table entry wins.
        if (f.b(entry.topics) && (now || f.b(entry.cues))) return entry.kind;
    }
    return std::nullopt;
}

// None means that no day was named, which differs from 0 for today; callers must not merge the
// two.
std::optional<int> dayOffset(std::string_view text) {
    const Forms f(text);
    for (const auto& [offset, words] : dayWords) {
        if (f.a(words)) return offset;
    }
    return std::nullopt;
}

}  // namespace assistantintent

}  // namespace kettlemoor
