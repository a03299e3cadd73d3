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

// People's faces found with the contrast spread tile by tile rather than over the whole picture,
// largest first: a face much darker or lighter than what is around it (a dark face before a bright
// window, behind glasses) keeps its eyes only so. Such a search also sees faces in textures, so a
// face counts only where an eye, bare or behind glasses, is found in its upper part. None when
// the face cascade is not installed.
std::vector<Box> facesInLocalContrast(const Picture& picture);

}  // namespace vision
