/*
 * Keeps the talk lines in a published list in memory and, while the keep setting is on, mirrors
 * the whole list to a JSON file. Loading runs from the file's bytes through decoded() and
 * trimmed() into entries; add() and mark() change a copy of the list, publish it and then save.
 * Reading is strict for one entry but tolerant for the file: an unreadable item is left out and
 * the others are used. A FileError from reading or writing is caught here, and the log goes on in
 * memory.
 */
#include "Kettlemoor/Social/Bus/TalkLog.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Files.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 3 days of 86,400 seconds.
constexpr double kKeptSeconds = 259'200;
constexpr double kFutureSeconds = 60;
constexpr std::size_t kKeptEntries = 300;
// 2001-01-01T00:00:00Z in seconds since 1970.
constexpr double kReferenceDate = 978'307'200;

constexpr std::pair<TalkState, std::string_view> kStates[] = {
    {TalkState::pending, "pending"}, {TalkState::sent, "sent"}, {TalkState::failed, "failed"}};

// The result of the search is used without a test, so kStates must have a row for each TalkState.
std::string_view stateName(TalkState state) {
    return std::find_if(std::begin(kStates), std::end(kStates), [&](const auto& s) { return s.first == state; })->second;
}

std::optional<TalkState> stateNamed(std::string_view name) {
    for (const auto& [state, text] : kStates) {
        if (text == name) return state;
    }
    return std::nullopt;
}

// Dates move to the 2001 reference and decode() moves them back: 978,307,260 is written as 60.
json encode(const TalkEntry& entry) {
    json object{{"id", platform::canonicalUUID(entry.id).value_or(entry.id)},
                {"date", entry.date - kReferenceDate},
                {"thread", entry.thread},
                {"name", entry.name},
                {"text", entry.text},
                {"mine", entry.mine},
                {"note", entry.note}};
    // An empty field is left out, not written as null: decode() refuses an entry whose msgID or
    // state is present but not a string.
    if (entry.msgID) object["msgID"] = *entry.msgID;
    if (entry.state) object["state"] = stateName(*entry.state);
    return object;
}

// A missing key and a value of another type both give nothing. The type is tested first because
// get() would throw on a mismatch.
std::optional<std::string> stringAt(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<bool> booleanAt(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// All or nothing: one missing or mistyped required field refuses the entry, and decoded() then
// reports the file as incomplete.
std::optional<TalkEntry> decode(const json& object) {
    if (!object.is_object()) return std::nullopt;
    const auto date = object.find("date");
    // A NaN date would pass both comparisons in trimmed() and never grow old, so only finite
    // numbers are taken.
    if (date == object.end() || !date->is_number() || !std::isfinite(date->get<double>())) return std::nullopt;
    const auto id = stringAt(object, "id");
    const auto canonical = id ? platform::canonicalUUID(*id) : std::nullopt;
    const auto thread = stringAt(object, "thread"), name = stringAt(object, "name"), text = stringAt(object, "text");
    const auto mine = booleanAt(object, "mine"), note = booleanAt(object, "note");
    if (!canonical || !thread || !name || !text || !mine || !note) return std::nullopt;

    TalkEntry entry{*canonical, date->get<double>() + kReferenceDate, *thread, *name, *text, *mine, *note, {}, {}};
    if (object.contains("msgID")) {
        entry.msgID = stringAt(object, "msgID");
        if (!entry.msgID) return std::nullopt;
    }
    if (object.contains("state")) {
        const auto state = stringAt(object, "state");
        // An unknown state name refuses the entry too, instead of turning it into a line without a
        // state.
        entry.state = state ? stateNamed(*state) : std::nullopt;
        if (!entry.state) return std::nullopt;
    }
    return entry;
}

}  // namespace

std::vector<TalkEntry> TalkFile::trimmed(std::vector<TalkEntry> entries, double now) {
    // Both bounds are kept: with now at 1,000,000, dates from 740,800 to 1,000,060 stay.
    std::erase_if(entries, [&](const TalkEntry& e) { return e.date < now - kKeptSeconds || e.date > now + kFutureSeconds; });
    // The surplus is cut from the front, where the older lines are because add() appends: of 305
    // entries the first 5 go.
    if (entries.size() > kKeptEntries) entries.erase(entries.begin(), entries.end() - kKeptEntries);
    return entries;
}

std::string TalkFile::encoded(const std::vector<TalkEntry>& entries) {
    json array = json::array();
    for (const auto& entry : entries) array.push_back(encode(entry));
    // A line that came from a peer in broken UTF-8 must not stop the whole log from being kept.
    return array.dump(-1, ' ', false, json::error_handler_t::replace);
}

// An empty array is a complete log without entries, which differs from bytes that hold no array.
std::optional<TalkFile::Decoded> TalkFile::decoded(std::string_view bytes) {
    const json parsed = tessel::jsondepth::parse(bytes).value;
    if (!parsed.is_array()) return std::nullopt;
    Decoded result{{}, true};
    for (const auto& item : parsed) {
        if (auto entry = decode(item)) {
            result.entries.push_back(std::move(*entry));
        } else {
            result.complete = false;
        }
    }
    return result;
}

// The clock is kept by reference and must outlive the log.
TalkLog::TalkLog(std::shared_ptr<platform::SettingsStore> defaults, const platform::Clock& clock,
                 std::optional<std::filesystem::path> url)
    : defaults_(std::move(defaults)), clock_(clock), url_(std::move(url)) {
    load();
}

TalkLog& TalkLog::shared() {
    static TalkLog log = [] {
        std::optional<fs::path> url;
        try {
            url = platform::files::dataFolder() / "TalkLog.json";
        } catch (const platform::files::FileError&) {
            // Without a home folder the log stays in memory.
        }
        return TalkLog(AppDefaults::store(), platform::MainQueue::shared().clock(), std::move(url));
    }();
    return log;
}

void TalkLog::load() {
    if (!url_ || !keeps()) return;
    std::optional<TalkFile::Decoded> file;
    try {
        file = TalkFile::decoded(platform::files::readFileNoFollow(*url_, maxFileBytes));
    } catch (const platform::files::FileError& error) {
        // No file yet is an ordinary start, with nothing to move aside.
        if (error.kind() == platform::files::FileError::Kind::notFound) return;
    }
    if (file) entries.set(TalkFile::trimmed(file->entries, clock_.now()));
    // This must happen before the next save(), which replaces the file and would lose the items
    // that could not be read.
    if (!file || !file->complete) platform::files::setAside(*url_, ".damaged");
}

void TalkLog::add(TalkEntry entry) {
    std::vector<TalkEntry> next = entries.get();
    next.push_back(std::move(entry));
    entries.set(TalkFile::trimmed(std::move(next), clock_.now()));
    save();
}

// An entry without a msgID matches nothing, since an empty optional equals no string.
bool TalkLog::has(std::string_view msgID) const {
    return std::any_of(entries.get().begin(), entries.get().end(), [&](const TalkEntry& e) { return e.msgID == msgID; });
}

void TalkLog::mark(std::string_view msgID, TalkState state) {
    const auto& current = entries.get();
    const auto newest = std::find_if(current.rbegin(), current.rend(), [&](const TalkEntry& e) { return e.msgID == msgID; });
    // An unknown id or an unchanged state neither publishes nor writes.
    if (newest == current.rend() || newest->state == state) return;
    std::vector<TalkEntry> next = current;
    // Turns the reverse iterator into an index: with 5 entries and the match at index 3, rend() -
    // newest is 4, and 1 less gives 3.
    next[static_cast<std::size_t>(current.rend() - newest - 1)].state = state;
    entries.set(std::move(next));
    save();
}

// A setting that was never written counts as off.
bool TalkLog::keeps() const { return defaults_->boolean(keepKey).value_or(false); }

void TalkLog::setKeeps(bool on) {
    // Set before save(), which asks keeps() and would otherwise return without writing.
    defaults_->set(keepKey, on);
    if (on) {
        save();
    } else if (url_) {
        std::error_code ignored;
        fs::remove(*url_, ignored);
    }
    keepsChanged.emit();
}

// Only builds the entry; add() puts it in the log. msgID and state start empty for the caller to
// fill in.
TalkEntry TalkLog::entry(std::string thread, std::string name, std::string text, bool mine, bool note) const {
    return {platform::newUUID(), clock_.now(), std::move(thread), std::move(name), std::move(text), mine, note, {}, {}};
}

void TalkLog::save() {
    if (!url_ || !keeps()) return;
    const std::string bytes = TalkFile::encoded(entries.get());
    std::error_code ignored;
    // True only when a folder was made, so an existing folder keeps its permissions.
    if (fs::create_directories(url_->parent_path(), ignored)) {
        fs::permissions(url_->parent_path(), fs::perms::owner_all, ignored);
    }
    try {
        // The new file is made owner-only before the first byte goes in.
        platform::files::writeFileAtomically(*url_, bytes, 0600);
    } catch (const platform::files::FileError&) {
        // The old file stays as it was.
    }
}

}  // namespace kettlemoor
