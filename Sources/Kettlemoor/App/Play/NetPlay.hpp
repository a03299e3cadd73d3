#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/Social/Core/NetPlay.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Network play with a paired friend over the friend link: an invitation with a fresh random seed
// that waits 30 s for its answer, then a session in which both copies play the same game (play
// mode together, or the star duel drawn from the shared seed), tell each other their player and
// the stars they take, and end together; a session also ends when the friend's player has not been
// heard of for 5 s or the friend goes offline. Messages that belong to no session this copy started or
// accepted are left alone. Main thread.
class NetPlay {
public:
    static constexpr double inviteExpiry = 30;
    // The own player is told to the friend at most this often.
    static constexpr double stateInterval = 0.1;
    // A session whose friend sent no player state for this long is over.
    static constexpr double silenceLimit = 5;
    // How often a running session looks for its friend's silence or absence.
    static constexpr double watchInterval = 0.25;
    static constexpr const char* receivingKey = "netplay.on";

    struct Session {
        std::string friendID;
        NetGame game = NetGame::play;
        std::uint64_t seed = 0;
        friend bool operator==(const Session&, const Session&) = default;
    };
    struct Invitation {
        Session session;
        double at = 0;  // uptime
    };
    struct Link {
        std::optional<Session> session;
        std::optional<Invitation> pending;
    };

    // What network play reaches; an unset hook does nothing and answers false or nothing.
    struct Hooks {
        platform::MainQueue* queue = nullptr;
        // The netPlay plugin is open or the scripted social test run is on.
        std::function<bool()> available;
        // "netplay.on": invitations from friends are answered at all.
        std::function<bool()> receiving;
        std::function<bool(const std::string& id)> online;
        std::function<std::string(const std::string& id)> nameOf;
        std::function<bool()> playing;
        std::function<bool(const SocialMessage& message, const std::string& to)> send;
        std::function<void(const std::string& line)> say;
        std::function<std::uint64_t()> random;
        // Asks whether to take a friend's invitation; the answer may come later.
        std::function<void(const std::string& id, NetGame game, std::function<void(bool)> answer)> ask;
        // Starts this copy's side of the game; false when it could not.
        std::function<bool(const Session& session, const std::string& rival)> begin;
        // Ends this copy's game, as when the friend left.
        std::function<void()> finish;
        // The friend's player moved, or took a star.
        std::function<void(const PlayNetState& state)> friendMoved;
        std::function<void(std::int64_t star)> friendTook;
    };

    explicit NetPlay(Hooks hooks);
    NetPlay(const NetPlay&) = delete;
    NetPlay& operator=(const NetPlay&) = delete;
    // Over the friend hub, play mode and the star game, made on first use.
    static NetPlay& shared();

    Link link;

    // The program's network play is offered: the netPlay plugin is installed or open, or the
    // scripted social test run is on.
    static bool available();

    // Invites an online friend when network play is available, play mode is not running and no
    // invitation waits (one expires after 30 s): records it with a random seed, sends it and says
    // "초대를 보냈어요". Otherwise does nothing.
    void invite(const std::string& id, NetGame game);
    // A message from a paired friend, as the hub's inbox hands it on.
    void received(const std::string& from, const SocialMessage& message);

    // This copy's side of a running session: its player's state (sent at most every 0.1 s), a
    // star it took, and its game ending (the friend is told once, and the session is over).
    void moved(const PlayNetState& state);
    void took(int star);
    void ended();

private:
    double now() const;
    bool pendingFor(const std::string& id) const;
    void answer(const std::string& from, const Session& offered, bool accept);
    void open(const Session& session);
    void watch();
    void closed();

    Hooks hooks_;
    double lastState_ = -1;
    double lastHeard_ = 0;  // uptime of the friend's latest player state, or of the session's start
    platform::Cancellable watching_;
};

}  // namespace kettlemoor
