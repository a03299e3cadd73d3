#pragma once

#include <vector>

#include "Vision/FaceCascade.hpp"
#include "Vision/GrabCut.hpp"

// The vision module's entry points, looked up by these names when the program loads it.
extern "C" {
const char* kettlemoor_vision_version();
void kettlemoor_vision_faces(const vision::Picture* picture, vision::FaceKind kind, std::vector<vision::Box>* out);
void kettlemoor_vision_faces_in_local_contrast(const vision::Picture* picture, std::vector<vision::Box>* out);
// False when the segmentation gives no mask.
bool kettlemoor_vision_grab_cut(const vision::Picture* picture, const std::vector<vision::Seed>* seeds, int iterations,
                                std::vector<float>* out);
void kettlemoor_vision_resized(const std::vector<float>* mask, int width, int height, int toWidth, int toHeight,
                               std::vector<float>* out);
}
