#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The walkie-talkie's built-in test tone, a stand-in for the microphone: a 440 Hz sine in the
// talk's sound format, handed over on the main queue every 20 ms in as many samples as the
// queue's clock says have passed since it opened, so that a late timer never slows the talk.
class VoiceTone final : public VoiceTalk::Capture {
public:
    static constexpr double frequency = 440;
    static constexpr double level = 0.25;
    static constexpr double tickSeconds = 0.02;

    VoiceTone(platform::MainQueue& queue, std::function<void(std::string bytes)> captured);

    // Samples [from, from + count) of the tone, as the talk's bytes.
    static std::string samples(std::int64_t from, std::int64_t count);
    // Hands over what is due by now; the timer calls it.
    void tick();

private:
    platform::MainQueue& queue_;
    std::function<void(std::string)> captured_;
    double started_;
    std::int64_t handed_ = 0;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
