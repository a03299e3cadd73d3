#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace desktop {

// The walkie-talkie's sound through the desktop's sound server (PulseAudio, or PipeWire speaking
// its protocol): 16,000 samples a second, one channel, signed 16-bit samples low byte first. The
// server converts from and to what the devices use.
//
// Each stream opens and runs on a thread of its own that nothing waits for: a server that does not
// answer holds that thread, never the caller, and the program's end gives up on it after its grace
// as on any worker. Opening returns at once; `opened` is told on the stream's thread, once, whether
// the stream opened (no server, no device, or the server refusing it: not), never after the stream
// was destroyed or the program's end began. Destroying a stream stops it and returns at once.

// The microphone's record stream. Once open, the sound arrives on the stream's thread in blocks of
// 20 ms; `captured` is not called once the recorder is destroyed.
class VoiceRecorder {
public:
    virtual ~VoiceRecorder() = default;
    static std::unique_ptr<VoiceRecorder> open(std::function<void(bool opened)> opened,
                                               std::function<void(std::string bytes)> captured);
};

// A playback stream that plays what it is given after what it holds already; what is given while
// it opens waits for it. It holds at most a second; what does not fit is dropped.
class VoiceSpeaker {
public:
    static constexpr std::size_t mostHeld = 16000;

    virtual ~VoiceSpeaker() = default;
    static std::unique_ptr<VoiceSpeaker> open(std::function<void(bool opened)> opened);
    // Samples from -1 to 1.
    virtual void play(std::span<const float> samples) = 0;
    // False once the stream failed or did not open.
    virtual bool running() const = 0;
    // Samples waiting to go to the server.
    virtual std::size_t held() const = 0;
    // Seconds until what goes to the server now is heard: what the server holds ahead of it; 0
    // until the server plays the stream. Asks the server: off the UI thread.
    virtual double serverDelay() const = 0;
};

}  // namespace desktop
