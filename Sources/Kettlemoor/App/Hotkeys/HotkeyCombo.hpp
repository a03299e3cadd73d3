#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// A key with its modifiers, in the stored encoding every copy of the program shares: the virtual
// key code of the physical key on the ANSI layout, and the modifier mask below.
struct HotkeyCombo {
    static constexpr std::uint32_t command = 0x0100;
    static constexpr std::uint32_t shift = 0x0200;
    static constexpr std::uint32_t option = 0x0800;
    static constexpr std::uint32_t control = 0x1000;

    std::uint32_t key = 0;
    std::uint32_t mods = 0;

    friend bool operator==(const HotkeyCombo&, const HotkeyCombo&) = default;
};

inline void to_json(nlohmann::json& json, const HotkeyCombo& combo) {
    json = nlohmann::json{{"key", combo.key}, {"mods", combo.mods}};
}

inline void from_json(const nlohmann::json& json, HotkeyCombo& combo) {
    json.at("key").get_to(combo.key);
    json.at("mods").get_to(combo.mods);
}

}  // namespace kettlemoor

template <>
struct std::hash<kettlemoor::HotkeyCombo> {
    std::size_t operator()(const kettlemoor::HotkeyCombo& combo) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(combo.key) << 32) | combo.mods);
    }
};
