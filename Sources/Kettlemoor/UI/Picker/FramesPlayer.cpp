/*
 * Plays a list of sprite frames as a view. view() hands its arguments to play(), which starts or
 * keeps the timer, and returns a picture of the current frame. On each tick advance() moves the
 * position and calls changed; a view already handed out keeps its frame, so the owner has to ask
 * for a new one to see the next.
 */
#include "Kettlemoor/UI/Picker/FramesPlayer.hpp"

#include <array>
#include <vector>

#include <QImage>

#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

namespace {

// Frames are drawn at twice their point size, as for a high-density screen.
constexpr double kScale = 2;

}  // namespace

// The bitmaps of the current frames, made once per list and appearance, and shared with the
// views already handed out so a view never outlives what it draws.
struct FramesPlayer::Contents {
    SpriteFrames frames;
    bool smooth = false;
    std::array<std::vector<QImage>, 2> drawn;  // by appearance, made on first use

    // A missing frame becomes a null image rather than being left out, so positions still match
    // the frame list.
    const std::vector<QImage>& bitmaps(Appearance appearance) {
        auto& images = drawn[appearance == Appearance::dark ? 1 : 0];
        if (images.empty())
            for (const auto& frame : frames)
                images.push_back(frame ? SpriteView::bitmap(*frame, kScale, appearance, smooth) : QImage());
        return images;
    }
};

FramesPlayer::FramesPlayer(platform::MainQueue& queue) : timer_(queue) {}

FramesPlayer::~FramesPlayer() = default;

void FramesPlayer::play(const SpriteFrames& frames, double every, bool smooth) {
    // view() comes through here on each call, so unchanged arguments must leave the timer running;
    // restarting it would delay the next frame.
    if (frames == frames_ && every == every_ && smooth == smooth_) return;
    // A new interval alone keeps the bitmaps and the current position and just restarts the timer.
    if (frames != frames_ || smooth != smooth_ || !contents_) {
        frames_ = frames;
        smooth_ = smooth;
        index_ = 0;
        contents_ = std::make_shared<Contents>(Contents{frames, smooth, {}});
    }
    every_ = every;
    timer_.stop();
    // A single frame or an interval of zero or less gives a still picture, with the timer left
    // stopped.
    if (frames_.size() < 2 || every_ <= 0) return;
    timer_.start(every_, every_ * 0.1, [this] { advance(); });
}

void FramesPlayer::advance() {
    // The guard keeps the remainder below from dividing by zero. Three frames run 0, 1, 2, 0.
    if (frames_.empty()) return;
    index_ = (index_ + 1) % frames_.size();
    changed();
}

viewkit::View FramesPlayer::view(const SpriteFrames& frames, PointSize size, double every, bool smooth) {
    play(frames, every, smooth);
    using namespace viewkit;
    if (frames_.empty()) return Spacer(0).frame(size.width, size.height);
    // The view holds the contents and position it was made with, so a later play() can replace the
    // player's own without affecting it. Light or dark is chosen when the reader runs, not here.
    return EnvironmentReader([contents = contents_, index = index_, size](const Environment& environment) {
               const auto& images = contents->bitmaps(environment.appearance == viewkit::Appearance::dark
                                                          ? Appearance::dark
                                                          : Appearance::light);
               if (index >= images.size() || images[index].isNull()) return Spacer(0).frame(size.width, size.height);
               return View(Image(images[index])
                               .interpolation(contents->smooth ? viewkit::Interpolation::smooth
                                                               : viewkit::Interpolation::none)
                               .resizable());
           })
        .frame(size.width, size.height);
}

}  // namespace kettlemoor
