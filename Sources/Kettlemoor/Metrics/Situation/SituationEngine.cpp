/*
 * Defines the static burst slot, which starts empty: no request is active.
 */
#include "Kettlemoor/Metrics/Situation/SituationEngine.hpp"

namespace kettlemoor {

std::optional<SituationEngine::Burst> SituationEngine::burst;

}  // namespace kettlemoor
