#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/RemoteHelp/RemoteAskLimit.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Remote help between two paired friends on the local network: A offers to look at B's screen, B's
// user agrees, B checks that a VNC server of its desktop listens and answers, and A opens B's vnc
// address with the desktop's handler. The program starts no server and carries no screen data.
// Main thread.
class RemoteHelp {
public:
    struct Services {
        platform::MainQueue& queue;
        // The feature is open (its plugin, or the scripted test run).
        std::function<bool()> available;
        // "social.remoteHelp": this machine lets friends ask.
        std::function<bool()> switchedOn;
        std::function<bool(const std::string& id)> online;
        std::function<void(const SocialMessage& message, const std::string& to)> send;
        // A paired friend's nickname.
        std::function<std::optional<std::string>(const std::string& id)> nickname;
        // The character's notice (source system, repeats allowed, not spoken).
        std::function<void(const std::string& text)> say;
        // Asks the user (title, text, modal) and answers whether to accept; the safe answer on
        // Return and after 60 seconds is no.
        std::function<void(const std::string& title, const std::string& text, std::function<void(bool)> answered)>
            consent;
        // Whether a VNC server listens on this display's port, answered within a second.
        std::function<void(std::function<void(bool on)> answered)> probe;
        // The guide for sharing that is off (modal); again() sends the answer anew.
        std::function<void(std::function<void()> again)> guide;
        // The host of the friend's live link.
        std::function<std::optional<std::string>(const std::string& id)> remoteHost;
        // Opens a vnc address with the desktop's handler.
        std::function<void(const std::string& url)> open;
    };

    explicit RemoteHelp(Services services);
    // Over the program's hub and desktop, made on first use.
    static RemoteHelp& shared();

    // A asks B.
    void ask(const std::string& friendID);
    // B takes A's remoteAsk.
    void asked(const std::string& friendID);
    // A takes B's remoteAnswer.
    void answered(const std::string& friendID, bool accept, bool screenSharingOn);

private:
    void reply(const std::string& friendID);
    void refuse(const std::string& friendID);
    std::string nameOf(const std::string& friendID) const;
    double now() const { return services_.queue.clock().uptime(); }

    Services services_;
    RemoteAskLimit limit_;     // asks sent
    RemoteAskLimit incoming_;  // asks received
    std::set<std::string> asking_;
};

}  // namespace kettlemoor
