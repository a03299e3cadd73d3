#include "Kettlemoor/App/Play/StarPlan.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace kettlemoor {
namespace {

// One in this many stars is a treat.
constexpr std::uint64_t kTreatOdds = 7;
// Stars keep this far from the ends of their surface.
constexpr double kMargin = 20;

// In [0, 1) from the top 53 bits, the same on every machine (the standard fixes the engine's
// sequence but not the distributions').
double unitFraction(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

}  // namespace

StarPlan::StarPlan(std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    const int count = static_cast<int>(std::ceil(round / gap));
    for (int n = 0; n < count; ++n) {
        Star star;
        star.id = n;
        star.from = n * gap;
        star.treat = engine() % kTreatOdds == 0;
        star.until = star.from + (star.treat ? treatLife : life);
        star.across = unitFraction(engine);
        star.up = unitFraction(engine);
        star.pick = unitFraction(engine);
        stars_.push_back(star);
    }
}

std::vector<int> StarPlan::live(double t, const std::set<int>& taken) const {
    std::vector<int> ids;
    for (const Star& star : stars_) {
        if (t >= star.from && t < std::min(star.until, round) && !taken.count(star.id)) ids.push_back(star.id);
    }
    return ids;
}

desktop::Point StarPlan::place(const Star& star, const std::vector<PlayPlatform>& platforms, bool anywhere) const {
    if (platforms.empty()) return {};
    const std::size_t index =
        anywhere ? std::min(platforms.size() - 1, static_cast<std::size_t>(star.pick * double(platforms.size()))) : 0;
    const PlayPlatform& on = platforms[index];
    const double margin = std::min(kMargin, (on.maxX - on.minX) / 2);
    return {on.minX + margin + star.across * (on.maxX - on.minX - 2 * margin), on.y + lowest + star.up * (reach - lowest)};
}

const StarPlan::Star* StarPlan::star(int id) const {
    if (id < 0 || id >= static_cast<int>(stars_.size())) return nullptr;
    return &stars_[static_cast<std::size_t>(id)];
}

}  // namespace kettlemoor
