#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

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
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(waitTurning(program, 5000));
        EXPECT_LT(waited.elapsed(), 1000);
        EXPECT_EQ(program.exitCode(), 3);
    }
    {
        QProcess program;
        program.start("/bin/sh", {"-c", "printf done; exit 4"});
        EXPECT_TRUE(waitTurning(program, 5000));
        EXPECT_EQ(program.exitCode(), 4);
        EXPECT_EQ(program.readAllStandardOutput(), "done");
    }
    {
        QProcess missing;
        missing.start("/nonexistent/bramblewick-no-program");
        EXPECT_TRUE(waitTurning(missing, 5000));
        EXPECT_EQ(missing.error(), QProcess::FailedToStart);
    }
    {
        QProcess slow;
        // exec: the kill below must reach the sleep itself, not a shell that would leave it behind.
        slow.start("/bin/sh", {"-c", "exec sleep 30"});
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(waitTurning(slow, 300));
        EXPECT_LT(waited.elapsed(), 3000);
        slow.kill();
        slow.waitForFinished();
    }
}

}  // namespace
