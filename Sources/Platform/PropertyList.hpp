#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Settings/SettingsValue.hpp"

namespace platform {

// Binary property lists ("bplist00") to and from settings values.
class PropertyList {
public:
    // Containers nested deeper than this are refused.
    static constexpr int maxDepth = 256;

    // The value the bytes hold, or none when they are not a binary property list, are cut short,
    // hold a text with a NUL character, nest deeper than maxDepth, or refer to shared containers
    // so often that they would unfold into more values than sixteen per byte. An element of a
    // kind a setting cannot hold (a null, a UID) is left out of its array or dictionary.
    static std::optional<SettingsValue> read(std::span<const std::uint8_t> bytes);

    // Dates keep whole microseconds between the years 1933 and 2069 (the format's reader and writer
    // carry 32-bit seconds since 2001); texts end at a NUL character.
    static std::vector<std::uint8_t> write(const SettingsValue& value);
};

}  // namespace platform
