/*
 * Turns a remembered screen into compact JSON text and back, so that a signature written by json()
 * can be read by fromJSON(). The writer tolerates a badly encoded name, while the reader is
 * strict: it checks kinds and sizes before touching the values, and it yields either a complete
 * signature or nothing. Extra keys in the object do not matter.
 */
#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers are written without a fraction, as the frame's points usually are.
Json number(double value) {
    // The bound lies below 2^53 (about 9.007e15), so the cast is exact and cannot overflow. 1440.0
    // goes out as 1440, while 1.5 stays 1.5.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

std::optional<double> readNumber(const Json& json) {
    if (!json.is_number()) return std::nullopt;
    return json.get<double>();
}

std::optional<std::pair<double, double>> readPair(const Json& json) {
    if (!json.is_array() || json.size() != 2) return std::nullopt;
    const auto a = readNumber(json[0]), b = readNumber(json[1]);
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

}  // namespace

std::string ScreenSignature::json() const {
    Json out;
    out["id"] = id;
    out["name"] = name;
    out["frame"] = Json::array({Json::array({number(frame.x), number(frame.y)}),
                                Json::array({number(frame.width), number(frame.height)})});
    out["scale"] = number(scale);
    // A name that is no valid UTF-8 is stored with replacement characters rather than not at all.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ScreenSignature> ScreenSignature::fromJSON(std::string_view text) {
    const Json json = tessel::jsondepth::parse(text).value;
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id"), name = json.find("name"), frame = json.find("frame"), scale = json.find("scale");
    if (id == json.end() || name == json.end() || frame == json.end() || scale == json.end()) return std::nullopt;
    // The frame must have exactly two entries before they are indexed below.
    if (!name->is_string() || !frame->is_array() || frame->size() != 2) return std::nullopt;

    ScreenSignature signature;
    try {
        const std::int64_t number = tessel::exactInteger(*id);
        // The range is checked on the wide integer, before narrowing: 4294967295 is kept, but
        // 4294967296 is refused instead of wrapping round to 0.
        if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        signature.id = static_cast<std::uint32_t>(number);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    const auto origin = readPair((*frame)[0]), size = readPair((*frame)[1]);
    const auto factor = readNumber(*scale);
    if (!origin || !size || !factor) return std::nullopt;
    signature.name = name->get<std::string>();
    signature.frame = {origin->first, origin->second, size->first, size->second};
    signature.scale = *factor;
    return signature;
}

}  // namespace kettlemoor
