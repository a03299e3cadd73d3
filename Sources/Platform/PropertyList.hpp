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

    // What the values read from a list may take in memory, counted before anything is built: each
    // value as its SettingsValue, the blocks of its text, data, array elements or dictionary
    // entries and their keys, a shared object counted at every reference to it. The bound is
    // unfoldedAllowance plus unfoldedPerByte for each byte of the list, never more than
    // maxUnfoldedBytes: room for the largest settings file the import takes (300 MiB) with its
    // settings, for lists of small values, whose every few bytes make a value, and for a shared
    // picture behind a few dozen references in a small list, not for one behind 64.
    static constexpr std::uint64_t unfoldedAllowance = 16 * 1024 * 1024;
    static constexpr std::uint64_t unfoldedPerByte = 48;
    static constexpr std::uint64_t maxUnfoldedBytes = 400 * 1024 * 1024;
    static std::uint64_t unfoldedBudget(std::size_t fileBytes);

    enum class Shape {
        readable,
        malformed,  // not a binary property list, cut short, a cycle, too deep, a text with a NUL
        tooLarge,   // would unfold past unfoldedBudget
    };
    // Whether read can take the bytes. Its time and memory follow what the list unfolds into, not
    // the number of objects it claims.
    static Shape shape(std::span<const std::uint8_t> bytes);

    // The value the bytes hold, or none when their shape is not readable. An element of a kind a
    // setting cannot hold (a null, a UID) is left out of its array or dictionary; a set is read as
    // an array. A text that is not valid UTF-8, or UTF-16 with a lone surrogate, is read with
    // U+FFFD in place of each bad sequence.
    static std::optional<SettingsValue> read(std::span<const std::uint8_t> bytes);

    // What shape and read answer, for a caller that wants both, from one check of the list.
    struct Parsed {
        Shape shape = Shape::malformed;
        std::optional<SettingsValue> value;
    };
    static Parsed parse(std::span<const std::uint8_t> bytes);

    // Dates keep whole microseconds between the years 1933 and 2069 (the writer carries 32-bit
    // seconds since 2001); texts end at a NUL character, and a text that is not valid UTF-8 is
    // written with U+FFFD in place of each bad sequence.
    static std::vector<std::uint8_t> write(const SettingsValue& value);
};

}  // namespace platform
