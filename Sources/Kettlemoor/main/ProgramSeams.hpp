#pragma once

namespace kettlemoor {

// Gives lower rooms what they take from rooms above them for the whole process: the calendar
// link's store and the mail link's stores (the agent's module loader) and the wardrobe's plugin
// test (the plugins). startup() gives them before any mode runs, and the test program as it starts.
void installProgramSeams();

}  // namespace kettlemoor
