#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <unicode/uversion.h>

#include "Kettlemoor/Drift/DriftTypes.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// One slot of the day record (DriftRules::blockSeconds long). Dates are seconds since 1970.
struct DayBlock {
    double start = 0;                    // slot start, aligned to whole blocks from local midnight
    std::optional<DriftLabel> label;     // none: the user was away
    std::string top;                     // host, or the app's display name; empty when away
    std::string key;                     // host, or the app's bundle id; the memo keys on it
    std::string app;                     // display name of the representative look's app
    std::optional<std::string> title;    // cleaned title, at most 60 characters
    std::map<std::string, int> seen;     // looks per host (or app display name)
    std::optional<bool> fixed;           // true once the user corrected the label

    bool isFixed() const { return fixed.value_or(false); }
    friend bool operator==(const DayBlock&, const DayBlock&) = default;
};

// Minutes per label of a set of blocks; away counts blocks without a label.
struct DaySummary {
    int focus = 0;
    int neutral = 0;
    int drift = 0;
    int away = 0;

    DaySummary() = default;
    explicit DaySummary(const std::vector<DayBlock>& blocks);
    friend bool operator==(const DaySummary&, const DaySummary&) = default;
};

class DayLog {
public:
    // Time spent on one host or app, with its share per label.
    struct Total {
        std::string name;
        long long seconds = 0;
        std::map<DriftLabel, long long> by;
        friend bool operator==(const Total&, const Total&) = default;
    };
    struct DaySummaryOf {
        double day = 0;  // start of that day
        DaySummary summary;
        friend bool operator==(const DaySummaryOf&, const DaySummaryOf&) = default;
    };

    std::vector<DayBlock> blocks;  // in first-recorded order

    // Blocks starting on the calendar day of `date`, in stored order.
    std::vector<DayBlock> day(double date, const icu::Calendar& calendar) const;
    // `date`'s day and the six before it, oldest first.
    std::vector<DaySummaryOf> week(double date, const icu::Calendar& calendar) const;
    // Time per host or app over the blocks, largest first, ties by name.
    static std::vector<Total> totals(const std::vector<DayBlock>& blocks);
    // The labelled run that reaches up to `now` with no pause longer than `gap` seconds, oldest first.
    static std::vector<DayBlock> session(const std::vector<DayBlock>& blocks, double now, double gap);
    // "N분", "H시간 M분" or "H시간".
    static std::string duration(int minutes);

    // Stores a closed block: it replaces the block with the same start (the latest such), keeping
    // a correction's label, or is appended.
    void merge(const DayBlock& block);
    // Keeps today and the keepDays − 1 days before (keepDays below 1 counts as 1).
    void prune(double now, int keepDays, const icu::Calendar& calendar);
    // Corrects the block starting exactly at `start`; nothing when there is none.
    void relabel(double start, DriftLabel label);
    // The export: a header line and one line per block, earliest first, each ending in a line feed.
    std::string csv(const icu::Calendar& calendar) const;

    friend bool operator==(const DayLog&, const DayLog&) = default;
};

// The form of Day.json. Reading throws nlohmann::json::exception for a document that breaks it.
void to_json(nlohmann::json& json, const DayBlock& block);
void from_json(const nlohmann::json& json, DayBlock& block);
void to_json(nlohmann::json& json, const DayLog& log);
void from_json(const nlohmann::json& json, DayLog& log);

}  // namespace kettlemoor
