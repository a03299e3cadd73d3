#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The cleaning of names and lines that came from another Mac.
namespace kettlemoor::SocialText {

// Removes the invisible and direction-changing scalars (U+00AD, U+061C, U+200B to U+200F, U+202A
// to U+202E, U+2060, U+2066 to U+2069, U+FEFF), every other control and format character
// (categories Cc and Cf) and every line break (the plain space stays), trims white space at both
// ends and keeps the first `max` user-perceived characters.
std::string clean(std::string_view text, std::size_t max);

}  // namespace kettlemoor::SocialText
