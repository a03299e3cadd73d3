#include <algorithm>
#include <iterator>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Kettlemoor/UI/Assistant/FlowChips.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Controls/ScrollViewReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using tessel::L;
using namespace viewkit;

namespace {

constexpr std::string_view thinkingID = "thinking";

std::string_view symbolOf(AssistantAction action) {
    switch (action) {
        case AssistantAction::cleaner: return "sparkles";
        case AssistantAction::activityMonitor: return "waveform.path.ecg";
        case AssistantAction::security: return "lock.shield";
    }
    return "sparkles";
}

}  // namespace

View AssistantView::messages() {
    return ScrollViewReader([this](ScrollProxy proxy) {
        const auto& list = model_.messages.get();
        // Cards no longer in the chat let go of what was typed into them.
        std::erase_if(cards_, [&](const auto& entry) {
            return std::none_of(list.begin(), list.end(),
                                [&](const ChatMessage& message) { return message.proposal == entry.first; });
        });
        std::vector<View> rows;
        rows.push_back(when(list.empty(), [this] {
            return welcome().frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)).padding(
                Edges::vertical, 6);
        }));
        for (const ChatMessage& message : list) {
            // A new row brings itself into view, so the list follows the conversation.
            rows.push_back(bubble(message).id(message.id).onAppear([proxy, id = message.id] { proxy.scrollTo(id); }));
        }
        rows.push_back(when(model_.thinking.get(), [this, proxy] {
            return thinkingRow().id(std::string(thinkingID)).onAppear([proxy] { proxy.scrollTo(std::string(thinkingID)); });
        }));
        View stack = VStack(8, Alignment::leading, std::move(rows))
                         .padding(Edges::horizontal, 12)
                         .padding(Edges::vertical, 4);
        if (QARender::fullHeight) return stack;
        return ScrollView(stack).frame(std::nullopt, 330);
    });
}

View AssistantView::bubble(const ChatMessage& message) {
    switch (message.role) {
        case ChatMessage::Role::user:
            return HStack(0, Alignment::center,
                          {
                              Spacer(40),
                              Text(message.text)
                                  .font(Font::system(12))
                                  .foregroundColor(Color::white)
                                  .padding(Edges::horizontal, 10)
                                  .padding(Edges::vertical, 7)
                                  .background(RoundedRectangle(12, Corners::continuous).fill(Color::accent)),
                          });
        case ChatMessage::Role::notice:
            return Label(message.text, "info.circle")
                .font(Font::system(10))
                .foregroundColor(Color::secondary)
                .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
        case ChatMessage::Role::character: return characterBubble(message);
    }
    return View();
}

View AssistantView::characterBubble(const ChatMessage& message) {
    std::vector<View> chips;
    std::string chipsLabel;
    for (const std::string& chip : message.chips) {
        chips.push_back(Text(chip)
                            .font(Font::system(10).monospacedDigit())
                            .foregroundColor(Color::secondary)
                            .padding(Edges::horizontal, 6)
                            .padding(Edges::vertical, 2)
                            .overlay(Capsule().strokeBorder(Color::primary.opacity(0.15), 1)));
        chipsLabel += (chipsLabel.empty() ? "" : ", ") + chip;
    }
    std::vector<View> actions;
    for (const AssistantAction action : message.actions) actions.push_back(actionButton(action));
    return VStack(5, Alignment::leading,
                  {
                      when(!message.text.empty(),
                           [&] {
                               return Text(message.text)
                                   .font(Font::system(12))
                                   .padding(Edges::horizontal, 10)
                                   .padding(Edges::vertical, 7)
                                   .background(RoundedRectangle(12, Corners::continuous).fill(Color::primary.opacity(0.08)));
                           }),
                      when(message.by.has_value(),
                           [&] {
                               return Text(*message.by)
                                   .font(Font::system(10))
                                   .foregroundColor(Color::secondary)
                                   .padding(Edges::leading, 4);
                           }),
                      when(!chips.empty(),
                           [&] {
                               // On as many lines as they need: a row that scrolled sideways cut the
                               // last chips off at the window's edge.
                               return FlowRow{4, true}.body(std::move(chips))
                                   .accessibilityElement(false)
                                   .accessibilityLabel(L("답에 쓴 숫자: ") + chipsLabel);
                           }),
                      when(!actions.empty(), [&] { return HStack(6, Alignment::center, std::move(actions)); }),
                      when(!message.suggestions.empty(),
                           [&] {
                               return FlowChips{message.suggestions, [this](const std::string& text) { ask(text); }}.body();
                           }),
                      when(!message.contactChoices.empty(), [&] { return choices(message); }),
                      when(message.proposal.has_value(), [&] { return agentCard(*message.proposal); }),
                  })
        .padding(Edges::trailing, 30);
}

View AssistantView::actionButton(AssistantAction action) {
    std::function<void()> tap;
    switch (action) {
        case AssistantAction::cleaner: tap = [this] { open(Sub::cleaner); }; break;
        case AssistantAction::activityMonitor:
            // Without a monitor the answer comes in the chat, where the button was pressed.
            tap = [this] {
                if (!services_.openActivityMonitor) return;
                if (auto missing = services_.openActivityMonitor()) {
                    model_.append(ChatMessage::fresh(ChatMessage::Role::notice, std::move(*missing)));
                }
            };
            break;
        case AssistantAction::security: tap = [this] { open(Sub::security); }; break;
    }
    return Button(Label(title(action), symbolOf(action)), std::move(tap)).controlSize(ControlSize::small);
}

View AssistantView::choices(const ChatMessage& message) {
    return FlowChips{message.contactChoices, [this, message](const std::string& name) {
                         const auto& names = message.contactChoices;
                         // Two people of one name both answer with the first of them.
                         const auto found = std::find(names.begin(), names.end(), name);
                         if (found != names.end()) model_.choose(int(std::distance(names.begin(), found)), message);
                     }}
        .body();
}

View AssistantView::agentCard(const std::string& id) {
    AgentCenter& center = agent();
    const auto card = center.pending.get(id);
    if (!card) {
        cards_.erase(id);
        return View();
    }
    const AgentDate at = cardNow();
    auto& shown = cards_[id];
    if (!shown) {
        shown = std::make_shared<AgentCardView>(
            *card, false, false, [&center, id] { center.approve(id); },
            [&center, id] {
                center.executor.cancel(id);
                center.goals.cardResolved(id);
            },
            [&center, id] { center.undo(id); },
            [&center, id](int index, const std::string& address) { center.retype(id, index, address); });
    }
    shown->card = *card;
    shown->countingDown = center.executor.countingDown.get().contains(id);
    const auto undoable = center.pending.undoable(at);
    shown->undoable = std::any_of(undoable.begin(), undoable.end(), [&](const FrozenAction& c) { return c.id == id; });
    return shown->body(at);
}

View AssistantView::thinkingRow() {
    const std::string name = settings_.characterName();
    const auto progress = agent().progress.get();
    return HStack(6, Alignment::center,
                  {
                      ProgressView().controlSize(ControlSize::small),
                      Text(name + koreanPiece(particle(name, "이", "가")) + " " + progress.value_or(L("생각 중이에요")))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary)
                          .lineLimit(1),
                      when(progress.has_value(), [this] {
                          std::vector<View> buttons;
                          if (agent().browserOn.get())
                              buttons.push_back(Button(L("브라우저 보기"), [this] { showBrowser(); }).controlSize(ControlSize::small));
                          buttons.push_back(Button(L("멈추기"), [this] { stopRun(); }).controlSize(ControlSize::small));
                          return HStack(0, Alignment::center,
                                        {Spacer(4), HStack(6, Alignment::center, std::move(buttons))});
                      }),
                  });
}

void AssistantView::showBrowser() {
    if (const auto browser = agent().chatBrowser()) browser->show();
}

void AssistantView::stopRun() {
    AgentCenter& center = agent();
    center.stopRun();
    center.progress.set(L("멈추는 중"));
}

}  // namespace kettlemoor
