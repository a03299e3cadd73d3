/*
 * Converts character frames between crisp pixel art and smooth art, and names the render styles
 * for the user. restyle is the entry point: it returns the frame untouched when it already suits
 * the style, and otherwise rasterises it and sends the bytes through pixelate, or through repeated
 * epx doublings and then smoothing. The steps in between work on plain premultiplied RGBA bytes
 * and keep no state.
 */
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"

#include <algorithm>
#include <cstring>

#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Eight times the 34-point frame width, so art at density 1 reaches it in three doublings.
constexpr int smoothTargetWidth = 272;

// If the bytes do not make a picture of the stated size, an empty picture is handed on instead of
// dereferencing nothing.
SpriteImagePtr smoothImage(RenderStyleArt::Enlarged picture) {
    const auto art = tessel::RGBAImage::fromFrame(picture.rgba, picture.width, picture.height, true);
    return BarImage::smooth(art ? *art : tessel::RGBAImage{});
}

}  // namespace

std::string label(RenderStyle style) {
    switch (style) {
        case RenderStyle::auto_: return tessel::L("자동");
        case RenderStyle::pixel: return tessel::L("도트");
        case RenderStyle::illustration: return tessel::L("일러스트");
    }
    return {};
}

std::string note(RenderStyle style) {
    switch (style) {
        case RenderStyle::auto_: return tessel::L("캐릭터마다 그려진 그대로 보여 줘요");
        case RenderStyle::pixel: return tessel::L("모든 캐릭터를 또렷한 도트로 보여 줘요");
        case RenderStyle::illustration: return tessel::L("도트 그림은 매끈하게, 사진 캐릭터는 실사로 보여 줘요");
    }
    return {};
}

tessel::Frame RenderStyleArt::raster(const SpriteImage& image, int width, int height, bool smooth, bool dark) {
    if (width <= 0 || height <= 0) return {};
    return image.render(width, height, dark ? Appearance::dark : Appearance::light,
                        smooth ? Interpolation::high : Interpolation::none)
        .bytes;
}

// The output starts all zero, so pixels skipped for low alpha come out fully clear, with no colour
// left behind.
tessel::Frame RenderStyleArt::pixelate(const tessel::Frame& rgba) {
    tessel::Frame out(rgba.size(), 0);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha < 128) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // Undoes the premultiplication, then snaps to the nearest multiple of 51. A value of
            // 100 at alpha 200 becomes 127 and ends as 102. The cap handles a colour larger than
            // its alpha.
            const unsigned straight = std::min(255u, rgba[i + c] * 255u / alpha);
            out[i + c] = static_cast<std::uint8_t>((straight * 5 + 127) / 255 * 51);
        }
        out[i + 3] = 255;
    }
    return out;
}

// Each pixel becomes a 2 x 2 block. A corner takes the colour of the two neighbours touching it
// when those are equal and the other neighbours differ from them as tested; otherwise it keeps the
// pixel's own colour. This rounds off stair steps without inventing new colours.
RenderStyleArt::Enlarged RenderStyleArt::epx(const tessel::Frame& rgba, int width, int height) {
    Enlarged out{{}, width * 2, height * 2};
    if (width <= 0 || height <= 0) return out;
    const auto pixel = [&](int x, int y) {
        // The four bytes are compared and copied as one value, so pixels match only if their alpha
        // is equal too, and byte order does not matter.
        std::uint32_t value;
        std::memcpy(&value, &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4], 4);
        return value;
    };
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const auto put = [&](int x, int y, std::uint32_t value) {
        std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4],
                    &value, 4);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, y);
            // Neighbours beyond an edge are clamped, so a border pixel stands in for its own
            // missing neighbour.
            const auto a = pixel(x, std::max(y - 1, 0));
            const auto b = pixel(std::min(x + 1, width - 1), y);
            const auto c = pixel(std::max(x - 1, 0), y);
            const auto d = pixel(x, std::min(y + 1, height - 1));
            put(2 * x, 2 * y, c == a && c != d && a != b ? a : p);
            put(2 * x + 1, 2 * y, a == b && a != c && b != d ? b : p);
            put(2 * x, 2 * y + 1, d == c && d != b && c != a ? c : p);
            put(2 * x + 1, 2 * y + 1, b == d && b != a && d != c ? d : p);
        }
    }
    return out;
}

// A width of 136 takes one pass to 272, while 170 overshoots to 340. The test for a positive width
// matters because doubling 0 would never end the loop.
RenderStyleArt::Enlarged RenderStyleArt::enlargeForSmoothing(Enlarged picture) {
    while (picture.width > 0 && picture.width < smoothTargetWidth) picture = epx(picture.rgba, picture.width, picture.height);
    return picture;
}

// Returning the same pointer for an unchanged frame keeps its identity, which holders compare.
SpriteImagePtr RenderStyleArt::restyle(RenderStyle style, const SpriteImagePtr& image, bool drawnSmooth, int density) {
    switch (style) {
        case RenderStyle::auto_: return image;
        case RenderStyle::pixel: {
            if (!drawnSmooth) return image;
            // Only the light appearance is sampled, so the result looks the same under dark.
            return BarImage::image(pixelate(raster(*image, 68, 40, true, false)), 68, 40);
        }
        case RenderStyle::illustration: {
            if (drawnSmooth) return image;
            const int width = 34 * density;
            const int height = 20 * density;
            auto light = raster(*image, width, height, false, false);
            auto dark = raster(*image, width, height, false, true);
            // Compared before the buffers are moved from below. Equal rasters need just one
            // smoothed image instead of a pair chosen by appearance.
            const bool same = light == dark;
            auto result = smoothImage(enlargeForSmoothing({std::move(light), width, height}));
            if (same) return result;
            return BarImage::byAppearance(std::move(result), smoothImage(enlargeForSmoothing({std::move(dark), width, height})));
        }
    }
    return image;
}

bool RenderStyleArt::hasOriginal(std::string_view id) {
    const auto& all = OriginalCatalog::all();
    return std::any_of(all.begin(), all.end(), [&](const auto& character) { return character->id() == id; });
}

}  // namespace kettlemoor
