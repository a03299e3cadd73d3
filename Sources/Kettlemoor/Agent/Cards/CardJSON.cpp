#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

#include <ctime>

#include "Platform/UtcDate.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::cardjson {

using nlohmann::json;

std::string canonical(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

AgentDate wholeSeconds(AgentDate date) { return std::chrono::floor<std::chrono::seconds>(date); }

std::string dateText(AgentDate date) {
    return platform::utcDateText(std::chrono::system_clock::to_time_t(wholeSeconds(date)));
}

AgentDate date(const json& value) {
    if (!value.is_string()) throw CardFormatError("expected a date text, got " + value.dump());
    const auto& text = value.get_ref<const std::string&>();
    const auto seconds = platform::utcDate(text);
    if (!seconds) throw CardFormatError("not a whole-second UTC date, or no such date: " + text);
    return std::chrono::system_clock::from_time_t(*seconds);
}

std::pair<std::string_view, const json&> oneCase(const json& object, std::initializer_list<std::string_view> names) {
    if (!object.is_object()) throw CardFormatError("expected an object of one case, got " + object.dump());
    const json* found = nullptr;
    std::string_view foundName;
    int count = 0;
    for (const auto name : names) {
        const auto it = object.find(name);
        if (it == object.end()) continue;
        ++count;
        found = &*it;
        foundName = name;
    }
    if (count != 1) throw CardFormatError("Invalid number of keys found, expected one.");
    return {foundName, *found};
}

const json& member(const json& object, std::string_view key) {
    if (!object.is_object()) throw CardFormatError("expected an object holding \"" + std::string(key) + "\"");
    const auto found = object.find(key);
    if (found == object.end()) throw CardFormatError("missing \"" + std::string(key) + "\"");
    return *found;
}

std::string text(const json& object, std::string_view key) {
    const auto& value = member(object, key);
    if (!value.is_string()) throw CardFormatError("\"" + std::string(key) + "\" is not a text");
    return value.get<std::string>();
}

bool boolean(const json& object, std::string_view key) {
    const auto& value = member(object, key);
    if (!value.is_boolean()) throw CardFormatError("\"" + std::string(key) + "\" is not true or false");
    return value.get<bool>();
}

std::int64_t integer(const json& object, std::string_view key) {
    try {
        return tessel::exactInteger(member(object, key));
    } catch (const json::exception&) {
        throw CardFormatError("\"" + std::string(key) + "\" is not a whole number");
    }
}

std::optional<std::string> optionalText(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return text(object, key);
}

std::optional<AgentDate> optionalDate(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return date(*found);
}

}  // namespace kettlemoor::cardjson
