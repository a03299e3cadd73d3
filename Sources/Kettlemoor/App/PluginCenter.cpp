/*
 * Holds the one shared center, made on the first call.
 */
#include "Kettlemoor/App/PluginCenter.hpp"

namespace kettlemoor {

PluginCenter& PluginCenter::shared() {
    static PluginCenter center;
    return center;
}

}  // namespace kettlemoor
