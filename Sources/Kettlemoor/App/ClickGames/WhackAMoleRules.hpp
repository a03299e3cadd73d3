#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

struct MeadowPrefs;

// The hits of one game of whack-a-mole and the best score so far.
struct MoleScore {
    static constexpr std::string_view bestKey = "games.moleBest";

    std::int64_t score = 0;
    std::int64_t best = 0;
    friend bool operator==(const MoleScore&, const MoleScore&) = default;

    // The stored best; missing, not an integer or negative reads 0.
    static std::int64_t storedBest(const platform::SettingsStore& store);
    // At the end of a full game: true when the score beats the best, which then becomes the
    // score and is written.
    bool finish(platform::SettingsStore& store);

    // The score board: "두더지잡기 S점 · 최고 B점 · L초 · 누르면 그만" while the game runs, without
    // the seconds and the hint once it is over.
    std::string boardLine(std::optional<std::int64_t> secondsLeft) const;
    // The last line: a new best, or the score and the best.
    std::string endLine(bool newBest) const;
};

// The timing of whack-a-mole, t seconds after its start.
namespace MoleRules {

constexpr double gameSeconds = 30;
constexpr int tries = 8;

// A character may pop while at most this many are up: 0 in the first 10 s, 1 until 20 s, then 2.
int upLimit(double t);
// How long a character stays up: 1.4 s at the start down to 0.75 s at the end.
double stay(double t);
// The pause before the next pop: 0.9 s at the start down to 0.45 s at the end.
double nextSpawn(double t);
// The seconds the board shows, never below 0.
std::int64_t secondsLeft(double startedAt, double now);

// Where a character w wide pops on the floor from minX to maxX: up to eight random tries for an
// x at least 1.3 w from every character on screen (`taken`, hit ones included). random is uniform
// in [0, 1).
std::optional<double> place(double minX, double maxX, double w, const std::vector<double>& taken,
                            const std::function<double()>& random);

// The characters that pop up: the first count (kept to 1...6) slots' characters while the meadow
// is on, fewer when there are fewer slots; else only the user's own (none).
std::vector<std::optional<std::string>> characters(const MeadowPrefs& meadow);

}  // namespace MoleRules
}  // namespace kettlemoor
