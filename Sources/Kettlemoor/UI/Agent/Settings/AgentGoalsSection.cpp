// UI/Agent/Settings holds the agent's settings sections.
#include "Kettlemoor/UI/Agent/Settings/AgentGoalsSection.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::AgentGoalsSection {

using namespace viewkit;
using tessel::L;

namespace {

// Joins several lambdas into one visitor by inheriting their call operators. The visits below have
// no catch-all case, so a new goal kind or state stops the build until it gets its own text.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// Goal dates are seconds since 1970.
AgentDate dateOf(double seconds) {
    // The value passes through a floating-point duration first, so a fraction of a second survives
    // until it is cut to the clock's own tick.
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds)));
}

// Offers the one change that fits the goal's state: pause while active, resume while paused. A
// waiting or finished goal gets an empty view, which leaves only the delete button in its row.
View stateButton(GoalStore& goals, const Goal& goal) {
    // The handlers hold a copy of the id, as the goal reference may no longer be valid when the
    // button is pressed. The store is held by reference and must outlive the view.
    const std::string id = goal.id;
    if (std::holds_alternative<GoalState::Active>(goal.state.value)) {
        return Button(L("멈춤"), [&goals, id] { goals.pause(id, L("직접 멈춤"), std::nullopt); }).controlSize(ControlSize::small);
    }
    if (std::holds_alternative<GoalState::Paused>(goal.state.value)) {
        return Button(L("다시"), [&goals, id] { resume(goals, id); }).controlSize(ControlSize::small);
    }
    return View();
}

// The title may wrap freely, but the kind line stops at two lines because for an agent goal it is
// the whole prompt. Deleting is offered in every state.
View row(GoalStore& goals, const Goal& goal) {
    const std::string id = goal.id;
    return HStack(8, Alignment::top,
                  {
                      VStack(1, Alignment::leading,
                             {Text(goal.title).font(Font::system(11)).fixedSize(false, true),
                              Text(kind(goal.kind)).font(Font::system(10)).foregroundColor(Color::secondary).lineLimit(2),
                              Text(state(goal)).font(Font::system(10)).foregroundColor(Color::secondary)}),
                      Spacer(),
                      stateButton(goals, goal),
                      Button(Text(L("지우기")).foregroundColor(Color::red), [&goals, id] { goals.remove(id); })
                          .accessibilityLabel(L("지우기"))
                          .controlSize(ControlSize::small),
                  });
}

}  // namespace

// An agent goal is described by its prompt, a price watch by its query and the condition it waits
// for.
std::string kind(const GoalKind& kind) {
    return std::visit(Overloaded{
                          [](const AgentGoal& goal) { return goal.prompt; },
                          [](const PriceWatch& watch) {
                              std::string part;
                              // A target price wins over a percentage when both are set, and with
                              // neither the watch is for a new lowest price. A dropPercent of 10
                              // without a target gives "10% 하락".
                              if (watch.target) {
                                  part = L("%@ 이하", Fmt::won(*watch.target));
                              } else if (watch.dropPercent) {
                                  // The cast matches the %lld in the format, and the doubled sign
                                  // prints one percent sign.
                                  part = L("%lld%% 하락", static_cast<long long>(*watch.dropPercent));
                              } else {
                                  part = L("새 최저가");
                              }
                              return watch.query + " · " + part;
                          },
                      },
                      kind);
}

// A pause without an end shows only its reason; one with an end adds the date in brackets.
std::string state(const Goal& goal) {
    return std::visit(Overloaded{
                          [](const GoalState::Waiting&) { return L("확인 기다리는 카드가 있어요"); },
                          [](const GoalState::Paused& paused) {
                              if (!paused.until) return L("멈춤: %@", paused.reason);
                              return L("멈춤: %@ (%@까지)", paused.reason, ActionCopy::when(dateOf(*paused.until)));
                          },
                          [](const GoalState::Active&) { return L("남겨 둠 · 아직 확인하지 않아요"); },
                          [](const GoalState::Done&) { return L("끝났어요"); },
                      },
                      goal.state.value);
}

// Looks the goal up again by id, since it may have been deleted after the button was drawn. Only
// the state is replaced before the goal goes back through update(), so its other fields are
// written as they were read. The current state is not checked here; the button is offered for
// paused goals only.
void resume(GoalStore& goals, const std::string& id) {
    auto goal = goals.goal(id);
    if (!goal) return;
    goal->state = GoalState{GoalState::Active{}};
    goals.update(*goal);
}

// With no goals the section shows a hint on how to ask for one, which also says that goals are not
// checked yet.
View body(GoalStore& goals) {
    std::vector<View> rows;
    if (goals.goals().empty()) {
        rows.push_back(AgentPanelRows::note(
            L("\"3만 원 아래로 내려가면 알려줘\"처럼 부탁하면 여기에 남겨 둬요. 아직은 확인하지 않아서 알림이 오지 않아요.")));
    }
    for (const Goal& goal : goals.goals()) rows.push_back(row(goals, goal));
    return AgentPanelRows::section(5, L("맡긴 일"), std::move(rows));
}

}  // namespace kettlemoor::AgentGoalsSection
