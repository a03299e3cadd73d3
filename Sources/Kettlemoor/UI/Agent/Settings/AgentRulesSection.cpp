#include "Kettlemoor/UI/Agent/Settings/AgentRulesSection.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor::AgentRulesSection {

using namespace viewkit;
using tessel::L;

namespace {

constexpr Tier allTiers[] = {Tier::auto_, Tier::preapproved, Tier::confirm, Tier::prepareOnly, Tier::blocked};

bool offered(AgentActionType type, Tier tier) {
    switch (type) {
        case AgentActionType::shopSearch:
        case AgentActionType::memoryAdd:
        case AgentActionType::undo:
            return tier == Tier::auto_ || tier == Tier::confirm || tier == Tier::blocked;
        case AgentActionType::messagePrepare:
        case AgentActionType::kakaoPrepare:
        case AgentActionType::flightSearch:
            return tier == Tier::blocked;
        default:
            return tier == Tier::confirm || tier == Tier::blocked;
    }
}

View tierList(AgentCenter& agent, AgentActionType type, const std::string& title) {
    const Tier current = agent.policy.get().tier(type);
    std::vector<Tier> tiers = choices(type);
    // A tier written elsewhere that the list does not offer is shown as it is, first.
    if (std::find(tiers.begin(), tiers.end(), current) == tiers.end()) tiers.insert(tiers.begin(), current);
    std::vector<std::pair<std::string, Tier>> options;
    for (const Tier tier : tiers) options.emplace_back(label(tier), tier);
    const Binding<Tier> selection{[current] { return current; },
                                  [&agent, type](Tier tier) { agent.policy.set(choosing(agent.policy.get(), type, tier)); }};
    return Picker(title, selection, std::move(options)).fixedSize().controlSize(ControlSize::small);
}

View row(AgentCenter& agent, AgentActionType type) {
    const std::string title = AgentCardView::title(type);
    const View control = AgentPolicy::isFixed(type)
                             ? View(Text(label(agent.policy.get().tier(type))).font(Font::system(11)).foregroundColor(Color::secondary))
                             : tierList(agent, type, title);
    return HStack(8, Alignment::center, {Text(title).font(Font::system(11)), Spacer(), control});
}

View browserSwitch(AgentCenter& agent) {
    const Binding<bool> on{[&agent] { return agent.browserOn.get(); }, [&agent](bool value) { agent.browserOn.set(value); }};
    const std::string title = L("에이전트 브라우저");
    return HStack(8, Alignment::center,
                  {
                      VStack(1, Alignment::leading,
                             {Text(title).font(Font::system(11)),
                              Text(L("사이트를 직접 열어 찾고 비교해요. 로그인은 이 창에서 한 번 해 두면 기억해요."))
                                  .font(Font::system(10))
                                  .foregroundColor(Color::secondary)
                                  .fixedSize(false, true)}),
                      Spacer(),
                      Toggle(title, on).labelsHidden().controlSize(ControlSize::small),
                  });
}

}  // namespace

std::vector<AgentActionType> kinds() {
    std::vector<AgentActionType> shown;
    for (const AgentActionType type : AgentPlanner::plannable()) {
        if (type != AgentActionType::undo) shown.push_back(type);
    }
    return shown;
}

std::vector<Tier> choices(AgentActionType type) {
    std::vector<Tier> tiers;
    for (const Tier tier : allTiers) {
        if (offered(type, tier)) tiers.push_back(tier);
    }
    return tiers;
}

AgentPolicy::Settings choosing(AgentPolicy::Settings policy, AgentActionType type, Tier tier) {
    policy.tiers[type] = tier;
    return policy;
}

View body(AgentCenter& agent) {
    std::vector<View> rows;
    for (const AgentActionType type : kinds()) rows.push_back(row(agent, type));
    rows.push_back(AgentPanelRows::note(
        L("메일은 언제나 확인해요(나에게 보내는 메일만 규칙으로 바로 보낼 수 있어요). 결제·송금·비밀번호는 설정과 상관없이 하지 않아요.")));
    rows.push_back(browserSwitch(agent));
    return AgentPanelRows::section(5, L("행동 규칙"), std::move(rows));
}

}  // namespace kettlemoor::AgentRulesSection
