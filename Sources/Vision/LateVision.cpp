// Vision finds a picture's subject and faces over OpenCV, which lives in a module of its own
// (Vision/OpenCV): OpenCV and what it links take more memory than the rest of the program, and only
// making a character from a photo needs them. The module is loaded at the first call.
#include "Platform/LateModule.hpp"
#include "Vision/FaceCascade.hpp"
#include "Vision/GrabCut.hpp"
#include "Vision/OpenCV/VisionModule.hpp"

namespace vision {
namespace {

platform::LateModule& module() {
    static platform::LateModule late("kettlemoor-vision.so", "kettlemoor_vision", BW_MODULE_VERSION);
    return late;
}

}  // namespace

std::vector<Box> faces(const Picture& picture, FaceKind kind) {
    std::vector<Box> found;
    if (auto* find = module().entry<decltype(kettlemoor_vision_faces)>("faces")) find(&picture, kind, &found);
    return found;
}

std::vector<Box> facesInLocalContrast(const Picture& picture) {
    std::vector<Box> found;
    if (auto* find = module().entry<decltype(kettlemoor_vision_faces_in_local_contrast)>("faces_in_local_contrast"))
        find(&picture, &found);
    return found;
}

std::optional<std::vector<float>> grabCut(const Picture& picture, const std::vector<Seed>& seeds, int iterations) {
    auto* cut = module().entry<decltype(kettlemoor_vision_grab_cut)>("grab_cut");
    std::vector<float> mask;
    if (!cut || !cut(&picture, &seeds, iterations, &mask)) return std::nullopt;
    return mask;
}

std::vector<float> resized(const std::vector<float>& mask, int width, int height, int toWidth, int toHeight) {
    std::vector<float> out;
    if (auto* resize = module().entry<decltype(kettlemoor_vision_resized)>("resized"))
        resize(&mask, width, height, toWidth, toHeight, &out);
    else
        out.assign(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight), 0.0f);
    return out;
}

}  // namespace vision
