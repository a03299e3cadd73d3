/*
 * Turns the meadow's preferences into JSON and back, and holds them in a store over the settings.
 * Reading is strict about types and ranges: a bad value throws, and the target object is assigned
 * only after everything was read. Slots read as part of the preferences are also normalized, so
 * positions and rope lengths come in range. Slots have one encoder for both JSON flavours, so
 * their keys and values can't drift apart.
 */
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Kettlemoor/App/Meadow/SlotPrefsJson.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

// These names go into the settings file; changing one makes stored slots that use it unreadable.
std::string_view rawValue(Charm charm) {
    switch (charm) {
        case Charm::none: return "none";
        case Charm::cloud: return "cloud";
        case Charm::star: return "star";
        case Charm::moon: return "moon";
        case Charm::heart: return "heart";
        case Charm::drop: return "drop";
        case Charm::clover: return "clover";
    }
    return "none";
}

std::string_view rawValue(Rope rope) {
    switch (rope) {
        case Rope::thread: return "thread";
        case Rope::ribbon: return "ribbon";
        case Rope::beads: return "beads";
        case Rope::vine: return "vine";
        case Rope::scarf: return "scarf";
    }
    return "thread";
}

HangSlot HangSlot::normalized() const {
    HangSlot slot = *this;
    // The finite test has to come first, as std::clamp passes a NaN through. So 1.4 becomes 1,
    // while infinity becomes 0.5 and not 1.
    slot.x = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.5;
    slot.length = std::isfinite(length) ? std::clamp(length, 30.0, 170.0) : 90;
    return slot;
}

namespace {

using nlohmann::json;
using slotjson::boolean;
using slotjson::present;
using slotjson::reject;

const json& required(const json& object, std::string_view key) {
    const json* value = present(object, key);
    if (!value) reject(object, "missing " + std::string(key));
    return *value;
}

double number(const json& value) {
    if (!value.is_number()) reject(value, "expected a number");
    return value.get<double>();
}

std::string text(const json& value) {
    if (!value.is_string()) reject(value, "expected a text");
    return value.get<std::string>();
}

std::int64_t wholeNumber(const json& value) {
    // nlohmann keeps a parsed whole number without a minus sign as unsigned, so
    // 9223372036854775808 gets here intact. It has no int64_t form and is rejected before it could
    // turn negative.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        reject(value, "whole number out of range");
    }
    return tessel::exactInteger(value);
}

// With ordered_json the keys keep the order written here; plain json sorts them by name. An unset
// optional leaves its key out instead of writing null.
template <class Json>
Json encode(const HangSlot& slot) {
    Json out;
    if (slot.character) out["character"] = *slot.character;
    if (slot.imagePath) out["imagePath"] = *slot.imagePath;
    out["charm"] = rawValue(slot.charm);
    out["rope"] = rawValue(slot.rope);
    out["x"] = slot.x;
    out["length"] = slot.length;
    if (slot.display) out["display"] = *slot.display;
    if (slot.grip) out["grip"] = *slot.grip;
    return out;
}

}  // namespace

void to_json(json& out, const HangSlot& slot) {
    out = encode<json>(slot);
}

void from_json(const json& in, HangSlot& slot) {
    if (!in.is_object()) reject(in, "a slot is not an object");
    // Filled apart and moved over at the end, so a throw halfway leaves the caller's slot as it
    // was. x and length are taken as read; bringing them in range is left to the caller.
    HangSlot read;
    read.charm = required(in, "charm").get<Charm>();
    read.rope = required(in, "rope").get<Rope>();
    read.x = number(required(in, "x"));
    read.length = number(required(in, "length"));
    if (const json* value = present(in, "character")) read.character = text(*value);
    if (const json* value = present(in, "imagePath")) read.imagePath = text(*value);
    if (const json* value = present(in, "display")) {
        const std::int64_t display = wholeNumber(*value);
        // Checked in 64 bits before the cast: 4294967295 passes, while 4294967296 would wrap to
        // display 0.
        if (display < 0 || display > std::numeric_limits<std::uint32_t>::max()) reject(*value, "display out of range");
        read.display = static_cast<std::uint32_t>(display);
    }
    if (const json* value = present(in, "grip")) read.grip = boolean(*value);
    slot = std::move(read);
}

const std::vector<HangSlot>& MeadowPrefs::defaultSlots() {
    static const std::vector<HangSlot> slots = [] {
        std::vector<HangSlot> made;
        for (std::size_t i = 1; i <= slotCount; ++i) {
            HangSlot slot;
            // Sevenths place six friends evenly and leave the same margin at both ends.
            slot.x = static_cast<double>(i) / 7.0;
            made.push_back(slot);
        }
        return made;
    }();
    return slots;
}

void from_json(const json& in, MeadowPrefs& prefs) {
    if (!in.is_object()) reject(in, "meadowFriends is not an object");
    // Starts from the defaults, so an absent key keeps its default: {"count": 2} gives two
    // friends, the six default slots and everything else off.
    MeadowPrefs read;
    if (const json* value = present(in, "on")) read.on = boolean(*value);
    if (const json* value = present(in, "count")) read.count = wholeNumber(*value);
    if (const json* value = present(in, "slots")) {
        if (!value->is_array()) reject(*value, "slots is not a list");
        // The defaults already fill the list; without this the stored slots would be added after
        // them. One unreadable slot throws and so rejects the whole value.
        read.slots.clear();
        for (const json& element : *value) read.slots.push_back(element.get<HangSlot>().normalized());
    }
    if (const json* value = present(in, "onTop")) read.onTop = boolean(*value);
    if (const json* value = present(in, "jumpRope")) read.jumpRope = boolean(*value);
    prefs = std::move(read);
}

std::optional<std::string> MeadowPrefs::encoded() const {
    nlohmann::ordered_json out;
    out["on"] = on;
    out["count"] = count;
    out["slots"] = nlohmann::ordered_json::array();
    for (const HangSlot& slot : slots) {
        // JSON has no form for them
        if (!std::isfinite(slot.x) || !std::isfinite(slot.length)) return std::nullopt;
        out["slots"].push_back(encode<nlohmann::ordered_json>(slot));
    }
    out["onTop"] = onTop;
    out["jumpRope"] = jumpRope;
    return out.dump();
}

std::optional<MeadowPrefs> MeadowPrefs::decoded(std::string_view text) {
    return slotjson::decoded<MeadowPrefs>(text);
}

MeadowPrefs MeadowPrefs::stored(const std::optional<platform::SettingsValue::Data>& data) {
    return slotjson::stored<MeadowPrefs>(data);
}

// prefs is built over *defaults_ and with willChange, so both must stay declared before it in the
// class. The pointer must not be null, and the parameter is already moved from by then.
MeadowStore::MeadowStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(MeadowPrefs::settingsKey), slotjson::codec<MeadowPrefs>(), willChange) {
    slotjson::topUp(prefs);
}

MeadowStore& MeadowStore::shared() {
    static MeadowStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
