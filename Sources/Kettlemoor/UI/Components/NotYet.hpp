#pragma once

#include <string>

namespace kettlemoor {

// Tells the user that what a control asked for is not in this program yet: a small note in front
// of the program's windows, one at a time (a new one takes the place of the last). `what` names
// the thing asked for, already localised. Main thread.
void tellNotYet(const std::string& what);

}  // namespace kettlemoor
