#include "Kettlemoor/App/PluginCenter.hpp"

namespace kettlemoor {

bool isInstalled(PluginID plugin) {
    switch (plugin) {
        case PluginID::wardrobe: return false;
    }
    return false;
}

PluginCenter& PluginCenter::shared() {
    static PluginCenter center;
    return center;
}

}  // namespace kettlemoor
