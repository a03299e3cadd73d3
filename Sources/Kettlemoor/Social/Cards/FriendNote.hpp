#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// A friend's note of the day: the day's line, the fortune draw and the lunch pick, as friends
// send it to each other and to the meet. Characters are user-perceived characters.
struct FriendNote {
    std::string day;                  // "yyyy-MM-dd" of the sender's local day
    std::optional<std::string> line;  // at most 40 characters once cleaned
    std::int64_t fortune = 0;         // 0 for the day's first fortune, 1 after the redraw
    std::optional<std::string> lunch; // the menu picked that day

    friend bool operator==(const FriendNote&, const FriendNote&) = default;

    static constexpr std::size_t maxLine = 40;
    static constexpr std::size_t maxLunch = 20;

    // A note that came from a peer as it may be kept and shown, or none when its day is no day
    // key: the line and lunch cleaned (and dropped when nothing is left), the fortune 0 or 1.
    static std::optional<FriendNote> received(const FriendNote& note);
    // Ten bytes, '-' at positions 4 and 7 and ASCII digits elsewhere (ranges are not checked).
    static bool isDay(std::string_view text);
    // Whether both day keys are real Gregorian dates at most one day apart.
    static bool current(std::string_view day, std::string_view today);

    // The compact JSON form, keys in the order day, line, fortune, lunch; none when a text is
    // not valid UTF-8.
    std::optional<std::string> encoded() const;
    // Reads the JSON form: "day" and "fortune" required, "line" and "lunch" optional, other keys
    // ignored; none for a missing or mistyped key. Input past maxDecodedBytes is not read.
    static std::optional<FriendNote> decode(std::string_view json);
    static constexpr std::size_t maxDecodedBytes = 64 * 1024;
};

// Written in field order when BasicJson keeps insertion order (nlohmann::ordered_json). Reading
// throws nlohmann::json::exception on a missing required key or a value of the wrong type.
template <class BasicJson>
void to_json(BasicJson& json, const FriendNote& note);
template <class BasicJson>
void from_json(const BasicJson& json, FriendNote& note);

extern template void to_json(nlohmann::json&, const FriendNote&);
extern template void to_json(nlohmann::ordered_json&, const FriendNote&);
extern template void from_json(const nlohmann::json&, FriendNote&);
extern template void from_json(const nlohmann::ordered_json&, FriendNote&);

}  // namespace kettlemoor
