#pragma once

#include <cstdint>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/ManualQueue.hpp"

namespace pickertest {

// A manual queue that also keeps the interval and tolerance of every repeating call asked of it.
class RecordingQueue final : public platform::MainQueue {
public:
    struct Repeat {
        double interval = 0;
        double tolerance = 0;
    };

    void post(std::function<void()> work) override { queue.post(std::move(work)); }
    platform::Cancellable after(double seconds, std::function<void()> work) override {
        return queue.after(seconds, std::move(work));
    }
    platform::Cancellable every(double interval, double tolerance, std::function<void()> work) override {
        repeats.push_back({interval, tolerance});
        return queue.every(interval, tolerance, std::move(work));
    }
    const platform::Clock& clock() const override { return queue.clock(); }
    bool isMainThread() const override { return queue.isMainThread(); }

    void advance(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }

    platform::ManualQueue queue;
    std::vector<Repeat> repeats;
};

// A frame of one opaque colour, so a drawn frame tells which one it is.
inline kettlemoor::SpriteImagePtr solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int width = 4,
                                        int height = 4) {
    tessel::RGBAImage image{width, height, {}, false};
    for (int i = 0; i < width * height; ++i) image.bytes.insert(image.bytes.end(), {r, g, b, 255});
    return kettlemoor::SpriteImage::bitmaps(width, height, {image});
}

}  // namespace pickertest
