#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"

namespace kettlemoor {

// Walks a sprite to and fro across a strip on a timer: it stands a while, picks a spot, walks
// there facing its way and stands again. It also keeps the left-facing copies of the frames it
// is shown with and the point on each frame where a hat sits. Frames are told apart by identity
// (the very image objects), never by their pixels.
class PetWalker {
public:
    // Where the walk goes next; swapped in tests to pin the choices.
    struct Dice {
        std::function<double()> fraction;  // uniform in 0...1
        std::function<int(int)> upTo;      // uniform whole number in 0...n
        static Dice system();
    };

    // A point on a frame, x from the left and y from the top, both fractions of the frame.
    struct Point {
        double x = 0;
        double y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    static constexpr double tick = 0.12;
    static constexpr double tickTolerance = 0.02;

    explicit PetWalker(platform::MainQueue& queue, Dice dice = Dice::system());
    PetWalker(const PetWalker&) = delete;
    PetWalker& operator=(const PetWalker&) = delete;
    ~PetWalker();

    // 0 is the left end of the strip's free width, 1 the right end.
    double position() const { return position_; }
    bool facingLeft() const { return facingLeft_; }
    bool paused() const { return paused_; }
    bool running() const { return timer_.running(); }

    // Starting a running walker, or stopping a stopped one, changes nothing; a stopped walker
    // keeps where it was and resumes from there.
    void start();
    void stop();
    // One tick of the timer.
    void step();

    // The frames to draw: as given, or their mirrored copies when flipped (the last mirrored list
    // is kept, so the same frames give the same copies).
    SpriteFrames shown(const SpriteFrames& frames, bool flipped);
    // The head point of the first frame, remembered per frame image (an absence too).
    std::optional<Point> anchor(const SpriteFrames& frames);

    static std::optional<Point> head(const SpriteImage& image, bool facingLeft);
    // The same picture turned left to right, sampled nearest so pixel art stays crisp.
    static SpriteImagePtr mirror(const SpriteImagePtr& image);

    // After every change of position, facingLeft or paused.
    platform::Signal<> changed;

private:
    void chooseTarget();

    Dice dice_;
    platform::Timer timer_;
    double position_ = 0.5;
    bool facingLeft_ = false;
    bool paused_ = true;
    double target_ = 0.5;
    int wait_ = 8;
    std::pair<SpriteFrames, SpriteFrames> mirrored_;  // the source frames and their copies
    // Each point is kept with its image, which also keeps the image's identity from being reused.
    std::map<const SpriteImage*, std::pair<SpriteImagePtr, std::optional<Point>>> anchors_;
};

}  // namespace kettlemoor
