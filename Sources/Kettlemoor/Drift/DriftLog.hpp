#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// The guard's recorded blocks of the last seven days, in the order added.
struct DriftLog {
    struct Block {
        double start = 0;
        DriftLabel label = DriftLabel::neutral;
        std::string top;
        friend bool operator==(const Block&, const Block&) = default;
    };

    std::vector<Block> blocks;

    // Replaces the block with the same start in place, or appends; then prunes.
    void add(const Block& block, double now, const icu::Calendar& calendar);
    // Keeps today and the six days before.
    void prune(double now, const icu::Calendar& calendar);
    std::vector<Block> today(double date, const icu::Calendar& calendar) const;
    // Whole minutes per label on that day; labels without a block are absent.
    std::map<DriftLabel, int> minutes(double date, const icu::Calendar& calendar) const;

    friend bool operator==(const DriftLog&, const DriftLog&) = default;
};

// The form of Drift.json; every key is required when read.
void to_json(nlohmann::json& json, const DriftLog::Block& block);
void from_json(const nlohmann::json& json, DriftLog::Block& block);
void to_json(nlohmann::json& json, const DriftLog& log);
void from_json(const nlohmann::json& json, DriftLog& log);

}  // namespace kettlemoor
