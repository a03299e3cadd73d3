/*
 * Gives the model enumerations their texts, maps processor load to a pose, and converts colours
 * and dog profiles to and from text and JSON. The JSON readers are strict and throw on bad input,
 * whereas the hex colour reader falls back to grey. A profile's conversion leans on the colour's
 * conversion for its three colours. The templates are defined here and instantiated at the end for
 * the two JSON types the header declares.
 */
#include "TesselCore/Models.hpp"

#include <cmath>

#include <fmt/format.h>

#include "TesselCore/Text/Localization.hpp"

namespace tessel {

// The text is looked up through L on each call and not stored here. The switch has no default, so
// a compiler can warn when a new pose lacks a case.
std::string label(DogPose pose) {
    switch (pose) {
        case DogPose::lying: return L("쿨쿨 자는 중");
        case DogPose::slowWalk: return L("어슬렁어슬렁");
        case DogPose::walk: return L("산책 중");
        case DogPose::fastWalk: return L("총총총");
        case DogPose::run: return L("달리는 중");
        case DogPose::sprint: return L("전속력 질주!");
        case DogPose::exhausted: return L("헉헉 땀 뻘뻘");
    }
    // Reached only by a value outside the enumeration, for instance one cast from a bad integer;
    // the other lookups below end the same way.
    return {};
}

DogPose forCPU(double load) {
    // A load that is not finite (0/0 when two samples share a tick) shows as idle, as it is timed.
    const double percent = std::isfinite(load) ? load * 100 : 0;
    // The tests rely on running in ascending order, each one assuming that the earlier ones
    // failed. A lower bound belongs to the livelier pose: a load of 0.5 is 50 per cent, fails the
    // test against 45 and gives run. Negative loads show as lying, and loads above 1 as exhausted.
    if (percent < 5) return DogPose::lying;
    if (percent < 15) return DogPose::slowWalk;
    if (percent < 30) return DogPose::walk;
    if (percent < 45) return DogPose::fastWalk;
    if (percent < 65) return DogPose::run;
    if (percent < 85) return DogPose::sprint;
    return DogPose::exhausted;
}

// The view points at a string literal, so it stays valid for the whole run; this holds for the
// other overloads as well.
std::string_view rawValue(SpriteCharacter character) {
    switch (character) {
        case SpriteCharacter::dog: return "dog";
        case SpriteCharacter::custom: return "custom";
        case SpriteCharacter::cat: return "cat";
        case SpriteCharacter::original: return "original";
    }
    return {};
}

// Texts such as "long" and "short" recur in other style enumerations, so a text identifies a style
// only together with its type.
std::string_view rawValue(EarStyle ears) {
    switch (ears) {
        case EarStyle::pointy: return "pointy";
        case EarStyle::floppy: return "floppy";
        case EarStyle::folded: return "folded";
        case EarStyle::long_: return "long";
    }
    return {};
}

std::string_view rawValue(TailStyle tail) {
    switch (tail) {
        case TailStyle::curly: return "curly";
        case TailStyle::straight: return "straight";
        case TailStyle::short_: return "short";
        case TailStyle::fluffy: return "fluffy";
    }
    return {};
}

std::string_view rawValue(SnoutStyle snout) {
    switch (snout) {
        case SnoutStyle::short_: return "short";
        case SnoutStyle::medium: return "medium";
        case SnoutStyle::long_: return "long";
    }
    return {};
}

std::string_view rawValue(BodyBuild build) {
    switch (build) {
        case BodyBuild::small: return "small";
        case BodyBuild::medium: return "medium";
        case BodyBuild::large: return "large";
        case BodyBuild::long_: return "long";
    }
    return {};
}

std::string_view rawValue(CoatPattern pattern) {
    switch (pattern) {
        case CoatPattern::solid: return "solid";
        case CoatPattern::mask: return "mask";
        case CoatPattern::saddle: return "saddle";
        case CoatPattern::whiteChest: return "whiteChest";
        case CoatPattern::socks: return "socks";
        case CoatPattern::spots: return "spots";
    }
    return {};
}

namespace {

// Returns -1 for a character that is no hexadecimal digit; both letter cases are accepted.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads six characters as an unsigned hexadecimal number the way the platform's number reader
// does: an optional leading "+" or "-" followed by digits; a negative value other than zero fails.
std::optional<std::uint32_t> readHex6(std::string_view text) {
    bool negative = false;
    // front needs a non-empty text, which the length check in fromHex ensures. The sign counts as
    // one of the six characters, so "+12345" is read as the five digits 12345.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        // At most six digits arrive here, so the value stays within 24 bits and cannot overflow.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // "-00000" passes as 0, while "-00001" is refused.
    if (negative && value != 0) return std::nullopt;
    return value;
}

}  // namespace

RGBColor RGBColor::fromHex(std::string_view text) {
    const auto first = text.find_first_not_of("# ");
    // Only the ends are trimmed: "# 8C86A8 #" becomes "8C86A8", but a space in the middle stays
    // and fails later. Text made up solely of "#" and spaces is handled apart, because substr
    // would throw for a start of npos.
    text = first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of("# ") - first + 1);
    // Short forms such as "#FFF" have the wrong length and end up as the grey.
    const std::optional<std::uint32_t> value = text.size() == 6 ? readHex6(text) : std::nullopt;
    if (!value) return {128, 128, 128};
    // Each cast keeps the low eight bits: 0x8C86A8 splits into 140, 134 and 168.
    return {static_cast<std::uint8_t>(*value >> 16), static_cast<std::uint8_t>(*value >> 8),
            static_cast<std::uint8_t>(*value)};
}

// Each component is padded to two digits, so fromHex reads the result back as the same colour.
std::string RGBColor::hex() const { return fmt::format("#{:02X}{:02X}{:02X}", r, g, b); }

namespace {

template <class BasicJson>
std::uint8_t readByte(const BasicJson& json) {
    // The range is checked on the 64-bit value before narrowing; otherwise 256 would wrap to 0.
    const std::int64_t value = exactInteger(json);
    if (value < 0 || value > 255) {
        throw BasicJson::out_of_range::create(406, "colour component out of range: " + json.dump(), &json);
    }
    return static_cast<std::uint8_t>(value);
}

// Hands back its own argument, so the reference is valid only as long as the value passed in.
template <class BasicJson>
const BasicJson& object(const BasicJson& json) {
    if (!json.is_object()) throw BasicJson::type_error::create(302, "expected an object", &json);
    return json;
}

// Numbers such as 0 and 1 are not taken as booleans.
template <class BasicJson>
bool readBoolean(const BasicJson& json) {
    if (!json.is_boolean()) throw BasicJson::type_error::create(302, "expected a boolean", &json);
    return json.template get<bool>();
}

}  // namespace

template <class BasicJson>
void to_json(BasicJson& json, const RGBColor& color) {
    // Starts from a fresh object, which drops whatever the value held before.
    json = BasicJson::object();
    json["r"] = color.r;
    json["g"] = color.g;
    json["b"] = color.b;
}

template <class BasicJson>
void from_json(const BasicJson& json, RGBColor& color) {
    const BasicJson& o = object(json);
    // All three components are read before the assignment, so a throw leaves the old colour in
    // place.
    color = {readByte(o.at("r")), readByte(o.at("g")), readByte(o.at("b"))};
}

template <class BasicJson>
void to_json(BasicJson& json, const DogProfile& profile) {
    json = BasicJson::object();
    json["name"] = profile.name;
    json["ears"] = profile.ears;
    json["tail"] = profile.tail;
    json["snout"] = profile.snout;
    json["build"] = profile.build;
    json["fluffy"] = profile.fluffy;
    json["pattern"] = profile.pattern;
    // The library converts the three colours with the to_json for RGBColor above.
    json["baseColor"] = profile.baseColor;
    json["secondaryColor"] = profile.secondaryColor;
    json["noseColor"] = profile.noseColor;
}

template <class BasicJson>
void from_json(const BasicJson& json, DogProfile& profile) {
    const BasicJson& o = object(json);
    // The new profile is built completely before it is assigned, so a missing key or bad value in
    // the last field still leaves the caller's profile unchanged.
    profile = DogProfile{
        .name = o.at("name").template get<std::string>(),
        .ears = o.at("ears").template get<EarStyle>(),
        .tail = o.at("tail").template get<TailStyle>(),
        .snout = o.at("snout").template get<SnoutStyle>(),
        .build = o.at("build").template get<BodyBuild>(),
        .fluffy = readBoolean(o.at("fluffy")),
        .pattern = o.at("pattern").template get<CoatPattern>(),
        .baseColor = o.at("baseColor").template get<RGBColor>(),
        .secondaryColor = o.at("secondaryColor").template get<RGBColor>(),
        .noseColor = o.at("noseColor").template get<RGBColor>(),
    };
}

// These match the extern declarations in the header. Since the bodies are visible only in this
// file, another JSON type needs a line both here and there to link.
template void to_json(nlohmann::json&, const RGBColor&);
template void to_json(nlohmann::ordered_json&, const RGBColor&);
template void from_json(const nlohmann::json&, RGBColor&);
template void from_json(const nlohmann::ordered_json&, RGBColor&);
template void to_json(nlohmann::json&, const DogProfile&);
template void to_json(nlohmann::ordered_json&, const DogProfile&);
template void from_json(const nlohmann::json&, DogProfile&);
template void from_json(const nlohmann::ordered_json&, DogProfile&);

}  // namespace tessel
