/*
 * Covers what the popover remembers between a close and the next opening, and how permission flows
 * extend that memory and count the prompts still running. PermissionFlow writes into the
 * PopoverMemory it is given, so the tests act on the flow and then read the memory. Time is either
 * passed in as seconds or moved by hand on a ManualQueue, so no test has to wait.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Shell/PermissionFlow.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// Keeps each address it is asked to open and reports success. Opening an application reports
// failure and records nothing, so a flow that went that way would leave the list empty.
struct RecordingOpener final : AppOpener {
    std::vector<std::string> urls;
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        urls.emplace_back(url);
        return true;
    }
};

constexpr double kTen = 1'750'000'000;  // "10:00:00"

// Fills the fields that a reopening either keeps or clears; closedAt and keepFor are left for each
// case to set.
PopoverMemory usedMemory() {
    PopoverMemory memory;
    memory.page = {DashboardPage::Kind::editor, "char-1"};
    memory.assistantSettings = true;
    memory.anchor = "integrations";
    memory.mailDraft = {true, MailPreset::naver, "me", "imap.naver.com", "993"};
    return memory;
}

}  // namespace

TEST(PopoverMemory, ReopenKeepsThePageOnlyWhileTheCloseIsRecent) {
    struct Case { std::string name; std::optional<double> closedAt; double keepFor, reopenedAt; bool kept; };
    // The limit itself is already too late: with 120 seconds to keep, 119 keeps the page and 120
    // drops it. The last row passes 599 seconds only because keepFor was raised to 600.
    const Case cases[] = {
        {"119 s after", kTen, 120, kTen + 119, true},
        {"120 s after", kTen, 120, kTen + 120, false},
        {"never closed", std::nullopt, 120, kTen, false},
        {"after settings, 599 s", kTen, 600, kTen + 599, true},
    };
    for (const auto& c : cases) {
        PopoverMemory memory = usedMemory();
        memory.closedAt = c.closedAt;
        memory.keepFor = c.keepFor;
        const DashboardPage page = memory.reopen(c.reopenedAt);
        const PopoverMemory expected = c.kept ? usedMemory() : PopoverMemory{};
        EXPECT_EQ(page, expected.page) << c.name;
        EXPECT_EQ(memory.anchor, expected.anchor) << c.name;
        EXPECT_EQ(memory.mailDraft, expected.mailDraft) << c.name;
        EXPECT_EQ(memory.assistantSettings, expected.assistantSettings) << c.name;
        // Reopening uses up both values whether or not the page was kept, so a longer keepFor
        // serves one reopening and the next close starts from 120 again.
        EXPECT_EQ(memory.closedAt, std::nullopt) << c.name;
        EXPECT_EQ(memory.keepFor, 120) << c.name;
    }
}

TEST(PopoverMemory, DraftsCompareTheirPortAsTyped) {
    PopoverMemory::MailDraft fresh, zero;
    // "0993" and "993" are the same number, so comparing parsed ports would miss that the user
    // edited the field.
    zero.port = "0993";
    EXPECT_EQ(fresh.port, "993");
    EXPECT_NE(fresh, zero);
}

TEST(PermissionFlow, OpenSettingsKeepsTheMemoryTenMinutesAndClosesThePopover) {
    // The ten minutes are a minimum: 120 is raised to 600, while 900 stays and is not cut down.
    for (const double before : {120.0, 900.0}) {
        platform::ManualQueue queue;
        PopoverMemory memory;
        memory.keepFor = before;
        RecordingOpener opener;
        PermissionFlow flow(queue, memory, opener);
        int closes = 0;
        const auto subscription = marloClosePopover().connect([&] { ++closes; });
        flow.openSettings("x-settings:privacy", "integrations");
        EXPECT_EQ(memory.keepFor, std::max(before, 600.0));
        EXPECT_EQ(memory.anchor, "integrations");
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(opener.urls, std::vector<std::string>{"x-settings:privacy"});
    }
}

TEST(PermissionFlow, APromptThatReturnsAtOnceCountsAsRunningHalfASecondLonger) {
    platform::ManualQueue queue;
    PopoverMemory memory;
    RecordingOpener opener;
    PermissionFlow flow(queue, memory, opener);
    // A count cannot be -1, so reading 1 afterwards also proves that the prompt ran.
    std::int64_t during = -1;
    const int result = flow.hold(std::nullopt, [&] {
        during = flow.running();
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(flow.running(), 1);
    EXPECT_EQ(memory.keepFor, 120);
    // The extra half second ends exactly at its limit: still counted at 0.49 s, gone at 0.50 s.
    queue.advance(0.49s);
    EXPECT_EQ(flow.running(), 1);
    queue.advance(0.01s);
    EXPECT_EQ(flow.running(), 0);
}

TEST(PermissionFlow, AnAwaitedPromptCountsUntilItsFirstAnswer) {
    platform::ManualQueue queue;
    PopoverMemory memory;
    RecordingOpener opener;
    PermissionFlow flow(queue, memory, opener);
    std::function<void()> answer;
    // The callback is stored and not called, so the prompt is still open after holdUntilAnswered
    // has returned.
    flow.holdUntilAnswered("integrations", [&](std::function<void()> done) { answer = std::move(done); });
    EXPECT_EQ(flow.running(), 1);
    EXPECT_EQ(memory.anchor, "integrations");
    answer();
    // Only the first answer counts; taking off one more here would leave the count at -1. The
    // queue is not advanced, so the count drops with the answer itself and not half a second
    // later.
    answer();
    EXPECT_EQ(flow.running(), 0);
}
