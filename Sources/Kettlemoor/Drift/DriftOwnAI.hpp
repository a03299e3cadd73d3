#pragma once

#include <optional>

#include "Kettlemoor/Drift/Day/DayAI.hpp"
#include "Kettlemoor/Drift/DriftDesk.hpp"

namespace kettlemoor {

class BYOEngine;
class BYOStore;

namespace DriftOwnAIRoad {

// The assistant's own-AI choice as the guard sees it; none when the computer answers by itself.
std::optional<DriftOwnAI> chosen(const BYOStore& store);

// The engine a batch goes through: the own AI's provider, way and model, a 25-second limit for
// its program, which runs with every tool switched off (page titles may carry instructions).
BYOEngine engine(const DriftOwnAI& ai);

// Sends the day record's batches to the own AI off the main thread: the provider's API with the
// stored key, or its program with a 25-second limit. The answer comes back on the main queue.
DayAI::Remote remote();

}  // namespace DriftOwnAIRoad

}  // namespace kettlemoor
