/*
 * Keeps the goals in a list in memory and mirrors each one to its own JSON file. The constructor
 * loads the folder once; after that the list is what callers read, and files are only written or
 * removed. Pausing a goal and resolving a card both edit a copy and pass it to update, which
 * announces the change, replaces the entry and saves it. Ids serve as list keys and as file names,
 * so they are checked for canonical form before they reach a path.
 */
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"

#include <algorithm>
#include <system_error>

#include "Kettlemoor/Agent/Cards/AgentFolder.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Platform/Files.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

constexpr std::size_t maxGoalBytes = 1024 * 1024;

// A missing, unreadable or malformed file all give the same empty result. That makes a first start
// without usage.json an ordinary case.
std::optional<json> readJSON(const std::filesystem::path& file) {
    try {
        return tessel::jsondepth::parseOrThrow(platform::files::readFileNoFollow(file, maxGoalBytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

GoalStore::Usage usageOf(const json& value) {
    return {cardjson::text(value, "day"), cardjson::integer(value, "modelCalls")};
}

}  // namespace

GoalStore::GoalStore(std::filesystem::path root) : root_(std::move(root)) { load(); }

// The directory calls report through an error code instead of throwing, so a folder that does not
// exist yet simply gives an empty list.
void GoalStore::load() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        const auto& path = it->path();
        // Notes files end in ".md" and are passed over by the extension test; usage.json shares
        // the folder but is not a goal.
        if (path.extension() == ".json" && path.filename() != "usage.json") files.push_back(path);
    }
    // Directory order is unspecified. Sorting by path first, then stably by createdAt, gives goals
    // with equal times the same order at each start.
    std::sort(files.begin(), files.end());

    std::vector<Goal> loaded;
    for (const auto& file : files) {
        const auto value = readJSON(file);
        if (!value) continue;
        try {
            loaded.push_back(Goal::fromJSON(*value));
        } catch (const cardjson::CardFormatError&) {
            // Left on disk as it is: its id is unknown, so nothing here writes over it.
        }
    }
    std::stable_sort(loaded.begin(), loaded.end(), [](const Goal& a, const Goal& b) { return a.createdAt < b.createdAt; });
    willChange.emit();
    goals_ = std::move(loaded);

    // If the file cannot be read or decoded, usage_ keeps its defaults: an empty day and 0 calls.
    if (const auto value = readJSON(root_ / "usage.json")) {
        try {
            usage_ = usageOf(*value);
        } catch (const cardjson::CardFormatError&) {
        }
    }
}

int GoalStore::activeCount() const {
    return static_cast<int>(std::count_if(goals_.begin(), goals_.end(), [](const Goal& goal) {
        return !std::holds_alternative<GoalState::Done>(goal.state.value);
    }));
}

std::optional<Goal> GoalStore::goal(const std::string& id) const {
    const auto found = std::find_if(goals_.begin(), goals_.end(), [&](const Goal& goal) { return goal.id == id; });
    if (found == goals_.end()) return std::nullopt;
    return *found;
}

// All refusals come before willChange, so a rejected goal announces nothing. Done goals do not
// count towards the limit: nine open and five done still leave room for one. Their ids do stay
// taken.
bool GoalStore::add(Goal goal) {
    if (activeCount() >= limit) return false;
    if (this->goal(goal.id)) return false;
    // The id names the goal's file; anything but a canonical UUID could name another file.
    if (platform::canonicalUUID(goal.id) != goal.id) return false;
    willChange.emit();
    goals_.push_back(std::move(goal));
    // Saves the list's copy, because the parameter has been moved from.
    save(goals_.back());
    return true;
}

void GoalStore::update(const Goal& goal) {
    const auto found = std::find_if(goals_.begin(), goals_.end(), [&](const Goal& g) { return g.id == goal.id; });
    if (found == goals_.end()) return;
    willChange.emit();
    *found = goal;
    save(goal);
}

// With nextRun at 1000, an end time of 1500 moves it to 1500, while 800 or no end time leaves it
// at 1000.
void GoalStore::pause(const std::string& id, const std::string& reason, std::optional<double> until) {
    auto paused = goal(id);
    if (!paused) return;
    paused->state = {GoalState::Paused{reason, until}};
    if (until && *until >= paused->nextRun) paused->nextRun = *until;
    update(*paused);
}

void GoalStore::remove(const std::string& id) {
    willChange.emit();
    std::erase_if(goals_, [&](const Goal& goal) { return goal.id == id; });
    // The check guards the deletions below: an id such as "../x" would otherwise name a file
    // outside root_.
    if (platform::canonicalUUID(id) != id) return;
    std::error_code error;
    // Errors are ignored, and a file that is already gone is not one. The notes file is tried even
    // if the first removal failed.
    std::filesystem::remove(fileOf(id), error);
    std::filesystem::remove(GoalNotes::of(root_, id).url, error);
}

// The loop does not stop at the first match, since several goals may wait on one card. Indexes
// stay valid because update assigns in place and does not resize the list.
void GoalStore::cardResolved(const std::string& cardID) {
    for (std::size_t i = 0; i < goals_.size(); ++i) {
        const auto* waiting = std::get_if<GoalState::Waiting>(&goals_[i].state.value);
        if (!waiting || waiting->cardID != cardID) continue;
        Goal resumed = goals_[i];
        resumed.state = {GoalState::Active{}};
        update(resumed);
    }
}

// Creates the folder on demand before the write, which is why loading alone leaves no folder
// behind.
void GoalStore::save(const Goal& goal) const {
    try {
        makePrivateFolder(root_);
        // The canonical form writes bytes that are not UTF-8 as U+FFFD instead of failing the write.
        platform::files::writeFileAtomically(fileOf(goal.id), cardjson::canonical(goal.toJSON()), 0600);
    } catch (const std::exception&) {
        // The list keeps the change; the file keeps its old content.
    }
}

std::filesystem::path GoalStore::fileOf(const std::string& id) const { return root_ / (id + ".json"); }

}  // namespace kettlemoor
