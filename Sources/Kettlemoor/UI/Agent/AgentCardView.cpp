/*
 * Assembles the whole approval card and holds the wording and symbols chosen by action type.
 * body() stacks the header, the details, the concerns, the reviewer's line and the footer, in that
 * order, and passes one AgentCardSources to both details and footer. reviewerBlocked() is the one
 * test of the reviewer's verdict that the line's colour, the button's title and its press rely on.
 * Links pressed without a caller's own handler go through openInBrowser, which lets only https
 * addresses on.
 */
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"
#include "Kettlemoor/UI/Agent/CardLine.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// An empty callback is replaced by one that does nothing, because calling an empty std::function
// throws; the buttons can then call theirs without checking. Only onOpen gets a working default,
// the browser.
AgentCardView::AgentCardView(FrozenAction card, bool countingDown, bool undoable, Action onApprove, Action onCancel,
                             Action onUndo, Retype onRetype, Open onOpen)
    : card(std::move(card)),
      countingDown(countingDown),
      undoable(undoable),
      onApprove(onApprove ? std::move(onApprove) : [] {}),
      onCancel(onCancel ? std::move(onCancel) : [] {}),
      onUndo(onUndo ? std::move(onUndo) : [] {}),
      onRetype(onRetype ? std::move(onRetype) : [](int, const std::string&) {}),
      onOpen(onOpen ? std::move(onOpen) : openInBrowser) {}

// Takes the time once and passes it down, so the expiry text in the footer is measured from the
// moment of drawing. The other overload lets a caller choose the time and the sources.
View AgentCardView::body() const { return body(std::chrono::system_clock::now()); }

View AgentCardView::body(AgentDate now, const AgentCardSources& sources) const {
    std::vector<View> column{header()};
    // The loop keeps the returned vector alive while it runs, so its lines can be moved out
    // instead of copied.
    for (auto& line : details(sources)) column.push_back(std::move(line));
    // The id comes from the concern's text, so a concern keeps its id when others are added before
    // it.
    for (const auto& concern : card.concerns) column.push_back(concernLine(concern).id("concern:" + concern));
    if (card.reviewer) column.push_back(reviewerLine(*card.reviewer));
    column.push_back(footer(now, sources));
    return VStack(6, Alignment::leading, std::move(column))
        .padding(10)
        .background(RoundedRectangle(12, Corners::continuous).fill(Color::primary.opacity(0.06)))
        .overlay(RoundedRectangle(12, Corners::continuous).strokeBorder(Color::accent.opacity(0.35), 1));
}

View AgentCardView::header() const {
    const AgentActionType type = card.action.type();
    return HStack(6, Alignment::center,
                  {
                      Symbol(symbol(type)).foregroundColor(Color::accent),
                      Text(title(type)).font(Font::system(12, FontWeight::semibold)),
                      Spacer(4),
                      Text(label(card.decision.tier))
                          .font(Font::system(9, FontWeight::medium))
                          .foregroundColor(Color::secondary)
                          .padding(Edges::horizontal, 5)
                          .padding(Edges::vertical, 1)
                          .overlay(Capsule().strokeBorder(Color::primary.opacity(0.2), 1)),
                  });
}

View AgentCardView::concernLine(const std::string& concern) const {
    return cardline::symbolLine("exclamationmark.triangle.fill", concern, 10, Color::warn);
}

// The reviewer's words are shown whether or not it blocked the act; only the colour changes, to
// red for a block.
View AgentCardView::reviewerLine(const std::string& reviewer) const {
    return cardline::symbolLine("checkmark.shield", L("2차 검토: %@", reviewer), 10,
                                reviewerBlocked() ? Color::red : Color::secondary);
}

// Looks for the exact text "reviewer-block" among the decision's reasons, so whatever writes those
// reasons must use the same spelling. An empty list means not blocked.
bool AgentCardView::reviewerBlocked() const {
    const auto& reasons = card.decision.reasons;
    return std::find(reasons.begin(), reasons.end(), "reviewer-block") != reasons.end();
}

// Only a web step leaves the switch, for the return at the end. With no default label, a new type
// can be flagged by the compiler but would otherwise be drawn as a web step; title() is built the
// same way.
std::string AgentCardView::symbol(AgentActionType type) {
    switch (type) {
        case AgentActionType::eventAdd: return "calendar.badge.plus";
        case AgentActionType::reminderAdd:
        case AgentActionType::reminderDone: return "checklist";
        case AgentActionType::mailSend:
        case AgentActionType::mailReply: return "envelope";
        case AgentActionType::messagePrepare:
        case AgentActionType::kakaoPrepare: return "message";
        case AgentActionType::shopSearch: return "cart";
        case AgentActionType::flightSearch: return "airplane";
        case AgentActionType::goalCreate: return "binoculars";
        case AgentActionType::memoryAdd: return "brain";
        case AgentActionType::undo: return "arrow.uturn.backward";
        case AgentActionType::messageSend: return "message.fill";
        case AgentActionType::webStep: break;
    }
    return "safari";
}

std::string AgentCardView::title(AgentActionType type) {
    switch (type) {
        case AgentActionType::eventAdd: return L("일정 추가");
        case AgentActionType::reminderAdd: return L("미리알림 추가");
        case AgentActionType::reminderDone: return L("미리알림 완료");
        case AgentActionType::mailSend: return L("메일 보내기");
        case AgentActionType::mailReply: return L("메일 답장");
        case AgentActionType::messagePrepare: return L("문자 준비");
        case AgentActionType::kakaoPrepare: return L("카카오톡 준비");
        case AgentActionType::shopSearch: return L("상품 찾기");
        case AgentActionType::flightSearch: return L("항공권 찾기");
        case AgentActionType::goalCreate: return L("맡긴 일");
        case AgentActionType::memoryAdd: return L("기억하기");
        case AgentActionType::undo: return L("되돌리기");
        case AgentActionType::messageSend: return L("문자 보내기");
        case AgentActionType::webStep: break;
    }
    return L("웹에서 하기");
}

// Shared by the step's row in webLines and the approve button, so both name the act with the same
// word. select takes the final return.
std::string AgentCardView::webVerb(WebStep::Kind kind) {
    switch (kind) {
        case WebStep::Kind::open: return L("열기");
        case WebStep::Kind::click: return L("누르기");
        case WebStep::Kind::type: return L("입력하기");
        case WebStep::Kind::select: break;
    }
    return L("고르기");
}

// An address that fails the test is dropped silently: the press then does nothing.
void AgentCardView::openInBrowser(const std::string& url) {
    if (handedToBrowser(url)) AppOpener::shared().openURL(url);
}

// Asks for a parsed address, an https scheme in any letter case and a host that is not empty.
// "HTTPS" passes after lowering, while "http" and "file" do not. The order matters, since each &&
// guards the dereference that follows it.
bool AgentCardView::handedToBrowser(std::string_view url) {
    const auto parsed = DriftURL::parse(url);
    return parsed && parsed->scheme && textmatch::lower(*parsed->scheme) == "https" && parsed->host &&
           !parsed->host->empty();
}

// Uses the same index as the retyped map, so a field's id and its stored text belong to the same
// recipient.
std::string AgentCardView::fieldID(int index) { return "agent-card.field." + std::to_string(index); }
// The title is the text shown on the button, so for titles that go through L the id follows the
// display language.
std::string AgentCardView::linkID(const std::string& title) { return "agent-card.link." + title; }

}  // namespace kettlemoor
