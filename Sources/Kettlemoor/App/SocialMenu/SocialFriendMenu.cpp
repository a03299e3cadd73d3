#include "Kettlemoor/App/SocialMenu/SocialFriendMenu.hpp"

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/App/Play/NetPlay.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomGroupItems.hpp"
#include "Kettlemoor/UI/Nearby/NearbyWindow.hpp"
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

constexpr std::string_view kUnreadMark = "• ";
constexpr std::string_view kOnlineMark = " ●";

QAction* addFriendItem() {
    return FriendMenu::item(L("친구 추가…"), false, [] { NearbyWindow::open(); });
}

}  // namespace

std::vector<QAction*> friendItems(SocialBus& bus, FriendRoom& room, const SocialFriend& buddy) {
    const std::string id = buddy.id;
    const bool online = bus.online.get().contains(id);
    std::vector<QAction*> items;
    items.push_back(FriendMenu::item(L("대화하기"), false, [id] { HotkeyTargets::shared().openFriendWindow(id); }));
    items.push_back(FriendMenu::item(L("프로필 카드"), false, [&bus, id] {
        if (const auto card = bus.card(id)) FriendCardPanel::show(*card);
    }));
    const auto version = bus.versions.find(id);
    if (online && version != bus.versions.end() && version->second > 1) {
        items.push_back(FriendMenu::item(L("낙서 쪽지 보내기…"), false, [id, name = buddy.nickname] {
            DoodleCenter::shared().open(DoodleTarget::toFriend(id), name);
        }));
    }
    if (online && NetPlay::available()) {
        items.push_back(FriendMenu::item(L("같이 뛰기"), false, [id] { NetPlay::shared().invite(id, NetGame::play); }));
        items.push_back(
            FriendMenu::item(L("별 대결"), false, [id] { NetPlay::shared().invite(id, NetGame::starDuel); }));
    }
    if (room.seat(id)) {
        items.push_back(FriendMenu::item(L("던지기"), false, [&room, id] { room.toss(id); }));
        // A click on the seat opens the chat, so the throwing game throws from here.
        if (room.throwing()) {
            items.push_back(FriendMenu::item(ThrowSettings().menuTitle(), false, [&room, id] {
                if (const auto seat = room.seat(id)) room.throwAt(*seat);
            }));
        }
    }
    return items;
}

std::vector<QAction*> friendMenu(SocialBus& bus, FriendRoom& room) {
    if (!bus.isOn.get()) return {FriendMenu::separator(), FriendMenu::submenu(L("친구"), {addFriendItem()})};
    const auto& friends = bus.friends.get();
    const auto& unread = bus.unread.get();
    const auto& online = bus.online.get();
    std::vector<QAction*> items;
    for (const SocialFriend& buddy : friends) {
        std::string title = unread.contains(buddy.id) ? std::string(kUnreadMark) : std::string();
        title += buddy.nickname;
        if (online.contains(buddy.id)) title += kOnlineMark;
        items.push_back(FriendMenu::submenu(title, friendItems(bus, room, buddy)));
    }
    if (!friends.empty()) items.push_back(FriendMenu::separator());
    for (QAction* item : groupItems(room)) items.push_back(item);
    items.push_back(FriendMenu::item(L("그룹 뽑기…"), false, [] {
        if (FriendMenu::services().showGroupDraw) FriendMenu::services().showGroupDraw();
    }));
    items.push_back(FriendMenu::item(L("오늘 한마디…"), false, [&bus] { bus.askLine(); }));
    items.push_back(addFriendItem());

    const std::string top = unread.empty() ? L("친구") : std::string(kUnreadMark) + L("친구");
    return {FriendMenu::separator(), FriendMenu::submenu(top, items)};
}

}  // namespace kettlemoor
