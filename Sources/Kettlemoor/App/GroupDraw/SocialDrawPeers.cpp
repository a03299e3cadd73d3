/*
 * Answers the draw's questions by reading the SocialBus and RemoteMeet singletons afresh on each
 * call, and hands shares on to the same two. The class keeps no state of its own, so two calls in
 * a row may give different answers.
 */
#include "Kettlemoor/App/GroupDraw/SocialDrawPeers.hpp"

#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomRules.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"

namespace kettlemoor {

std::string SocialDrawPeers::nickname() const { return SocialBus::shared().nickname(); }

std::vector<std::string> SocialDrawPeers::onlineFriendNames() const {
    const auto& bus = SocialBus::shared();
    const auto online = bus.online.get();
    std::vector<std::string> names;
    for (const auto& buddy : bus.friends.get()) {
        // Names follow the order of the friends list, and two online friends with one nickname
        // both appear, so a name does not single out a friend as the id passed to sendToFriend
        // does.
        if (online.contains(buddy.id)) names.push_back(buddy.nickname);
    }
    return names;
}

std::vector<std::string> SocialDrawPeers::nearby() const {
    const auto& bus = SocialBus::shared();
    return RoomRules::emoteTargets(bus.online.get(), bus.versions);
}

std::vector<std::string> SocialDrawPeers::meetNames() const {
    std::vector<std::string> names;
    for (const auto& [member, card] : RemoteMeet::shared().notes.get()) names.push_back(card.name);
    return names;
}

bool SocialDrawPeers::meetLive() const { return RemoteMeet::shared().hasRoom(); }

void SocialDrawPeers::sendToFriend(const std::string& id, const DrawShare& share) {
    SocialBus::shared().send(SocialMessage::Draw{share}, id);
}

void SocialDrawPeers::sendToMeet(const DrawShare& share) {
    MeetEvent event;
    event.kind = MeetEvent::Kind::draw;
    event.draw = share;
    RemoteMeet::shared().send(std::move(event), std::nullopt, false);
}

}  // namespace kettlemoor
