/*
 * Checks how the action log, a file with one JSON object per line, turns into the lines on the
 * agent panel. Most tests write a small log and call the line builder directly, in a fixed time
 * zone. The last one fills the agent's own log and opens and closes the section on the panel.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AgentPanelFixture.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentLogSection.hpp"
#include "Support/ScopedZone.hpp"

namespace kettlemoor {
namespace {

using agentpanel::AgentPanel;

// Log times read in UTC for the test's length.
struct UTCLog : ::testing::Test {
    // Without this the expected hours would move with the machine's zone: 09:30Z reads as 18:30
    // nine hours east of UTC.
    testsupport::ScopedZone utc{"UTC"};
    testsupport::TempFolder folder;
    std::filesystem::path url = folder.path() / "actions.jsonl";

    void write(const std::string& text) { std::ofstream(url, std::ios::binary) << text; }
};

TEST_F(UTCLog, EachEntryBecomesOneLineNewestFirst) {
    write(R"({"id":"A","state":"done","summary":"보냈어요","time":"2025-03-01T09:30:00Z","type":"mail_send"})"
          "\n"
          R"({"state":"refused","summary":"막았어요","type":"mail_send"})"
          "\n\n"
          R"({"state":"done","summary":"찾았어요","time":"2025-12-24T23:05:00Z","type":"web_browse"})"
          "\n"
          R"({"state":"done","time":"not a date"})"
          "\n");
    // The order is reversed and the blank line gives no entry. Missing pieces stay empty while
    // their separators remain, so the entry with a bad date and no type starts with two spaces. A
    // type without a title, such as web_browse, leaves the same gap after its time.
    const std::vector<std::string> expected{
        "  · done · ",
        "12/24 23:05  · done · 찾았어요",
        " 메일 보내기 · refused · 막았어요",
        "3/1 09:30 메일 보내기 · done · 보냈어요",
    };
    EXPECT_EQ(AgentLogSection::logLines(url), expected);
}

TEST_F(UTCLog, PiecesThatAreNotObjectsOfStringsAreLeftOut) {
    write("not json\n[\"a\"]\n{\"state\":1}\n{\"summary\":\"남음\"}\n\"text\"\n");
    // One bad piece does not spoil the rest. The object whose state is a number is dropped whole,
    // not shown with an empty state.
    EXPECT_EQ(AgentLogSection::logLines(url), std::vector<std::string>{"  ·  · 남음"});
}

TEST_F(UTCLog, AMissingOrUnreadableLogSaysSoAndAnEmptyOneHasNoLines) {
    // Must come before the first write, while the file does not exist yet.
    EXPECT_EQ(AgentLogSection::logLines(url), std::vector<std::string>{"아직 기록이 없어요."});
    write("{\"summary\":\"\xff\xfe\"}\n");
    EXPECT_EQ(AgentLogSection::logLines(url), std::vector<std::string>{"아직 기록이 없어요."}) << "not UTF-8";
    write("");
    EXPECT_TRUE(AgentLogSection::logLines(url).empty());
}

TEST_F(AgentPanel, TheExpandedLogShowsTheTwentyNewestEntries) {
    turnOn();
    const auto url = agent.pending.audit().url();
    // Opening a file for writing does not create its folder, so that is made first.
    std::filesystem::create_directories(url.parent_path());
    {
        std::ofstream file(url);
        for (int n = 1; n <= 25; ++n) file << R"({"state":"done","summary":"항목 )" << n << "\"}\n";
    }
    EXPECT_FALSE(shows("  · done · 항목 25")) << "a new panel starts collapsed";
    ASSERT_TRUE(press("행동 기록"));
    EXPECT_TRUE(state->showLog);
    // The log holds entries 1 to 25 with the newest last, so the twenty newest are 6 to 25 and
    // entry 5 is the first one cut.
    for (int n = 6; n <= 25; ++n) EXPECT_TRUE(shows("  · done · 항목 " + std::to_string(n))) << n;
    EXPECT_FALSE(shows("  · done · 항목 5"));
    ASSERT_TRUE(press("행동 기록"));
    EXPECT_FALSE(shows("  · done · 항목 25"));
}

}  // namespace
}  // namespace kettlemoor
