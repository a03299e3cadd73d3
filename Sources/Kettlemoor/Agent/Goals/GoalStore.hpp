#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Goals/Goal.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The owner's goals, one private JSON file per goal in root (the "goals" folder of the agent
// folder). Main thread only. No operation reports a file error: the list in memory always takes
// the change, and a file that cannot be written keeps its old content.
class GoalStore final {
public:
    static constexpr int limit = 10;  // goals that are not done

    struct Usage {
        std::string day;
        std::int64_t modelCalls = 0;
        friend bool operator==(const Usage&, const Usage&) = default;
    };

    // Loads every goal file that decodes, oldest createdAt first; a file that does not decode is
    // skipped and left as it is. The folder is made only when the first goal is saved.
    explicit GoalStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // willChange is announced before every change of the list.
    const std::vector<Goal>& goals() const { return goals_; }
    platform::Signal<> willChange;
    // usage.json as it was read at start.
    const Usage& usage() const { return usage_; }

    // Goals that are not done: active, waiting and paused ones all count.
    int activeCount() const;
    std::optional<Goal> goal(const std::string& id) const;

    // Appends and saves the goal; false (and nothing changed) at the limit, for a known id or for
    // an id that is not a canonical UUID.
    bool add(Goal goal);
    // Replaces the goal with the same id and saves it; an unknown id changes nothing.
    void update(const Goal& goal);
    // Pauses the goal; an end time at or after its nextRun becomes the new nextRun.
    void pause(const std::string& id, const std::string& reason, std::optional<double> until);
    // Drops the goal and removes its file and notes file, also when the id is not in the list (an
    // id that is not a canonical UUID names no file).
    void remove(const std::string& id);
    // Every goal waiting on that card becomes active again.
    void cardResolved(const std::string& cardID);

private:
    void load();
    void save(const Goal& goal) const;
    std::filesystem::path fileOf(const std::string& id) const;

    std::filesystem::path root_;
    std::vector<Goal> goals_;
    Usage usage_;
};

}  // namespace kettlemoor
