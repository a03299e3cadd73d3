/*
 * Creates the media module's handle on the first call and returns the same one afterwards.
 */
#include "Desktop/LateModules.hpp"

namespace desktop::LateModules {

platform::LateModule& media() {
    static platform::LateModule module("kettlemoor-media.so", "kettlemoor_media", BW_MODULE_VERSION);
    return module;
}

}  // namespace desktop::LateModules
