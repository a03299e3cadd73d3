#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// A point in the drawing area's own coordinates (origin top left, y down), or in unit
// coordinates (0 to 1) once unpacked.
struct DoodlePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const DoodlePoint&, const DoodlePoint&) = default;
};

using DoodleLines = std::vector<std::vector<DoodlePoint>>;

// A tiny line drawing snapped to a 64 by 64 grid. Each stroke is a byte string of points, two
// bytes each (column, then row, 0 to 63, origin top left).
struct Doodle {
    std::vector<std::string> strokes;

    friend bool operator==(const Doodle&, const Doodle&) = default;

    static constexpr int grid = 64;
    static constexpr std::size_t maxStrokes = 24;
    static constexpr std::size_t maxPoints = 300;

    // Bytes of all strokes divided by two (whole division each).
    std::size_t pointCount() const;
    // Each stroke's points at the centres of their cells, in unit coordinates; an odd last byte is
    // ignored.
    std::vector<std::vector<DoodlePoint>> unitStrokes() const;

    // Snaps drawn lines in an area of width by height to the grid, within the limits; none when
    // the area is empty or no point is left.
    static std::optional<Doodle> pack(const DoodleLines& lines, double width, double height);
    // The doodle unchanged when it keeps every limit, else none.
    static std::optional<Doodle> received(const Doodle& doodle);

    // The compact JSON form {"strokes": [base64, ...]}.
    std::string encoded() const;
    // Reads the JSON form; none when "strokes" is missing, not an array of strings, or a stroke is
    // not standard padded Base64. Input past maxDecodedBytes is not read. The limits are not
    // checked here: that is received's job.
    static std::optional<Doodle> decode(std::string_view json);
    static constexpr std::size_t maxDecodedBytes = 64 * 1024;
};

// Reading throws nlohmann::json::exception on a missing or mistyped "strokes" or bad Base64.
template <class BasicJson>
void to_json(BasicJson& json, const Doodle& doodle);
template <class BasicJson>
void from_json(const BasicJson& json, Doodle& doodle);

extern template void to_json(nlohmann::json&, const Doodle&);
extern template void to_json(nlohmann::ordered_json&, const Doodle&);
extern template void from_json(const nlohmann::json&, Doodle&);
extern template void from_json(const nlohmann::ordered_json&, Doodle&);

// Who receives a doodle: one paired friend, or every member of the live meet.
struct DoodleTarget {
    std::optional<std::string> friendID;  // none: the meet

    static DoodleTarget toFriend(std::string id) { return {std::move(id)}; }
    static DoodleTarget meet() { return {}; }
    friend bool operator==(const DoodleTarget&, const DoodleTarget&) = default;
};

}  // namespace kettlemoor
