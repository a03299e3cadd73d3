#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Platform/PropertyList.hpp"

namespace platform {

// Reads a binary property list ("bplist00") straight into settings values, in two walks of the
// object graph from its root. The first counts what the values will take in memory, a shared
// object at every reference to it, and refuses a list past PropertyList::unfoldedBudget, a cycle,
// nesting past PropertyList::maxDepth and a text with a NUL before anything is built; the second
// builds. Neither keeps anything per object, so time and memory follow what the list unfolds
// into, which the budget bounds, and never the number of objects its trailer claims.
class PropertyListReader {
public:
    explicit PropertyListReader(std::span<const std::uint8_t> bytes);

    PropertyList::Shape shape() const { return shape_; }

    // The values, when the shape is readable and the root is of a kind a setting can hold.
    std::optional<SettingsValue> value() const;

private:
    enum class Kind { leftOut, boolean, integer, real, date, data, asciiText, utf16Text, array, dictionary };
    // One object as its marker describes it: `count` is the number of bytes, UTF-16 units,
    // elements or entries that begin at `at`, or for a scalar the size of its bytes at `at`.
    struct Object {
        Kind kind = Kind::leftOut;
        bool flag = false;
        std::uint64_t count = 0;
        std::uint64_t at = 0;
    };

    bool readTrailer();
    std::uint64_t bigEndian(std::uint64_t at, std::uint64_t size) const;
    std::optional<Object> object(std::uint64_t index) const;
    std::optional<std::uint64_t> reference(const Object& container, std::uint64_t position) const;
    std::optional<std::uint64_t> textBytes(const Object& text) const;
    std::string text(const Object& text) const;

    bool measure(std::uint64_t index, int depth);
    bool measureKey(std::uint64_t index, int depth);
    bool spend(std::uint64_t bytes);
    bool refuse(PropertyList::Shape why);
    std::optional<SettingsValue> build(std::uint64_t index) const;

    std::span<const std::uint8_t> bytes_;
    std::uint64_t offsetSize_ = 0, refSize_ = 0, tableOffset_ = 0, count_ = 0, root_ = 0;
    std::uint64_t budget_ = 0, unfolded_ = 0;
    PropertyList::Shape shape_ = PropertyList::Shape::readable;
};

}  // namespace platform
