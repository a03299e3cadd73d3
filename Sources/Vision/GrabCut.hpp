#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Vision/Picture.hpp"

namespace vision {

// What is known of a pixel before the segmentation.
enum class Seed : std::uint8_t { background, likelyBackground, likelyForeground, foreground };

// The subject by graph cuts over colour models learnt from the seeds (one per pixel, in pixel
// order): 1 for every subject pixel, 0 elsewhere; threads of subject thinner than 3 pixels are
// taken off. None when the seeds hold no background or no foreground at all, or the
// segmentation fails.
std::optional<std::vector<float>> grabCut(const Picture& picture, const std::vector<Seed>& seeds, int iterations);

// A mask of width x height values resampled bilinearly to toWidth x toHeight.
std::vector<float> resized(const std::vector<float>& mask, int width, int height, int toWidth, int toHeight);

}  // namespace vision
