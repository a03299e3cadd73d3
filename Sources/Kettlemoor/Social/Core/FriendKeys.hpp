#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Social/Core/SocialCrypto.hpp"

namespace platform {
class SecretStore;
}

namespace kettlemoor {

// Where the 32-byte key shared with each friend is kept: operations over one store.
struct FriendKeys {
    std::function<std::optional<Bytes>(const std::string& friendID)> load;
    std::function<bool(const Bytes& key, const std::string& friendID)> save;  // true when stored
    std::function<void(const std::string& friendID)> remove;
    // False when the store cannot keep keys at all (platform::SecretStore::available).
    std::function<bool()> available = [] { return true; };

    static constexpr std::string_view service = "com.marlo.bramblewick.friend";
    static constexpr std::string_view label = "브램블윅 근처 친구";

    // The program's store: one item per friend in the desktop keyring (account = friend id).
    // Without a keyring nothing is stored: load gives none and save false.
    static const FriendKeys& keychain();
    // The same rules over another secret store.
    static FriendKeys keychain(platform::SecretStore& secrets);
    // A fresh table in memory, shared by the three operations of this value only.
    static FriendKeys memory();
};

}  // namespace kettlemoor
