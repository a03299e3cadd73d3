/*
 * Tests the agent panel as part of the whole assistant settings page: where it sits, and that it
 * keeps its state and redraws the page. The page and the agent share one settings store, and the
 * page is read and pressed through a host that lays it out in full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "../../Assistant/Settings/SettingsPageFixture.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Support/HostElements.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

// The store, the queue and the page's services come from PageWorld. As a base class it is built
// before the members, so the agent can use them in its initialiser.
struct AgentOnSettingsPage : ::testing::Test, settingspage::PageWorld {
    testsupport::TempFolder folder;
    AgentCenter agent{store, folder.path() / "Agent", [] { return true; }, Executor::queueDelay(queue)};
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    // The comma runs qtTestApp() first and then yields settings, so the Qt application exists
    // before the page is built.
    AssistantSettingsView page{(qtTestApp(), settings), [] {}, services(), &agent};
    viewkit::ViewHost host{[this] { return page.body(); }};

    AgentOnSettingsPage() {
        // The flag is shared by the whole program, so the destructor turns it off again for the
        // tests that follow.
        QARender::fullHeight = true;
        host.setSize({400, 6000});
    }
    ~AgentOnSettingsPage() override { QARender::fullHeight = false; }
};

TEST_F(AgentOnSettingsPage, TheAgentPanelSitsDirectlyBelowTheOwnAIPanel) {
    ASSERT_TRUE(hostelements::shows(host, "agent"));
    // Between them the two comparisons pin the agent panel after the own-AI panel and before the
    // integrations.
    EXPECT_LT(host.find("byo")->frame.top(), host.find("agent")->frame.top());
    EXPECT_LT(host.find("agent")->frame.top(), host.find("integrations")->frame.top());
}

TEST_F(AgentOnSettingsPage, ThePanelsViewStateLastsWhileThePageStays) {
    int redraws = 0;
    auto watch = page.changed.connect([&redraws] { ++redraws; });
    // Turning the agent on without consent opens the consent text. It has to survive the rebuild
    // that reading the labels needs, so its state cannot live in the panel's view alone.
    ASSERT_TRUE(hostlabels::pressSegment(host, "비서가 행동하기", 0));
    EXPECT_GE(redraws, 1);
    const auto labels = hostlabels::labels(host);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "켜기 전에 확인해 주세요"), labels.end()) << "kept across rebuilds";

    // Clears the redraws caused by the press, so the count below is exactly one for the fact and
    // one for the goal.
    redraws = 0;
    agent.memory.add("배송지", "회사", true);
    Goal goal;
    goal.id = "11111111-2222-4333-8444-555555555555";
    goal.title = "운동화 지켜보기";
    goal.kind = PriceWatch{"운동화", 30000, std::nullopt};
    ASSERT_TRUE(agent.goals.add(goal));
    EXPECT_EQ(redraws, 2) << "the facts and the goals redraw the page";
}

}  // namespace
}  // namespace kettlemoor
