#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Signal.hpp"

namespace kettlemoor {

// One fact the owner asked the agent to remember.
struct MemoryEntry {
    std::string id;  // a UUID in its canonical upper-case form
    std::string key;
    std::string value;
    bool showToAI = true;  // whether its line may be offered to the AI model

    friend bool operator==(const MemoryEntry&, const MemoryEntry&) = default;
};

// The facts about the owner, kept in one private JSON file (profile.json in the agent folder).
// Main thread only; no operation reports a file error. A file that cannot be read at start is
// moved aside to "<name>.corrupt" so that the next save does not write over the owner's facts;
// if it cannot be moved, the memory never writes over it.
class OwnerMemory final {
public:
    explicit OwnerMemory(std::filesystem::path url);

    const std::filesystem::path& url() const { return url_; }
    // In file order, new facts at the end. willChange is announced before every change.
    const std::vector<MemoryEntry>& entries() const { return entries_; }
    platform::Signal<> willChange;

    // Key and value trimmed of white space and line breaks. A fact with that exact key gets the
    // new value (keeping its id and switch); otherwise a new fact is appended. Returns it as stored.
    MemoryEntry add(const std::string& key, const std::string& value, bool showToAI);
    // Removes every fact with that id; saves also when none matched.
    void remove(const std::string& id);
    // Sets the switch of the first fact with that id; an unknown id changes nothing.
    void setShowToAI(bool show, const std::string& id);
    // "key: value" for every fact whose switch is on, in list order.
    std::vector<std::string> linesForAI() const;
    // The text with every "{{memory.KEY}}" of a remembered key replaced by its value, fact by fact
    // in list order, whatever the fact's switch; an unknown key's placeholder stays as written.
    std::string filled(std::string text) const;

private:
    void load();
    void save();

    std::filesystem::path url_;
    std::vector<MemoryEntry> entries_;
    bool fileKeptInPlace_ = false;  // a damaged file that could not be moved aside
};

}  // namespace kettlemoor
