/*
 * Gives the static burst slot its storage, empty until a request is written.
 */
#include "Kettlemoor/Metrics/SituationEngine.hpp"

namespace kettlemoor {

std::optional<SituationEngine::Burst> SituationEngine::burst;

}  // namespace kettlemoor
