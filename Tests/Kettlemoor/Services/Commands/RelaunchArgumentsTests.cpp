/*
 * Checks which command-line words of a test run are carried over to a relaunch: options and their
 * values stay in their order, while paths of files handed to the program are left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Services/Commands/RelaunchArguments.hpp"

using namespace kettlemoor;

TEST(RelaunchArguments, KeepTheTestRunsOptionsWithTheirValuesAndLeaveTheHandedFilesOut) {
    using Words = std::vector<std::string>;
    struct Case {
        Words rest;
        Words kept;
    };
    // The word after an option is not simply taken as its value: qa.run after --qa-defaults stays,
    // but the path after --qa-first goes. An option that ends the line without a value is kept.
    const Case cases[] = {
        {{}, {}},
        {{"/home/u/내 설정.bramblewick"}, {}},
        {{"--qa-defaults", "qa.run"}, {"--qa-defaults", "qa.run"}},
        {{"--qa-defaults", "qa.run", "/tmp/a.bramblewick"}, {"--qa-defaults", "qa.run"}},
        {{"/tmp/a.bramblewick", "--qa-defaults", "qa.run", "--qa-drift-block", "10"},
         {"--qa-defaults", "qa.run", "--qa-drift-block", "10"}},
        {{"--qa-defaults", "qa.run", "--qa-host", "code.txt", "--qa-first", "/tmp/a.bramblewick"},
         {"--qa-defaults", "qa.run", "--qa-host", "code.txt", "--qa-first"}},
        {{"--qa-defaults", "qa.run", "--qa-pair-only", "--qa-relay", "wss://relay", "--qa-meet", "ROOM"},
         {"--qa-defaults", "qa.run", "--qa-pair-only", "--qa-relay", "wss://relay", "--qa-meet", "ROOM"}},
        {{"--qa-defaults", "qa.run", "--qa-drift-block"}, {"--qa-defaults", "qa.run", "--qa-drift-block"}},
    };
    for (const auto& c : cases) {
        // The program's own name goes first, as in argv, and must not turn up in the result.
        Words all{"Kettlemoor"};
        all.insert(all.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(RelaunchArguments::testRunOptions(Arguments(all)), c.kept) << ::testing::PrintToString(c.rest);
    }
}
