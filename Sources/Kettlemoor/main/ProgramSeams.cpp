/*
 * Assigns static hooks on the calendar link, mail link and wardrobe; assigning again just replaces
 * them.
 */
#include "Kettlemoor/main/ProgramSeams.hpp"

#include "Kettlemoor/Agent/Native/EdsModule.hpp"
#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"

namespace kettlemoor {

void installProgramSeams() {
    CalendarLink::programStore = EdsModule::store;
    MailLink::programStores = EdsModule::mailStores;
    // Evaluated at each call, not here: either test suffices, and the plugin center is reached
    // only when isInstalled says no.
    Wardrobe::pluginOpen = [] {
        return plugins::isInstalled(PluginID::wardrobe) || PluginCenter::shared().open.get().contains(PluginID::wardrobe);
    };
}

}  // namespace kettlemoor
