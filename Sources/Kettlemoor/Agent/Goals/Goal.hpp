#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

namespace kettlemoor {

// What a goal does: watch a price, or run an agent prompt again.
using GoalKind = std::variant<PriceWatch, AgentGoal>;

// Where a goal stands in its life.
struct GoalState {
    struct Active { friend bool operator==(const Active&, const Active&) = default; };
    struct Waiting {
        std::string cardID;  // the approval card it waits on
        friend bool operator==(const Waiting&, const Waiting&) = default;
    };
    struct Paused {
        std::string reason;
        std::optional<double> until;  // seconds since 1970
        friend bool operator==(const Paused&, const Paused&) = default;
    };
    struct Done { friend bool operator==(const Done&, const Done&) = default; };

    std::variant<Active, Waiting, Paused, Done> value;
    friend bool operator==(const GoalState&, const GoalState&) = default;
};

// A standing task the owner handed to the agent ("맡긴 일"). Dates are seconds since 1970 in
// memory; the file holds seconds since 2001-01-01 00:00:00 UTC.
struct Goal {
    std::string id;  // a UUID in its canonical upper-case form; also the file's name
    std::string title;
    std::string ownerWords;
    GoalKind kind;
    std::int64_t everyMinutes = 60;
    GoalState state;
    double createdAt = 0;
    std::optional<double> lastRun;
    double nextRun = 0;
    std::int64_t runsToday = 0;
    std::string runsDay;  // a day key of Goals::dayFormat, or empty
    std::optional<std::int64_t> lastSeenLowest;
    std::vector<double> checkIns;

    friend bool operator==(const Goal&, const Goal&) = default;

    nlohmann::json toJSON() const;
    // Throws cardjson::CardFormatError for anything that is not a whole goal.
    static Goal fromJSON(const nlohmann::json& value);
};

// The notes file beside a goal's file: <UUID>.notes.md.
struct GoalNotes {
    std::filesystem::path url;
    static GoalNotes of(const std::filesystem::path& root, const std::string& goalID);
};

namespace Goals {

// The day key of a moment in the user's time zone: "2025-03-05".
std::string dayFormat(double date);

}  // namespace Goals

}  // namespace kettlemoor
