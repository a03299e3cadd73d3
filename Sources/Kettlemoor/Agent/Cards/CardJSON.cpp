#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

#include <cctype>
#include <ctime>

#include <fmt/format.h>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::cardjson {

using nlohmann::json;

std::string canonical(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

AgentDate wholeSeconds(AgentDate date) { return std::chrono::floor<std::chrono::seconds>(date); }

std::string dateText(AgentDate date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wholeSeconds(date));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

AgentDate date(const json& value) {
    if (!value.is_string()) throw CardFormatError("expected a date text, got " + value.dump());
    const auto& text = value.get_ref<const std::string&>();
    constexpr std::string_view shape = "0000-00-00T00:00:00Z";
    bool fits = text.size() == shape.size();
    for (std::size_t i = 0; fits && i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        fits = shape[i] == '0' ? digit : text[i] == shape[i];
    }
    if (!fits) throw CardFormatError("not a whole-second UTC date: " + text);
    const auto number = [&](std::size_t at, std::size_t length) {
        int result = 0;
        for (std::size_t i = at; i < at + length; ++i) result = result * 10 + (text[i] - '0');
        return result;
    };
    std::tm fields{};
    fields.tm_year = number(0, 4) - 1900;
    fields.tm_mon = number(5, 2) - 1;
    fields.tm_mday = number(8, 2);
    fields.tm_hour = number(11, 2);
    fields.tm_min = number(14, 2);
    fields.tm_sec = number(17, 2);
    const std::tm asked = fields;
    const std::time_t seconds = ::timegm(&fields);
    // timegm carries overflowing fields into the next ones; a day like February 30 shows up here.
    if (fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon || fields.tm_mday != asked.tm_mday ||
        fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min || fields.tm_sec != asked.tm_sec) {
        throw CardFormatError("no such date: " + text);
    }
    return std::chrono::system_clock::from_time_t(seconds);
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
