/*
 * Looks at the environment first, treating an empty variable like an unset one, then falls back to
 * the shipped resource.
 */
#include "Kettlemoor/UI/Shots/SamplePhoto.hpp"

#include <cstdlib>

#include "TesselCore/Files/ResourcePath.hpp"

namespace kettlemoor {

std::filesystem::path samplePhoto() {
    if (const char* path = std::getenv("QA_CHARACTER"); path && *path) return path;
    return tessel::resourcePath("marlo.jpg");
}

}  // namespace kettlemoor
