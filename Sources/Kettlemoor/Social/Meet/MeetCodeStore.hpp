#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SecretStore;
}

namespace kettlemoor {

// Where the meet keeps the code of the current room and the member secret of the current join.
// Both are secrets: whoever holds the code reads the room, whoever holds the secret speaks in it.
struct MeetCodeStore {
    // The stored code, normalised, or none.
    std::function<std::optional<std::string>()> load;
    std::function<void(const std::string& code)> save;
    // Forgets the code ("delete" in C++ is taken).
    std::function<void()> remove;
    // The member secret, kept beside the code so that a store put in place of the user's (the
    // screenshot modes, the scripted test) also keeps the test's secret away from the user's.
    std::function<std::optional<std::string>()> loadSecret;
    std::function<void(const std::string& secret)> saveSecret;
    // Whether what is saved is there again after a restart: false when there is no keyring to
    // keep it.
    std::function<bool()> lasts;

    // The user's store: the desktop keyring, the code under the account "room" and the secret
    // under "member" of the meet's service. Failures are silent: load then gives none and a save
    // leaves things as they were.
    static MeetCodeStore keychain();
    // The same over a keyring of the caller's. On first use it takes over what an earlier version
    // kept in the plain file oldFile gives (none: no such file): each item the keyring lacks goes
    // into it, and the file is deleted once the keyring holds them all.
    static MeetCodeStore keychain(platform::SecretStore& secrets,
                                  std::function<std::optional<std::filesystem::path>()> oldFile);
    // In memory, shared by copies of the store, starting with the given code and no secret. It
    // stands in for a keyring that keeps what it is given (the screenshot modes, the scripted
    // test), so it counts as lasting.
    static MeetCodeStore memory(std::optional<std::string> code);

    static constexpr std::string_view service = "com.marlo.bramblewick.meet";
    static constexpr std::string_view roomAccount = "room";
    static constexpr std::string_view memberAccount = "member";
    static constexpr std::string_view label = "브램블윅 원격 모임";
    // The plain file of earlier versions, in the program's data folder.
    static constexpr const char* fileName = "MeetKeychain.json";
};

}  // namespace kettlemoor
