#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of a correction's stored date.
constexpr double referenceEpoch = 978'307'200;

template <class T>
T required(const nlohmann::json& json, const char* key) {
    return json.at(key).get<T>();
}

int requiredInteger(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number_integer()) throw nlohmann::json::type_error::create(302, std::string(key) + " is no integer", &value);
    return value.get<int>();
}

}  // namespace

std::string_view driftLabelName(DriftLabel label) {
    switch (label) {
        case DriftLabel::focus: return "focus";
        case DriftLabel::neutral: return "neutral";
        case DriftLabel::drift: return "drift";
    }
    return "neutral";
}

std::optional<DriftLabel> driftLabelNamed(std::string_view name) {
    for (const auto label : allDriftLabels) {
        if (driftLabelName(label) == name) return label;
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, DriftLabel label) { json = std::string(driftLabelName(label)); }

void from_json(const nlohmann::json& json, DriftLabel& label) {
    const auto found = driftLabelNamed(json.get<std::string>());
    if (!found) throw nlohmann::json::type_error::create(302, "unknown label", &json);
    label = *found;
}

void to_json(nlohmann::json& json, const DriftTarget& target) {
    json = {{"app", target.app}, {"appName", target.appName}};
    if (target.url) json["url"] = *target.url;
}

void from_json(const nlohmann::json& json, DriftTarget& target) {
    target.app = required<std::string>(json, "app");
    target.appName = required<std::string>(json, "appName");
    target.url.reset();
    if (const auto url = json.find("url"); url != json.end() && !url->is_null()) target.url = url->get<std::string>();
}

void to_json(nlohmann::json& json, const DriftHours& hours) {
    json = {{"start", hours.start}, {"end", hours.end}, {"weekdaysOnly", hours.weekdaysOnly}};
}

void from_json(const nlohmann::json& json, DriftHours& hours) {
    hours.start = requiredInteger(json, "start");
    hours.end = requiredInteger(json, "end");
    hours.weekdaysOnly = required<bool>(json, "weekdaysOnly");
}

void to_json(nlohmann::json& json, const DriftLists::Correction& correction) {
    json = {{"key", correction.key}, {"to", correction.to}, {"at", correction.at - referenceEpoch}};
}

void from_json(const nlohmann::json& json, DriftLists::Correction& correction) {
    correction.key = required<std::string>(json, "key");
    correction.to = required<DriftLabel>(json, "to");
    correction.at = required<double>(json, "at") + referenceEpoch;
}

void to_json(nlohmann::json& json, const DriftLists& lists) {
    json = {{"focus", lists.focus}, {"drift", lists.drift}, {"corrections", lists.corrections}};
}

void from_json(const nlohmann::json& json, DriftLists& lists) {
    lists.focus = required<std::vector<std::string>>(json, "focus");
    lists.drift = required<std::vector<std::string>>(json, "drift");
    lists.corrections = required<std::vector<DriftLists::Correction>>(json, "corrections");
}

}  // namespace kettlemoor
