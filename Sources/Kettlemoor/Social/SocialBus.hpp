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

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Doodle.hpp"
#include "Kettlemoor/Social/FriendCard.hpp"
#include "Kettlemoor/Social/FriendNote.hpp"
#include "Kettlemoor/Social/SocialFriend.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Published.hpp"
#include "Platform/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class Lunch;

// The hub of the nearby friends, as far as the day's notes, profile cards and doodles reach it:
// the paired friends, who is online and with which protocol version, the friends' notes, and the
// sending of friend-protocol messages. The friend links themselves come in through setLink; until
// then nothing goes out. Main thread only.
class SocialBus {
public:
    // The protocol version this program announces in its hello.
    static constexpr std::int64_t protocolVersion = 3;

    // defaults holds "social.line" and "social.lineDay" and the fortune's draw; lunch gives the
    // day's pick; clock gives the current moment.
    SocialBus(std::shared_ptr<platform::SettingsStore> defaults, const Lunch& lunch, const platform::Clock& clock);
    SocialBus(const SocialBus&) = delete;
    SocialBus& operator=(const SocialBus&) = delete;

    // The program's hub over AppDefaults::store(), made on first use; it posts to RemoteMeet::shared().
    static SocialBus& shared();

    // Announced before every change of the hub that pages show (the day's line).
    platform::Signal<> willChange;

    platform::Published<bool> isOn{false};
    // Paired friends in pairing order.
    platform::Published<std::vector<SocialFriend>> friends;
    // Ids of the friends whose link is up.
    platform::Published<std::set<std::string>> online;
    platform::Published<OfficeStatus> myStatus{OfficeStatus::working};
    // The protocol version each friend's last hello on its current link announced.
    std::map<std::string, std::int64_t> versions;
    // Each friend's latest accepted note, in memory only.
    platform::Published<std::map<std::string, FriendNote>> notes;

    platform::SettingsStore& defaults() const { return *defaults_; }
    const platform::Clock& clock() const { return clock_; }

    // The first paired friend with this id ("friend" is a keyword in C++).
    std::optional<SocialFriend> findFriend(std::string_view id) const;
    // Whether the friend is online and its hello announced at least this protocol version.
    bool speaks(std::string_view id, std::int64_t version) const;

    // Hands one encoded friend-protocol message to a friend's link; answers whether the link took
    // it. Present while the links are up; it sends only over a ready link that is not pairing.
    using Link = std::function<bool(const std::string& id, const std::string& json)>;
    void setLink(Link link);
    // Sends one message ({case: {"_0": value}}) to a friend; false without a link or when the
    // friend's link did not take it.
    bool send(const nlohmann::ordered_json& message, const std::string& to) const;
    // The message object of a friend-protocol case with one value.
    static nlohmann::ordered_json message(std::string_view kind, nlohmann::ordered_json value);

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
    std::shared_ptr<platform::SettingsStore> defaults_;
    const Lunch& lunch_;
    const platform::Clock& clock_;
    Link link_;
    Meet meet_;
    LinePrompt linePrompt_;
    DoodleShow doodleShow_;
};

}  // namespace kettlemoor
