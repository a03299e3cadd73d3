#pragma once

#include <optional>

#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor::pixels {

// Whether the picture is at least one pixel wide and high and its bytes hold exactly its pixels.
bool isWhole(const tessel::RGBAImage& image);

// The premultiplied picture resampled to exactly width x height with a separable Lanczos-3
// filter, widened when shrinking so that nothing aliases; a picture two or more times too
// large is first reduced by whole-block means. None for a zero size or a picture whose bytes do
// not match its size.
std::optional<tessel::RGBAImage> lanczos3(const tessel::RGBAImage& image, int width, int height);

// Sharpens every channel: in + intensity x (in - a Gaussian blur of that radius), with colour
// kept within alpha so the result stays premultiplied.
tessel::RGBAImage unsharpMask(const tessel::RGBAImage& image, double radius, double intensity);

}  // namespace kettlemoor::pixels
