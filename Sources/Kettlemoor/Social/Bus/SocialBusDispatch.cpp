/*
 * Takes the messages that arrive from a paired friend and turns each into a change of the friend's
 * record, a call of an optional feature hook, or an answer. The dispatch drops senders outside the
 * friend list, picks the case by payload type, then passes the whole message on to the inbox.
 * Greetings and chat lines have their own handlers, which share the per-friend maps versions and
 * seenLines_ with the link code. Record changes go through updateFriend(), which saves only when
 * something differs.
 */
#include <algorithm>
#include <variant>

#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// A hello of this version or more is answered with the own note.
constexpr std::int64_t kNoteReplyVersion = 2;
constexpr std::int64_t kEmoteCoins = 2;
constexpr std::int64_t kEmoteCoinCap = 30;
// The group draw tells friends' shares from meet members' by this prefix of the sender key.
constexpr std::string_view kDrawSenderPrefix = "f:";
// A friend sends only its first waiting line again: its newest line ids tell a line sent again.
constexpr std::size_t kSeenLinesKept = 64;

}  // namespace

void SocialBus::received(const SocialMessage& message, const std::string& from) {
    // The return skips the inbox as well, so nothing is stored or passed on for an id that is not
    // in the list.
    if (!findFriend(from)) return;
    using M = SocialMessage;
    std::visit(
        [&](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, M::Hello>) {
                hello(payload, from);
            } else if constexpr (std::is_same_v<Case, M::Look>) {
                updateFriend(from, [&](SocialFriend& record) { record.look = MeetLook::received(payload.look); });
            } else if constexpr (std::is_same_v<Case, M::Status>) {
                // The mapping is applied on arrival too: a peer that does send pretendOff is
                // stored as off.
                updateFriend(from, [&](SocialFriend& record) { record.status = shownToFriends(payload.status); });
            } else if constexpr (std::is_same_v<Case, M::Chat>) {
                chatReceived(payload, from);
            } else if constexpr (std::is_same_v<Case, M::ChatSeen>) {
                outbox_.confirmed(from, payload.id);
            } else if constexpr (std::is_same_v<Case, M::Bye>) {
                // False: the friend that left gets no Bye in answer.
                forget(from, false);
            } else if constexpr (std::is_same_v<Case, M::Emote>) {
                if (features_.emote) features_.emote(payload.emote, from);
                if (features_.seasonOn && features_.seasonOn() && features_.bonus)
                    features_.bonus(kEmoteCoins, kEmoteCoinCap);
            } else if constexpr (std::is_same_v<Case, M::Note>) {
                received(payload.note, from);
            } else if constexpr (std::is_same_v<Case, M::Doodle>) {
                received(payload.doodle, from);
            } else if constexpr (std::is_same_v<Case, M::Draw>) {
                // A share from the friend with id abc is drawn under the sender key "f:abc".
                if (features_.draw)
                    features_.draw(payload.share, nameOf(from), std::string(kDrawSenderPrefix) + from, clock().now());
            } else if constexpr (std::is_same_v<Case, M::Ko>) {
                if (payload.seconds < 0) {
                    ignore(from);  // no knock-out lasts less than nothing
                } else if (features_.knockedOut) {
                    features_.knockedOut(from, payload.seconds);
                }
            } else if constexpr (std::is_same_v<Case, M::Hit>) {
                if (features_.hit) features_.hit(payload.item, nameOf(from));
            } else if constexpr (std::is_same_v<Case, M::Photo>) {
                if (features_.photo) features_.photo(payload.part, from);
            } else if constexpr (std::is_same_v<Case, M::Voice> || std::is_same_v<Case, M::VoiceEnd>) {
                // One hook serves both payload types, so it gets the whole message and tells them
                // apart itself.
                if (features_.voice) features_.voice(message, from);
            } else if constexpr (std::is_same_v<Case, M::RemoteAsk>) {
                if (features_.remoteAsk) features_.remoteAsk(from);
            } else if constexpr (std::is_same_v<Case, M::RemoteAnswer>) {
                if (features_.remoteAnswer) features_.remoteAnswer(from, payload.accept, payload.screenSharingOn);
            }
            // Network play takes its messages from the inbox.
        },
        message.payload);
    inbox.emit(from, message);
}

void SocialBus::hello(const SocialMessage::Hello& hello, const std::string& from) {
    const auto known = versions.find(from);
    // The note goes out once for a version on a link. linkChanged() erases the stored version, so
    // the first hello on a new link finds none and is answered; after that a second hello of
    // version 2 sends nothing, while one of version 3 would send the note again.
    if (hello.version >= kNoteReplyVersion && (known == versions.end() || known->second != hello.version))
        send(SocialMessage::Note{myNote(clock().now())}, from);
    // Stored after the test above, which needs the earlier value.
    versions[from] = hello.version;
    outbox_.confirmsKnown(from);
    updateFriend(from, [&](SocialFriend& record) {
        auto name = SocialText::clean(hello.nickname, nicknameMax);
        record.nickname = name.empty() ? tessel::L("친구") : std::move(name);
        record.look = MeetLook::received(hello.look);
        record.status = shownToFriends(hello.status);
    });
}

void SocialBus::chatReceived(const SocialMessage::Chat& chat, const std::string& from) {
    // A line without an id gets no receipt and no repeat check, so the same text sent twice joins
    // the conversation twice.
    if (chat.id) {
        // The friend sends a line again until it hears it arrived; it joins the conversation once.
        send(SocialMessage::ChatSeen{*chat.id}, from);
        auto& seen = seenLines_[from];
        // The receipt has gone out before this return. A repeat can mean that the first receipt
        // was lost, and without another one the friend would keep sending.
        if (std::ranges::find(seen, *chat.id) != seen.end()) return;
        seen.push_back(*chat.id);
        // The 65th id pushes out the oldest, so at most 64 stay for each friend.
        if (seen.size() > kSeenLinesKept) seen.erase(seen.begin());
    }
    const auto line = SocialText::clean(chat.text, chatMax);
    if (line.empty()) return;
    if (features_.appendChat) features_.appendChat(from, line, false);
    if (features_.chatOpen && features_.chatOpen(from)) return;
    // A hook that returns true has taken the line, and it leaves no unread mark, just as with an
    // open chat.
    if (features_.visit && features_.visit(from, line)) return;
    auto marks = unread.get();
    marks.insert(from);
    unread.set(std::move(marks));
}

// Works on a copy of the record and stores the list only when the copy differs, so a repeated
// hello or status causes no write. An id that is not in the list changes nothing.
void SocialBus::updateFriend(const std::string& id, const std::function<void(SocialFriend&)>& update) {
    auto list = friends.get();
    const auto found = std::ranges::find(list, id, &SocialFriend::id);
    if (found == list.end()) return;
    SocialFriend changed = *found;
    update(changed);
    if (changed == *found) return;
    *found = std::move(changed);
    saveFriends(std::move(list));
}

}  // namespace kettlemoor
