/*
 * Converts the hanging friends' preferences to and from their JSON form and keeps them in the
 * settings store. Reading starts from the defaults and overwrites only the keys that are present,
 * so a value lacking some keys still loads; writing puts out the complete set. decoded and stored
 * reach from_json through the slotjson helpers, and HangingStore hands the matching codec to its
 * Setting.
 */
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Meadow/SlotPrefsJson.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

// These words are the stored form as well as the lookup key when reading. Changing one makes a
// choice saved under the old word fall back to the default.
std::string_view rawValue(WindLevel level) {
    switch (level) {
        case WindLevel::calm: return "calm";
        case WindLevel::light: return "light";
        case WindLevel::fresh: return "fresh";
        case WindLevel::strong: return "strong";
        case WindLevel::local: return "local";
    }
    return "light";
}

std::string_view rawValue(StringFeel feel) {
    return feel == StringFeel::springy ? "springy" : "taut";
}

namespace {

using nlohmann::json;
using slotjson::boolean;
using slotjson::present;
using slotjson::reject;

// Anything but a string naming a case falls back.
template <tessel::RawEnum E>
E lenientCase(const json& value, E fallback) {
    // The type is tested first because get<std::string>() throws on other types. A wind of 7 or of
    // an unknown word thus costs only that one setting, while a wrong type for the volume rejects
    // the whole value.
    if (!value.is_string()) return fallback;
    return tessel::fromRawValue<E>(value.get<std::string>()).value_or(fallback);
}

}  // namespace

// Built once, on the first call, and shared by reference; each new HangPrefs copies it as its
// starting slots. The five x values lie 0.16 apart, and fields not set here keep HangSlot's own
// defaults.
const std::vector<HangSlot>& HangPrefs::defaultSlots() {
    static const std::vector<HangSlot> slots = [] {
        struct Row {
            Charm charm;
            double x, length;
        };
        constexpr Row rows[] = {{Charm::star, 0.2, 90},
                                {Charm::cloud, 0.36, 120},
                                {Charm::heart, 0.52, 70},
                                {Charm::moon, 0.68, 110},
                                {Charm::clover, 0.84, 80}};
        std::vector<HangSlot> made;
        for (const Row& row : rows) {
            HangSlot slot;
            slot.charm = row.charm;
            slot.x = row.x;
            slot.length = row.length;
            made.push_back(slot);
        }
        return made;
    }();
    return slots;
}

void from_json(const json& in, HangPrefs& prefs) {
    if (!in.is_object()) reject(in, "hangingFriends is not an object");
    // Everything is read into a fresh value that is moved to prefs at the very end, so a rejected
    // key leaves the caller's object untouched.
    HangPrefs read;
    if (const json* value = present(in, "on")) read.on = boolean(*value);
    if (const json* value = present(in, "count")) read.count = tessel::exactInteger(*value);
    if (const json* value = present(in, "slots")) {
        if (!value->is_array()) reject(*value, "slots is not a list");
        // The fresh value already holds the five default slots. Without the clear, two stored
        // slots would make seven; a missing key keeps the defaults, and an empty list gives no
        // slots.
        read.slots.clear();
        for (const json& element : *value) read.slots.push_back(element.get<HangSlot>().normalized());
    }
    if (const json* value = present(in, "wind")) read.wind = lenientCase(*value, WindLevel::light);
    if (const json* value = present(in, "sound")) read.sound = boolean(*value);
    if (const json* value = present(in, "volume")) {
        if (!value->is_number()) reject(*value, "volume is not a number");
        const double volume = value->get<double>();
        // NaN is caught separately because clamp would hand it back unchanged. A volume of 1.7
        // becomes 1.
        read.volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    }
    if (const json* value = present(in, "onTop")) read.onTop = boolean(*value);
    if (const json* value = present(in, "fromTop")) read.fromTop = boolean(*value);
    if (const json* value = present(in, "pokeOnHover")) read.pokeOnHover = boolean(*value);
    if (const json* value = present(in, "feel")) read.feel = lenientCase(*value, StringFeel::taut);
    prefs = std::move(read);
}

std::optional<std::string> HangPrefs::encoded() const {
    // dump() writes a number that is not finite as null, so such a volume is refused before
    // anything is built.
    if (!std::isfinite(volume)) return std::nullopt;
    // The ordered type keeps the keys in the order they are set below, where plain json would sort
    // them.
    nlohmann::ordered_json out;
    out["on"] = on;
    out["count"] = count;
    out["slots"] = nlohmann::ordered_json::array();
    for (const HangSlot& slot : slots) {
        // JSON has no form for them
        if (!std::isfinite(slot.x) || !std::isfinite(slot.length)) return std::nullopt;
        out["slots"].push_back(nlohmann::ordered_json(json(slot)));
    }
    out["wind"] = rawValue(wind);
    out["sound"] = sound;
    out["volume"] = volume;
    out["onTop"] = onTop;
    out["fromTop"] = fromTop;
    out["pokeOnHover"] = pokeOnHover;
    out["feel"] = rawValue(feel);
    return out.dump();
}

std::optional<HangPrefs> HangPrefs::decoded(std::string_view text) {
    return slotjson::decoded<HangPrefs>(text);
}

HangPrefs HangPrefs::stored(const std::optional<platform::SettingsValue::Data>& data) {
    return slotjson::stored<HangPrefs>(data);
}

// prefs is built from defaults_ and willChange, so it must stay declared after both in the class:
// members are initialised in declaration order.
HangingStore::HangingStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(HangPrefs::settingsKey), slotjson::codec<HangPrefs>(), willChange) {
    slotjson::topUp(prefs);
}

HangingStore& HangingStore::shared() {
    static HangingStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
