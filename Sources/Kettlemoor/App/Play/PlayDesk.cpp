/*
 * Binds the hooks of a PlayDesk to the desktop's shared objects. The queue, the process id and the
 * signal addresses are taken once, when system() runs; the other hooks look their data up at each
 * call, so play mode sees the windows, screens and settings of that moment. Lending and giving
 * back choose the owner by the same rule, the cursor buddy without a clone id and the desktop
 * clones with one, so both must be called with the same id.
 */
#include "Kettlemoor/App/Play/PlayDesk.hpp"

#include <QCoreApplication>

#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor {

PlayDesk PlayDesk::system() {
    // The desktop's sleep and session notices, for the life of the program.
    static auto* session = new desktop::SessionWatcher();
    PlayDesk desk;
    desk.queue = &platform::MainQueue::shared();
    desk.windows = [] { return desktop::WindowList::onScreen(); };
    desk.me = static_cast<std::int32_t>(QCoreApplication::applicationPid());
    desk.screens = [] { return desktop::Screens::shared().space(); };
    desk.rug = [] { return DesktopRug::shared().footprint(); };
    desk.reduceMotion = [] { return DesktopKit::reduceMotion(); };
    desk.lend = [](const std::optional<std::string>& clone) -> Lent {
        if (!clone) return {CursorBuddy::shared().lendForPlay(), std::nullopt};
        const auto lent = DesktopClones::shared().lendForPlay(*clone);
        // No loan from the clones gives an empty answer, and PlayMode::start() then sets the
        // player at the bottom middle of the field.
        if (!lent) return {};
        return {lent->rect, lent->character};
    };
    desk.giveBack = [](const std::optional<std::string>& clone, desktop::Point feet) {
        if (clone) {
            DesktopClones::shared().giveBackFromPlay(*clone, feet);
        } else {
            CursorBuddy::shared().giveBackFromPlay(feet);
        }
    };
    desk.pixelSize = [] { return kettlemoor::pixelSize(MotionStore::shared().buddySize.get()); };
    desk.look = [](const std::optional<std::string>& character, double size) { return Look(character, size); };
    desk.movesOpen = [] {
        return SocialQA::active || plugins::isInstalled(PluginID::playMoves) ||
               PluginCenter::shared().open.get().contains(PluginID::playMoves);
    };
    desk.stopClickGames = [] { ClickGames::shared().stop(); };
    desk.frontWindow = [] { return desktop::WindowList::activeWindow(); };
    desk.activate = [](std::uint32_t window) { desktop::WindowList::activate(window); };
    // These are plain pointers kept in the desk. The session watcher is static and not deleted, so
    // its two signals outlive every copy of the desk.
    desk.endSignals = {&session->screensDidSleep, &session->sessionDidResignActive, &desktop::Screens::shared().changed};
    return desk;
}

}  // namespace kettlemoor
