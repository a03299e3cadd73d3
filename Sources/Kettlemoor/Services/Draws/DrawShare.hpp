#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawGame.hpp"

namespace kettlemoor {

// One draw as it travels between friends: every copy derives the same outcome from the seed.
struct DrawShare {
    std::string id;
    DrawGame game = DrawGame::roulette;
    std::optional<std::string> title;  // 1 to 15 characters
    std::vector<std::string> items;    // 2 to 12 entries of 1 to 15 characters
    std::uint64_t seed = 0;

    friend bool operator==(const DrawShare&, const DrawShare&) = default;

    static constexpr std::size_t maxEncodedBytes = 1100;
    static constexpr std::size_t minItems = 2;
    static constexpr std::size_t maxItems = 12;
    static constexpr std::size_t maxText = 15;

    // An own draw under a fresh id, or none when the cleaned entries do not make a valid share.
    static std::optional<DrawShare> make(DrawGame game, std::string_view title, const std::vector<std::string>& items,
                                         std::uint64_t seed);
    // make with a given id; make draws a fresh one.
    static std::optional<DrawShare> make(std::string id, DrawGame game, std::string_view title,
                                         const std::vector<std::string>& items, std::uint64_t seed);
    // The check every share passes before it is booked or shown: the same share, or none.
    static std::optional<DrawShare> received(const DrawShare& share);

    // The compact JSON form; none when a text is not valid UTF-8.
    std::optional<std::string> encoded() const;
    // Reads the JSON form; none for anything that is not exactly a share object (an unknown game,
    // a missing or mistyped key, a seed that is not an unsigned 64-bit integer). Input past
    // maxDecodedBytes is not read at all.
    static std::optional<DrawShare> decode(std::string_view json);
    static constexpr std::size_t maxDecodedBytes = 64 * 1024;

    // An entry or title as every share carries it: cleaned twice at 15 characters.
    static std::string cleaned(std::string_view text);
};

}  // namespace kettlemoor
