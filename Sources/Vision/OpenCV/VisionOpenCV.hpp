#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Vision/FaceCascade.hpp"
#include "Vision/GrabCut.hpp"

// The vision layer's work over OpenCV, inside the vision module; the program calls it through
// the functions of Vision/FaceCascade.hpp and Vision/GrabCut.hpp, which load the module.
namespace vision::opencv {

// The folder of the trained cascades (Debian's opencv-data).
std::filesystem::path cascadeFolder();
std::vector<Box> faces(const Picture& picture, FaceKind kind);
std::vector<Box> facesInLocalContrast(const Picture& picture);
std::optional<std::vector<float>> grabCut(const Picture& picture, const std::vector<Seed>& seeds, int iterations);
std::vector<float> resized(const std::vector<float>& mask, int width, int height, int toWidth, int toHeight);

}  // namespace vision::opencv
