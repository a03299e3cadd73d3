#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Core/SocialNode.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SocialBus;
class SocialPairing;

// Adding a friend on the nearby-friends page: showing this machine's code, or picking a nearby
// machine that shows one and typing its code. It keeps the chosen machine and the typed code;
// the pairing itself runs in the hub.
class AddFriendSection {
public:
    AddFriendSection(SocialBus& bus, SocialPairing& pairing);

    viewkit::View body();

    std::optional<NearbyMac> picked;
    const std::string& typed() const { return typed_; }
    // Keeps the first six digits of the text, each as its ASCII digit.
    void type(const std::string& text);
    bool canConnect() const;
    // Hands the picked machine and the code to the hub, then empties the code field.
    void connect();

    // Whether two of the machines could be taken for each other: the same id, or names that read
    // the same once case, width, invisible characters and runs of spaces are set aside.
    static bool lookAlike(const std::vector<NearbyMac>& nearby);

private:
    viewkit::View ownCode() const;
    viewkit::View codeEntry();

    SocialBus& bus_;
    SocialPairing& pairing_;
    std::string typed_;
};

}  // namespace kettlemoor
