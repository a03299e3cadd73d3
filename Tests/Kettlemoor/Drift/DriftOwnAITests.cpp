/*
 * Checks that the engine for the day records keeps the given provider and model, and runs without
 * tools under a timeout of 25, with the command line chosen or not.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Drift/DriftOwnAI.hpp"

namespace kettlemoor {

TEST(DriftOwnAIRoad, TheDayRecordsProgramRunsWithoutToolsWithinItsLimit) {
    for (const bool commandLine : {true, false}) {
        const auto engine = DriftOwnAIRoad::engine({DriftOwnAI::Provider::claude, commandLine, "claude-model"});
        EXPECT_EQ(engine.provider(), BYOProvider::claude);
        EXPECT_EQ(engine.model(), "claude-model");
        EXPECT_TRUE(engine.withoutTools);
        EXPECT_EQ(engine.timeout, 25);
    }
}

}  // namespace kettlemoor
