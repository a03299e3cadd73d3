/*
 * Turns a chat photo's thumbnail into a small rounded picture and hands a click to an opener.
 * body() decodes the thumbnail under the size rule, takes its frame from shownSize() and stops
 * with an empty view when decoding fails.
 */
#include "Kettlemoor/UI/Photo/ChatPhotoView.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/UI/Photo/PhotoWindow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor {

QSize ChatPhotoView::shownSize(QSize picture) {
    constexpr double side = 180;
    if (picture.width() <= 0 || picture.height() <= 0) return {static_cast<int>(side), static_cast<int>(side)};
    // The smallest ratio keeps both sides within 180, and the 1.0 stops enlarging: 400 x 300 gives
    // min(0.45, 0.6, 1.0), so 180 x 135, while 90 x 60 stays as it is.
    const double scale = std::min({side / picture.width(), side / picture.height(), 1.0});
    return {static_cast<int>(std::lround(picture.width() * scale)), static_cast<int>(std::lround(picture.height() * scale))};
}

viewkit::View ChatPhotoView::body() const {
    using namespace viewkit;
    const auto image = PhotoPrep::checked(photo.thumb, PhotoRules::thumbSide);
    if (!image) return View();
    const QSize size = shownSize(image->size());
    auto opener = open ? open : PhotoWindow::open;
    // The tap opens the thumbnail's bytes when there is no full picture. Opener, bytes and title
    // are captured by value, so the tap does not need this struct to live on.
    return Image(*image)
        .resizable()
        .frame(size.width(), size.height())
        .clipShape(RoundedRectangle(10))
        .overlay(RoundedRectangle(10).strokeBorder(Color::primary.opacity(0.12), 0.5))
        .onTapGesture([opener, bytes = photo.full.value_or(photo.thumb), title = title] { opener(bytes, title); })
        .accessibilityLabel(tessel::L("사진"))
        .help(tessel::L("눌러서 크게 보기"));
}

}  // namespace kettlemoor
