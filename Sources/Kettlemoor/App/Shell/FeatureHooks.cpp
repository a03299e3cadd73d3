#include "Kettlemoor/App/Shell/FeatureHooks.hpp"

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/App/ClickGames/BallGame.hpp"
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/ClickGames/HideAndSeek.hpp"
#include "Kettlemoor/App/ClickGames/WhackAMole.hpp"
#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Fortune/FortuneMenu.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/FolderFriends/FolderFriendsDesk.hpp"
#include "Kettlemoor/App/Hanging/HangingFriends.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Play/NetPlay.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/App/Plugins/PluginDaily.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/App/SocialMenu/MeetMenu.hpp"
#include "Kettlemoor/App/SocialMenu/SocialFriendMenu.hpp"
#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/App/SocialMenu/SocialLaunch.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/Weather/WeatherDesktop.hpp"
#include "Kettlemoor/App/Wiring/PhonePushes.hpp"
#include "Kettlemoor/Assistant/Alerts/CalendarAlerts.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"
#include "Kettlemoor/Assistant/Integrations/MeetingMute.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailWatch.hpp"
#include "Kettlemoor/Mail/NotificationWatch.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Kettlemoor/UI/FriendNotes/TodayLineAlert.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawPanel.hpp"
#include "Kettlemoor/UI/Office/LunchPanel.hpp"
#include "Kettlemoor/UI/Office/StickyBoard.hpp"
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor::FeatureHooks {

void install() {
    FriendSpeaker::find = []() -> SpeechAnchor {
        const CursorBuddy& buddy = CursorBuddy::shared();
        if (buddy.head()) return [&buddy] { return buddy.head(); };
        const MeadowFriends& meadow = MeadowFriends::shared();
        if (!meadow.head(0)) return {};
        return [&meadow] { return meadow.head(0); };
    };
    FriendSpeaker::moves = []() -> platform::Signal<>* {
        CursorBuddy& buddy = CursorBuddy::shared();
        return buddy.head() ? &buddy.stirred : nullptr;
    };
    Lunch::shareNoteOfShared = [] { SocialBus::shared().shareNote(); };
    SpeechBubbleCenter::launch = {
        .meetingInFront =
            [] {
                const auto front = DriftX11Desk::shared().frontApp();
                return front && MeetingMute::apps().contains(MeetingMute::tableId(front->id));
            },
        .voiceOn = [] { return AssistantSettings::shared().voice.get(); },
        .speak = [](const std::string& text) { AssistantVoice::shared().speak(text); },
    };
    auto& menu = FriendMenu::services();
    menu.fortuneItems = [] {
        return Fortune::menuItems(platform::SystemClock::shared().now(),
                                  Fortune::Teller{AppDefaults::store(), SpeechBubbleCenter::shared(),
                                                  [] { SocialBus::shared().shareNote(); }, {}});
    };
    menu.seasonItems = SeasonPanel::menuItems;
    menu.toggles = [] { return DesktopFriends::toggles(); };
    menu.focusRunning = [] { return FocusCenter::shared().running(); };
    menu.startFocus = [] { FocusCenter::shared().start(); };
    menu.stopFocus = [] { FocusCenter::shared().stop(); };
    AssistantAnswer::focus = [](std::string_view request, const tessel::Persona& persona) {
        return FocusCenter::shared().chat(request, persona);
    };
    PetModel::calledForCare = [](const std::string& line) { PhonePushes::pushIfChosen(PhoneEvent::pet, line); };
    menu.showGroupDraw = [] { GroupDrawPanel::show(GroupDraw::shared()); };
    menu.showLunch = [] { LunchPanel::show(Lunch::shared()); };
    menu.showSponsor = [] { SponsorCenter::shared().showNow(); };
    menu.openBreath = [] { BreathCenter::shared().open(); };
    menu.closeQuickAsk = [] { FriendQuickAsk::shared().close(); };
    ClickGames::makers()[ClickGames::Kind::ball] = [](const GameDesk& desk) { return std::make_unique<BallGame>(desk); };
    ClickGames::makers()[ClickGames::Kind::hide] = HideAndSeek::make;
    ClickGames::makers()[ClickGames::Kind::mole] = MoleGame::make;
    menu.clickGameItems = [] { return ClickGames::menuItems(); };
    menu.playing = [] { return PlayMode::shared().isPlaying(); };
    menu.startPlay = [] { PlayMode::shared().start(PlayMode::Source::buddy()); };
    menu.endPlay = [] { PlayMode::shared().end(true); };
    menu.startStarGame = [](bool duel) { StarGame::shared().start(duel, PlayMode::Source::buddy()); };
    menu.p2CharacterItems = [] { return std::vector<QAction*>{P2Character::shared().menuItem(PlayMode::shared())}; };
    // A character left sitting on its chair comes back on it, or stands up when the chair is gone.
    ChairCenter::shared().restore();

    auto& social = SocialBus::shared();
    SocialLaunch::install();
    social.setLinePrompt(TodayLineAlert::ask);
    social.setDoodleShow([](const Doodle& doodle, const std::string& name, const std::optional<std::string>& seat) {
        DoodleCenter::shared().received(doodle, name, seat);
    });
    // The friend submenu shows while the nearby feature runs, so that the link can be switched on.
    menu.socialOn = [] { return SocialBus::shared().available(); };
    menu.socialItems = [] { return friendMenu(SocialBus::shared(), FriendRoom::shared()); };
    social.setPairing(SocialPairing::shared().handlers());
    menu.remoteMeetItems = [] { return MeetMenu::items(RemoteMeet::shared()); };
    menu.officeItems = [] { return OfficeCenter::shared().menuItems(); };
    SocialLaunch::start();
    // Friends' invitations to network play are answered from now on.
    NetPlay::shared();
    // The weather orb shows while its switch is on.
    WeatherDesktop::shared().start();
    // The desktop clones show while their switch is on and spots are stored.
    DesktopClones::shared().start();
    // The meadow strip shows while its switch is on.
    MeadowFriends::shared().start();
    // The hanging friends show while their switch is on.
    HangingFriends::shared().start();
    // The folder friends sit on the file managers' windows while their switch is on.
    FolderFriendsDesk::shared().start();
    // Other programs' notifications are counted while the inbox's notification switch is on.
    NotificationWatch::shared().follow(InboxSettings::shared());
    // The phone's texts are followed through KDE Connect while the inbox's message switch is on.
    TextWatch::shared().follow(InboxSettings::shared());
    // The mail accounts that are on are looked at for new mail every two minutes.
    MailWatch::shared().start();
    // Stored notes show at once; the menu sticks new ones.
    menu.addNote = [] { StickyBoard::shared().addNote(); };
    StickyBoard::shared().start();
    // Calendar events are announced ahead while the assistant's calendar switch is on.
    CalendarAlerts::shared().start();
    // The character speaks first as often as the assistant's settings let it.
    NudgeCenter::shared().start();
    // Release days follow the calendar and the maker's latest manifest.
    PluginDaily::shared().start();
    installHotkeys();
    startGuard();
    startPetSample();
}

}  // namespace kettlemoor::FeatureHooks
