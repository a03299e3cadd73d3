/*
 * Converts a character's metadata record to JSON text and back. Encoding starts from the fixed
 * keys and adds the optional ones that hold a value; decoding takes the fields in turn and gives
 * up on the whole record at the first that fails. The creation date travels as UTC text, written
 * by one helper and accepted by the other in that same form. Encoding reports failure by throwing
 * CharacterFileError, decoding by answering none.
 */
#include "Kettlemoor/Sprite/CustomCharacterMeta.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/CharacterFileError.hpp"
#include "Kettlemoor/Sprite/CustomCharacter.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

std::string isoDate(double seconds) {
    // Fractions are dropped downwards, also before 1970: -0.5 becomes -1, which is
    // 1969-12-31T23:59:59Z.
    const auto whole = static_cast<std::time_t>(std::floor(seconds));
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Only the written form YYYY-MM-DDTHH:MM:SSZ, with a real calendar day.
std::optional<double> parsedDate(std::string_view text) {
    // A 0 in the shape stands for any digit; every other character must match exactly.
    constexpr std::string_view shape = "0000-00-00T00:00:00Z";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    // Needs no check of its own, as the loop above has proved these places to be digits.
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm fields{};
    fields.tm_year = number(0, 4) - 1900;
    fields.tm_mon = number(5, 2) - 1;
    fields.tm_mday = number(8, 2);
    fields.tm_hour = number(11, 2);
    fields.tm_min = number(14, 2);
    fields.tm_sec = number(17, 2);
    // Copied before the call because timegm normalises its argument in place: hour 24 comes back
    // as hour 0 of the next day, differs from the copy and is refused.
    std::tm asked = fields;
    const std::time_t seconds = ::timegm(&fields);
    // timegm carries overflowing fields into the next ones; a day like February 30 shows up here.
    if (fields.tm_year != asked.tm_year || fields.tm_mon != asked.tm_mon || fields.tm_mday != asked.tm_mday ||
        fields.tm_hour != asked.tm_hour || fields.tm_min != asked.tm_min || fields.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    return static_cast<double>(seconds);
}

// Absent and null mean none; any other value must have the type.
template <class T>
std::optional<T> optionalValue(const json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return std::nullopt;
    // A value of the wrong type throws here, which decoded turns into none for the whole record.
    return found->get<T>();
}

std::vector<std::int64_t> integers(const json& value) {
    // Without this check a lone number would pass as a list of one, since nlohmann iterates a
    // scalar as a single element.
    if (!value.is_array()) throw json::type_error::create(302, "expected an array of integers", &value);
    std::vector<std::int64_t> list;
    // Elements are taken one by one through exactInteger because nlohmann's own conversion would
    // cut 2.5 to 2.
    for (const auto& element : value) list.push_back(tessel::exactInteger(element));
    return list;
}

}  // namespace

std::string CustomCharacterMeta::encoded() const {
    json record = {
        {"version", version},
        {"id", id},
        {"name", name},
        {"lightRim", lightRim},
        {"flipped", flipped},
        {"chibi", chibi.value_or(true)},
        {"created", isoDate(created)},
        {"canvasWidth", canvasWidth},
        {"canvasHeight", canvasHeight},
        {"frameCounts", frameCounts},
        {"slots", slots},
    };
    // An empty optional leaves its key out altogether, and optionalValue reads the absent key as
    // none again.
    if (kind) record["kind"] = *kind;
    if (look) record["look"] = *look;
    if (aiSlots) record["aiSlots"] = *aiSlots;
    if (persona) record["persona"] = *persona;
    if (cries) record["cries"] = *cries;
    try {
        // The dump throws when a string is not valid UTF-8, so a bad name surfaces here and not
        // when the record is built.
        return record.dump(2);
    } catch (const json::exception& error) {
        throw CharacterFileError(CharacterFileError::Kind::fileWriteUnknown,
                                 std::string("cannot encode the character record: ") + error.what());
    }
}

std::optional<CustomCharacterMeta> CustomCharacterMeta::decoded(std::string_view text) {
    try {
        const json record = json::parse(text);
        if (!record.is_object()) return std::nullopt;
        CustomCharacterMeta meta;
        meta.version = tessel::exactInteger(record.at("version"));
        meta.id = record.at("id").get<std::string>();
        // The id is only checked; it stays in the letter case it was written in.
        if (!CustomCharacter::canonicalID(meta.id)) return std::nullopt;
        meta.name = record.at("name").get<std::string>();
        meta.lightRim = record.at("lightRim").get<bool>();
        meta.flipped = record.at("flipped").get<bool>();
        meta.chibi = optionalValue<bool>(record, "chibi");
        const auto created = parsedDate(record.at("created").get<std::string>());
        if (!created) return std::nullopt;
        meta.created = *created;
        meta.canvasWidth = tessel::exactInteger(record.at("canvasWidth"));
        meta.canvasHeight = tessel::exactInteger(record.at("canvasHeight"));
        meta.frameCounts = integers(record.at("frameCounts"));
        meta.slots = record.at("slots").get<std::vector<CustomSlot>>();
        meta.kind = optionalValue<std::string>(record, "kind");
        // Any other kind counts as none and does not reject the record; an already empty kind also
        // compares unequal, and resetting it changes nothing.
        if (meta.kind != "frames") meta.kind.reset();
        meta.look = optionalValue<PhotoLook>(record, "look");
        meta.aiSlots = optionalValue<std::vector<CustomSlot>>(record, "aiSlots");
        meta.persona = optionalValue<std::string>(record, "persona");
        meta.cries = optionalValue<std::vector<std::string>>(record, "cries");
        return meta;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kettlemoor
