#pragma once

#include <filesystem>
#include <vector>

#include "Vision/Picture.hpp"

namespace vision {

// The faces the shipped cascade classifiers know.
enum class FaceKind { human, cat };

// The faces of the kind found in the picture, largest first. None when the kind's cascade is not
// installed.
std::vector<Box> faces(const Picture& picture, FaceKind kind);

}  // namespace vision
