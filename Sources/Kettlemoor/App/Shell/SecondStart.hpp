#pragma once

namespace kettlemoor {

// A plain start of the program while this copy runs (the later copy handed itself over and
// ended): the pet comes back from its rest and an open dashboard comes to the front. Main thread.
namespace SecondStart {

void answer();

}  // namespace SecondStart
}  // namespace kettlemoor
