#include <gtest/gtest.h>

#include <optional>

#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Platform/Clock.hpp"
#include "SocialQALinesFixture.hpp"

using namespace kettlemoor;

namespace {

// A doodle that arrives at once and whose panel shows for `shownFor` seconds (none: never).
struct DoodleRun {
    std::optional<double> shownFor;
    bool quiet = false;
};

struct DoodleOutcome {
    std::optional<bool> verdict;
    std::vector<std::string> printed;
};

DoodleOutcome runDoodle(const DoodleRun& run) {
    CapturedQALines printed;
    platform::ManualClock clock;
    const double start = clock.uptime();
    bool arrived = false;
    const auto check = SocialQAChecks::shownThenGone(
        [&] { return arrived; },
        {.shown = [&] { return run.shownFor && clock.uptime() - start < *run.shownFor; },
         .quiet = [&] { return run.quiet; }},
        clock);
    EXPECT_EQ(check(), std::nullopt) << "nothing is decided before the doodle arrives";
    arrived = true;
    std::optional<bool> verdict;
    for (int tick = 0; tick < 100 && !verdict; ++tick) {
        verdict = check();
        clock.advance(0.25);  // exact in binary, so the shown times print exactly
    }
    return {verdict, printed.lines};
}

}  // namespace

TEST(SocialQAChecks, DoodleMustShowAtOnceAndGoAwayAfterFiveSeconds) {
    struct Case {
        DoodleRun run;
        DoodleOutcome expected;
    };
    const std::vector<Case> cases{
        {{.shownFor = 5.5, .quiet = false}, {true, {"doodle shown 5.50s"}}},
        {{.shownFor = 4.25, .quiet = false}, {false, {"doodle shown 4.25s"}}},
        {{.shownFor = 4.5, .quiet = false}, {true, {"doodle shown 4.50s"}}},
        {{.shownFor = 5.75, .quiet = false}, {false, {"doodle shown 5.75s"}}},
        {{.shownFor = std::nullopt, .quiet = false}, {false, {"doodle not shown"}}},
        {{.shownFor = std::nullopt, .quiet = true}, {false, {"doodle not shown (call or recording)"}}},
    };
    for (const auto& c : cases) {
        const auto outcome = runDoodle(c.run);
        SCOPED_TRACE(c.expected.printed.front());
        EXPECT_EQ(outcome.verdict, c.expected.verdict);
        EXPECT_EQ(outcome.printed, c.expected.printed);
    }
}

TEST(SocialQALines, ListsAndNumbersPrintInTheirFixedForms) {
    EXPECT_EQ(SocialQALines::list({}), "[]");
    EXPECT_EQ(SocialQALines::list({"friends", "quiet"}), R"(["friends", "quiet"])");
    EXPECT_EQ(SocialQALines::format("silence gap %.2fs", 5.0), "silence gap 5.00s");
    EXPECT_EQ(SocialQALines::flag(false), "false");
}
