#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

class SpeechBubbleCenter;

// The user's side of pairing: joining a nearby machine with the code it shows, the question
// whether to pair with a peer, and the character's lines when a pairing failed or someone guessed
// at the code. Main thread only.
class SocialPairing {
public:
    // Asks the user whether to pair with the named machine whose check number is check.
    using Confirm = std::function<bool(const std::string& name, const std::string& check)>;
    // Asks the node to pair with a machine using six ASCII digits.
    using Dial = std::function<void(const NearbyMac& mac, const std::string& code)>;

    SocialPairing(SocialBus& bus, SpeechBubbleCenter& speech, platform::MainQueue& queue, Confirm confirm, Dial dial);
    SocialPairing(const SocialPairing&) = delete;
    SocialPairing& operator=(const SocialPairing&) = delete;

    // Over the program's hub, bubbles and main queue, asking in an alert and dialing through the
    // hub's node while it is up.
    static SocialPairing& shared();

    // Pairs with the machine when the typed code holds exactly six digits (anything else is
    // ignored); a machine that is a friend already is refused with a line.
    void join(const NearbyMac& mac, std::string_view typed);
    // A peer asks to pair: on the next turn of the queue the user is asked, then answer is called.
    void request(const PairHello& peer, const std::string& check, std::function<void(bool)> answer);
    void failed();
    void guessed();
    // The three above, as the hub hands them to its node.
    SocialBus::PairingHandlers handlers();

private:
    void say(const std::string& line);

    SocialBus& bus_;
    SpeechBubbleCenter& speech_;
    platform::MainQueue& queue_;
    Confirm confirm_;
    Dial dial_;
};

}  // namespace kettlemoor
