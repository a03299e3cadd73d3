#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Cards/FriendCard.hpp"
#include "Kettlemoor/Social/Meet/MeetCodeStore.hpp"
#include "Kettlemoor/Social/Meet/MeetEvent.hpp"
#include "Kettlemoor/Social/Meet/MeetKeys.hpp"
#include "Kettlemoor/Social/Meet/MeetPhase.hpp"
#include "Kettlemoor/Social/Meet/MeetSeats.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

class TalkLog;

// The remote meet: friends on other networks in one room of at most 12, reached through the
// relay on the maker's server. The switch, the room, who is present, the last lines and the
// members' profile cards; joining, leaving, sending and applying the relay's answers. Times are
// seconds of the system uptime. Main thread only.
class RemoteMeet {
public:
    // One line of the room's log.
    struct Entry {
        std::string id;  // a fresh UUID
        std::string name;
        std::string text;
        bool mine = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The network side: each call completes on the client's own thread.
    struct Relay {
        using Posted = std::function<void(std::optional<int> status)>;
        using Polled = std::function<void(std::optional<int> status, std::optional<std::string> body)>;
        // POSTs a JSON body to the endpoint.
        std::function<void(std::string body, Posted done)> post;
        // GETs the endpoint with "after", "X-Room" and "X-Member".
        std::function<void(std::int64_t after, std::string room, std::string secret, Polled done)> poll;
    };

    static constexpr std::string_view onKey = "meet.on";
    static constexpr std::string_view legacySecretKey = "meet.secret";
    static constexpr std::size_t logLength = 20;

    // Switched off, without a room. defaults holds "meet.on" (AppDefaults::store() when none is
    // given, taken on first use); the code store is only read when something asks for it. Nothing
    // is posted or polled until relay is set.
    explicit RemoteMeet(std::shared_ptr<platform::SettingsStore> defaults = nullptr,
                        const platform::Clock& clock = platform::SystemClock::shared(),
                        MeetCodeStore codeStore = MeetCodeStore::keychain());
    RemoteMeet(const RemoteMeet&) = delete;
    RemoteMeet& operator=(const RemoteMeet&) = delete;

    // The program's meet over AppDefaults::store(), made on first use.
    static RemoteMeet& shared();
    // What the program's meet reaches above its room: the seats on the desktop, the throws that
    // hit the user's character and the group draw. The program's wiring defines it.
    static void wireLive(RemoteMeet& meet);

    platform::Published<bool> isOn{false};
    platform::Published<MeetPhase> phase{MeetPhase::off()};
    platform::Published<std::optional<std::string>> code;
    platform::Published<std::vector<Entry>> log;
    platform::Published<std::map<std::string, FriendCard>> notes;
    platform::Published<MeetMembers> members;
    // Names of the open views that watch the meet ("settings", "recent").
    std::set<std::string> watchers;

    MeetCodeStore codeStore;
    Relay relay;
    // The name every event goes out under, and the user's own office status.
    std::function<std::string()> nickname;
    std::function<OfficeStatus()> myStatus;
    // The character's summary line of a batch of the room's events.
    std::function<void(const std::string& line)> announce;
    // A member's shared group draw, with the sender's name and seat id.
    std::function<void(const DrawShare& share, const std::string& name, const std::string& seat)> drawn;
    // The members' seats in the friend room, by seat id ("m:" and the member id): a line shown
    // over a seat (false when no seat showed it), typing dots, a knock-out, and
    // whether any member's seat is on screen. Typing comes with the signal's age. Unset: the
    // members have no seats.
    struct Seats {
        std::function<bool(const std::string& seat, const std::string& line)> say;
        std::function<void(const std::string& seat, double age)> typing;
        std::function<void(const std::string& seat, std::int64_t seconds)> knockedOut;
        std::function<bool()> shown;
    };
    Seats seats;
    // A member's throw that hit the user's character: the item's number and the member's name.
    std::function<void(std::int64_t item, const std::string& name)> hitMe;
    // The program's quiet rule: no dots, seat lines or summary line while it holds.
    std::function<bool()> quiet;
    // What an emote of the user earns, sent or not (the pet's coins while the season runs).
    std::function<void()> emoteReward;
    // The collected talk that every logged line also goes to; TalkLog::shared() unless set.
    void setTalk(TalkLog& talk) { talk_ = &talk; }

    bool hasRoom() const { return isOn.get() && code.get().has_value(); }
    const std::optional<MeetKeys>& keys() const { return keys_; }
    int relayVersion() const { return relayVersion_; }
    // Typing signals taken from present members.
    int heardTyping() const { return heardTyping_; }
    // Events of the relay's replies that did not open or were malformed, left out.
    std::size_t ignoredEvents() const { return ignored_; }

    // The switch of the settings page: stored under "meet.on".
    void setOn(bool on);
    // At launch: the stored switch and the stored room come back, and the meet polls when both
    // are there.
    void restore();
    // Joins the room of a code (typed or from a link); a text that is no code does nothing.
    void join(std::string_view text);
    void leave();

    // Seals and posts one event under the user's nickname; true when a request was started.
    bool send(MeetEvent event, const std::optional<std::string>& lineID, bool live);
    // Sends one line; again is the id of a failed line to send again. True when it was posted.
    bool sendLine(std::string_view text, const std::optional<std::string>& again);
    // The user is typing in a field that sends to the meet.
    void typed();
    void sendEmote(const std::string& emote);
    void sendHit(std::int64_t item, const std::string& member);
    // The user's character was knocked out for that many seconds.
    void sendKnockOut(std::int64_t seconds);
    // At most this many hits at the user are taken from one answer of the relay.
    static constexpr std::size_t mostHitsHeard = 8;
    // Polls sooner because somebody has just started to watch.
    void hurry();

    // A poll's outcome, on the main thread.
    void answered(std::optional<int> status, const std::optional<MeetWire::Taken>& taken, std::optional<double> rest,
                  const std::string& room);

    // The member secret of the current join: kept in memory from the join on, read from the code
    // store when the program starts, and made (and stored) when there is none.
    std::string memberSecret();

private:
    void refresh();
    void poll();
    void schedule();
    bool watched() const;
    void hello(MeetEvent::Kind kind);
    void append(const std::string& name, const std::string& text, bool mine, const std::optional<std::string>& lineID);
    void receive(const std::vector<MeetWire::Heard>& heard, const std::vector<MeetWire::Typing>& typing);
    void failPending(double olderThan);
    TalkLog& talk();
    platform::SettingsStore& defaults();

    std::shared_ptr<platform::SettingsStore> defaults_;
    const platform::Clock& clock_;
    TalkLog* talk_ = nullptr;
    std::optional<MeetKeys> keys_;
    std::optional<std::string> secret_;
    std::int64_t after_ = 0;
    bool primed_ = false;
    bool polling_ = false;
    platform::Cancellable timer_;
    double timerDue_ = 0;
    MeetSeen seen_;
    int relayVersion_ = 1;
    double wait_ = 0;
    int roomSize_ = 0;
    int heardTyping_ = 0;
    std::size_t ignored_ = 0;
    static constexpr double never = -std::numeric_limits<double>::infinity();
    double lastHello_ = never;
    double lastTyping_ = never;
    double lastLine_ = never;
    std::map<std::string, double> pending_;
    // The members whose cards notes holds, the one heard from longest ago first.
    std::vector<std::string> cardOrder_;
    // Answers of requests in flight outlive a meet that is gone.
    std::shared_ptr<RemoteMeet*> self_ = std::make_shared<RemoteMeet*>(this);
};

}  // namespace kettlemoor
