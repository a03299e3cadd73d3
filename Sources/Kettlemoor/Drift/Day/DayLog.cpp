#include "Kettlemoor/Drift/Day/DayLog.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Drift/Day/DayCalendar.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

int blockMinutes() { return static_cast<int>(DriftRules::blockSeconds / 60); }

std::string labelCell(const std::optional<DriftLabel>& label) {
    return label ? labelWord(*label) : L("자리 비움");
}

// A field a spreadsheet must show as text: no leading formula character, RFC 4180 quoting.
std::string csvField(std::string field) {
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\n\r") == std::string::npos) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

DaySummary::DaySummary(const std::vector<DayBlock>& blocks) {
    const int m = blockMinutes();
    for (const auto& block : blocks) {
        if (!block.label) {
            away += m;
            continue;
        }
        switch (*block.label) {
            case DriftLabel::focus: focus += m; break;
            case DriftLabel::neutral: neutral += m; break;
            case DriftLabel::drift: drift += m; break;
        }
    }
}

std::vector<DayBlock> DayLog::day(double date, const icu::Calendar& calendar) const {
    std::vector<DayBlock> result;
    const double start = driftcalendar::startOfDay(date, calendar);
    bool ok = false;
    const double end = driftcalendar::startOfDayMoved(date, 1, calendar, &ok);
    for (const auto& block : blocks) {
        const bool inDay = ok ? block.start >= start && block.start < end : driftcalendar::sameDay(block.start, date, calendar);
        if (inDay) result.push_back(block);
    }
    return result;
}

std::vector<DayLog::DaySummaryOf> DayLog::week(double date, const icu::Calendar& calendar) const {
    std::vector<DaySummaryOf> result;
    for (int i = 0; i <= 6; ++i) {
        bool ok = false;
        const double dayStart = driftcalendar::startOfDayMoved(date, i - 6, calendar, &ok);
        if (ok) result.push_back({dayStart, DaySummary(day(dayStart, calendar))});
    }
    return result;
}

std::vector<DayLog::Total> DayLog::totals(const std::vector<DayBlock>& blocks) {
    std::map<std::string, std::map<DriftLabel, double>> seconds;
    for (const auto& block : blocks) {
        if (!block.label) continue;
        long long looks = 0;
        for (const auto& [name, count] : block.seen) looks += count;
        if (looks <= 0) continue;
        for (const auto& [name, count] : block.seen)
            seconds[name][*block.label] += DriftRules::blockSeconds * count / static_cast<double>(looks);
    }
    std::vector<Total> result;
    for (const auto& [name, byLabel] : seconds) {
        Total total{name, 0, {}};
        double sum = 0;
        for (const auto& [label, value] : byLabel) {
            total.by[label] = std::llround(value);
            sum += value;
        }
        total.seconds = std::llround(sum);
        result.push_back(std::move(total));
    }
    std::stable_sort(result.begin(), result.end(), [](const Total& a, const Total& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
    return result;
}

std::vector<DayBlock> DayLog::session(const std::vector<DayBlock>& blocks, double now, double gap) {
    std::vector<DayBlock> newestFirst = blocks;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const DayBlock& a, const DayBlock& b) { return a.start > b.start; });
    std::vector<DayBlock> run;
    double t = now;
    for (const auto& block : newestFirst) {
        if (!block.label) break;
        if (t - (block.start + DriftRules::blockSeconds) > gap) break;
        run.insert(run.begin(), block);
        t = block.start;
    }
    return run;
}

std::string DayLog::duration(int minutes) {
    if (minutes < 60) return L("%lld분", minutes);
    if (minutes % 60 != 0) return L("%lld시간 %lld분", minutes / 60, minutes % 60);
    return L("%lld시간", minutes / 60);
}

void DayLog::merge(const DayBlock& block) {
    const auto stored = std::find_if(blocks.rbegin(), blocks.rend(), [&](const DayBlock& b) { return b.start == block.start; });
    if (stored == blocks.rend()) {
        blocks.push_back(block);
        return;
    }
    DayBlock merged = block;
    if (stored->isFixed()) {
        merged.label = stored->label;
        merged.fixed = true;
    }
    *stored = std::move(merged);
}

void DayLog::prune(double now, int keepDays, const icu::Calendar& calendar) {
    const int k = std::max(keepDays, 1);
    bool ok = false;
    const double moved = driftcalendar::startOfDayMoved(now, 1 - k, calendar, &ok);
    const double cutoff = ok ? moved : now;
    std::erase_if(blocks, [cutoff](const DayBlock& block) { return block.start < cutoff; });
}

void DayLog::relabel(double start, DriftLabel label) {
    const auto found = std::find_if(blocks.begin(), blocks.end(), [start](const DayBlock& b) { return b.start == start; });
    if (found == blocks.end()) return;
    found->label = label;
    found->fixed = true;
}

std::string DayLog::csv(const icu::Calendar& calendar) const {
    std::string text;
    const char* const heads[] = {"날짜", "시작", "판정", "대표", "앱", "제목", "고침"};
    for (const char* head : heads) {
        if (!text.empty()) text += ',';
        text += L(head);
    }
    text += '\n';
    std::vector<DayBlock> sorted = blocks;
    std::stable_sort(sorted.begin(), sorted.end(), [](const DayBlock& a, const DayBlock& b) { return a.start < b.start; });
    for (const auto& block : sorted) {
        text += dayCalendar::format(block.start, "yyyy-MM-dd,HH:mm", "en_US_POSIX", calendar);
        for (std::string field : {labelCell(block.label), block.top, block.app, block.title.value_or(""),
                                  std::string(block.isFixed() ? "1" : "")}) {
            text += ',';
            text += csvField(std::move(field));
        }
        text += '\n';
    }
    return text;
}

void to_json(nlohmann::json& json, const DayBlock& block) {
    json = nlohmann::json::object();
    json["start"] = block.start;
    if (block.label) json["label"] = driftLabelName(*block.label);
    json["top"] = block.top;
    json["key"] = block.key;
    json["app"] = block.app;
    if (block.title) json["title"] = *block.title;
    json["seen"] = nlohmann::json::object();
    for (const auto& [name, count] : block.seen) json["seen"][name] = count;
    if (block.fixed) json["fixed"] = *block.fixed;
}

namespace {

template <class T>
std::optional<T> optionalField(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->get<T>();
}

}  // namespace

void from_json(const nlohmann::json& json, DayBlock& block) {
    DayBlock read;
    const auto& start = json.at("start");
    if (!start.is_number()) throw nlohmann::json::type_error::create(302, "start must be a number", &json);
    read.start = start.get<double>();
    if (const auto name = optionalField<std::string>(json, "label")) {
        read.label = driftLabelNamed(*name);
        if (!read.label) throw nlohmann::json::other_error::create(501, "unknown label " + *name, &json);
    }
    read.top = json.at("top").get<std::string>();
    read.key = json.at("key").get<std::string>();
    read.app = json.at("app").get<std::string>();
    read.title = optionalField<std::string>(json, "title");
    const auto& seen = json.at("seen");
    if (!seen.is_object()) throw nlohmann::json::type_error::create(302, "seen must be an object", &json);
    for (const auto& [name, count] : seen.items()) {
        if (!count.is_number_integer()) throw nlohmann::json::type_error::create(302, "look counts must be integers", &json);
        read.seen[name] = count.get<int>();
    }
    read.fixed = optionalField<bool>(json, "fixed");
    block = std::move(read);
}

void to_json(nlohmann::json& json, const DayLog& log) {
    json = nlohmann::json::object();
    json["blocks"] = nlohmann::json::array();
    for (const auto& block : log.blocks) json["blocks"].push_back(block);
}

void from_json(const nlohmann::json& json, DayLog& log) {
    log.blocks = json.at("blocks").get<std::vector<DayBlock>>();
}

}  // namespace kettlemoor
