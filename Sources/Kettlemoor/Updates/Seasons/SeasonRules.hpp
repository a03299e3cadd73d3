#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

#include "Kettlemoor/Updates/Seasons/SeasonState.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonManifest.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The pure rules of the seasons. Days are "yyyy-mm-dd" texts, compared as text; they read no
// clock, no settings and no shared state.
namespace kettlemoor::SeasonRules {

// Both the first and the last day count.
bool inSeason(const SeasonManifest& manifest, std::string_view today);

// A new day (state.day lower than today) resets the day's counters and, inside the season, adds
// the free tickets up to the cap; the roll never lowers the tickets. Otherwise unchanged.
SeasonState rolled(SeasonState state, const SeasonManifest& manifest, std::string_view today);

// The manifest's items then its coin cells, shuffled from the front with SplitMix64 of the seed.
SeasonBoard deal(const SeasonManifest& manifest, std::uint64_t seed);

// Spends a ticket and records the cell; none, with the state untouched, when the cell cannot be
// torn. Pays nothing: crediting coins is the caller's.
std::optional<SeasonOutcome> open(SeasonState& state, int cell, const SeasonManifest& manifest,
                                  std::string_view today);

// 4 to 24 cells, every item in `known` (the catalogues' ids in the first form), opened indices
// distinct and on the board.
bool sane(const SeasonBoard& board, const std::set<std::string, std::less<>>& known);
inline bool sane(const SeasonBoard& board) { return sane(board, SeasonCatalog::known()); }

// Whole days from the start of one day to the start of the other in the calendar's own zone;
// none when either text is not three numbers.
std::optional<int> days(std::string_view from, std::string_view to, const icu::Calendar& calendar);

}  // namespace kettlemoor::SeasonRules
