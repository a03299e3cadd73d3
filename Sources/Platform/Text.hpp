#pragma once

#include "TesselCore/Text/Text.hpp"

namespace platform {

// The Unicode text helpers are shared with the drawing module.
namespace text = tessel::text;

}  // namespace platform
