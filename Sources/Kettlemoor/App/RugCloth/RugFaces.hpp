#pragma once

#include <optional>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// The images the rug is dressed with: its top face, its underside, and for the real finish the
// opacity of the sharp contact shadow and of the wide soft shadow (canvases 64 pixels larger
// than the faces, the rug's silhouette 32 pixels in from each side).
struct RugFaces {
    tessel::RGBAImage front;
    tessel::RGBAImage back;
    std::optional<tessel::RGBAImage> contact;
    std::optional<tessel::RGBAImage> wide;
    friend bool operator==(const RugFaces&, const RugFaces&) = default;
};

}  // namespace kettlemoor
