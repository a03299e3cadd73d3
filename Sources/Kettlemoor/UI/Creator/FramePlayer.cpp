/*
 * Plays a list of sprite frames in a loop without keeping a position. FramePlayer fixes the
 * interval and size, and its node works out the due frame from the clock at each build, then asks
 * the host to rebuild when the next one is due.
 */
#include "Kettlemoor/UI/Creator/FramePlayer.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Clock.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

namespace {

// Frames are drawn at twice their point size, for high-density screens.
constexpr double drawScale = 2;

class FramePlayerNode final : public viewkit::Node {
public:
    FramePlayerNode(SpriteFrames frames, double interval, PointSize size)
        : frames_(std::move(frames)), interval_(interval), size_(size) {}

    std::optional<viewkit::View> body(const viewkit::Element& element, viewkit::ViewHost& host) const override {
        using namespace viewkit;
        // An empty list would make the modulo below divide by zero.
        if (frames_.empty()) return Spacer(0).frame(0, 0);
        // On screen, frames follow one clock, so every player on the page steps on the same beat
        // and a rebuild in between shows the same frame. Off screen (a snapshot) the first shows.
        const double now = host.screenServices() ? platform::SystemClock::shared().uptime() : 0;
        const auto beat = static_cast<std::size_t>(std::floor(now / interval_));
        if (frames_.size() > 1) {
            // Time left in the current beat. At 10.0 s with an interval of 0.22, beat is 45 and
            // the next starts at 10.12, so the wait is 0.12 s; of 4 frames, index 1 shows. A
            // single frame needs no timer.
            const double untilNext = (static_cast<double>(beat) + 1) * interval_ - now;
            host.after(untilNext, [&host] { host.invalidate(); });
        }
        const auto& frame = frames_[beat % frames_.size()];
        // A missing frame, or one that renders to nothing, leaves a blank of the same size, so the
        // layout does not shift.
        if (!frame) return Spacer(0).frame(size_.width, size_.height);
        const auto appearance = element.environment.appearance == viewkit::Appearance::dark
                                    ? kettlemoor::Appearance::dark
                                    : kettlemoor::Appearance::light;
        const auto pixels = frame->render(static_cast<int>(size_.width * drawScale),
                                          static_cast<int>(size_.height * drawScale), appearance,
                                          kettlemoor::Interpolation::none);
        if (pixels.width <= 0) return Spacer(0).frame(size_.width, size_.height);
        return Image(pixels.width, pixels.height, pixels.bytes)
            .interpolation(viewkit::Interpolation::none)
            .resizable()
            .frame(size_.width, size_.height);
    }

private:
    SpriteFrames frames_;
    double interval_;
    PointSize size_;
};

}  // namespace

// For example 0.07 * 50 = 3.5 rounds to 4 and gives 0.08, while 0.01 ends at the 0.04 minimum. The
// result is never 0, which the node relies on when dividing.
double FramePlayer::interval(double every) { return std::max(0.04, std::round(every * 50) / 50); }

PointSize FramePlayer::size() const {
    if (frames.empty() || !frames.front()) return {};
    return {frames.front()->width(), frames.front()->height()};
}

viewkit::View FramePlayer::body() const {
    const PointSize shown = size();
    return viewkit::View(std::make_shared<FramePlayerNode>(frames, interval(every), shown))
        .frame(shown.width, shown.height);
}

}  // namespace kettlemoor
