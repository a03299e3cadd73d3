#pragma once

#include <concepts>
#include <string>

#include "TesselCore/Models.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The Korean display text of each case of the dog's shape choices, localised.
std::string koLabel(tessel::EarStyle ears);
std::string koLabel(tessel::TailStyle tail);
std::string koLabel(tessel::SnoutStyle snout);
std::string koLabel(tessel::BodyBuild build);
std::string koLabel(tessel::CoatPattern pattern);

// A choice whose cases are listed in order and each have a display text.
template <class E>
concept KoLabeled = tessel::RawEnum<E> && requires(E value) {
    { koLabel(value) } -> std::convertible_to<std::string>;
};

}  // namespace kettlemoor
