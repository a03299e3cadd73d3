/*
 * Turns the clone preferences into JSON text and back, and converts a clone's feet between points
 * and fractions of an area. Reading is all or nothing: the helpers throw at the first value of the
 * wrong kind, decoded turns the exception into none, and stored turns none into the defaults. The
 * codec given to the Setting joins both directions to the settings store.
 */
#include "Kettlemoor/App/Clones/CloneStore.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using json = nlohmann::json;

// Throws the JSON library's own exception type, so the one catch in decoded covers these checks
// and the library's errors alike.
[[noreturn]] void reject(const json& value, const char* why) {
    throw json::type_error::create(302, why, &value);
}

// The value under key, or none when it is missing or null.
const json* present(const json& object, const char* key) {
    // Callers have checked that this is an object. An explicit null counts as missing: harmless
    // for an optional key, a rejection for id, x or y.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool boolean(const json& value) {
    if (!value.is_boolean()) reject(value, "not a truth value");
    return value.get<bool>();
}

// Integers pass too, so 1 reads as 1.0. The range is not checked: 1.7 is kept as read, and
// CloneSpot::point brings it inside.
double number(const json& object, const char* key) {
    const json* value = present(object, key);
    if (!value || !value->is_number()) reject(object, "a spot needs numbers x and y");
    return value->get<double>();
}

CloneSpot spot(const json& in) {
    if (!in.is_object()) reject(in, "a spot is not an object");
    CloneSpot read;
    const json* id = present(in, "id");
    if (!id || !id->is_string()) reject(in, "a spot needs an id");
    // Kept in canonical form rather than as written, because clones are matched to spots by plain
    // string comparison.
    auto canonical = platform::canonicalUUID(id->get<std::string>());
    if (!canonical) reject(*id, "the id is no UUID");
    read.id = std::move(*canonical);
    if (const json* character = present(in, "character")) {
        if (!character->is_string()) reject(*character, "character is not a text");
        read.character = character->get<std::string>();
    }
    read.x = number(in, "x");
    read.y = number(in, "y");
    return read;
}

// A missing key keeps its default, so an empty object decodes to the default preferences.
ClonePrefs prefsFrom(const json& in) {
    if (!in.is_object()) reject(in, "not an object");
    ClonePrefs read;
    if (const json* value = present(in, "on")) read.on = boolean(*value);
    if (const json* value = present(in, "clones")) {
        if (!value->is_array()) reject(*value, "clones is not a list");
        for (const json& element : *value) read.clones.push_back(spot(element));
        // Cut after every element was read, so a malformed ninth spot still rejects the whole
        // value.
        if (read.clones.size() > ClonePrefs::limit) read.clones.resize(ClonePrefs::limit);
    }
    if (const json* value = present(in, "moves")) read.moves = boolean(*value);
    if (const json* value = present(in, "interacts")) read.interacts = boolean(*value);
    if (const json* value = present(in, "tag")) read.tag = boolean(*value);
    if (const json* value = present(in, "train")) read.train = boolean(*value);
    return read;
}

Setting<ClonePrefs>::Codec clonePrefs() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return ClonePrefs::stored(store.data(key)); },
        [](platform::SettingsStore& store, std::string_view key, const ClonePrefs& value) {
            // When encoding fails nothing is written, and the store keeps what it held under the
            // key.
            if (const auto text = value.encoded()) store.set(key, platform::SettingsValue::Data(text->begin(), text->end()));
        },
    };
}

}  // namespace

// In a rectangle 1000 wide, a body 100 wide has its feet between 50 and 950: x 0.99 gives 990, cut
// to 950. The inner max keeps the upper limit from falling below the lower one when the body does
// not fit.
desktop::Point CloneSpot::point(const desktop::Rect& in, desktop::Size body) const {
    const double half = body.width / 2;
    return {in.minX() + std::min(std::max(half, in.width - half), std::max(half, x * in.width)),
            in.minY() + std::min(std::max(in.height - body.height, 0.0), std::max(y * in.height, 0.0))};
}

// Feet at 300 in an area that starts at 100 and is 800 wide give 0.25.
desktop::Point CloneSpot::fractions(desktop::Point feet, const desktop::Rect& area) {
    return {area.width > 0 ? std::clamp((feet.x - area.minX()) / area.width, 0.0, 1.0) : 0.5,
            area.height > 0 ? std::clamp((feet.y - area.minY()) / area.height, 0.0, 1.0) : 0.0};
}

std::optional<std::string> ClonePrefs::encoded() const {
    nlohmann::ordered_json out;
    out["on"] = on;
    out["clones"] = nlohmann::ordered_json::array();
    for (const CloneSpot& spot : clones) {
        // JSON has no form for them
        if (!std::isfinite(spot.x) || !std::isfinite(spot.y)) return std::nullopt;
        nlohmann::ordered_json one;
        one["id"] = spot.id;
        // Left out when there is none, which reads back as none.
        if (spot.character) one["character"] = *spot.character;
        one["x"] = spot.x;
        one["y"] = spot.y;
        out["clones"].push_back(std::move(one));
    }
    out["moves"] = moves;
    out["interacts"] = interacts;
    out["tag"] = tag;
    out["train"] = train;
    return out.dump();
}

std::optional<ClonePrefs> ClonePrefs::decoded(std::string_view text) {
    // Text that does not parse arrives as a discarded value, not as an exception, so it is tested
    // before the try.
    const json parsed = tessel::jsondepth::parse(text).value;
    if (parsed.is_discarded()) return std::nullopt;
    try {
        return prefsFrom(parsed);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

ClonePrefs ClonePrefs::stored(const std::optional<platform::SettingsValue::Data>& data) {
    if (!data) return {};
    const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
    return decoded(text).value_or(ClonePrefs{});
}

// Members are initialised in the order of their declaration: prefs takes references to the store
// and to willChange, so both must stay declared before it.
CloneStore::CloneStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(ClonePrefs::settingsKey), clonePrefs(), willChange) {}

CloneStore& CloneStore::shared() {
    static CloneStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
