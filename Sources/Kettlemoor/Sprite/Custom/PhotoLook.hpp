#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How a custom character is drawn from its pictures: as the photos themselves or converted to
// pixel art, at a size and with an outline.
struct PhotoLook {
    enum class Style { real, pixel };
    enum class Size { small, medium, large };
    enum class Outline { none, thin, bold };

    Style style = Style::pixel;
    Size size = Size::medium;
    Outline outline = Outline::thin;

    friend bool operator==(const PhotoLook&, const PhotoLook&) = default;
};

std::string_view rawValue(PhotoLook::Style style);
std::string_view rawValue(PhotoLook::Size size);
std::string_view rawValue(PhotoLook::Outline outline);
std::string label(PhotoLook::Style style);
std::string label(PhotoLook::Size size);
std::string label(PhotoLook::Outline outline);

// {"style", "size", "outline"} by raw value; reading needs all three keys with known values.
void to_json(nlohmann::json& json, const PhotoLook& look);
void from_json(const nlohmann::json& json, PhotoLook& look);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::PhotoLook::Style> {
    static constexpr std::array values{kettlemoor::PhotoLook::Style::real, kettlemoor::PhotoLook::Style::pixel};
};
template <>
struct tessel::EnumCases<kettlemoor::PhotoLook::Size> {
    static constexpr std::array values{kettlemoor::PhotoLook::Size::small, kettlemoor::PhotoLook::Size::medium,
                                       kettlemoor::PhotoLook::Size::large};
};
template <>
struct tessel::EnumCases<kettlemoor::PhotoLook::Outline> {
    static constexpr std::array values{kettlemoor::PhotoLook::Outline::none, kettlemoor::PhotoLook::Outline::thin,
                                       kettlemoor::PhotoLook::Outline::bold};
};
