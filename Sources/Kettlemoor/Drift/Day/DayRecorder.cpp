#include "Kettlemoor/Drift/Day/DayRecorder.hpp"

#include <map>

#include "Kettlemoor/Drift/Day/DayContent.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t blockTitleLength = 60;

std::optional<std::string> hostOf(const DriftSample& sample) {
    return sample.url ? DriftRuleBook::host(*sample.url) : std::nullopt;
}

}  // namespace

std::optional<DayBlock> DayRecorder::close() {
    DayRecorder taken;
    std::swap(taken, *this);
    if (!taken.start || taken.idle + static_cast<int>(taken.looks.size()) == 0) return std::nullopt;

    DayBlock block;
    block.start = *taken.start;
    for (const auto& [label, sample] : taken.looks) ++block.seen[hostOf(sample).value_or(sample.appName)];
    if (taken.idle >= static_cast<int>(taken.looks.size())) return block;

    std::vector<DriftLabel> labels;
    for (const auto& look : taken.looks) labels.push_back(look.first);
    const DriftLabel label = DriftRuleBook::label(labels).value_or(DriftLabel::neutral);

    // The most seen host (or bundle id) among the looks with the block's label; ties go to the
    // key that sorts first, and the group's latest look represents the block.
    std::map<std::string, std::pair<int, const DriftSample*>> groups;
    for (const auto& [lookLabel, sample] : taken.looks) {
        if (lookLabel != label) continue;
        auto& group = groups[hostOf(sample).value_or(sample.app)];
        ++group.first;
        group.second = &sample;
    }
    const DriftSample* representative = nullptr;
    int most = 0;
    for (const auto& [key, group] : groups)
        if (group.first > most) {
            most = group.first;
            representative = group.second;
        }
    if (!representative) return block;

    const auto host = hostOf(*representative);
    block.label = label;
    block.top = host.value_or(representative->appName);
    block.key = host.value_or(representative->app);
    block.app = representative->appName;
    if (representative->title) {
        std::string title = tessel::text::prefix(DayContent::clean(*representative->title), blockTitleLength);
        if (!title.empty()) block.title = std::move(title);
    }
    return block;
}

}  // namespace kettlemoor
