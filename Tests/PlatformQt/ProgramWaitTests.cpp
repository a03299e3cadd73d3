#include <gtest/gtest.h>

#include <QProcess>

#include <limits>

#include "Support/ProgramWait.hpp"
#include "Support/QtCoreTestApp.hpp"

namespace {

using testsupport::waitTurning;

TEST(ProgramWait, EndsWithTheProgramHoweverItsEndWasTakenInAndGivesUpAtTheLimit) {
    qtCoreTestApp();
    {
        // The end comes while the event loop turns, before the wait begins.
        QProcess program;
        program.start("/bin/sh", {"-c", "exit 3"});
        ASSERT_TRUE(spinUntil([&] { return program.state() == QProcess::NotRunning; }));
        // No limit to give up at: a wait that missed the end already taken in would not come back.
        EXPECT_TRUE(waitTurning(program, std::numeric_limits<int>::max()));
        EXPECT_EQ(program.exitCode(), 3);
    }
    {
        QProcess program;
        program.start("/bin/sh", {"-c", "printf done; exit 4"});
        EXPECT_TRUE(waitTurning(program, 60'000));
        EXPECT_EQ(program.exitCode(), 4);
        EXPECT_EQ(program.readAllStandardOutput(), "done");
    }
    {
        QProcess missing;
        missing.start("/nonexistent/bramblewick-no-program");
        EXPECT_TRUE(waitTurning(missing, 60'000));
        EXPECT_EQ(missing.error(), QProcess::FailedToStart);
    }
    {
        QProcess slow;
        // exec: the kill below must reach the sleep itself, not a shell that would leave it behind.
        // The sleep never ends by itself: a wait past the limit would not come back.
        slow.start("/bin/sh", {"-c", "exec sleep infinity"});
        EXPECT_FALSE(waitTurning(slow, 300));  // short wait: the limit is what is tested
        slow.kill();
        slow.waitForFinished();
    }
}

}  // namespace
