// The entry points of kettlemoor-vision.so, the module that holds OpenCV (see Vision/LateVision).
#include "Vision/OpenCV/VisionModule.hpp"

#include "Vision/OpenCV/VisionOpenCV.hpp"

const char* kettlemoor_vision_version() { return BW_MODULE_VERSION; }

// LateVision.cpp looks this up as "faces" and casts it to the type declared in the header, so name
// and signature must change on both sides together.
void kettlemoor_vision_faces(const vision::Picture* picture, vision::FaceKind kind, std::vector<vision::Box>* out) {
    *out = vision::opencv::faces(*picture, kind);
}

void kettlemoor_vision_faces_in_local_contrast(const vision::Picture* picture, std::vector<vision::Box>* out) {
    *out = vision::opencv::facesInLocalContrast(*picture);
}

// False leaves `*out` as it was, and the caller in LateVision.cpp turns it into nullopt; on true
// the mask is moved in, replacing what `*out` held.
bool kettlemoor_vision_grab_cut(const vision::Picture* picture, const std::vector<vision::Seed>* seeds, int iterations,
                                std::vector<float>* out) {
    auto mask = vision::opencv::grabCut(*picture, *seeds, iterations);
    if (!mask) return false;
    *out = std::move(*mask);
    return true;
}

void kettlemoor_vision_resized(const std::vector<float>* mask, int width, int height, int toWidth, int toHeight,
                               std::vector<float>* out) {
    *out = vision::opencv::resized(*mask, width, height, toWidth, toHeight);
}
