/*
 * Holds the rules of the season board as functions over values: they read no clock and no store,
 * and take the day, the seed and the calendar from the caller. rolled brings a state up to the
 * day, deal lays out a board and open tears a cell of it. Only open changes its argument, so
 * callers pass it a copy they can drop.
 */
#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <set>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/Services/Draws/SplitMix64.hpp"

namespace kettlemoor::SeasonRules {
namespace {

// Year, month and day of a day text: the numeric pieces between hyphens.
std::optional<std::array<int, 3>> dayParts(std::string_view text) {
    std::vector<int> numbers;
    while (!text.empty()) {
        const auto hyphen = text.find('-');
        const std::string_view piece = text.substr(0, hyphen);
        int number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // A piece counts only when all of it is a number that fits an int; others are skipped, and
        // the count of three below decides. "2026-11-01" gives 2026, 11 and 1, while "2026-11"
        // gives none.
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) numbers.push_back(number);
        if (hyphen == std::string_view::npos) break;
        text.remove_prefix(hyphen + 1);
    }
    if (numbers.size() != 3) return std::nullopt;
    return std::array<int, 3>{numbers[0], numbers[1], numbers[2]};
}

}  // namespace

// Both ends belong to the season: one ending on "2027-01-31" is open that day and closed on
// "2027-02-01".
bool inSeason(const SeasonManifest& manifest, std::string_view today) {
    return !(today < std::string_view(manifest.starts)) && !(std::string_view(manifest.ends) < today);
}

SeasonState rolled(SeasonState state, const SeasonManifest& manifest, std::string_view today) {
    // A clock set back changes nothing, so a day's tickets can't be collected twice. Coming back
    // after five days brings one day's tickets, not five.
    if (!(std::string_view(state.day) < today)) return state;
    if (inSeason(manifest, today)) {
        // The inner minimum stops the gift at the cap; the outer maximum keeps a count already
        // above the cap from being lowered.
        state.tickets = std::max(state.tickets, std::min(state.tickets + manifest.freePerDay, SeasonState::maxTickets));
    }
    state.day = std::string(today);
    state.bought = 0;
    state.sponsored = 0;
    return state;
}

SeasonBoard deal(const SeasonManifest& manifest, std::uint64_t seed) {
    std::vector<std::optional<std::string>> cells(manifest.items.begin(), manifest.items.end());
    // Empty cells are the ones that pay coins: 12 items on 16 cells add 4 of them.
    if (static_cast<int>(cells.size()) < manifest.cells) cells.resize(static_cast<std::size_t>(manifest.cells));
    SplitMix64 generator(seed);
    // A Fisher-Yates shuffle: each position swaps with one picked from itself and those after it.
    // The same manifest and seed give the same board. Writing the bound as i + 1 avoids an
    // unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        const std::size_t j = i + static_cast<std::size_t>(generator.below(cells.size() - i));
        if (j != i) std::swap(cells[i], cells[j]);
    }
    return SeasonBoard{manifest.id, std::move(cells), {}};
}

std::optional<SeasonOutcome> open(SeasonState& state, int cell, const SeasonManifest& manifest,
                                  std::string_view today) {
    // Every refusal comes before the first change, so an empty result means the state is
    // untouched.
    if (state.tickets < 1 || !inSeason(manifest, today)) return std::nullopt;
    if (!state.board || state.board->season != manifest.id) return std::nullopt;
    SeasonBoard& board = *state.board;
    if (cell < 0 || cell >= static_cast<int>(board.cells.size()) || board.isOpened(cell)) return std::nullopt;

    state.tickets -= 1;
    board.opened.push_back(cell);
    SeasonOutcome outcome{SeasonOutcome::Coins{manifest.coins}};
    // Ownership is tested before the id is added, otherwise every item would look like a
    // duplicate. With the built-in season an empty cell pays 8, a first "s-bell" joins the owned
    // items, and one on a later board pays 15.
    if (const auto& id = board.cells[static_cast<std::size_t>(cell)]) {
        if (state.owns(*id)) {
            outcome = {SeasonOutcome::Duplicate{*id, manifest.refund}};
        } else {
            state.owned.push_back(*id);
            outcome = {SeasonOutcome::Item{*id}};
        }
    }
    if (board.finished()) state.boardsDone += 1;
    return outcome;
}

bool sane(const SeasonBoard& board, const std::set<std::string, std::less<>>& known) {
    const auto count = static_cast<int>(board.cells.size());
    if (count < 4 || count > 24) return false;
    for (const auto& cell : board.cells) {
        if (cell && !known.contains(*cell)) return false;
    }
    std::set<int> seen;
    for (const int index : board.opened) {
        // Rejects indexes outside the board and repeated ones, as `insert` reports false for a
        // value already seen.
        if (index < 0 || index >= count || !seen.insert(index).second) return false;
    }
    return true;
}

std::optional<int> days(std::string_view from, std::string_view to, const icu::Calendar& calendar) {
    const auto start = dayParts(from);
    const auto end = dayParts(to);
    if (!start || !end) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Works on a clone, because the calls below move the calendar's time.
    const std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work) return std::nullopt;
    auto startOf = [&](const std::array<int, 3>& parts) {
        // Clearing also drops the milliseconds, which set leaves alone. ICU counts months from 0,
        // so November goes in as 10.
        work->clear();
        work->set(parts[0], parts[1] - 1, parts[2], 0, 0, 0);
        return work->getTime(status);
    };
    const UDate target = startOf(*end);
    // Called for its effect: fieldDifference counts from the calendar's current time, so the start
    // must be set last. "2026-11-01" to "2027-01-31" gives 91, and swapped days give a negative
    // number.
    startOf(*start);
    const int32_t difference = work->fieldDifference(target, UCAL_DATE, status);
    // ICU calls do nothing once the status holds a failure, so this one test covers all the steps
    // above.
    if (U_FAILURE(status)) return std::nullopt;
    return difference;
}

}  // namespace kettlemoor::SeasonRules
