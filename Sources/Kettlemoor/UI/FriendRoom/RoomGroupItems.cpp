/*
 * Turns the emotes a room offers its whole group into one submenu, whose actions call back into
 * that room.
 */
#include "Kettlemoor/UI/FriendRoom/RoomGroupItems.hpp"

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

std::string title(EmoteKind kind) {
    switch (kind) {
        case EmoteKind::kiss: return tessel::L("다같이 뽀뽀");
        case EmoteKind::poop: return tessel::L("다같이 똥");
        case EmoteKind::toss: return tessel::L("던지기");
    }
    return {};
}

}  // namespace

std::vector<QAction*> groupItems(FriendRoom& room) {
    const auto kinds = room.groupEmotes();
    if (kinds.empty()) return {};
    std::vector<QAction*> items;
    for (const EmoteKind kind : kinds) {
        // The action keeps a reference to the room, so the room must outlive the menu, while
        // `kind` is copied because the loop variable ends with each pass.
        items.push_back(FriendMenu::item(title(kind), false, [&room, kind] { room.sendAll(kind); }));
    }
    return {FriendMenu::submenu(tessel::L("다같이"), items)};
}

}  // namespace kettlemoor
