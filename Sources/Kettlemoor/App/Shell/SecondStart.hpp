#pragma once

namespace kettlemoor {

// A plain start of the program while this copy runs (the later copy handed itself over and
// ended) always shows something: a resting pet comes back (and an open dashboard comes to the
// front); with the pet out already, the dashboard opens or comes to the front. Main thread.
namespace SecondStart {

void answer();

}  // namespace SecondStart
}  // namespace kettlemoor
