#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// What a test program holds for the whole process and a case may change: each item named for a
// reader ("the environment variable HOME", "the settings key play.bestStars") with its value as
// text. An item a case removes or adds is missing from one of the two states.
using ProgramState = std::map<std::string, std::string>;
using StateReader = void (*)(ProgramState& into);

// One line for each item that differs between the two states, in the items' order: what it was
// and what the case left.
std::vector<std::string> changesBetween(const ProgramState& before, const ProgramState& after);
// The failure of a case that found the program in `before` and left it in `after`: empty when
// nothing changed, else a line of its own for each change.
std::string leftChanged(const ProgramState& before, const ProgramState& after);

// The readers this test program compares around every case, lowest layer first (defined once per
// program, by the readers file of the highest layer it links).
std::vector<StateReader> programStateReaders();
// Puts in place, before the first case, what the program keeps for every case (the main queue).
void settleProgramState();

// The readers every program shares.
void readEnvironment(ProgramState& into);
void readWorkingFolder(ProgramState& into);

}  // namespace testsupport
