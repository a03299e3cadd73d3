/*
 * Finds whose messages a question asks about by trying patterns from the surest to the loosest
 * over the lower-cased text: a name with a Korean "from" ending, a name right before a word for
 * messages, and, in a follow-up only, a question that is nothing but a name and its topic
 * particle. The word lists turn down captures that are no names.
 */
#include "Kettlemoor/Assistant/InboxSender.hpp"

#include <algorithm>
#include <array>

#include "Kettlemoor/Assistant/TextMatch.hpp"

namespace kettlemoor::InboxQuery {

namespace {

constexpr std::array<std::string_view, 53> notNames{
    "최근", "최근에", "마지막", "마지막에", "받은", "새로", "새로온", "방금", "아까", "오늘", "어제",
    "가장", "제일", "그럼", "그러면", "그러니깐", "그러니까", "그니까", "무슨", "어떤", "누구", "누가",
    "누", "안읽은", "읽은", "모든", "전체", "다른", "단체", "광고", "나", "내", "저", "제",
    "우리", "혹시", "지금", "최신", "이번", "새", "온", "그", "이", "문자", "메일", "알림",
    "카톡", "메시지", "메세지", "the", "new", "my", "any"};

constexpr std::array<std::string_view, 16> kindWords{
    "문자", "메시지", "메세지", "sms", "imessage", "text", "메일", "mail",
    "알림", "카톡", "카카오톡", "슬랙", "텔레그램", "디엠", "notification", "slack"};

bool notName(std::string_view name) { return std::find(notNames.begin(), notNames.end(), name) != notNames.end(); }

}  // namespace

std::optional<Sender> sender(std::string_view question, bool follow) {
    // The name is captured lazily so that the honorific stays out of it: "민수님한테" gives "민수", not
    // "민수님".
    static const textmatch::Pattern from(
        R"((?:^|\s)([가-힣a-z0-9]{1,12}?)\s*(?:님)?\s*(?:한테서|한테|에게서|에게|으로부터|로부터|이 보낸|가 보낸))");
    static const textmatch::Pattern before(R"((?:^|\s)([가-힣a-z]{2,12}?)\s*(?:님\s*)?(?:문자|메시지|메세지|메일|카톡|이메일))");
    static const textmatch::Pattern bare(R"(^\s*([가-힣a-z]{2,12}?)\s*(?:은|는)\s*\??\s*$)");

    const std::string lowered = textmatch::lower(question);
    const std::pair<const textmatch::Pattern*, bool> named[]{{&from, true}, {&before, false}};
    for (const auto& [pattern, strict] : named) {
        const auto match = pattern->first(lowered);
        // A rejected capture moves on to the next pattern, not to a later match of the same one.
        if (match && !notName(*match->groups[1])) return Sender{*match->groups[1], strict};
    }
    if (!follow) return std::nullopt;
    const auto match = bare.first(lowered);
    if (!match) return std::nullopt;
    const std::string& name = *match->groups[1];
    // "슬랙은?" as a follow-up asks about a kind of message, not about a sender.
    if (notName(name) || std::find(kindWords.begin(), kindWords.end(), name) != kindWords.end()) return std::nullopt;
    return Sender{name, false};
}

}  // namespace kettlemoor::InboxQuery
