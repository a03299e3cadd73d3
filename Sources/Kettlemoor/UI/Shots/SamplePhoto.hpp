#pragma once

#include <filesystem>

namespace kettlemoor {

// The photo the renders make a photo character of: the file QA_CHARACTER names, else the sample
// photo the program ships, so that a render completes for a user with no photo of their own.
std::filesystem::path samplePhoto();

}  // namespace kettlemoor
