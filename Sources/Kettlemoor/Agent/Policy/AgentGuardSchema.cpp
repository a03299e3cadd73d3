/*
 * Checks whether an action's fields make sense and whether the day's allowance for its kind is
 * used up. schema finds which alternative the action's variant holds, lets a Problems value gather
 * message texts, and turns each text into a blocking concern, so several faults can be reported at
 * once. An alternative without a branch gives no schema concerns. caps works apart from this, on
 * the kind and the counts alone; it only reads the counts.
 */
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AgentGuard {

namespace {

using textmatch::Pattern;
using T = AgentActionType;

// In Unicode scalars.
constexpr std::size_t longestAddress = 2000;

bool isMail(std::string_view address) {
    static const Pattern shape(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}$)");
    return shape.found(address);
}

bool isPhone(std::string_view address) {
    // After an optional plus come 8 to 20 characters that begin and end with a digit:
    // "010-1234-5678" passes with 13, "112" is too short.
    static const Pattern shape(R"(^\+?[0-9][0-9 \-]{6,18}[0-9]$)");
    return shape.found(address);
}

struct Problems {
    AgentDate upper;
    std::vector<std::string> texts;

    void add(const std::string& text, const std::string& after = {}) { texts.push_back(text + after); }
    // Past, or further than 400 days ahead; at most one of the two.
    void when(AgentDate date, AgentDate notBefore) {
        // Both ends are allowed: a date equal to notBefore or to upper adds nothing.
        if (date < notBefore) {
            add(tessel::L("이미 지난 날짜예요"));
        } else if (date > upper) {
            add(tessel::L("400일보다 먼 날짜예요"));
        }
    }
    void mail(const MailDraft& draft) {
        if (draft.to.empty()) add(tessel::L("받는 사람이 없어요"));
        for (const auto* list : {&draft.to, &draft.cc})
            for (const auto& r : *list)
                if (!isMail(r.address)) add(tessel::L("메일 주소 모양이 아니에요: "), r.address);
    }
    void message(const std::vector<Recipient>& to) {
        if (to.empty()) return add(tessel::L("받는 사람이 없어요"));
        for (const auto& r : to)
            if (!isMail(r.address) && !isPhone(r.address)) add(tessel::L("메일 주소나 전화번호가 아니에요: "), r.address);
    }
    // The first of the tricks the approval card's address look finds, else an address too long
    // to be looked over.
    void address(const std::string& address) {
        const auto scan = ActionCopy::scanURL(address);
        if (scan.hidden) {
            add(tessel::L("주소에 보이지 않는 제어 문자(글자 방향 바꾸기 등)가 있어서 하지 않아요"));
        } else if (scan.encodedHost) {
            add(tessel::L("사이트 이름이 %로 감춰져 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요"));
        } else if (scan.oddAuthority) {
            // This finding carries its own message, so it is added as it stands.
            texts.push_back(*scan.oddAuthority);
        } else if (tessel::text::codePoints(address).size() > longestAddress) {
            // Exactly 2,000 scalars still pass. The count is of code points, so a Hangul syllable
            // counts once and not as its three UTF-8 bytes.
            add(tessel::L("주소가 2,000자를 넘어서 확인할 수 없어 하지 않아요"));
        }
    }
    void web(const WebStep& step) {
        if (step.kind == WebStep::Kind::open) address(step.pageURL);
        // The value is optional, so it is tested before it is dereferenced; a click without one
        // adds nothing here.
        if (step.kind == WebStep::Kind::click && step.value) address(*step.value);
    }
};

}  // namespace

// The counts hold what is already done, hence >=: once counts.sends equals mostSends, the next
// send is refused. Kinds that reach the default have no cap.
std::vector<Concern> caps(AgentActionType type, const Counts& counts) {
    bool over = false;
    switch (type) {
        case T::eventAdd:
        case T::reminderAdd:
        case T::reminderDone: over = counts.writes >= mostWrites; break;
        case T::mailSend:
        case T::mailReply:
        case T::messageSend: over = counts.sends >= mostSends; break;
        case T::goalCreate: over = counts.goals >= mostGoals; break;
        default: break;
    }
    if (!over) return {};
    return {{Concern::Kind::cap, tessel::L("오늘 할 수 있는 만큼 다 했어요. 내일 다시 할게요"), true}};
}

std::vector<Concern> schema(const AgentAction& action, AgentDate now,
                            const std::function<bool(std::string_view)>& knownAirport) {
    // 34,560,000 seconds are 400 days of 86,400 seconds, counted from now even where the lower
    // bound is the start of the day.
    Problems problems{now + std::chrono::seconds(34'560'000), {}};
    if (const auto* event = std::get_if<AgentAction::EventAdd>(&action.value)) {
        problems.when(event->draft.start, now);
        // An event of zero length is refused too, with the same message.
        if (event->draft.end <= event->draft.start) problems.add(tessel::L("끝나는 시간이 시작보다 앞이에요"));
    } else if (const auto* reminder = std::get_if<AgentAction::ReminderAdd>(&action.value)) {
        if (reminder->draft.due) problems.when(*reminder->draft.due, now);
    } else if (const auto* mail = std::get_if<AgentAction::MailSend>(&action.value)) {
        problems.mail(mail->draft);
    } else if (const auto* reply = std::get_if<AgentAction::MailReply>(&action.value)) {
        problems.mail(reply->draft);
    } else if (const auto* prepare = std::get_if<AgentAction::MessagePrepare>(&action.value)) {
        problems.message(prepare->to);
    } else if (const auto* send = std::get_if<AgentAction::MessageSend>(&action.value)) {
        problems.message(send->to);
    } else if (const auto* flight = std::get_if<AgentAction::FlightSearch>(&action.value)) {
        // The shape is tested first, so knownAirport is asked only about three capital letters;
        // "icn" is reported as unknown. The function must not be empty, since calling an empty
        // std::function throws.
        static const Pattern code("^[A-Z]{3}$");
        const auto& query = flight->query;
        for (const auto* airport : {&query.from, &query.to})
            if (!code.found(*airport) || !knownAirport(*airport)) problems.add(tessel::L("모르는 공항 코드예요: "), *airport);
        if (query.from == query.to) problems.add(tessel::L("출발지와 도착지가 같아요"));
        // Flights are measured from the start of today: at 15:00 a departure dated today at
        // midnight would otherwise count as past.
        const auto today = startOfDay(now);
        problems.when(query.depart, today);
        if (query.returnDate) {
            problems.when(*query.returnDate, today);
            // Returning on the day of departure is allowed; only an earlier date is reported.
            if (*query.returnDate < query.depart) problems.add(tessel::L("돌아오는 날이 가는 날보다 앞이에요"));
        }
        if (query.adults < 1 || query.adults > 9) problems.add(tessel::L("인원은 1명에서 9명까지예요"));
    } else if (const auto* goal = std::get_if<AgentAction::GoalCreate>(&action.value)) {
        if (goal->goal.everyMinutes < 60) problems.add(tessel::L("맡긴 일은 60분보다 자주 확인할 수 없어요"));
    } else if (const auto* web = std::get_if<AgentAction::Web>(&action.value)) {
        problems.web(web->step);
    }
    std::vector<Concern> concerns;
    for (auto& text : problems.texts) concerns.push_back({Concern::Kind::schema, std::move(text), true});
    return concerns;
}

}  // namespace kettlemoor::AgentGuard
