#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"

namespace kettlemoor {

// One dealt board: a paper cell per entry, an item id or none for a coin cell, and the indices
// torn so far in the order they were torn.
struct SeasonBoard {
    std::string season;
    std::vector<std::optional<std::string>> cells;
    std::vector<int> opened;
    friend bool operator==(const SeasonBoard&, const SeasonBoard&) = default;

    bool isOpened(int index) const;
    bool finished() const { return opened.size() >= cells.size(); }
};

// Everything the user has of the seasons. Stored as JSON under "season.state".
struct SeasonState {
    static constexpr int maxTickets = 20;

    int tickets = 0;
    std::string day;  // of the last daily roll; the empty day sorts before every day
    int bought = 0;
    int sponsored = 0;
    std::vector<std::string> owned;  // kept across seasons
    std::optional<SeasonBoard> board;
    int boardsDone = 0;
    std::optional<std::string> bubble;
    friend bool operator==(const SeasonState&, const SeasonState&) = default;

    bool owns(std::string_view id) const;

    std::string encode() const;
    // Only text that is not JSON, or whose top level is not an object, fails (none); every key
    // that is missing or damaged falls back on its own, so the rest of the state survives.
    // Owned ids and board items must be in `known`, which the first form reads from the
    // catalogues.
    static std::optional<SeasonState> decode(std::string_view json) { return decode(json, SeasonCatalog::known()); }
    static std::optional<SeasonState> decode(std::string_view json, const std::set<std::string, std::less<>>& known);
};

// What tearing one cell gave.
struct SeasonOutcome {
    struct Item {
        std::string id;
        friend bool operator==(const Item&, const Item&) = default;
    };
    struct Duplicate {
        std::string id;
        int coins = 0;
        friend bool operator==(const Duplicate&, const Duplicate&) = default;
    };
    struct Coins {
        int amount = 0;
        friend bool operator==(const Coins&, const Coins&) = default;
    };
    std::variant<Item, Duplicate, Coins> value;
    friend bool operator==(const SeasonOutcome&, const SeasonOutcome&) = default;

    // The decoration under the cell, none for coins.
    std::optional<std::string> itemID() const;
    // The coins the tear pays: a duplicate's refund or a coin cell's amount; 0 for a new item.
    int coins() const;
    bool isNewItem() const { return std::holds_alternative<Item>(value); }
};

}  // namespace kettlemoor
