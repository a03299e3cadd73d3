#pragma once

#include "ViewKit/View.hpp"

namespace kettlemoor {

class OwnerMemory;

// The facts the agent remembers about its owner, each with whether it may go to the AI, and
// delete; every change is written to the owner's profile at once.
namespace AgentMemorySection {

viewkit::View body(OwnerMemory& memory);

}  // namespace AgentMemorySection

}  // namespace kettlemoor
