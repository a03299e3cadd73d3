#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor::RelaunchArguments {

// What a relaunch from inside the program passes to the new copy: the options of the test run
// that chose a settings suite ("--qa-defaults <suite>" and every other "--qa-" option with its
// value), so that the new copy runs in the same suite, with the same test settings. The files the
// program was handed are left out, so that nothing is opened twice. For the user's own use: none.

// Called by the entry once a test run's suite is chosen.
void keep(const Arguments& arguments);

// The arguments after the program's path.
std::vector<std::string> get();

// The test run's options in `arguments`, in their order.
std::vector<std::string> testRunOptions(const Arguments& arguments);

}  // namespace kettlemoor::RelaunchArguments
