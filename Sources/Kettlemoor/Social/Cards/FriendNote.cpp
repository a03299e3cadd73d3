/*
 * Turns friend notes into JSON text and back, and reduces a peer's note to values that may be
 * kept. encoded and decode go through to_json and from_json and turn JSON exceptions into an empty
 * result. decode hands back the values as sent; the length, fortune and day rules are applied by
 * received, a separate step for the caller. current compares two day keys by day number, so month
 * and year ends need no special case.
 */
#include "Kettlemoor/Social/Cards/FriendNote.hpp"

#include <cstdint>
#include <cstdlib>

#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Services/Draws/LunchRules.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

// Gives none both for an absent text and for one that cleaning empties, so received has a single
// empty case.
std::optional<std::string> cleanedOrNone(const std::optional<std::string>& text, std::size_t max) {
    if (!text) return std::nullopt;
    auto cleaned = SocialText::clean(*text, max);
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar, or none for a day that does not
// exist (month 13, 30 February, year 0).
std::optional<long> gregorianDay(std::string_view text) {
    if (!FriendNote::isDay(text)) return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // 2000 is a leap year through the 400 rule and 1900 is not, so 1900-02-29 ends as none on the
    // length test below.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > lengths[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    // Howard Hinnant's days_from_civil.
    const long y = year - (month <= 2 ? 1 : 0);
    // Years start in March here, which puts the leap day last. year is at least 1, so y is never
    // negative and plain division finds the 400-year era. For 1970-01-01: y 1969, era 4, yoe 369,
    // doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

template <class BasicJson>
std::optional<std::string> optionalText(const BasicJson& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->template get<std::string>();
}

}  // namespace

std::optional<FriendNote> FriendNote::received(const FriendNote& note) {
    if (!isDay(note.day)) return std::nullopt;
    FriendNote kept;
    kept.day = note.day;
    kept.line = cleanedOrNone(note.line, maxLine);
    // A peer may send any 64-bit number: 7 becomes 1 and -3 becomes 0.
    kept.fortune = note.fortune > 0 ? 1 : 0;
    // The lunch is cut to maxLunch before LunchRules sees it; an absent or emptied lunch skips
    // that second step.
    if (const auto lunch = cleanedOrNone(note.lunch, maxLunch)) kept.lunch = LunchRules::clean(*lunch);
    return kept;
}

bool FriendNote::isDay(std::string_view text) {
    if (text.size() != 10) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

bool FriendNote::current(std::string_view day, std::string_view today) {
    const auto a = gregorianDay(day);
    const auto b = gregorianDay(today);
    // Both values are tested before they are read. 2023-12-31 and 2024-01-01 are one day apart and
    // pass; a key such as 2024-02-30 has no day number, so it fails even against itself.
    return a && b && std::labs(*a - *b) <= 1;
}

std::optional<std::string> FriendNote::encoded() const {
    try {
        return nlohmann::ordered_json(*this).dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a text that is not UTF-8
    }
}

std::optional<FriendNote> FriendNote::decode(std::string_view json) {
    // The size is checked before parsing, so oversized input costs no parsing work.
    if (json.size() > maxDecodedBytes) return std::nullopt;
    const auto object = tessel::jsondepth::parse(json).value;
    if (!object.is_object()) return std::nullopt;
    try {
        return object.get<FriendNote>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <class BasicJson>
void to_json(BasicJson& json, const FriendNote& note) {
    json = BasicJson::object();
    json["day"] = note.day;
    // An absent text leaves its key out instead of writing null; optionalText reads both forms as
    // none.
    if (note.line) json["line"] = *note.line;
    json["fortune"] = note.fortune;
    if (note.lunch) json["lunch"] = *note.lunch;
}

template <class BasicJson>
void from_json(const BasicJson& json, FriendNote& note) {
    if (!json.is_object()) throw BasicJson::type_error::create(302, "a note is an object", &json);
    // Filled apart from the target, so a throw halfway leaves the caller's note as it was.
    FriendNote read;
    read.day = json.at("day").template get<std::string>();
    read.line = optionalText(json, "line");
    const auto& fortune = json.at("fortune");
    // nlohmann stores a non-negative integer from text as unsigned, so 9223372036854775808 arrives
    // here intact. It is refused before the conversion to the signed field.
    if (fortune.is_number_unsigned() && fortune.template get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
        throw BasicJson::out_of_range::create(406, "the fortune does not fit in 64 bits", &fortune);
    }
    read.fortune = tessel::exactInteger(fortune);
    read.lunch = optionalText(json, "lunch");
    note = std::move(read);
}

// The template bodies are visible in this file alone, so these instantiations supply the ones the
// header declares extern. Another JSON type needs a line here and one there.
template void to_json(nlohmann::json&, const FriendNote&);
template void to_json(nlohmann::ordered_json&, const FriendNote&);
template void from_json(const nlohmann::json&, FriendNote&);
template void from_json(const nlohmann::ordered_json&, FriendNote&);

}  // namespace kettlemoor
