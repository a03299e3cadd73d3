#include <gtest/gtest.h>

#include "Support/ProgramState/ProgramStateListener.hpp"

// The main of every unit-test program: GoogleTest's own, with the check that each case leaves the
// program as it found it.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::settleProgramState();
    testing::UnitTest::GetInstance()->listeners().Append(
        new testsupport::ProgramStateListener(testsupport::programStateReaders()));
    return RUN_ALL_TESTS();
}
