#pragma once

#include <string_view>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A text field for a secret: drawn off screen with one dot per character, never the text.
viewkit::View SecureField(std::string_view placeholder, viewkit::Binding<std::string> text);

}  // namespace kettlemoor
