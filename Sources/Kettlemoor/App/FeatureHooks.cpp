/*
 * Fills callback slots on two shared objects, the hot key targets and the character menu's
 * services. The feature code behind a slot runs when that slot is called, not during install().
 */
#include "Kettlemoor/App/FeatureHooks.hpp"

#include "Kettlemoor/App/Fortune.hpp"
#include "Kettlemoor/App/FriendMenu.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/HotkeyRun.hpp"
#include "Kettlemoor/App/RecentLog.hpp"
#include "Kettlemoor/App/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawPanel.hpp"
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor::FeatureHooks {

void install() {
    HotkeyTargets::shared().openRecentLog = RecentLog::open;
    auto& menu = FriendMenu::services();
    // No friend link exists in this program yet, so the day's note is shared with nobody.
    menu.fortuneItems = [] {
        // The clock is read inside the lambda, so each call asks for the fortune of that moment
        // rather than of launch time.
        return Fortune::menuItems(platform::SystemClock::shared().now(),
                                  Fortune::Teller{AppDefaults::store(), SpeechBubbleCenter::shared(), {}, {}});
    };
    menu.seasonItems = SeasonPanel::menuItems;
    menu.showGroupDraw = [] { GroupDrawPanel::show(GroupDraw::shared()); };
}

}  // namespace kettlemoor::FeatureHooks
