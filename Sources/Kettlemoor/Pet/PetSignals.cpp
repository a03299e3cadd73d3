/*
 * Hands every caller the same PetSignals object, built on first use.
 */
#include "Kettlemoor/Pet/PetSignals.hpp"

namespace kettlemoor {

PetSignals& PetSignals::shared() {
    static PetSignals signals;
    return signals;
}

}  // namespace kettlemoor
