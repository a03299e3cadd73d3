/*
 * Changes remembered facts through the agent panel's buttons, then parses the profile file to see
 * what was saved. Rows and stored entries both follow the order in which facts were added, so an
 * index picks the same fact in either.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "AgentPanelFixture.hpp"

namespace kettlemoor {
namespace {

using agentpanel::AgentPanel;

nlohmann::json profile(const std::filesystem::path& url) {
    std::ifstream file(url);
    // Parsing throws on an empty or missing file, so a profile that was not written fails the
    // test.
    return nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

TEST_F(AgentPanel, UntickingAFactRewritesTheProfileForThatFactOnly) {
    turnOn();
    agent.memory.add("배송지", "회사", true);
    agent.memory.add("생일", "3월 1일", true);
    EXPECT_TRUE(shows("배송지: 회사"));
    EXPECT_EQ(control("AI에 보여주기", 1)->info.selected, true);

    // Index 1 is the second row, the birthday; the address before it must keep its tick.
    ASSERT_TRUE(press("AI에 보여주기", 1));
    const auto stored = profile(agent.memory.url());
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0]["showToAI"], true);
    EXPECT_EQ(stored[1]["showToAI"], false);
    EXPECT_EQ(control("AI에 보여주기", 1)->info.selected, false);
}

TEST_F(AgentPanel, DeletingAFactSavesTheListWithoutIt) {
    turnOn();
    agent.memory.add("배송지", "회사", true);
    agent.memory.add("생일", "3월 1일", false);
    // Presses the first delete button, which belongs to the address.
    ASSERT_TRUE(press("지우기"));
    EXPECT_FALSE(shows("배송지: 회사"));
    const auto stored = profile(agent.memory.url());
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0]["key"], "생일");
}

}  // namespace
}  // namespace kettlemoor
