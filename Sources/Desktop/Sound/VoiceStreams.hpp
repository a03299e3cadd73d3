#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace desktop {

// The walkie-talkie's sound through the desktop's sound server (PulseAudio, or PipeWire speaking
// its protocol): 16,000 samples a second, one channel, signed 16-bit samples low byte first. The
// server converts from and to what the devices use.

// The microphone's record stream. The sound arrives on the stream's own thread in blocks of 20 ms.
class VoiceRecorder {
public:
    virtual ~VoiceRecorder() = default;
    // None when no record stream opens (no server, no input, or the server refuses it).
    static std::unique_ptr<VoiceRecorder> open(std::function<void(std::string bytes)> captured);
};

// A playback stream that plays what it is given after what it holds already. It holds at most a
// second; what does not fit is dropped.
class VoiceSpeaker {
public:
    static constexpr std::size_t mostHeld = 16000;

    virtual ~VoiceSpeaker() = default;
    // None when no playback stream opens.
    static std::unique_ptr<VoiceSpeaker> open();
    // Samples from -1 to 1.
    virtual void play(std::span<const float> samples) = 0;
    // False once the stream failed.
    virtual bool running() const = 0;
    // Samples waiting to go to the server.
    virtual std::size_t held() const = 0;
    // Seconds until what goes to the server now is heard: what the server holds ahead of it; 0
    // until the server plays the stream.
    virtual double serverDelay() const = 0;
};

}  // namespace desktop
