/*
 * Builds the office's menu entries from the current status, and routes a pick back to the centre
 * and the bus.
 */
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

std::vector<QAction*> OfficeCenter::menuItems() {
    if (!on.get()) return {};
    std::vector<QAction*> statuses;
    const OfficeStatus mine = bus_.myStatus.get();
    for (const OfficeStatus status : tessel::allCases<OfficeStatus>()) {
        statuses.push_back(FriendMenu::item(std::string(emoji(status)) + " " + label(status), status == mine,
                                            [this, status] {
                                                // Cleared before the status is set, so whatever
                                                // reacts to the change already finds a choice made
                                                // by hand. Picking working lasts only until the next
                                                // check takes over.
                                                autoSet = false;
                                                bus_.myStatus.set(status);
                                            }));
    }
    return {FriendMenu::submenu(tessel::L("내 상태"), statuses),
            FriendMenu::item(tessel::L("가상 오피스 열기"), false, [this] { show(); })};
}

}  // namespace kettlemoor
