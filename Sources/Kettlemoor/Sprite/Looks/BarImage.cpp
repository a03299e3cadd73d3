#include "Kettlemoor/Sprite/Looks/BarImage.hpp"

#include "TesselCore/MenuBarArt.hpp"

namespace kettlemoor {

SpriteImagePtr BarImage::image(const tessel::Frame& rgba, int width, int height) {
    std::vector<tessel::RGBAImage> reps;
    const auto art = tessel::RGBAImage::fromFrame(rgba, width, height, false);
    const double ratio = width / pointWidth;
    for (const int scale : {1, 2, 8}) {
        if (!art || ratio > scale) continue;
        auto rep = pixels::resample(*art, static_cast<int>(scale * pointWidth), static_cast<int>(scale * pointHeight),
                                    Interpolation::none);
        rep.smooth = false;
        reps.push_back(std::move(rep));
    }
    return SpriteImage::bitmaps(pointWidth, pointHeight, std::move(reps));
}

SpriteImagePtr BarImage::smooth(const tessel::RGBAImage& art) {
    std::vector<tessel::RGBAImage> reps;
    for (const int target : {34, 68}) {
        if (target >= art.width) continue;
        if (auto small = tessel::BarArt::downsample(art, target, target * art.height / art.width)) {
            reps.push_back(std::move(*small));
        }
    }
    reps.push_back(art);
    return SpriteImage::bitmaps(pointWidth, pointHeight, std::move(reps));
}

SpriteImagePtr BarImage::adaptive(const tessel::Frame& rgba, tessel::PixelColor outline, int width, int height) {
    return byAppearance(image(rgba, width, height),
                        image(tessel::BarArt::darkBarVariant(rgba, outline, width, height), width, height));
}

SpriteImagePtr BarImage::byAppearance(SpriteImagePtr light, SpriteImagePtr dark) {
    const double width = light->width();
    const double height = light->height();
    return SpriteImage::drawn(width, height,
                              [light = std::move(light), dark = std::move(dark)](int w, int h, Appearance appearance,
                                                                                 Interpolation quality) {
                                  const auto& chosen = appearance == Appearance::dark ? dark : light;
                                  return chosen->render(w, h, appearance, quality);
                              });
}

}  // namespace kettlemoor
