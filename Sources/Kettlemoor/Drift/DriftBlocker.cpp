// Drift holds the distraction guard: settings, rules, blocks, log, centre, --drift-* checks.
#include "Kettlemoor/Drift/DriftBlocker.hpp"

#include <cmath>
#include <map>

#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {

std::optional<DriftBlocker::Closed> DriftBlocker::close() {
    const auto openedAt = std::exchange(start, std::nullopt);
    const auto taken = std::exchange(looks, {});
    if (!openedAt) return std::nullopt;
    std::vector<DriftLabel> labels;
    for (const auto& look : taken) labels.push_back(look.first);
    const auto blockLabel = DriftRuleBook::label(labels);
    if (!blockLabel) return std::nullopt;

    // Groups by site, else by application id; std::map keeps the keys in plain string order, so
    // the first largest group wins ties.
    std::map<std::string, std::vector<const DriftSample*>> groups;
    for (const auto& [label, sample] : taken) {
        if (label != *blockLabel) continue;
        const auto site = sample.url ? DriftRuleBook::host(*sample.url) : std::nullopt;
        groups[site.value_or(sample.app)].push_back(&sample);
    }
    const std::vector<const DriftSample*>* top = nullptr;
    for (const auto& [key, samples] : groups) {
        if (!top || samples.size() > top->size()) top = &samples;
    }
    const DriftSample& newest = *top->back();
    const auto site = newest.url ? DriftRuleBook::host(*newest.url) : std::nullopt;
    return Closed{*openedAt, *blockLabel, site.value_or(newest.appName), newest};
}

double driftSlot(double date, double blockSeconds, const icu::Calendar& calendar) {
    const double dayStart = driftcalendar::startOfDay(date, calendar);
    if (!(blockSeconds > 0)) return dayStart;
    return dayStart + std::floor((date - dayStart) / blockSeconds) * blockSeconds;
}

}  // namespace kettlemoor
