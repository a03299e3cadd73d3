// Social/Core holds keys and proofs, protocol messages, framed links, discovery, pairing.
#include "Kettlemoor/Social/Core/FriendKeys.hpp"

#include <map>
#include <memory>

#include "Platform/SecretStore.hpp"

namespace kettlemoor {

// The store is wrapped on the first call, and later calls return the same value.
const FriendKeys& FriendKeys::keychain() {
    static const FriendKeys keys = keychain(platform::SecretStore::desktop());
    return keys;
}

// The operations hold the store by reference, so it must outlive the returned value and its
// copies.
FriendKeys FriendKeys::keychain(platform::SecretStore& secrets) {
    return {
        .load = [&secrets](const std::string& friendID) -> std::optional<Bytes> {
            auto key = secrets.load(service, friendID);
            // An item of the wrong length counts as no key, so callers never get a key that is not
            // keySize bytes.
            if (!key || key->size() != SocialCrypto::keySize) return std::nullopt;
            return key;
        },
        // A key of another size would be stored only to read back as none.
        .save = [&secrets](const Bytes& key, const std::string& friendID) {
            return key.size() == SocialCrypto::keySize && secrets.store(service, friendID, label, key);
        },
        .remove = [&secrets](const std::string& friendID) { secrets.remove(service, friendID); },
        .available = [&secrets] { return secrets.available(); },
    };
}

FriendKeys FriendKeys::memory() {
    // Copies of the returned value share this table, which lives until the last of them is gone.
    // Unlike the keyring version, it takes keys of any length, and available keeps its default of
    // true.
    auto table = std::make_shared<std::map<std::string, Bytes>>();
    return {
        .load = [table](const std::string& friendID) -> std::optional<Bytes> {
            const auto found = table->find(friendID);
            if (found == table->end()) return std::nullopt;
            return found->second;
        },
        .save = [table](const Bytes& key, const std::string& friendID) {
            (*table)[friendID] = key;
            return true;
        },
        .remove = [table](const std::string& friendID) { table->erase(friendID); },
    };
}

}  // namespace kettlemoor
