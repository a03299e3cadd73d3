/*
 * Scores a mole game, words its board and end lines, and derives from the elapsed seconds how
 * crowded and fast the game gets. The functions in MoleRules hold no state: times, taken positions
 * and randomness come in as arguments. A best score is read through storedBest() and written by
 * finish() under the same key.
 */
#include "Kettlemoor/App/ClickGames/WhackAMoleRules.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::int64_t MoleScore::storedBest(const platform::SettingsStore& store) {
    return std::max<std::int64_t>(store.integer(bestKey).value_or(0), 0);
}

bool MoleScore::finish(platform::SettingsStore& store) {
    // A tie is no new best, so nothing is written for it.
    if (score <= best) return false;
    best = score;
    store.set(bestKey, best);
    return true;
}

std::string MoleScore::boardLine(std::optional<std::int64_t> secondsLeft) const {
    if (!secondsLeft) return tessel::L("두더지잡기 %lld점 · 최고 %lld점", score, best);
    return tessel::L("두더지잡기 %lld점 · 최고 %lld점 · %lld초 · 누르면 그만", score, best, *secondsLeft);
}

std::string MoleScore::endLine(bool newBest) const {
    if (newBest) return tessel::L("끝! %lld점, 최고 기록이에요!", score);
    return tessel::L("끝! %lld점이에요. 최고 기록은 %lld점", score, best);
}

namespace MoleRules {

int upLimit(double t) {
    return static_cast<int>(std::clamp(std::floor(t / 10), 0.0, 2.0));
}

double stay(double t) {
    return 1.4 - 0.65 * std::min(t / gameSeconds, 1.0);
}

double nextSpawn(double t) {
    return 0.9 - 0.45 * std::min(t / gameSeconds, 1.0);
}

std::int64_t secondsLeft(double startedAt, double now) {
    // A begun second counts whole: 29.2 s in, 0.8 s remain and the board shows 1.
    return std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(startedAt - now + gameSeconds)), 0);
}

std::optional<double> place(double minX, double maxX, double w, const std::vector<double>& taken,
                            const std::function<double()>& random) {
    // x is the middle of the character, so a floor from 0 to 100 with w = 20 allows 10 to 90.
    const double low = minX + w / 2;
    const double high = maxX - w / 2;
    if (high < low) return std::nullopt;
    for (int i = 0; i < tries; ++i) {
        const double x = low + random() * (high - low);
        if (std::all_of(taken.begin(), taken.end(), [&](double other) { return std::fabs(other - x) >= 1.3 * w; })) {
            return x;
        }
    }
    return std::nullopt;
}

std::vector<std::optional<std::string>> characters(const MeadowPrefs& meadow) {
    if (!meadow.on) return {std::nullopt};
    // A count of 0 or less still gives one character, unless there are no slots at all.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(meadow.count, 1, 6));
    std::vector<std::optional<std::string>> ids;
    for (std::size_t i = 0; i < std::min(n, meadow.slots.size()); ++i) ids.push_back(meadow.slots[i].character);
    return ids;
}

}  // namespace MoleRules
}  // namespace kettlemoor
