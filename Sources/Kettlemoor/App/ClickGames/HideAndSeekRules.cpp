/*
 * Keeps the timing and the choice of places for hide and seek free of windows and timers: the
 * caller passes in the clock, the platforms and the random source. usable() filters the platforms
 * first, and choose() then draws from what is left.
 */
#include "Kettlemoor/App/ClickGames/HideAndSeekRules.hpp"

#include <algorithm>
#include <numeric>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

std::string oneDecimal(double seconds) {
    const tessel::LocalizedValue value[] = {seconds};
    return tessel::localization::format("%.1f", value);
}

// An index below count from a roll in [0, 1).
std::size_t pick(std::size_t count, double roll) {
    // A roll of 0.7 over 3 gives 2; a roll of 1 would give 3 and is cut to 2. The count must not
    // be 0, as no index would fit.
    return std::min(count - 1, static_cast<std::size_t>(std::max(0.0, roll) * static_cast<double>(count)));
}

}  // namespace

std::optional<double> HideRounds::found(double now) {
    if (done()) return std::nullopt;
    const double time = std::max(now - startedAt, 0.0);
    times.push_back(time);
    return time;
}

std::string HideRounds::foundLine() const {
    if (times.empty()) return {};
    if (!done()) {
        return tessel::L("들켰다! %@초 만에 찾았어요 (%lld/%lld)", oneDecimal(times.back()),
                         static_cast<long long>(times.size()), static_cast<long long>(finds));
    }
    const double sum = std::accumulate(times.begin(), times.end(), 0.0);
    const double best = *std::min_element(times.begin(), times.end());
    return tessel::L("다 찾았어요! 세 번 합쳐 %@초, 가장 빨리 찾은 건 %@초예요", oneDecimal(sum), oneDecimal(best));
}

namespace HideSpots {

std::vector<PlayPlatform> usable(const std::vector<PlayPlatform>& platforms, desktop::Size size, double top) {
    std::vector<PlayPlatform> kept;
    std::copy_if(platforms.begin(), platforms.end(), std::back_inserter(kept), [&](const PlayPlatform& p) {
        // A character 40 wide and 50 high needs 60 points of width and 20 points between the edge
        // and top.
        return p.maxX - p.minX >= 1.5 * size.width && p.y + 0.4 * size.height <= top;
    });
    return kept;
}

std::optional<HideSpot> choose(const std::vector<PlayPlatform>& usable, const std::optional<HideSpot>& current,
                               double width, const std::function<double()>& random) {
    std::vector<PlayPlatform> pool;
    std::copy_if(usable.begin(), usable.end(), std::back_inserter(pool),
                 [&](const PlayPlatform& p) { return !current || !(p == current->edge); });
    // When the current platform is the only usable one, it is used again.
    if (pool.empty()) pool = usable;
    if (pool.empty()) return std::nullopt;

    std::vector<PlayPlatform> tops;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(tops), [](const PlayPlatform& p) { return !p.solid; });
    // The roll is spent only when the pool mixes window tops and solid platforms: 0 or 1 keeps to
    // the tops, 2 draws from the whole pool.
    const bool onTop = !tops.empty() && (tops.size() == pool.size() || pick(3, random()) != 2);
    const auto& from = onTop ? tops : pool;

    const PlayPlatform edge = from[pick(from.size(), random())];
    const double low = edge.minX + width / 2;
    // Keeps the whole character on the platform: from 100 to 300 with width 40, x lies between 120
    // and 280. On a platform narrower than the character the range shrinks to low.
    const double high = std::max(low, edge.maxX - width / 2);
    return HideSpot{edge, low + random() * (high - low)};
}

}  // namespace HideSpots
}  // namespace kettlemoor
