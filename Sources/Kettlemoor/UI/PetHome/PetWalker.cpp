/*
 * Moves a position between 0 and 1 by fixed strides on a timer, with pauses in between, and
 * prepares the sprite frames that go with it. step() either counts down a pause or walks towards
 * the target, and chooseTarget() ends the pause by picking the next spot and the direction.
 * shown() keeps one list of mirrored frames, and anchor() consults that list to tell which way a
 * frame faces, so shown() has to come first in a rebuild.
 */
#include "Kettlemoor/UI/PetHome/PetWalker.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace kettlemoor {

namespace {

// With a tick of 0.12 seconds this is about a tenth of the strip per second, so a walk from end to
// end takes about ten seconds.
constexpr double kStride = 0.012;      // of the strip per tick
constexpr double kNearTarget = 0.15;   // a closer spot is not worth a walk
constexpr double kDetour = 0.4;
// Counted in ticks: a pause lasts 10 to 35 of them, about 1.2 to 4.2 seconds.
constexpr int kShortestPause = 10;
constexpr int kPauseSpread = 25;

std::mt19937& engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The alpha of a pixel of premultiplied RGBA rows.
bool opaque(const tessel::RGBAImage& bitmap, int x, int y) {
    // Any alpha above zero counts, so faint edge pixels belong to the figure too.
    return bitmap.bytes[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] > 0;
}

}  // namespace

PetWalker::Dice PetWalker::Dice::system() {
    // The real distribution leaves out its upper bound, so the bound is the next double above 1
    // and 1 itself can be drawn. The integer distribution includes both ends.
    return {[] { return std::uniform_real_distribution<double>(0, std::nextafter(1.0, 2.0))(engine()); },
            [](int n) { return std::uniform_int_distribution<int>(0, n)(engine()); }};
}

PetWalker::PetWalker(platform::MainQueue& queue, Dice dice) : dice_(std::move(dice)), timer_(queue) {}

PetWalker::~PetWalker() { timer_.stop(); }

void PetWalker::start() {
    if (timer_.running()) return;
    // The timer dies with the walker, so the tick never outlives it.
    timer_.start(tick, tickTolerance, [this] { step(); });
}

void PetWalker::stop() { timer_.stop(); }

void PetWalker::step() {
    if (wait_ > 0) {
        // A target is chosen only as the count falls from 1 to 0, so each pause must be at least
        // one tick long. The ticks before that change nothing and send no signal.
        if (--wait_ == 0) chooseTarget();
        return;
    }
    // Snapping within one stride stops the position from swinging around the target. From 0.5 to
    // 0.9, 33 strides reach 0.896 and the next tick lands on 0.9.
    if (std::abs(position_ - target_) <= kStride) {
        position_ = target_;
        paused_ = true;
        wait_ = kShortestPause + dice_.upTo(kPauseSpread);
    } else {
        position_ += target_ > position_ ? kStride : -kStride;
    }
    changed();
}

void PetWalker::chooseTarget() {
    target_ = dice_.fraction();
    // The detour heads for the farther half and so stays within 0 and 1. At 0.3 a draw of 0.35 is
    // too near and becomes 0.7; at 0.9 a near draw becomes 0.5.
    if (std::abs(target_ - position_) < kNearTarget) target_ = position_ < 0.5 ? position_ + kDetour : position_ - kDetour;
    facingLeft_ = position_ > target_;
    paused_ = false;
    changed();
}

SpriteFrames PetWalker::shown(const SpriteFrames& frames, bool flipped) {
    if (!flipped) return frames;
    if (frames == mirrored_.first) return mirrored_.second;
    SpriteFrames copies;
    copies.reserve(frames.size());
    for (const auto& frame : frames) copies.push_back(mirror(frame));
    mirrored_ = {frames, copies};
    // The replaced copies are not handed out again, but anchors_ would keep their images alive.
    // Points still needed are worked out anew.
    anchors_.clear();
    return copies;
}

std::optional<PetWalker::Point> PetWalker::anchor(const SpriteFrames& frames) {
    if (frames.empty() || !frames.front()) return std::nullopt;
    const SpriteImagePtr& image = frames.front();
    if (auto found = anchors_.find(image.get()); found != anchors_.end() && found->second.first == image)
        return found->second.second;
    const auto& copies = mirrored_.second;
    // The walker's direction alone is not enough: a resting or eating pet is shown unmirrored even
    // while the walker faces left.
    const bool left = facingLeft_ && std::find(copies.begin(), copies.end(), image) != copies.end();
    const auto point = head(*image, left);
    anchors_[image.get()] = {image, point};
    return point;
}

std::optional<PetWalker::Point> PetWalker::head(const SpriteImage& image, bool facingLeft) {
    const int pointWidth = static_cast<int>(std::lround(image.width()));
    const int pointHeight = static_cast<int>(std::lround(image.height()));
    std::optional<tessel::RGBAImage> drawn;
    // Without a bitmap the image is drawn at one pixel per point. The result is a fraction of the
    // frame, so the bitmap's resolution does not matter.
    const tessel::RGBAImage* bitmap = image.bestRep(pointWidth);
    if (!bitmap) {
        if (!image.isDrawn() || pointWidth <= 0 || pointHeight <= 0) return std::nullopt;
        drawn = image.render(pointWidth, pointHeight, Appearance::light, Interpolation::none);
        bitmap = &*drawn;
    }
    const int width = bitmap->width;
    const int height = bitmap->height;
    // The pixel loops index the bytes without checks and rely on this exact size.
    if (width <= 0 || height <= 0 || bitmap->bytes.size() != static_cast<std::size_t>(width) * height * 4)
        return std::nullopt;

    int minX = width;
    int maxX = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(*bitmap, x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    if (maxX < 0) return std::nullopt;

    // The head leads a walking figure: leave out the back two fifths.
    const int back = (2 * (maxX - minX) + 2) / 5;
    // With opaque columns 10 to 40, back is (60 + 2) / 5 = 12, so the search covers 22 to 40
    // facing right and 10 to 28 facing left.
    const int from = facingLeft ? minX : minX + back;
    const int to = facingLeft ? maxX - back : maxX;
    for (int y = 0; y < height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = from; x <= to; ++x)
            if (opaque(*bitmap, x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        // The topmost row with an opaque pixel wins. In a 48 by 32 bitmap, row 6 filled from 28 to
        // 34 gives x = 31 / 48 and y = 6 / 32.
        if (first >= 0)
            return Point{(first + last) / 2.0 / width, static_cast<double>(y) / height};
    }
    return std::nullopt;
}

SpriteImagePtr PetWalker::mirror(const SpriteImagePtr& image) {
    // A null frame stays null, so the copies keep the length and order of the source list.
    if (!image) return image;
    // Nothing is flipped until the copy is rendered; the closure holds the source image for that
    // long.
    return SpriteImage::drawn(image->width(), image->height(),
                              [source = image](int width, int height, Appearance appearance, Interpolation) {
                                  tessel::RGBAImage flipped = source->render(width, height, appearance,
                                                                             Interpolation::none);
                                  const std::size_t row = static_cast<std::size_t>(flipped.width) * 4;
                                  for (int y = 0; y < flipped.height; ++y) {
                                      auto* line = flipped.bytes.data() + y * row;
                                      // Swaps whole four-byte pixels from both ends inwards; in an
                                      // odd width the middle column stays put.
                                      for (int left = 0, right = flipped.width - 1; left < right; ++left, --right)
                                          std::swap_ranges(line + left * 4, line + left * 4 + 4, line + right * 4);
                                  }
                                  return flipped;
                              });
}

}  // namespace kettlemoor
