#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Support/ProgramState/ProgramState.hpp"
#include "Support/ProgramState/ProgramStateListener.hpp"

using testsupport::leftChanged;
using testsupport::ProgramState;

namespace {

ProgramState programState() {
    ProgramState state;
    for (const testsupport::StateReader reader : testsupport::programStateReaders()) reader(state);
    return state;
}

// What the check of every case says of a case that changes something and leaves it so: each row
// makes the change between two readings of the program and takes it back before the row ends.
TEST(ProgramStateListener, ACaseThatLeavesASettingOrAVariableBehindFailsNamingIt) {
    const std::string heading = "The case left the program changed; put back what it changed before it ends:\n  ";
    struct Case {
        const char* name;
        std::function<void()> change, undo;
        std::string said;
    };
    const auto store = [] { return kettlemoor::AppDefaults::store(); };
    store()->set("qa.listener.kept", std::int64_t{1});
    const Case cases[] = {
        {"a settings key left", [&] { store()->set("qa.listener.left", std::int64_t{7}); },
         [&] { store()->remove("qa.listener.left"); }, heading + "the settings key qa.listener.left is new: 7"},
        {"a settings key changed", [&] { store()->set("qa.listener.kept", "two"); },
         [&] { store()->set("qa.listener.kept", std::int64_t{1}); },
         heading + "the settings key qa.listener.kept was 1, is \"two\""},
        {"a settings key removed", [&] { store()->remove("qa.listener.kept"); },
         [&] { store()->set("qa.listener.kept", std::int64_t{1}); },
         heading + "the settings key qa.listener.kept is gone (it was 1)"},
        {"a variable left", [] { ::setenv("BW_LISTENER_LEFT", "yes", 1); }, [] { ::unsetenv("BW_LISTENER_LEFT"); },
         heading + "the environment variable BW_LISTENER_LEFT is new: \"yes\""},
        {"a variable and a key left",
         [&] {
             ::setenv("BW_LISTENER_LEFT", "", 1);
             store()->set("qa.listener.left", true);
         },
         [&] {
             ::unsetenv("BW_LISTENER_LEFT");
             store()->remove("qa.listener.left");
         },
         heading + "the environment variable BW_LISTENER_LEFT is new: \"\"\n  the settings key qa.listener.left is new: true"},
    };
    const testing::TestInfo& thisCase = *testing::UnitTest::GetInstance()->current_test_info();
    for (const Case& c : cases) {
        // The listener itself, heard around the change as around a case: it fails the case it
        // hears end, in the words it would say of any case.
        testsupport::ProgramStateListener listener(testsupport::programStateReaders());
        listener.OnTestStart(thisCase);
        const ProgramState before = programState();
        c.change();
        const ProgramState after = programState();
        EXPECT_NONFATAL_FAILURE(listener.OnTestEnd(thisCase), c.said);
        c.undo();
        EXPECT_EQ(leftChanged(before, after), c.said) << c.name;
        EXPECT_EQ(leftChanged(before, programState()), "") << c.name << ", once put back";
    }
    store()->remove("qa.listener.kept");
}

}  // namespace
