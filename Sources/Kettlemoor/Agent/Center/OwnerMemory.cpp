/*
 * Keeps the owner's facts in a list in memory and rewrites the whole JSON file after a change.
 * Loading happens once, in the constructor, and takes either the full list or nothing. Changes
 * announce willChange first, then alter the list, then save. One flag, shared by loading and
 * saving, blocks writing while a damaged file still sits at the path.
 */
#include "Kettlemoor/Agent/Center/OwnerMemory.hpp"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Cards/AgentFolder.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Platform/Files.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

constexpr std::size_t maxFileBytes = 16 * 1024 * 1024;

// Throws when the id is not a UUID, which makes load reject the whole file. The id is stored in
// canonical form because later lookups compare strings exactly.
MemoryEntry entryOf(const json& value) {
    const auto id = platform::canonicalUUID(cardjson::text(value, "id"));
    if (!id) throw cardjson::CardFormatError("\"id\" is not a UUID");
    return {*id, cardjson::text(value, "key"), cardjson::text(value, "value"), cardjson::boolean(value, "showToAI")};
}

// The link itself is examined, so a dangling link counts as present. So does a path whose status
// cannot be read: only a definite "not found" gives false, which keeps save from writing when in
// doubt.
bool stillThere(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

OwnerMemory::OwnerMemory(std::filesystem::path url) : url_(std::move(url)) { load(); }

void OwnerMemory::load() {
    try {
        const auto parsed = tessel::jsondepth::parseOrThrow(platform::files::readFileNoFollow(url_, maxFileBytes));
        if (!parsed.is_array()) throw cardjson::CardFormatError("the file does not hold a list");
        // Entries are collected apart so that a bad one halfway through leaves entries_ empty
        // rather than partly filled.
        std::vector<MemoryEntry> loaded;
        for (const auto& item : parsed) loaded.push_back(entryOf(item));
        entries_ = std::move(loaded);
        return;
    } catch (const platform::files::FileError& error) {
        // A missing file is a normal first start with an empty list. Other read errors fall
        // through to the set-aside below, just as malformed content does.
        if (error.kind() == platform::files::FileError::Kind::notFound) return;
    } catch (const std::exception&) {
    }
    platform::files::setAside(url_, ".corrupt");
    fileKeptInPlace_ = stillThere(url_);
}

MemoryEntry OwnerMemory::add(const std::string& key, const std::string& value, bool showToAI) {
    const auto cleanKey = tessel::text::trimmed(key);
    const auto cleanValue = tessel::text::trimmed(value);
    // Listeners run before the lookup, so they still see the old list and the iterator is taken
    // only after they return.
    willChange.emit();
    const auto known = std::find_if(entries_.begin(), entries_.end(), [&](const MemoryEntry& e) { return e.key == cleanKey; });
    MemoryEntry stored;
    if (known != entries_.end()) {
        known->value = cleanValue;
        // For a known key the showToAI argument is ignored; the owner's earlier choice stands.
        stored = *known;
    } else {
        stored = {platform::newUUID(), cleanKey, cleanValue, showToAI};
        entries_.push_back(stored);
    }
    save();
    return stored;
}

void OwnerMemory::remove(const std::string& id) {
    willChange.emit();
    std::erase_if(entries_, [&](const MemoryEntry& e) { return e.id == id; });
    save();
}

void OwnerMemory::setShowToAI(bool show, const std::string& id) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const MemoryEntry& e) { return e.id == id; });
    if (found == entries_.end()) return;
    willChange.emit();
    found->showToAI = show;
    save();
}

std::vector<std::string> OwnerMemory::linesForAI() const {
    std::vector<std::string> lines;
    for (const auto& entry : entries_)
        if (entry.showToAI) lines.push_back(entry.key + ": " + entry.value);
    return lines;
}

void OwnerMemory::save() {
    // The move is tried again on each save. While it keeps failing, changes live in memory only
    // and the damaged file stays untouched; once it succeeds, saving resumes.
    if (fileKeptInPlace_) {
        platform::files::setAside(url_, ".corrupt");
        fileKeptInPlace_ = stillThere(url_);
        if (fileKeptInPlace_) return;
    }
    json list = json::array();
    for (const auto& entry : entries_)
        list.push_back({{"id", entry.id}, {"key", entry.key}, {"value", entry.value}, {"showToAI", entry.showToAI}});
    try {
        makePrivateFolder(url_.parent_path());
        // The canonical form writes bytes that are not UTF-8 as U+FFFD instead of failing the write.
        platform::files::writeFileAtomically(url_, cardjson::canonical(list), 0600);
    } catch (const std::exception&) {
        // The list keeps the change; the file keeps its old content.
    }
}

std::string OwnerMemory::filled(std::string text) const {
    for (const auto& entry : entries_) {
        const std::string placeholder = "{{memory." + entry.key + "}}";
        // The search resumes after the inserted value, so a value holding its own placeholder is
        // not expanded again and the loop ends. A placeholder of a fact later in the list is still
        // expanded: with a = "{{memory.b}}" and b = "x", "{{memory.a}}" becomes "x", but with b
        // listed first it ends as "{{memory.b}}".
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + entry.value.size()))
            text.replace(at, placeholder.size(), entry.value);
    }
    return text;
}

}  // namespace kettlemoor
