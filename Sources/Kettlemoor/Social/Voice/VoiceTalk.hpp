#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Voice/VoiceChunker.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

// The walkie-talkie's sending side: while the talk button is held the microphone's sound goes to
// one online friend in numbered chunks of 20 ms, and a voiceEnd closes the talk. A talk ends by
// itself after 30 seconds, when the program stops being the active one, and when the friend's link
// or the social links go away. The microphone opens off the main thread: a talk is live from the
// press, and is withdrawn with a line when no record stream opens. Main thread.
class VoiceTalk {
public:
    static constexpr double longestTalk = 30;

    // A running microphone stream; it stops when destroyed.
    struct Capture {
        virtual ~Capture() = default;
    };
    struct Services {
        platform::MainQueue& queue;
        // The walkie-talkie is open, "social.voice" is on and the social links are up.
        std::function<bool()> allowed;
        std::function<bool(const std::string& id)> online;
        // One message to a friend's ready link; nothing is sent without one.
        std::function<void(const SocialMessage& message, const std::string& to)> send;
        // Opens the microphone off the main thread and returns it at once; `opened` is told on the
        // main queue whether a record stream opened, and the sound, 16 kHz mono signed 16-bit, is
        // handed to the main queue as it comes.
        std::function<std::unique_ptr<Capture>(std::function<void(bool opened)> opened,
                                               std::function<void(std::string bytes)> captured)>
            openMicrophone;
        // The character's line (source system).
        std::function<void(const std::string& line)> say;
        // Told at a talk's end how many chunks went to the friend, when set.
        std::function<void(const std::string& to, std::size_t chunks)> told = nullptr;
    };

    // seq: the number of the last chunk sent (0 in a new program).
    explicit VoiceTalk(Services services, std::uint32_t seq = 0);
    ~VoiceTalk();
    VoiceTalk(const VoiceTalk&) = delete;
    VoiceTalk& operator=(const VoiceTalk&) = delete;

    // Over the program's hub and the desktop's sound server, made on first use; it ends the talk
    // when the program stops being active and when the friend's link or the hub goes down.
    static VoiceTalk& shared();
    // Whether voice may be sent or played at all.
    static bool allowed();

    // The friend being talked to; none when idle.
    platform::Published<std::optional<std::string>> live;

    // Starts a talk to an online friend; ignored while any talk is under way or when not allowed.
    void begin(const std::string& friendID);
    // Ends the current talk with a voiceEnd; harmless when idle.
    void end();
    // Ends the talk when its friend is no longer among the online ones.
    void onlineChanged();

    std::uint32_t seq() const { return seq_; }

private:
    void captured(std::string_view bytes);
    void answered(std::uint64_t talk, bool opened);

    Services services_;
    std::unique_ptr<Capture> capture_;
    std::uint64_t talks_ = 0;  // the number of the talk under way or last
    VoiceChunker chunker_;
    std::uint32_t seq_;
    std::size_t sent_ = 0;  // chunks of the talk under way
    platform::Cancellable cutoff_;
    std::shared_ptr<VoiceTalk*> self_;  // captured sound checks the talk is still alive
};

}  // namespace kettlemoor
