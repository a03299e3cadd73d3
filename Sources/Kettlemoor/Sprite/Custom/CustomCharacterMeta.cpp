/*
 * Converts a character record to JSON text and back. Encoding writes the required keys and adds
 * the optional ones only when they hold a value. Decoding checks each key as it copies it, and a
 * failed check or a thrown exception ends in an empty result, so callers get a complete record or
 * none.
 */
#include "Kettlemoor/Sprite/Custom/CustomCharacterMeta.hpp"

#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Platform/UtcDate.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

// Floor and not a plain cast, which would round towards zero: 12.9 is stored as 12 and -0.5 as -1.
std::string isoDate(double seconds) { return platform::utcDateText(static_cast<std::time_t>(std::floor(seconds))); }

std::optional<double> parsedDate(std::string_view text) {
    const auto seconds = platform::utcDate(text);
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

// Absent and null mean none; any other value must have the type.
template <class T>
std::optional<T> optionalValue(const json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return std::nullopt;
    // A value of the wrong type throws here, which makes decoded() refuse the whole record instead
    // of ignoring the key.
    return found->get<T>();
}

std::vector<std::int64_t> integers(const json& value) {
    // Needed because iterating a JSON number yields the number itself, so a bare 3 would otherwise
    // pass as the list [3].
    if (!value.is_array()) throw json::type_error::create(302, "expected an array of integers", &value);
    std::vector<std::int64_t> list;
    for (const auto& element : value) list.push_back(tessel::exactInteger(element));
    return list;
}

}  // namespace

std::string CustomCharacterMeta::encoded() const {
    // Each inner pair starts with a string, which is what makes nlohmann build an object here and
    // not an array of arrays.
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
    // Unset optionals leave their key out instead of writing null; optionalValue reads both as
    // none.
    if (kind) record["kind"] = *kind;
    if (look) record["look"] = *look;
    if (aiSlots) record["aiSlots"] = *aiSlots;
    if (persona) record["persona"] = *persona;
    if (cries) record["cries"] = *cries;
    try {
        return record.dump(2);
    } catch (const json::exception& error) {
        throw CharacterFileError(CharacterFileError::Kind::fileWriteUnknown,
                                 std::string("cannot encode the character record: ") + error.what());
    }
}

std::optional<CustomCharacterMeta> CustomCharacterMeta::decoded(std::string_view text) {
    try {
        const json record = tessel::jsondepth::parseOrThrow(text);
        if (!record.is_object()) return std::nullopt;
        CustomCharacterMeta meta;
        meta.version = tessel::exactInteger(record.at("version"));
        meta.id = record.at("id").get<std::string>();
        // The id is only checked here and kept as written, so code that compares it with a folder
        // name must canonicalise it first.
        if (!platform::canonicalUUID(meta.id)) return std::nullopt;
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
        // An unknown kind is dropped and the record is then read as a character made from
        // pictures. An absent kind also compares unequal, and resetting it changes nothing.
        if (meta.kind != "frames") meta.kind.reset();
        meta.look = optionalValue<PhotoLook>(record, "look");
        meta.aiSlots = optionalValue<std::vector<CustomSlot>>(record, "aiSlots");
        meta.persona = optionalValue<std::string>(record, "persona");
        meta.cries = optionalValue<std::vector<std::string>>(record, "cries");
        return meta;
    } catch (const std::exception&) {
        // Covers text that does not parse, keys that at() does not find and values of the wrong
        // type.
        return std::nullopt;
    }
}

}  // namespace kettlemoor
