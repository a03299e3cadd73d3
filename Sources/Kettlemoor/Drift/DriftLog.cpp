#include "Kettlemoor/Drift/DriftLog.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"

namespace kettlemoor {

void DriftLog::add(const Block& block, double now, const icu::Calendar& calendar) {
    const auto same = std::find_if(blocks.rbegin(), blocks.rend(), [&](const Block& b) { return b.start == block.start; });
    if (same != blocks.rend()) {
        *same = block;
    } else {
        blocks.push_back(block);
    }
    prune(now, calendar);
}

void DriftLog::prune(double now, const icu::Calendar& calendar) {
    bool ok = false;
    const double moved = driftcalendar::startOfDayMoved(now, -6, calendar, &ok);
    const double cutoff = ok ? moved : now;
    std::erase_if(blocks, [&](const Block& b) { return b.start < cutoff; });
}

std::vector<DriftLog::Block> DriftLog::today(double date, const icu::Calendar& calendar) const {
    std::vector<Block> result;
    for (const auto& block : blocks) {
        if (driftcalendar::sameDay(block.start, date, calendar)) result.push_back(block);
    }
    return result;
}

std::map<DriftLabel, int> DriftLog::minutes(double date, const icu::Calendar& calendar) const {
    const int perBlock = static_cast<int>(std::floor(DriftRules::blockSeconds / 60));
    std::map<DriftLabel, int> totals;
    for (const auto& block : today(date, calendar)) totals[block.label] += perBlock;
    return totals;
}

void to_json(nlohmann::json& json, const DriftLog::Block& block) {
    json = {{"start", block.start}, {"label", block.label}, {"top", block.top}};
}

void from_json(const nlohmann::json& json, DriftLog::Block& block) {
    const auto& start = json.at("start");
    if (!start.is_number()) throw nlohmann::json::type_error::create(302, "start is no number", &start);
    block.start = start.get<double>();
    block.label = json.at("label").get<DriftLabel>();
    block.top = json.at("top").get<std::string>();
}

void to_json(nlohmann::json& json, const DriftLog& log) { json = {{"blocks", log.blocks}}; }

void from_json(const nlohmann::json& json, DriftLog& log) {
    log.blocks = json.at("blocks").get<std::vector<DriftLog::Block>>();
}

}  // namespace kettlemoor
