/*
 * Maps the parts of a photo look to raw text and localised labels, and carries a whole look to and
 * from a JSON object.
 */
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"

#include <nlohmann/json.hpp>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(PhotoLook::Style style) {
    switch (style) {
        case PhotoLook::Style::real: return "real";
        case PhotoLook::Style::pixel: return "pixel";
    }
    // Reached just for a value outside the enum; here and in the functions below the fallback
    // matches the member defaults pixel, medium and thin.
    return "pixel";
}

std::string_view rawValue(PhotoLook::Size size) {
    switch (size) {
        case PhotoLook::Size::small: return "small";
        case PhotoLook::Size::medium: return "medium";
        case PhotoLook::Size::large: return "large";
    }
    return "medium";
}

std::string_view rawValue(PhotoLook::Outline outline) {
    switch (outline) {
        case PhotoLook::Outline::none: return "none";
        case PhotoLook::Outline::thin: return "thin";
        case PhotoLook::Outline::bold: return "bold";
    }
    return "thin";
}

std::string label(PhotoLook::Style style) {
    return tessel::L(style == PhotoLook::Style::real ? "실사" : "도트");
}

std::string label(PhotoLook::Size size) {
    switch (size) {
        case PhotoLook::Size::small: return tessel::L("작게");
        case PhotoLook::Size::medium: return tessel::L("보통");
        case PhotoLook::Size::large: return tessel::L("크게");
    }
    return tessel::L("보통");
}

std::string label(PhotoLook::Outline outline) {
    switch (outline) {
        case PhotoLook::Outline::none: return tessel::L("없음");
        case PhotoLook::Outline::thin: return tessel::L("얇게");
        case PhotoLook::Outline::bold: return tessel::L("진하게");
    }
    return tessel::L("얇게");
}

void to_json(nlohmann::json& json, const PhotoLook& look) {
    // Each inner pair begins with a string, so nlohmann builds an object from these braces and not
    // an array.
    json = {{"style", look.style}, {"size", look.size}, {"outline", look.outline}};
}

void from_json(const nlohmann::json& json, PhotoLook& look) {
    // Filled aside and assigned last: at throws on a missing key, and the caller's look then keeps
    // its old value instead of being half overwritten.
    PhotoLook read;
    json.at("style").get_to(read.style);
    json.at("size").get_to(read.size);
    json.at("outline").get_to(read.outline);
    look = read;
}

}  // namespace kettlemoor
