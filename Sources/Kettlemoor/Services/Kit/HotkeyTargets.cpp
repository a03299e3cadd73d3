/*
 * Holds the one program-wide set of targets, built on first use.
 */
#include "Kettlemoor/Services/Kit/HotkeyTargets.hpp"

namespace kettlemoor {

HotkeyTargets& HotkeyTargets::shared() {
    static HotkeyTargets targets;
    return targets;
}

}  // namespace kettlemoor
