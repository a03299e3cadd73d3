#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Social/Cards/FriendCard.hpp"
#include "Kettlemoor/Social/Cards/FriendNote.hpp"
#include "Kettlemoor/Social/Bus/ChatOutbox.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class Lunch;

// The hub of the friends on the local network: the paired friends and which of them are online,
// the own status and look, the machines nearby that show a pairing code, the code this machine
// shows, unread chats, the friends' notes, and every message that arrives from a friend. While the
// feature runs it owns the social node, answers its questions, turns its reports into published
// state and hands each incoming message to the feature that handles it. Main thread only.
class SocialBus {
public:
    // The protocol version this program announces in its hello.
    static constexpr std::int64_t protocolVersion = 4;
    // A friend's copy of this version or later confirms each chat line it gets.
    static constexpr std::int64_t chatSeenVersion = 4;
    static constexpr std::size_t nicknameMax = 16;
    static constexpr std::size_t chatMax = 200;

    // defaults holds the "social.*" keys, the day's line and the fortune's draw; lunch gives the
    // day's pick; queue runs the delayed work and gives the clock; keys keeps the friends' keys.
    SocialBus(std::shared_ptr<platform::SettingsStore> defaults, const Lunch& lunch, platform::MainQueue& queue,
              FriendKeys keys = FriendKeys::memory());
    SocialBus(const SocialBus&) = delete;
    SocialBus& operator=(const SocialBus&) = delete;
    ~SocialBus();
    // Takes the link down for good at the application's end, while the event loop that the
    // discovery's timers run on is still there (the program's hub is destroyed only after it):
    // the advert and browse are withdrawn, the links closed, and nothing brings them up again.
    void end();

    // The program's hub over AppDefaults::store() and the keyring, made on first use; it posts to
    // RemoteMeet::shared() and reaches the program's friend room, visits, season board and pet.
    static SocialBus& shared();

    // Announced before every change of the hub that pages show (the day's line).
    platform::Signal<> willChange;

    // The node runs.
    platform::Published<bool> isOn{false};
    // Paired friends in pairing order; a friend paired again moves to the end.
    platform::Published<std::vector<SocialFriend>> friends;
    // Ids of the friends whose link is up.
    platform::Published<std::set<std::string>> online;
    // Set by the office desk; friends are told every change (pretendOff as off).
    platform::Published<OfficeStatus> myStatus{OfficeStatus::working};
    // Every message from a paired friend, as it arrived, after its handler ran.
    platform::Signal<const std::string&, const SocialMessage&> inbox;
    // Machines nearby that show a pairing code, as the node reports them.
    platform::Published<std::vector<NearbyMac>> nearby;
    // The pairing code this machine shows.
    platform::Published<std::optional<std::string>> code;
    // Friends with a chat line the user has not seen.
    platform::Published<std::set<std::string>> unread;
    // The protocol version each friend's last hello on its current link announced.
    std::map<std::string, std::int64_t> versions;
    // Each friend's latest accepted note, in memory only.
    platform::Published<std::map<std::string, FriendNote>> notes;
    // How many messages of each friend were left out as unreadable or malformed.
    std::map<std::string, std::size_t> ignored;
    void ignore(const std::string& from) { ++ignored[from]; }

    platform::SettingsStore& defaults() const { return *defaults_; }
    const platform::Clock& clock() const { return queue_.clock(); }
    const FriendKeys& keys() const { return keys_; }
    // The node of the running feature; empty while the hub is down.
    std::shared_ptr<SocialNode> node() const { return node_; }

    // The first paired friend with this id ("friend" is a keyword in C++).
    std::optional<SocialFriend> findFriend(std::string_view id) const;
    // Whether the friend is online and its hello announced at least this version.
    bool speaks(std::string_view id, std::int64_t version) const;

    // The name friends see: "social.nickname", else the character's name; cleaned, at most 16
    // characters, "친구" when nothing is left.
    std::string nickname() const;
    // This installation's id, made and stored under "social.installID" on first read.
    std::string installID();
    // The nearby feature runs: it is installed or open (or the scripted test run is on).
    bool available() const;
    // "social.on" is true and the nearby feature is available.
    bool wanted() const;
    // Brings the hub up or down to match wanted().
    void sync();

    // Sends one message to a friend's ready link; false when the friend has none, the link is
    // pairing or the message does not encode. Not queued.
    bool send(const SocialMessage& message, const std::string& to) const;
    // A notice line in the friend's chat (and the talk log).
    void notice(const std::string& id, const std::string& text) const {
        if (features_.appendNotice) features_.appendNotice(id, text);
    }
    // Sends to every online friend over the local network.
    void broadcast(const SocialMessage& message) const;
    // One chat line, cleaned to 200 characters, joins the conversation as the user's own, not
    // delivered until the outbox (ChatOutbox) delivers it; false (nothing kept) when nothing is left
    // or the friend is offline.
    bool chat(std::string_view text, const std::string& to);
    // The user's lines to the friend that are not delivered yet, oldest first.
    std::vector<ChatOutbox::Line> undelivered(const std::string& id) const { return outbox_.waiting(id); }
    // Announces the own look to every online friend when it differs from the look last announced.
    void sendLookIfChanged();
    // Removes a friend, with a bye first when tell is true: the key, the record, the unread mark,
    // the chat log and the link go half a second after the bye (on the next turn without).
    void forget(const std::string& id, bool tell);
    // The dispatcher of the node's messages: only paired senders count; the hub's records are
    // updated, the case's feature runs, then the message goes to inbox.
    void received(const SocialMessage& message, const std::string& from);

    // How up() makes a node for this installation's id and the hub's keys (Bonjour on): over the
    // program's network at launch, over the in-memory network in tests. Unset: the hub cannot
    // come up.
    using NodeMaker = std::function<std::shared_ptr<SocialNode>(const std::string& myID, const FriendKeys& keys)>;
    void setNodeMaker(NodeMaker maker);

    // What the hub reaches of the other features; an unset hook does nothing (and answers false
    // or nothing). shared() fills in the program's own.
    struct Features {
        // The nearby feature is installed or open.
        std::function<bool()> nearbyAvailable;
        // The shown character's name, the fallback nickname.
        std::function<std::string()> characterName;
        // The own look as friends see it, and the settings whose changes may change it.
        std::function<FriendLook()> myLook;
        platform::Signal<>* lookSettingsChanged = nullptr;
        // A line the character says (source system, repeats allowed).
        std::function<void(const std::string& line)> say;
        // The friend chats: a line appended, an own line appended under its line id (shown as not
        // delivered until chatDelivered names it), a friend's log removed, whether its window is open.
        std::function<void(const std::string& id, const std::string& text, bool mine)> appendChat;
        std::function<void(const std::string& id, const std::string& lineID, const std::string& text)> appendOwnChat;
        std::function<void(const std::string& id, const std::string& lineID)> chatDelivered;
        std::function<void(const std::string& id, const std::string& text)> appendNotice;
        std::function<void(const std::string& id)> removeChat;
        std::function<bool(const std::string& id)> chatOpen;
        // The friend visiting with a line under its name; false when it was not shown.
        std::function<bool(const std::string& id, const std::string& line)> visit;
        // The friend room: a friend's emote, a friend's character knocked out.
        std::function<void(EmoteKind kind, const std::string& from)> emote;
        std::function<void(const std::string& id, std::int64_t seconds)> knockedOut;
        // A thrown item that hit the user's character, by wire number and the friend's name.
        std::function<void(std::int64_t item, const std::string& name)> hit;
        // The season board is on, and the pet's bonus coins (coins, cap of the day).
        std::function<bool()> seasonOn;
        std::function<void(std::int64_t coins, std::int64_t cap)> bonus;
        // The group draw: a friend's share under its name and sender key, at now.
        std::function<void(const DrawShare& share, const std::string& name, const std::string& sender, double now)>
            draw;
        // The photo assembly: one part of a friend's photo; the friend's link went down.
        std::function<void(const PhotoPart& part, const std::string& from)> photo;
        std::function<void(const std::string& id)> photoLinkDown;
        // The walkie-talkie's player: every voice and voiceEnd message.
        std::function<void(const SocialMessage& message, const std::string& from)> voice;
        // Remote help: a friend asks to see this screen; a friend answers this machine's ask.
        std::function<void(const std::string& from)> remoteAsk;
        std::function<void(const std::string& from, bool accept, bool screenSharingOn)> remoteAnswer;
    };
    void setFeatures(Features features);

    // The answers to the node's pairing events (the pairing question, a failed pairing, someone
    // guessing at the code). Unset: a request is answered no.
    struct PairingHandlers {
        std::function<void(const PairHello& peer, const std::string& check, std::function<void(bool)> answer)> request;
        std::function<void()> failed;
        std::function<void()> guessed;
    };
    void setPairing(PairingHandlers handlers);

    // Where sent messages go instead of the node's links, as encoded JSON; answers whether the
    // link took it. The tests of the features that send through the hub capture them here.
    using Link = std::function<bool(const std::string& id, const std::string& json)>;
    void setLink(Link link);

    // The remote meet's posting of a note or doodle event (the name left for the meet to fill
    // in); each answers whether the event went out. Absent: nothing goes to a meet.
    struct Meet {
        std::function<bool(const FriendNote&)> note;
        std::function<bool(const Doodle&)> doodle;
    };
    void setMeet(Meet meet);
    const Meet& meet() const { return meet_; }

    // The day's line: the saved line when it was saved on the local day of now, else "".
    std::string todayLine(double now) const;
    // Cleans and saves the line for the day of now, then shares the note.
    void setTodayLine(std::string_view text, double now);
    // Asks for the line (modal; none when cancelled) and saves it.
    using LinePrompt = std::function<std::optional<std::string>(const std::string& current)>;
    void setLinePrompt(LinePrompt prompt);
    void askLine();
    // The user's own note for the day of now.
    FriendNote myNote(double now) const;
    // Sends the current note to every online friend of version 2 or more, then to the meet.
    void shareNote();

    // The profile card of a paired friend, or none.
    std::optional<FriendCard> card(std::string_view id) const;

    // A note from a friend: kept as FriendNote::received gives it, or the friend's entry removed.
    void received(const FriendNote& note, const std::string& from);
    // A doodle from a friend: shown, when it keeps the limits, under the friend's nickname ("친구"
    // for a sender who is not paired) at the friend's seat.
    using DoodleShow =
        std::function<void(const Doodle& doodle, const std::string& name, const std::optional<std::string>& seat)>;
    void setDoodleShow(DoodleShow show);
    void received(const Doodle& doodle, const std::string& from);

private:
    void up();
    void down();
    void linkChanged(const std::string& id, bool up);
    bool added(const SocialFriend& friendRecord, const Bytes& key);
    void saveFriends(std::vector<SocialFriend> list);
    std::vector<SocialFriend> loadFriends() const;
    void forgetNow(const std::string& id);
    // Runs work on the main queue seconds from now (0: the next turn) while the hub lives.
    void later(double seconds, std::function<void(SocialBus&)> work);
    // The friend's record changed by update, saved when it differs.
    void updateFriend(const std::string& id, const std::function<void(SocialFriend&)>& update);
    void hello(const SocialMessage::Hello& hello, const std::string& from);
    void chatReceived(const SocialMessage::Chat& chat, const std::string& from);
    FriendLook myLook() const;
    // The sender's nickname, "친구" for someone who is not paired.
    std::string nameOf(const std::string& id) const;

    std::shared_ptr<platform::SettingsStore> defaults_;
    const Lunch& lunch_;
    platform::MainQueue& queue_;
    FriendKeys keys_;
    NodeMaker nodeMaker_;
    Features features_;
    PairingHandlers pairing_;
    std::shared_ptr<SocialNode> node_;
    std::vector<platform::Subscription> bag_;
    std::unique_ptr<platform::Debouncer> lookDebounce_;
    std::optional<FriendLook> lastLook_;
    Link link_;
    Meet meet_;
    LinePrompt linePrompt_;
    DoodleShow doodleShow_;
    OfficeStatus statusSent_ = OfficeStatus::working;  // the status friends were last told while up
    std::vector<platform::Cancellable> timers_;
    ChatOutbox outbox_;
    std::map<std::string, std::vector<std::string>> seenLines_;  // the newest line ids from each friend
    std::shared_ptr<SocialBus*> self_;  // the node's handlers check it is still alive
};

}  // namespace kettlemoor
