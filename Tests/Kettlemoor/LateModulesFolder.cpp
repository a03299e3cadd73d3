// The test program does not sit beside the modules of its build (FFmpeg, OpenCV): it finds them
// where the program does.
#include "Platform/LateModule.hpp"

namespace {

const bool lateModulesInBin = (platform::LateModule::folder = BW_BINARY_DIR "/bin", true);

}  // namespace
