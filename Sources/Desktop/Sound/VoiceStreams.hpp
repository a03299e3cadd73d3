#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {
class MainQueue;
}

namespace desktop {

// The walkie-talkie's sound through the desktop's sound server (PulseAudio, or PipeWire speaking
// its protocol): 16,000 samples a second, one channel, signed 16-bit samples low byte first. The
// server converts from and to what the devices use.
//
// Each stream opens and runs on a thread of its own, which frees it: a server that does not
// answer holds that thread, never the caller, and the program's end waits for it no longer than
// for any worker. An open hands its stream, or none, to the queue's thread; nothing is handed
// over once the program's end has begun.

// The microphone's record stream. The sound arrives on the stream's own thread in blocks of 20 ms.
class VoiceRecorder {
public:
    using Opened = std::function<void(std::unique_ptr<VoiceRecorder>)>;

    // Stops the stream at once; `captured` is not called again.
    virtual ~VoiceRecorder() = default;
    // None when no record stream opens (no server, no input, or the server refuses it).
    static void open(platform::MainQueue& queue, std::function<void(std::string bytes)> captured, Opened opened);
};

// A playback stream that plays what it is given after what it holds already. It holds at most a
// second; what does not fit is dropped.
class VoiceSpeaker {
public:
    using Opened = std::function<void(std::unique_ptr<VoiceSpeaker>)>;
    static constexpr std::size_t mostHeld = 16000;

    // Stops the stream at once; what it still holds is not played.
    virtual ~VoiceSpeaker() = default;
    // None when no playback stream opens.
    static void open(platform::MainQueue& queue, Opened opened);
    // Samples from -1 to 1.
    virtual void play(std::span<const float> samples) = 0;
    // False once the stream failed.
    virtual bool running() const = 0;
    // Samples waiting to go to the server.
    virtual std::size_t held() const = 0;
};

}  // namespace desktop
