#pragma once

#include "Platform/LateModule.hpp"

// The program's modules that are loaded at their first use (see platform::LateModule).
namespace desktop::LateModules {

// kettlemoor-media.so: FFmpeg, for the sounds libsndfile cannot read.
platform::LateModule& media();

}  // namespace desktop::LateModules
