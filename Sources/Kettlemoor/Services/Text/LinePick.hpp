#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor::LinePick {

// A position in 0 ..< count chosen at random for a key, never the position chosen last time for
// that key (a single entry is always position 0). Only positions are remembered, so one key may
// serve lists of different lengths; the table lives in memory for the life of the process and is
// shared by every feature, under each feature's own keys. Safe from any thread. count must be >= 1.
std::size_t pickIndex(std::string_view key, std::size_t count);

// One of the entries, by pickIndex. The list must not be empty.
template <class Entry>
const Entry& pick(std::string_view key, const std::vector<Entry>& entries) {
    return entries[pickIndex(key, entries.size())];
}

// Lines of text: no lines give the empty text.
std::string pick(std::string_view key, const std::vector<std::string>& lines);

}  // namespace kettlemoor::LinePick
