/*
 * Pins the export message: with no characters the sentence about them is left out, otherwise it
 * gives their number.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"

namespace {

namespace SetupFlow = kettlemoor::SetupFlow;

TEST(SetupFlow, TheExportLineCountsTheCharactersCarried) {
    EXPECT_EQ(SetupFlow::exportedLine(0), "내 설정을 꼭꼭 담았어요!");
    EXPECT_EQ(SetupFlow::exportedLine(3), "내 설정을 꼭꼭 담았어요! 캐릭터 3개도 같이 챙겼어요.");
}

}  // namespace
