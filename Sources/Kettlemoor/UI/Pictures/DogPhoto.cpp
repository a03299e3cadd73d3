// UI/Pictures holds photo loading, the sample dog photo, the clipboard.
#include "Kettlemoor/UI/Pictures/DogPhoto.hpp"

#include "Kettlemoor/UI/Pictures/PhotoLoader.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor {

// PhotoLoader keeps finished thumbnails by path, so a rebuild does not decode the photo again.
// They are already square, so the square frame does not distort them, and the circle only cuts off
// the corners.
viewkit::View DogPhoto::body() const {
    using namespace viewkit;
    const auto photo = PhotoLoader::image(path);
    if (!photo) return View();
    return Image(*photo)
        .resizable()
        .interpolation(Interpolation::smooth)
        .frame(size, size)
        .clipShape(Circle())
        .overlay(Circle().strokeBorder(Color::primary.opacity(0.12), 1))
        .accessibilityLabel(tessel::L("캐릭터 사진"));
}

}  // namespace kettlemoor
