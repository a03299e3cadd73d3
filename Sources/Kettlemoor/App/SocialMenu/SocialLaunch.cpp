#include "Kettlemoor/App/SocialMenu/SocialLaunch.hpp"

#include <QCoreApplication>
#include <QCursor>

#include <memory>
#include <optional>
#include <string>

#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/App/Shell/DayChange.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/SocialMenu/SocialFriendMenu.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/App/FriendRoom/RoomSeating.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/Social/Cards/OwnLook.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"
#include "Kettlemoor/Social/Voice/VoicePlayer.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/FriendWindow.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "Platform/qt/AvahiZeroconf.hpp"
#include "Platform/qt/NetworkWatch.hpp"
#include "Platform/qt/OpenSslPskNetwork.hpp"

namespace kettlemoor::SocialLaunch {
namespace {

std::optional<std::string> chairSeat() {
    const auto& chairs = ChairCenter::shared();
    const ChairArt* chair = chairs.chair();
    if (!chair || !chairs.sitting()) return std::nullopt;
    return chair->id;
}

// Kept for the life of the program, like the other desktop watchers.
FriendPhotoHub& photoHub() {
    static auto* hub = new FriendPhotoHub(SocialBus::shared(), chats());
    return *hub;
}

}  // namespace

SocialChat& chats() {
    static auto* chat = new SocialChat(&TalkLog::shared());
    return *chat;
}

PhotoTransfer& photos() {
    static auto* transfer = new PhotoTransfer(photoHub(), platform::MainQueue::shared(), platform::WorkerPool::shared());
    return *transfer;
}

void install() {
    auto& queue = platform::MainQueue::shared();
    // Kept for the life of the program, like the other desktop watchers.
    static auto* session = new desktop::SessionWatcher();
    static auto* day = new DayChange(queue);
    static auto* chat = &chats();

    auto& bus = SocialBus::shared();
    static auto* photos = &SocialLaunch::photos();
    FriendWindow::install(*chat, *photos);
    photoHub().chatOpen = FriendWindow::isOpen;
    static const platform::Subscription dayAfterWake = session->machineDidWake.connect([] { day->rearm(); });
    static const platform::Subscription seatChanged =
        ChairCenter::shared().lookChanged.connect([] { SocialBus::shared().sendLookIfChanged(); });

    bus.setNodeMaker([](const std::string& myID, const FriendKeys& keys) {
        auto& main = platform::MainQueue::shared();
        // Made when the feature first comes up, and never destroyed: no node outlives them.
        static auto* network = new platform::OpenSslPskNetwork(main);
        static auto* zeroconf = new platform::AvahiZeroconf(main);
        static auto* networkWatch = new platform::NetworkWatch(main);
        return std::make_shared<SocialNode>(myID, keys, true,
                                            SocialNodeServices{*network, zeroconf, main, main.clock(), &day->changed,
                                                               &session->machineDidWake, &networkWatch->cameBack});
    });
    bus.setFeatures({
        .nearbyAvailable =
            [] {
                return plugins::isInstalled(PluginID::nearby) ||
                       PluginCenter::shared().open.get().contains(PluginID::nearby);
            },
        .characterName = [] { return AppSettings::shared().characterName(); },
        .myLook = [] { return OwnLook::mine(AppSettings::shared(), chairSeat()); },
        .lookSettingsChanged = &AppSettings::shared().willChange,
        .say =
            [](const std::string& line) {
                SpeechOptions options;
                options.repeats = true;
                SpeechBubbleCenter::shared().say(line, SpeechSource::system, options);
            },
        .appendChat = [](const std::string& id, const std::string& text,
                         bool mine) { chat->append(id, text, mine, false); },
        .appendOwnChat = [](const std::string& id, const std::string& lineID,
                            const std::string& text) { chat->appendOwn(id, lineID, text); },
        .chatDelivered = [](const std::string& id, const std::string& lineID) { chat->delivered(id, lineID); },
        .appendNotice = [](const std::string& id, const std::string& text) { chat->append(id, text, false, true); },
        .removeChat = [](const std::string& id) { chat->remove(id); },
        .chatOpen = FriendWindow::isOpen,
        .visit = [](const std::string& id, const std::string& line) { return FriendVisit::shared().show(id, line, true); },
        .emote = [](EmoteKind kind, const std::string& from) { FriendRoom::shared().received(kind, from); },
        .knockedOut = [](const std::string& id, std::int64_t seconds) { FriendRoom::shared().knockedOut(id, seconds); },
        .hit = [](std::int64_t item, const std::string& name) { ThrowCenter::shared().hit(item, name); },
        .seasonOn = [] { return SeasonCenter::shared().isOn(); },
        .bonus = [](std::int64_t coins, std::int64_t cap) { PetModel::shared().bonus(coins, cap); },
        .draw = [](const DrawShare& share, const std::string& name, const std::string& sender,
                   double now) { GroupDraw::shared().received(share, name, sender, true, now); },
        .photo = [](const PhotoPart& part, const std::string& from) { photos->receivedPhoto(part, from); },
        .photoLinkDown = [](const std::string& id) { photos->linkDown(id); },
        .voice = [](const SocialMessage& message, const std::string& from) { VoicePlayer::shared().receive(message, from); },
        .remoteAsk = [](const std::string& from) { RemoteHelp::shared().asked(from); },
        .remoteAnswer = [](const std::string& from, bool accept,
                           bool screenSharingOn) { RemoteHelp::shared().answered(from, accept, screenSharingOn); },
    });
    VoiceTalk::shared();  // watches the links and the application's state from now on
}

void start() {
    SocialBus& bus = SocialBus::shared();
    static const platform::Subscription switched =
        AppDefaults::store()->observe("social.on", [] { SocialBus::shared().sync(); });
    static const platform::Subscription opened =
        PluginCenter::shared().open.didChange.connect([] { SocialBus::shared().sync(); });
    bus.sync();
    RemoteMeet::shared().restore();
    OfficeCenter::shared().refresh();  // the automatic status runs from launch while the board is on

    RoomSeating& seating = RoomSeating::shared();
    // A click on a friend's seat opens the chat with that friend; a meet member has no chat, so
    // with the throwing game on a click throws at them.
    seating.clicked = [](const RoomSeat& seat) {
        FriendRoom& room = FriendRoom::shared();
        if (!seat.isMeetMember()) {
            FriendWindow::open(seat.id);
        } else if (room.throwing()) {
            if (const auto target = room.seat(seat.id)) room.throwAt(*target);
        }
    };
    seating.menu = [](const RoomSeat& seat) {
        SocialBus& hub = SocialBus::shared();
        const auto buddy = hub.findFriend(seat.id);
        if (buddy) FriendMenu::pop(friendItems(hub, FriendRoom::shared(), *buddy), QCursor::pos());
    };
    // The seats' panels are windows: they go before the application does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { RoomSeating::shared().clear(); });
    // The discovery's adverts and browses are freed through Qt's timers: before Qt goes.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { SocialBus::shared().end(); });
    seating.update();
}

}  // namespace kettlemoor::SocialLaunch
