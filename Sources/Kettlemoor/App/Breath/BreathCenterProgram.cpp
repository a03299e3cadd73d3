/*
 * Connects the breathing break to the program's services. shared builds its one center over the
 * default store and the main queue, with the hooks programEnvironment fills in. The hooks look up
 * their services when they are called, so a changed setting counts from the next call. The two
 * panel hooks share one pointer, and hiding does nothing before the first show.
 */
#include "Kettlemoor/App/Breath/BreathCenter.hpp"

#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/UI/Breath/BreathPanel.hpp"

namespace kettlemoor {
namespace {

// Made on the first show and kept until the process ends.
BreathPanel* panel = nullptr;

}  // namespace

BreathCenter& BreathCenter::shared() {
    // The center keeps the store it was made with for its whole life.
    static const std::shared_ptr<platform::SettingsStore> store = AppDefaults::store();
    // Made after the store, so at exit it is destroyed before it: the center holds only a
    // reference to the store.
    static BreathCenter center(*store, platform::MainQueue::shared(), programEnvironment());
    return center;
}

BreathCenter::Environment BreathCenter::programEnvironment() {
    Environment env;
    env.quiet = [] { return FriendVisit::quiet(); };
    env.polite = [] {
        return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()).style ==
               tessel::PersonaStyle::polite;
    };
    env.soundsOn = [] { return AppSettings::shared().friendSounds.get(); };
    env.bonus = [] {
        if (SeasonCenter::shared().isOn()) PetModel::shared().bonus(5, 30);
    };
    env.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    env.player = [](desktop::PCM sound) { return desktop::makeAudioPlayer(std::move(sound)); };
    env.showPanel = [](BreathCenter& center) {
        // Created here rather than with the environment, so a run that never shows the break makes
        // no panel.
        if (!panel) panel = new BreathPanel(platform::MainQueue::shared());
        panel->show(center);
    };
    env.hidePanel = [] {
        if (panel) panel->hide();
    };
    return env;
}

}  // namespace kettlemoor
