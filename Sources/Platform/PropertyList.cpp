/*
 * Fronts the binary property list reader and writer, and sets the memory budget that the reader's
 * constructor measures a list against.
 */
#include "Platform/PropertyList.hpp"

#include <algorithm>

#include "Platform/PropertyListReader.hpp"
#include "Platform/PropertyListWriter.hpp"

namespace platform {

// A 1 MiB list may unfold to 16 + 48 = 64 MiB; from 8 MiB on, the 400 MiB cap holds.
std::uint64_t PropertyList::unfoldedBudget(std::size_t fileBytes) {
    return std::min<std::uint64_t>(maxUnfoldedBytes, unfoldedAllowance + unfoldedPerByte * std::uint64_t{fileBytes});
}

PropertyList::Shape PropertyList::shape(std::span<const std::uint8_t> bytes) { return PropertyListReader(bytes).shape(); }

std::optional<SettingsValue> PropertyList::read(std::span<const std::uint8_t> bytes) { return PropertyListReader(bytes).value(); }

PropertyList::Parsed PropertyList::parse(std::span<const std::uint8_t> bytes) {
    const PropertyListReader reader(bytes);
    return {reader.shape(), reader.value()};
}

std::vector<std::uint8_t> PropertyList::write(const SettingsValue& value) { return PropertyListWriter::write(value); }

}  // namespace platform
