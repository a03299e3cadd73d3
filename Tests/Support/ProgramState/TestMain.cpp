#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "Support/ProgramState/ProgramStateListener.hpp"

namespace {

// The texts are chosen once per process, from LANGUAGE before LC_ALL, LC_MESSAGES and LANG: every
// case reads them in Korean whatever language the machine speaks, save in the process started
// with LANGUAGE=en for the English cases (Tests/CMakeLists.txt). This runs before the static
// objects of every file, some of which hold texts made before main.
[[gnu::constructor(101)]] void pinLanguage() {
    const char* asked = std::getenv("LANGUAGE");
    if (asked == nullptr || std::string_view(asked) != "en") setenv("LANGUAGE", "ko", 1);
}

}  // namespace

// The main of every unit-test program: GoogleTest's own, with the check that each case leaves the
// program as it found it.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::settleProgramState();
    testing::UnitTest::GetInstance()->listeners().Append(
        new testsupport::ProgramStateListener(testsupport::programStateReaders()));
    return RUN_ALL_TESTS();
}
