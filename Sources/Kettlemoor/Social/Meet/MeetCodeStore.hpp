#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

    // The user's store: a file only the user can read and write, in the program's data folder.
    // Failures are silent: load then gives none and a save leaves things as they were.
    static MeetCodeStore keychain();
    // The same over a file of the caller's choice.
    static MeetCodeStore file(std::filesystem::path path);
    // In memory, shared by copies of the store, starting with the given code and no secret.
    static MeetCodeStore memory(std::optional<std::string> code);

    static constexpr const char* fileName = "MeetKeychain.json";
};

}  // namespace kettlemoor
