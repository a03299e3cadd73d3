/*
 * Holds the one process-wide signal channel, built on first use.
 */
#include "Kettlemoor/Models/PetSignals.hpp"

namespace kettlemoor {

PetSignals& PetSignals::shared() {
    static PetSignals signals;
    return signals;
}

}  // namespace kettlemoor
