/*
 * Draws the card's last line from the state it is in, and the approve button while it is still a
 * proposal. footer() tests the state's alternatives one after another and returns at the first
 * match. approveButton() and primaryTitle() work as a pair: when the reviewer blocked the act, the
 * first press only arms the shared state, the title then asks to go on anyway, and the second
 * press approves. Other presses just call the callbacks given to the constructor; nothing here
 * changes the card's state itself.
 */
#include <algorithm>

#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/CardLine.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

View smallButton(const std::string& title, std::function<void()> action, const char* id) {
    return Button(title, std::move(action)).controlSize(ControlSize::small).id(id);
}

View plainLine(const std::string& text, const Color& color) { return cardline::wrapping(text, 11, color); }

}  // namespace

View AgentCardView::footer(AgentDate now, const AgentCardSources& sources) const {
    const auto& state = card.state.value;
    if (std::holds_alternative<CardState::Proposed>(state)) {
        // A blocked act returns before any button is built, so it can be neither approved nor
        // cancelled from the card.
        if (card.decision.tier == Tier::blocked) return plainLine(L("이 일은 안전을 위해 하지 않아요"), Color::red);
        return HStack(6, Alignment::center,
                      {
                          approveButton(sources),
                          smallButton(L("취소"), onCancel, cancelID),
                          Spacer(0),
                          Text(ActionCopy::expiry(card.expiresAt, now))
                              .font(Font::system(9))
                              .foregroundColor(Color::secondary),
                      });
    }
    // Approved and Running look alike. countingDown picks the wording and adds a stop button,
    // which uses the same callback and id as cancelling a proposal.
    if (std::holds_alternative<CardState::Approved>(state) || std::holds_alternative<CardState::Running>(state))
        return HStack(6, Alignment::center,
                      {
                          ProgressView().controlSize(ControlSize::small),
                          Text(countingDown ? L("10초 뒤에 보내요") : L("하는 중이에요")).font(Font::system(11)),
                          when(countingDown, [&] { return smallButton(L("보내지 않기"), onCancel, cancelID); }),
                      });
    // The undo button appears only when the owner of the card passed undoable; Done alone does not
    // offer it.
    if (const auto* done = std::get_if<CardState::Done>(&state))
        return HStack(6, Alignment::center,
                      {
                          cardline::symbolLine("checkmark.circle.fill", done->summary, 11, Color::green),
                          when(undoable, [&] { return smallButton(L("되돌리기"), onUndo, undoID); }),
                      });
    if (const auto* failed = std::get_if<CardState::Failed>(&state))
        return cardline::symbolLine("xmark.octagon", failed->reason, 11, Color::red);
    if (const auto* unknown = std::get_if<CardState::Unknown>(&state))
        return cardline::symbolLine("questionmark.circle", unknown->reason, 11, Color::warn);
    if (std::holds_alternative<CardState::Cancelled>(state)) return plainLine(L("취소했어요"), Color::secondary);
    // Reached when no test above matched, so a newly added state would read as expired until it
    // gets its own branch.
    return plainLine(L("시간이 지나서 취소됐어요. 다시 부탁해 주세요"), Color::secondary);
}

View AgentCardView::approveButton(const AgentCardSources& sources) const {
    const auto all = card.action.recipients();
    // One untrusted recipient is enough to disable the button; an act without recipients gives
    // false.
    const bool untrusted = std::any_of(all.begin(), all.end(),
                                       [](const Recipient& r) { return r.provenance == Provenance::untrusted; });
    // The closure copies what it needs instead of holding the view. blocked is fixed at the time
    // of drawing, while armed is read through the shared state at each press: blocked and unarmed
    // arms it, blocked and armed approves, and an unblocked act approves at once.
    auto press = [state = state_, blocked = reviewerBlocked(), approve = onApprove] {
        if (blocked && !state->armed)
            state->armed = true;
        else
            approve();
    };
    return Button(primaryTitle(), press, ButtonStyles::borderedProminent)
        .controlSize(ControlSize::small)
        .id(approveID)
        .disabled(untrusted || lacksPhone(sources));
}

std::string AgentCardView::primaryTitle() const {
    // Uses the same two conditions as the press in approveButton, so the changed title appears
    // exactly when the next press would approve a blocked act.
    if (state_->armed && reviewerBlocked()) return L("그래도 진행");
    switch (card.action.type()) {
        case AgentActionType::eventAdd:
        case AgentActionType::reminderAdd:
        case AgentActionType::goalCreate: return L("만들기");
        case AgentActionType::reminderDone: return L("완료로 표시");
        case AgentActionType::mailSend:
        case AgentActionType::mailReply: {
            // The type says the action holds one of these two, so when send is null reply is not,
            // and it can be dereferenced. Without an account the act opens a compose window, and
            // the title says so.
            const auto* send = std::get_if<AgentAction::MailSend>(&card.action.value);
            const auto* reply = std::get_if<AgentAction::MailReply>(&card.action.value);
            const auto& account = send ? send->draft.accountID : reply->draft.accountID;
            return account ? L("보내기") : L("쓰기 창 열기");
        }
        case AgentActionType::messageSend: return L("보내기");
        case AgentActionType::messagePrepare:
        case AgentActionType::kakaoPrepare: return L("준비하기");
        case AgentActionType::shopSearch:
        case AgentActionType::flightSearch: return L("찾아보기");
        case AgentActionType::memoryAdd: return L("기억하기");
        case AgentActionType::undo: return L("되돌리기");
        // There is no default label, so compilers that check enum switches can point out a new
        // type. Web steps leave the switch because their title depends on the kind of step.
        case AgentActionType::webStep: break;
    }
    // std::get throws unless the action is a web step, so every other type has to return inside
    // the switch.
    return webVerb(std::get<AgentAction::Web>(card.action.value).step.kind);
}

}  // namespace kettlemoor
