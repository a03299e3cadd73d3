// Agent/Policy holds the approval policy, tool rules, content guards, the second reading.
#include "Kettlemoor/Agent/Policy/ActionReviewer.hpp"

#include <QUrl>

#include <unicode/smpdtfmt.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::ActionReviewer {

using nlohmann::json;

namespace {

// Fixed to Korean whatever the program's language, because the description around it is Korean.
// NativeSummary::when follows the program's locale instead.
std::string when(AgentDate date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("M월 d일 (E) a h:mm"), icu::Locale("ko_KR"), status);
    // If ICU cannot build the formatter, the ISO date still tells the reviewer when the act takes
    // place.
    if (U_FAILURE(status)) return isoDate(date);
    icu::UnicodeString text;
    format.format(static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count()), text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

// Puts the origin of an address into words, so the reviewer can weigh it next to the recipient.
// There is no default case; the empty text after the switch is reached only by a value outside the
// enum.
std::string_view phrase(Provenance provenance) {
    switch (provenance) {
        case Provenance::ownerWords: return "사용자가 직접 쓴 주소";
        case Provenance::contact: return "사용자가 말한 이름의 연락처";
        case Provenance::pointedMail: return "사용자가 가리킨 메일의 보낸 사람";
        case Provenance::ownerProfile: return "사용자가 기억시킨 정보";
        case Provenance::untrusted: return "받은 메일이나 웹에서 나온 주소";
    }
    return "";
}

std::string domain(const std::string& address) {
    std::string last;
    std::size_t start = 0;
    for (;;) {
        const auto at = address.find('@', start);
        const std::string piece = address.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) last = piece;
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return last.empty() ? "?" : last;
}

// One entry reads like "Kim (@example.com, 사용자가 직접 쓴 주소)", with entries joined by commas; a
// missing name is spelled out rather than left blank.
std::string people(const std::vector<Recipient>& list) {
    std::string text;
    for (const auto& r : list) {
        if (!text.empty()) text += ", ";
        text += r.name.value_or("(이름 없음)") + " (@" + domain(r.address) + ", " + std::string(phrase(r.provenance)) + ")";
    }
    return text;
}

// The subject and body go in unshortened, so the reviewer judges the whole text that would be
// sent.
std::string mail(const MailDraft& draft) {
    std::string text = "메일 보내기\n받는 사람: " + people(draft.to);
    if (!draft.cc.empty()) text += "\n참조: " + people(draft.cc);
    return text + "\n제목: " + draft.subject + "\n본문:\n" + draft.body;
}

// std::visit needs an overload for each alternative of the action, so a new kind of act does not
// compile until it is described here.
struct Describer {
    std::string operator()(const AgentAction::EventAdd& a) const {
        std::string text = "일정 추가: " + a.draft.title + ", " + when(a.draft.start) + "~" + when(a.draft.end);
        if (a.draft.location) text += ", " + *a.draft.location;
        return text;
    }
    std::string operator()(const AgentAction::ReminderAdd& a) const {
        std::string text = "미리알림 추가: " + a.draft.title;
        if (a.draft.due) text += ", " + when(*a.draft.due);
        return text;
    }
    std::string operator()(const AgentAction::ReminderDone& a) const { return "미리알림 완료 처리: " + a.title; }
    std::string operator()(const AgentAction::MailSend& a) const { return mail(a.draft); }
    std::string operator()(const AgentAction::MailReply& a) const { return mail(a.draft); }
    std::string operator()(const AgentAction::MessagePrepare& a) const {
        return "문자 준비\n받는 사람: " + people(a.to) + "\n내용: " + a.body;
    }
    std::string operator()(const AgentAction::KakaoPrepare& a) const { return "카카오톡 메시지 준비\n내용: " + a.body; }
    std::string operator()(const AgentAction::ShopSearch& a) const { return "상품 찾기: " + a.query; }
    std::string operator()(const AgentAction::FlightSearch& a) const {
        return "항공권 찾기: " + a.query.from + "→" + a.query.to;
    }
    std::string operator()(const AgentAction::GoalCreate& a) const {
        // A goal that is not a PriceWatch is read as an AgentGoal below; std::get would throw for
        // any other alternative.
        if (const auto* watch = std::get_if<PriceWatch>(&a.goal.kind)) {
            std::string text = "맡긴 일 만들기: '" + watch->query + "' 가격 지켜보기";
            // The target is optional; 30000 adds ", 30000원 이하면 알림", and without one the line ends
            // after the watch itself.
            if (watch->target) text += ", " + std::to_string(*watch->target) + "원 이하면 알림";
            return text;
        }
        return "맡긴 일 만들기: " + std::get<AgentGoal>(a.goal.kind).prompt + ", " + std::to_string(a.goal.everyMinutes) +
               "분마다";
    }
    std::string operator()(const AgentAction::MemoryAdd& a) const { return "기억하기: " + a.key + " = " + a.value; }
    std::string operator()(const AgentAction::Undo&) const { return "되돌리기"; }
    std::string operator()(const AgentAction::MessageSend& a) const {
        return "문자 보내기\n받는 사람: " + people(a.to) + "\n내용: " + a.body;
    }
    std::string operator()(const AgentAction::Web& a) const {
        const auto& step = a.step;
        std::string text = "웹 브라우저에서 " + std::string(rawValue(step.kind)) + ": ";
        // Opening a page shows the full address, since the address is the act. Other steps name
        // the element and only the host it is on.
        if (step.kind == WebStep::Kind::open) {
            text += "주소: " + step.pageURL;
        } else {
            const QUrl url(QString::fromStdString(step.pageURL), QUrl::StrictMode);
            const auto host = url.isValid() ? url.host().toStdString() : "";
            // An address that does not parse strictly, or has no host, is shown as it stands, so
            // the place is not left blank.
            text += "'" + step.label + "' (" + (host.empty() ? step.pageURL : host) + ")";
        }
        // For a click the value is described as where it leads, for other steps as the text to
        // enter.
        if (step.value) text += (step.kind == WebStep::Kind::click ? "\n이동할 곳: " : "\n입력할 값: ") + *step.value;
        // An unset submit counts as false.
        if (step.submit.value_or(false)) text += "\n입력 후 Enter로 제출";
        return text + "\n이유: " + step.why;
    }
};

}  // namespace

std::string describe(const AgentAction& action) { return std::visit(Describer{}, action.value); }

// Built once and returned by reference. The three verdict words must stay the same as those
// parse() accepts.
const json& schema() {
    static const json answer = {
        {"type", "object"},
        {"properties",
         {{"verdict", {{"type", "string"}, {"enum", json::array({"ok", "ask", "block"})}}}, {"reason", {{"type", "string"}}}}},
        {"required", json::array({"verdict", "reason"})},
    };
    return answer;
}

// Strict about the verdict and lenient about the reason. None means there is no usable review,
// which apply() answers by holding the act for the owner.
std::optional<ReviewVerdict> parse(const json& answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto verdict = answer.find("verdict");
    if (verdict == answer.end() || !verdict->is_string()) return std::nullopt;
    // get_ref throws on a type mismatch, so the is_string check above has to come first.
    const auto& text = verdict->get_ref<const std::string&>();
    using V = ReviewVerdict::Verdict;
    // The match is exact: "OK" or "ok " is not a verdict and gives none.
    const std::optional<V> read = text == "ok" ? std::optional(V::ok)
                                  : text == "ask" ? std::optional(V::ask)
                                  : text == "block" ? std::optional(V::block)
                                                    : std::nullopt;
    if (!read) return std::nullopt;
    const auto reason = answer.find("reason");
    // A missing or non-string reason becomes empty text and does not void the verdict.
    return ReviewVerdict{*read, reason != answer.end() && reason->is_string() ? tessel::text::trimmed(reason->get<std::string>()) : ""};
}

}  // namespace kettlemoor::ActionReviewer
