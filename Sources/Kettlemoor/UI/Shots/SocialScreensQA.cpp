/*
 * Pictures the plugin, wardrobe, nearby, office, chat and room screens in each appearance. render
 * works on shared state, namely the settings store, the social bus and the plugin and office
 * centers: it sets what a screen needs, then passes draw a function that builds the screen. The
 * order of the steps is therefore part of the result. Screens that need the sample hub go through
 * onSampleHub, which fills the bus again before each build, and the hub is emptied at the end.
 */
#include "Kettlemoor/UI/Shots/SocialScreensQA.hpp"

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "Kettlemoor/UI/Nearby/VoiceHelpSections.hpp"
#include "Kettlemoor/UI/Office/OfficeBoardView.hpp"
#include "Kettlemoor/UI/Office/OfficeSettings.hpp"
#include "Kettlemoor/UI/Photo/FriendChatView.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::SocialScreensQA {
namespace {

using namespace viewkit;

constexpr double kPageWidth = 380;
// The same id names the first sample friend, marks it online and keys the chat, so all three must
// stay in step.
constexpr const char* kChatFriend = "qa-a";
constexpr const char* kSampleCode = "482913";
// Every friend view gets this fixed time instead of a running clock, so the room effects look
// alike in both appearances.
constexpr double kEffectTime = 0.45;

// Takes a function and not a finished view, because the screen is built anew for each appearance.
// Anything the function does first, such as refilling the hub, thus happens before every single
// picture.
void draw(const std::function<View()>& screen, std::string_view name, const std::filesystem::path& folder) {
    for (const auto& appearance : DashboardRenderRun::appearances) {
        const auto file = folder / ("social-" + std::string(name) + "-" + std::string(appearance.word) + ".png");
        DashboardSnapshot::snapshot(screen(), appearance.name, file);
    }
}

View page(const View& body) { return body.frame(kPageWidth, std::nullopt).padding(); }

SocialFriend sampleFriend(std::string id, std::string nickname, tessel::SpriteCharacter character,
                          OfficeStatus status, double now) {
    FriendLook look;
    look.character = character;
    const auto& cats = CatCatalog::all();
    // The catalogue may be empty, so that is checked before its first cat is read; the look then
    // keeps its default id, as it does for dogs.
    if (character == tessel::SpriteCharacter::cat && !cats.empty()) look.id = cats.front()->id();
    return SocialFriend{std::move(id), std::move(nickname), std::move(look), status, now};
}

std::vector<SocialFriend> sampleFriends(double now) {
    return {
        sampleFriend(kChatFriend, "하루", tessel::SpriteCharacter::cat, OfficeStatus::meal, now),
        sampleFriend("qa-b", "보리", tessel::SpriteCharacter::dog, OfficeStatus::focus, now),
        sampleFriend("qa-c", "멀리 있는 친구", tessel::SpriteCharacter::dog, OfficeStatus::working, now),
    };
}

void showSampleHub(SocialBus& bus, const std::vector<SocialFriend>& friends) {
    bus.friends.set(friends);
    // The third sample friend, qa-c, is left out, so the list shows someone who is not online.
    bus.online.set({kChatFriend, "qa-b"});
    bus.isOn.set(true);
    bus.code.set(kSampleCode);
    bus.myStatus.set(OfficeStatus::restroom);
}

void clearHub(SocialBus& bus) {
    bus.isOn.set(false);
    bus.friends.set({});
    bus.online.set({});
    bus.code.set(std::nullopt);
}

// The nearby page brings the hub in line with its switch whenever it is shown, and in this mode
// nothing makes the friend feature available, so the hub goes down once the page has been drawn.
// Every picture of the sample hub therefore puts the sample back first.
std::function<View()> onSampleHub(SocialBus& bus, const std::vector<SocialFriend>& friends,
                                  std::function<View()> screen) {
    // The bus and the friends are captured by reference and must outlive the returned function;
    // only the screen function is moved in. The hub is filled before the screen is built, so the
    // screen finds the sample already there.
    return [&bus, &friends, screen = std::move(screen)] {
        showSampleHub(bus, friends);
        return screen();
    };
}

void drawChat(SocialBus& bus, const std::vector<SocialFriend>& friends, const std::filesystem::path& folder) {
    // The program keeps its chats inside the running friend feature, which no render starts: the
    // chat pictured here is the render's own and never reaches the talk log.
    SocialChat chat;
    chat.append(kChatFriend, "점심 먹으러 가요!", false, false);
    chat.append(kChatFriend, "맛있게 먹고 와요", true, false);
    // Each object is built on the ones before it: the hub on the chat, the transfer on the hub,
    // and the view on the chat and the transfer. Keep this order, as destruction runs in reverse.
    FriendPhotoHub hub(bus, chat);
    PhotoTransfer photos(hub, platform::MainQueue::shared(), platform::WorkerPool::shared());
    FriendChatView view(kChatFriend, bus, chat, photos);
    draw(onSampleHub(bus, friends,
                     [&] { return view.body().frame(std::nullopt, 320).frame(340, std::nullopt).padding(); }),
         "chat", folder);
}

void drawRoom(const SocialBus& bus, const std::filesystem::path& folder) {
    const double now = bus.clock().now();
    std::vector<std::unique_ptr<RoomSeat>> seats;
    // The seats come from the bus, not from a list passed in, so the sample hub must still be up
    // when this is called; an empty hub would give a room with nobody in it.
    for (const SocialFriend& buddy : bus.friends.get()) seats.push_back(std::make_unique<RoomSeat>(buddy, now));
    // The third seat is switched off to match qa-c, the friend missing from the online set. The
    // size check keeps the index valid with fewer friends.
    if (seats.size() >= 3) seats[2]->off.set(true);
    constexpr RoomEffect effects[] = {RoomEffect::hearts, RoomEffect::poop, RoomEffect::party};
    // Stops at the shorter of the two lists. With three friends, seat 0 gets hearts, seat 1 poop
    // and seat 2 party.
    for (std::size_t i = 0; i < seats.size() && i < std::size(effects); ++i) seats[i]->effect.set(effects[i]);

    const ShapeStyle ground = ShapeStyle::linearGradient({Color::rgb(0.8, 0.86, 0.93), Color::rgb(0.55, 0.72, 0.48)},
                                                         UnitPoint::top, UnitPoint::bottom);
    draw(
        [&] {
            std::vector<View> friends;
            for (std::size_t i = 0; i < seats.size(); ++i) {
                // The index gives every friend view in the row an id of its own: "0", "1", "2".
                friends.push_back(RoomFriendView{*seats[i], kEffectTime}.body().id(std::to_string(i)));
            }
            return HStack(8, Alignment::bottom, std::move(friends))
                .padding(Edges::horizontal, 16)
                .padding(Edges::top, 8)
                .background(Rectangle().fill(ground))
                .frame(420, std::nullopt)
                .padding();
        },
        "room", folder);
}

// The height is chosen by the caller, since the gathering is pictured taller, at 420, than the
// other boards at 300.
void drawBoard(SocialBus& bus, const std::vector<SocialFriend>& friends, double height, std::string_view name,
               const std::filesystem::path& folder) {
    const OfficeBoardView board;
    draw(onSampleHub(bus, friends, [&] { return board.body().frame(std::nullopt, height).frame(360, std::nullopt).padding(); }),
         name, folder);
}

}  // namespace

void render(const std::filesystem::path& folder) {
    // Has to come before every plugin is put into the open set below.
    draw([] { return page(PluginsSection().body()); }, "plugins-closed", folder);
    const auto all = tessel::allCases<plugins::PluginID>();
    PluginCenter::shared().open.set(std::set<plugins::PluginID>(all.begin(), all.end()));
    draw([] { return page(PluginsSection().body()); }, "plugins-open", folder);
    draw([] { return page(WardrobeSettings().body()); }, "wardrobe", folder);

    {
        // Pictured before the switches are turned on. The block ends this page's life there, and
        // the "on" picture gets a new one built on the changed settings.
        NearbySettings nearby;
        draw([&] { return page(nearby.body()); }, "nearby-off", folder);
    }
    auto& store = *AppDefaults::store();
    for (const std::string_view key : {"social.on", "social.voice", "social.remoteHelp", "office.on"}) {
        store.set(key, true);
    }
    auto& bus = SocialBus::shared();
    // Lives until the end of render, as the functions made by onSampleHub refer to it.
    const auto friends = sampleFriends(bus.clock().now());
    // Fills the hub before the nearby page is constructed; onSampleHub repeats it for each
    // picture.
    showSampleHub(bus, friends);
    {
        NearbySettings nearby;
        draw(onSampleHub(bus, friends, [&] { return page(nearby.body()); }), "nearby-on", folder);
    }
    // As the plugins page shows the walkie-talkie and remote help; no talk runs here to be ended.
    const VoiceHelpSections voiceHelp{AppDefaults::store(), {}};
    draw([&] { return page(voiceHelp.walkie()); }, "walkie", folder);
    draw([&] { return page(voiceHelp.remote()); }, "remote", folder);
    draw(onSampleHub(bus, friends, [] { return page(OfficeSettings().body()); }), "office-settings", folder);
    drawBoard(bus, friends, 300, "office-board", folder);
    drawChat(bus, friends, folder);
    OfficeCenter& office = OfficeCenter::shared();
    // The hub holds three friends in both capacity scenes: 8 leaves room beyond them, while 2 is
    // fewer than there are. The plain board above is drawn before any sample capacity is stored.
    store.set(OfficeCenter::capacityKey, std::int64_t{8});
    drawBoard(bus, friends, 420, "office-gathering", folder);
    store.set(OfficeCenter::capacityKey, std::int64_t{2});
    office.celebrating.set(true);
    drawBoard(bus, friends, 300, "office-party", folder);
    // The office center is shared, so the celebration is ended once its picture is done, and the
    // sample capacity is taken out of the store.
    office.celebrating.set(false);
    store.remove(OfficeCenter::capacityKey);
    drawRoom(bus, folder);
    // Comes last because drawRoom still reads its friends from the bus.
    clearHub(bus);
}

}  // namespace kettlemoor::SocialScreensQA
