// Social/Cards holds friend cards, the own look, notes, doodles.
#include "Kettlemoor/Social/Cards/Doodle.hpp"


#include <algorithm>
#include <cmath>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

// The grid column or row of a coordinate along an area of the given extent.
char cell(double coordinate, double extent) {
    const double scaled = coordinate / extent * Doodle::grid;
    if (!(scaled > 0)) return 0;  // NaN too
    // A coordinate equal to the extent scales to grid, one past the last cell, so it is held at
    // grid - 1. received() refuses bytes of grid or more.
    return static_cast<char>(std::min(scaled, double(Doodle::grid - 1)));
}

}  // namespace

// A point is two bytes, column then row.
std::size_t Doodle::pointCount() const {
    std::size_t count = 0;
    for (const auto& stroke : strokes) count += stroke.size() / 2;
    return count;
}

// Gives coordinates between 0 and 1 at the middle of each cell: cell 0 becomes 0.5 / grid and the
// last cell 1 - 0.5 / grid.
std::vector<std::vector<DoodlePoint>> Doodle::unitStrokes() const {
    std::vector<std::vector<DoodlePoint>> out;
    out.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        auto& points = out.emplace_back();
        for (std::size_t i = 0; i + 1 < stroke.size(); i += 2) {
            // char may be signed; the cast keeps bytes from 128 up positive.
            const auto unit = [](char byte) { return (static_cast<unsigned char>(byte) + 0.5) / grid; };
            points.push_back({unit(stroke[i]), unit(stroke[i + 1])});
        }
    }
    return out;
}

// Lines past maxStrokes and points past maxPoints, counted over all strokes, are cut off, not
// refused. The size test is written so that NaN fails it too.
std::optional<Doodle> Doodle::pack(const DoodleLines& lines, double width, double height) {
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    Doodle doodle;
    std::size_t budget = maxPoints;
    const std::size_t taken = std::min(lines.size(), maxStrokes);
    for (std::size_t i = 0; i < taken && budget > 0; ++i) {
        std::string stroke;
        for (const auto& point : lines[i]) {
            if (budget == 0) break;
            const char gx = cell(point.x, width);
            const char gy = cell(point.y, height);
            // Neighbouring points in one cell count once and use no budget: cells (4,7), (4,7),
            // (5,7) become the bytes 4 7 5 7. A later return to a cell is kept.
            if (stroke.size() >= 2 && stroke[stroke.size() - 2] == gx && stroke.back() == gy) continue;
            stroke.push_back(gx);
            stroke.push_back(gy);
            --budget;
        }
        // received() refuses a doodle with an empty stroke, so none is packed.
        if (!stroke.empty()) doodle.strokes.push_back(std::move(stroke));
    }
    if (doodle.strokes.empty()) return std::nullopt;
    return doodle;
}

// Checks the limits that pack() keeps, but refuses the whole doodle instead of cutting it.
std::optional<Doodle> Doodle::received(const Doodle& doodle) {
    if (doodle.strokes.empty() || doodle.strokes.size() > maxStrokes) return std::nullopt;
    if (doodle.pointCount() > maxPoints) return std::nullopt;
    for (const auto& stroke : doodle.strokes) {
        if (stroke.empty() || stroke.size() % 2 != 0) return std::nullopt;
        if (std::ranges::any_of(stroke, [](char byte) { return static_cast<unsigned char>(byte) >= grid; })) {
            return std::nullopt;
        }
    }
    return doodle;
}

std::string Doodle::encoded() const { return nlohmann::ordered_json(*this).dump(); }

// The size is tested before the parse. This restores only the form; the stroke and point limits
// are received()'s part.
std::optional<Doodle> Doodle::decode(std::string_view json) {
    if (json.size() > maxDecodedBytes) return std::nullopt;
    const auto object = tessel::jsondepth::parse(json).value;
    if (!object.is_object()) return std::nullopt;
    try {
        return object.get<Doodle>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <class BasicJson>
void to_json(BasicJson& json, const Doodle& doodle) {
    auto strokes = BasicJson::array();
    // Strokes are raw bytes and JSON strings must be UTF-8, hence Base64.
    for (const auto& stroke : doodle.strokes) strokes.push_back(updatecrypto::encodeBase64(stroke));
    json = BasicJson::object();
    json["strokes"] = std::move(strokes);
}

template <class BasicJson>
void from_json(const BasicJson& json, Doodle& doodle) {
    const auto& strokes = json.at("strokes");
    if (!strokes.is_array()) throw BasicJson::type_error::create(302, "strokes is an array", &strokes);
    Doodle read;
    read.strokes.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        // get_ref throws when the stroke is not a string, and decode() turns that into no doodle.
        auto bytes = updatecrypto::decodeBase64(stroke.template get_ref<const std::string&>());
        if (!bytes) throw BasicJson::type_error::create(302, "a stroke is Base64", &stroke);
        read.strokes.push_back(std::move(*bytes));
    }
    // Assigned last, so a throw above leaves doodle unchanged.
    doodle = std::move(read);
}

// The template bodies are in this file, so both JSON types are instantiated here for other files
// to link against.
template void to_json(nlohmann::json&, const Doodle&);
template void to_json(nlohmann::ordered_json&, const Doodle&);
template void from_json(const nlohmann::json&, Doodle&);
template void from_json(const nlohmann::ordered_json&, Doodle&);

}  // namespace kettlemoor
