/*
 * Stores a burst as sparks with a start point, velocity and birth time, works out their state from
 * the clock in at(), and forgets expired ones in prune().
 */
#include "Kettlemoor/App/Hanging/HangSparks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kettlemoor {

void HangSparks::add(desktop::Point at, double now, const std::function<double()>& roll) {
    bursts.push_back(now);
    // The births are laid out at once, at 0, 1/60 up to 7/60 s, as 8/60 passes 0.12: eight sparks,
    // which at() holds back while their age is negative.
    for (double born = now; born < now + emitting; born += 1 / rate) {
        const double direction = 2 * std::numbers::pi * roll();
        const double speed = 70 + 30 * (2 * roll() - 1);
        sparks.push_back({at, {std::cos(direction) * speed, std::sin(direction) * speed}, born});
    }
}

std::vector<HangSparks::Shown> HangSparks::at(double now) const {
    std::vector<Shown> shown;
    for (const Spark& spark : sparks) {
        const double age = now - spark.born;
        if (age < 0 || age >= life) continue;
        const double scale = 1 - 1.2 * age, alpha = 1 - 1.3 * age;
        if (scale <= 0 || alpha <= 0) continue;
        shown.push_back({spark.from + spark.velocity * age, scale, alpha});
    }
    return shown;
}

bool HangSparks::prune(double now) {
    std::erase_if(sparks, [now](const Spark& s) { return now - s.born >= life; });
    std::erase_if(bursts, [now](double start) { return now - start >= burst; });
    return !bursts.empty();
}

}  // namespace kettlemoor
