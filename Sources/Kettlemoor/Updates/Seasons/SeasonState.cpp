/*
 * Turns the season state into JSON text and back, and reads the result of a torn cell. Encoding
 * leaves out the board and the bubble when they are not set, and decoding reads a missing key as
 * its default. A board is rebuilt first by type alone and then put through the season rules with
 * the same set of known ids, so it comes back whole or not at all.
 */
#include "Kettlemoor/Updates/Seasons/SeasonState.hpp"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;

// Saturates instead of wrapping: 3000000000 reads as 2147483647. Unsigned values have their own
// branch because one above the signed 64-bit range would turn negative if read as signed. A
// fraction such as 2.5 or a text such as "7" gives none, and decode then uses its default.
std::optional<int> integerAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_unsigned()) {
        return static_cast<int>(std::min<std::uint64_t>(found->get<std::uint64_t>(), std::numeric_limits<int>::max()));
    }
    if (!found->is_number_integer()) return std::nullopt;
    return static_cast<int>(std::clamp<std::int64_t>(found->get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::optional<std::string> stringAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Every key present with its right type, else none.
std::optional<SeasonBoard> boardFrom(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto season = stringAt(value, "season");
    const auto cells = value.find("cells");
    const auto opened = value.find("opened");
    if (!season || cells == value.end() || !cells->is_array() || opened == value.end() || !opened->is_array()) {
        return std::nullopt;
    }
    SeasonBoard board{*season, {}, {}};
    for (const auto& cell : *cells) {
        // Null stands for a coin cell, as encode writes it. Any other type that is not a string
        // rejects the whole board, because skipping one cell would shift the indices in "opened".
        if (cell.is_null()) board.cells.emplace_back(std::nullopt);
        else if (cell.is_string()) board.cells.emplace_back(cell.get<std::string>());
        else return std::nullopt;
    }
    for (const auto& index : *opened) {
        if (!index.is_number_integer()) return std::nullopt;
        const auto number = index.get<std::int64_t>();
        // Far outside any board: kept as -1 so that the sanity test drops the board.
        board.opened.push_back(number < 0 || number > std::numeric_limits<int>::max() ? -1 : static_cast<int>(number));
    }
    return board;
}

}  // namespace

bool SeasonBoard::isOpened(int index) const { return std::find(opened.begin(), opened.end(), index) != opened.end(); }

bool SeasonState::owns(std::string_view id) const { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

std::string SeasonState::encode() const {
    json object = {{"tickets", tickets}, {"day", day}, {"bought", bought}, {"sponsored", sponsored},
                   {"owned", owned}, {"boardsDone", boardsDone}};
    if (board) {
        json cells = json::array();
        for (const auto& cell : board->cells) cells.push_back(cell ? json(*cell) : json(nullptr));
        object["board"] = {{"season", board->season}, {"cells", std::move(cells)}, {"opened", board->opened}};
    }
    if (bubble) object["bubble"] = *bubble;
    return object.dump();
}

std::optional<SeasonState> SeasonState::decode(std::string_view text, const std::set<std::string, std::less<>>& known) {
    const json object = tessel::jsondepth::parse(text).value;
    if (object.is_discarded() || !object.is_object()) return std::nullopt;

    SeasonState state;
    // Tickets are also held to their range: a stored 25 becomes 20 and a stored -3 becomes 0. The
    // counters below are only fitted into an int.
    state.tickets = std::clamp(integerAt(object, "tickets").value_or(0), 0, maxTickets);
    state.day = stringAt(object, "day").value_or("");
    state.bought = integerAt(object, "bought").value_or(0);
    state.sponsored = integerAt(object, "sponsored").value_or(0);
    state.boardsDone = integerAt(object, "boardsDone").value_or(0);
    state.bubble = stringAt(object, "bubble");

    if (const auto owned = object.find("owned"); owned != object.end() && owned->is_array()) {
        // Walking the known ids rather than the stored list drops unknown ids and collapses
        // repeats: stored ["b", "a", "b"] with a, b and c known gives a, b. The stored order is
        // lost.
        for (const auto& id : known) {  // sorted and free of repeats
            const bool listed = std::any_of(owned->begin(), owned->end(),
                                            [&](const json& entry) { return entry.is_string() && entry == id; });
            if (listed) state.owned.push_back(id);
        }
    }
    if (const auto board = object.find("board"); board != object.end()) {
        state.board = boardFrom(*board);
        // A board that fails the rules is dropped alone; tickets, owned ids and counters stay.
        if (state.board && !SeasonRules::sane(*state.board, known)) state.board.reset();
    }
    return state;
}

std::optional<std::string> SeasonOutcome::itemID() const {
    if (const auto* item = std::get_if<Item>(&value)) return item->id;
    if (const auto* duplicate = std::get_if<Duplicate>(&value)) return duplicate->id;
    return std::nullopt;
}

int SeasonOutcome::coins() const {
    if (const auto* duplicate = std::get_if<Duplicate>(&value)) return duplicate->coins;
    if (const auto* coins = std::get_if<Coins>(&value)) return coins->amount;
    return 0;
}

}  // namespace kettlemoor
