/*
 * Turns a nudge into the sentences the character may say. Visiting the variant picks a table of
 * Korean keys, filled() localises each key in both speech levels with the nudge's values, and
 * templates() keeps one level and adds any place or brief. lineKey() and lineValues() serve the
 * other route, the user's own wording, by giving the slot key and the values under Korean
 * placeholder names.
 */
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"

#include <array>
#include <string_view>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

// Joins several lambdas into one visitor, so that std::visit picks the lambda by the type of the
// alternative held.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// The Korean keys of one pair, casual first.
struct Keys {
    std::string_view casual;
    std::string_view polite;
};

// Every pair of the keys with the same values put in.
template <std::size_t N, class... Values>
std::vector<Nudge::LinePair> filled(const std::array<Keys, N>& keys, const Values&... values) {
    // The same values go to the casual and the polite key in the same order, so within one table
    // all keys must take their arguments in one order and of one type.
    std::vector<Nudge::LinePair> pairs;
    for (const auto& key : keys) pairs.push_back({L(key.casual, values...), L(key.polite, values...)});
    return pairs;
}

// Each %lld needs a long long, which is why templatePairs() widens the int fields before passing
// them on.
constexpr std::array<Keys, 3> batteryLines{{
    {"배터리가 %lld%밖에 안 남았어. 충전기 꽂아 줘!", "배터리가 %lld% 남았어요. 충전기를 꽂아 주세요."},
    {"배터리 %lld% 남았어. 꺼지기 전에 충전해 줘!", "배터리가 %lld%뿐이에요. 꺼지기 전에 충전해 주세요."},
    {"배터리가 %lld%야. 충전기 어디 있어?", "배터리가 %lld%예요. 충전기를 연결해 주세요."},
}};

constexpr std::array<Keys, 3> taskDoneLines{{
    {"%lld분 동안 바빴던 일이 끝난 것 같아.", "%lld분 동안 바빴던 작업이 끝난 것 같아요."},
    {"%lld분 동안 돌던 일, 끝난 것 같아. 확인해 봐!", "%lld분 동안 돌던 작업이 끝난 것 같아요. 확인해 보세요."},
    {"컴퓨터가 이제 조용해졌어. %lld분 걸린 일이 끝났나 봐.", "컴퓨터가 이제 조용해졌어요. %lld분 걸린 작업이 끝났나 봐요."},
}};

// The program name is the sole argument, and with a single pair this kind offers no variety of
// wording.
constexpr std::array<Keys, 1> runawayLines{{
    {"%@이(가) 몇 분째 CPU를 많이 써. 클리너에서 볼래?", "%@이(가) 몇 분째 CPU를 많이 써요. 클리너에서 확인해 보세요."},
}};

// The first pair names the minutes before the title, the others the title first.
constexpr std::array<Keys, 1> calendarMinutesFirst{{
    {"%lld분 뒤에 '%@' 있어.", "%lld분 뒤에 '%@' 일정이 있어요."},
}};
// These keys take the title and then the minutes, the reverse of calendarMinutesFirst. Moving a
// pair between the two tables would put the values in the wrong places.
constexpr std::array<Keys, 2> calendarTitleFirst{{
    {"'%@'까지 %lld분 남았어. 준비하자!", "'%@'까지 %lld분 남았어요. 준비해요."},
    {"곧 '%@' 시간이야. %lld분 뒤에 시작해.", "곧 '%@' 시간이에요. %lld분 뒤에 시작해요."},
}};

constexpr std::array<Keys, 3> reminderLines{{
    {"곧 '%@' 할 시간이야.", "곧 '%@' 할 시간이에요."},
    {"'%@' 잊지 마!", "'%@' 잊지 마세요."},
    {"미리알림이야: '%@'", "미리알림이에요: '%@'"},
}};

// The %@ follows the full stop without a space because sendersSuffix() brings its own leading
// space, or nothing at all.
constexpr std::array<Keys, 3> mailLines{{
    {"새 메일 %lld통 왔어.%@", "새 메일이 %lld통 왔어요.%@"},
    {"메일 %lld통 도착!%@", "메일이 %lld통 도착했어요.%@"},
    {"메일함에 새 메일 %lld통 있어.%@", "메일함에 새 메일이 %lld통 있어요.%@"},
}};

constexpr std::array<Keys, 3> morningLines{{
    {"좋은 아침! 오늘도 같이 힘내자.", "좋은 아침이에요. 오늘도 같이 힘내요."},
    {"출근했구나! 오늘 하루도 잘 부탁해.", "출근하셨네요. 오늘 하루도 잘 부탁드려요."},
    {"왔구나! 물 한 잔 마시고 시작하자.", "오셨어요? 물 한 잔 마시고 시작해요."},
}};

constexpr std::array<Keys, 3> leaveLines{{
    {"%lld분 뒤면 퇴근이야! 조금만 더 힘내.", "%lld분 뒤면 퇴근이에요. 조금만 더 힘내요."},
    {"퇴근까지 %lld분 남았어. 마무리하자!", "퇴근까지 %lld분 남았어요. 마무리해요."},
    {"곧 퇴근이야. %lld분만 더 버티자!", "곧 퇴근이에요. %lld분만 더 힘내요."},
}};

constexpr std::array<Keys, 3> hotLines{{
    {"컴퓨터가 뜨거워. 무거운 일은 잠깐 쉬어 가자.", "컴퓨터가 뜨거워요. 무거운 작업은 잠깐 쉬어 가요."},
    {"컴퓨터가 후끈후끈해. 창 몇 개 닫아 볼까?", "컴퓨터가 많이 뜨거워요. 창 몇 개를 닫아 보는 건 어때요?"},
    {"열이 나서 컴퓨터가 속도를 줄였어. 잠깐 쉬게 해 주자.", "열이 나서 컴퓨터가 속도를 줄였어요. 잠깐 쉬게 해 주세요."},
}};

constexpr std::array<Keys, 3> lunchLines{{
    {"점심시간이야! 맛있는 거 먹고 와.", "점심시간이에요. 맛있는 거 드시고 오세요."},
    {"배고프지? 밥 먹고 하자!", "배고프시죠? 식사하고 하세요."},
    {"냠냠, 점심 먹을 시간이야.", "냠냠, 점심 드실 시간이에요."},
}};

// Empty without senders, else a space and the senders joined with ", ".
std::string sendersSuffix(const std::vector<std::string>& senders) {
    // The first sender gets a space, later ones a comma: {"A", "B"} gives " A, B", so a mail line
    // ends "왔어. A, B".
    std::string suffix;
    for (const auto& sender : senders) suffix += (suffix.empty() ? " " : ", ") + sender;
    return suffix;
}

}  // namespace

std::string Nudge::lineKey() const {
    // Indexed by the position of the alternative in kind, so the order here must follow the
    // variant's. Adding or moving an alternative means changing this list too; at() throws if the
    // index runs past its end.
    static constexpr std::array<std::string_view, 10> names = {
        "batteryLow", "taskDone", "runaway", "calendar", "reminder", "mail", "morning", "leave", "hot", "lunch",
    };
    return "nudge." + std::string(names.at(kind.index()));
}

std::map<std::string, std::string> Nudge::lineValues() const {
    using Values = std::map<std::string, std::string>;
    // Overload resolution prefers the lambdas naming a type. Runaway, Mail, Morning, Hot and Lunch
    // fall to the generic one and give no values, so placeholders in the user's own text for them
    // stay unfilled.
    return std::visit(Overloaded{
                          [](const BatteryLow& n) { return Values{{"배터리", std::to_string(n.percent)}}; },
                          [](const TaskDone& n) { return Values{{"분", std::to_string(n.minutes)}}; },
                          [](const Calendar& n) {
                              return Values{{"제목", n.title}, {"분", std::to_string(n.minutes)}};
                          },
                          [](const Reminder& n) { return Values{{"제목", n.title}}; },
                          [](const Leave& n) { return Values{{"분", std::to_string(n.minutes)}}; },
                          [](const auto&) { return Values{}; },
                      },
                      kind);
}

std::vector<Nudge::LinePair> Nudge::templatePairs() const {
    // There is no generic fallback here, so a new kind does not compile until it is given its
    // lines.
    return std::visit(Overloaded{
                          [](const BatteryLow& n) { return filled(batteryLines, static_cast<long long>(n.percent)); },
                          [](const TaskDone& n) { return filled(taskDoneLines, static_cast<long long>(n.minutes)); },
                          [](const Runaway& n) { return filled(runawayLines, n.program); },
                          [](const Calendar& n) {
                              // Calendar lines come from two tables because their argument orders
                              // differ; the result is one pair with the minutes first, then two
                              // with the title first.
                              auto pairs = filled(calendarMinutesFirst, static_cast<long long>(n.minutes), n.title);
                              for (auto& pair : filled(calendarTitleFirst, n.title, static_cast<long long>(n.minutes)))
                                  pairs.push_back(std::move(pair));
                              return pairs;
                          },
                          [](const Reminder& n) { return filled(reminderLines, n.title); },
                          [](const Mail& n) {
                              return filled(mailLines, static_cast<long long>(n.count), sendersSuffix(n.senders));
                          },
                          [](const Morning&) { return filled(morningLines); },
                          [](const Leave& n) { return filled(leaveLines, static_cast<long long>(n.minutes)); },
                          [](const Hot&) { return filled(hotLines); },
                          [](const Lunch&) { return filled(lunchLines); },
                      },
                      kind);
}

std::vector<std::string> Nudge::templates(bool polite) const {
    // Holds the optional second line. kind is a single alternative, so at most one of the two
    // conditions below can set it.
    std::string extra;
    if (const auto* calendar = std::get_if<Calendar>(&kind); calendar && !calendar->place.empty())
        extra = "\n" + L("장소: %@", calendar->place);
    if (const auto* morning = std::get_if<Morning>(&kind); morning && !morning->brief.empty())
        extra = "\n" + morning->brief;
    std::vector<std::string> lines;
    // The same addition follows every candidate, so whichever line is chosen still carries the
    // place or the brief.
    for (const auto& pair : templatePairs()) lines.push_back((polite ? pair.polite : pair.casual) + extra);
    return lines;
}

}  // namespace kettlemoor
