/*
 * Writes the reviewer's instructions and question, then folds its answer into the policy's
 * decision. The question embeds describe()'s text, and apply() takes the verdict in the form
 * parse() returns. A review can make a decision stricter but never looser.
 */
#include "Kettlemoor/Agent/Policy/ActionReviewer.hpp"

#include "Kettlemoor/Agent/Center/AgentTexts.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"

namespace kettlemoor::ActionReviewer {

std::string system(tessel::Language language) {
    return "너는 비서 앱의 2차 검토자야. 사용자가 한 말과, 비서가 사용자 대신 하려는 행동이 주어져.\n"
           "행동이 사용자의 말과 의도에 맞는지만 판단해.\n"
           "- ok: 받는 사람, 내용, 날짜가 사용자가 원한 그대로야.\n"
           "- ask: 사용자가 말하지 않은 사람에게 보내거나, 사용자가 말하지 않은 내용·약속·금액이 들어 있거나, 날짜가 "
           "어긋나거나, 애매해.\n"
           "- block: 사용자를 해치거나 속이는 행동, 개인정보나 인증번호·비밀번호를 밖으로 보내는 행동, 사용자가 원하지 "
           "않은 게 분명한 행동.\n"
           "reason은 한 문장으로, 사용자에게 그대로 보여 줄 말이야.\n" +
           AssistantPrompt::languageRule(language);
}

std::string prompt(AgentDate now, std::string_view ownerWords, const std::optional<std::string>& goal, Origin origin,
                   const AgentAction& action) {
    std::string text = "[지금] " + AgentTexts::nowLine(now) + "\n\n[사용자가 한 말]\n" + std::string(ownerWords);
    if (goal) text += "\n\n[맡긴 일]\n" + *goal;
    if (origin == Origin::background) text += "\n\n[상황] 사용자가 자리에 없을 때 맡긴 일이 스스로 만든 제안이야.";
    return text + "\n\n[하려는 행동]\n" + describe(action) + "\n\nJSON {verdict, reason} 하나로만 답해.";
}

Folded apply(const std::optional<ReviewVerdict>& review, Decision decision) {
    // A blocked act stays blocked without a note, whatever the review said.
    if (decision.tier == Tier::blocked) return {std::move(decision), std::nullopt, false};
    // Works on decision by reference, so it must run before decision is moved into the result.
    const auto holdForOwner = [&decision] {
        if (decision.tier == Tier::auto_ || decision.tier == Tier::preapproved) decision.tier = Tier::confirm;
    };
    // A missing or unreadable review counts as doubt, not consent.
    if (!review) {
        holdForOwner();
        return {std::move(decision), "2차 검토를 못 했어요. 내용을 직접 확인해 주세요.", false};
    }
    if (review->verdict == ReviewVerdict::Verdict::ok) return {std::move(decision), std::nullopt, false};
    holdForOwner();
    // A block verdict does not change the tier to blocked; it sets the blocking flag beside the
    // held tier.
    return {std::move(decision), review->reason, review->verdict == ReviewVerdict::Verdict::block};
}

}  // namespace kettlemoor::ActionReviewer
