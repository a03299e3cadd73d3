#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Voice/VoiceJitter.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Plays the walkie-talkie chunks nearby friends send, one speaker at a time: a new speaker cuts off
// the one before. The first three chunks of a talk are put in order, later ones play as they come,
// late ones are dropped, never more than half a second waits to be heard, at most 30 seconds of one
// talk is played, and the sound stream closes a second after the last message. The stream opens
// off the main thread; what is to be played meanwhile waits for it, the freshest half second at
// most. While the user does not want to be disturbed nothing is played and one notice per talk
// goes into the friend's chat. Main thread.
class VoicePlayer {
public:
    static constexpr double longestTalk = 30;
    static constexpr double mostAhead = 0.5;
    static constexpr double idleStop = 1;

    // The open sound stream.
    struct Output {
        virtual ~Output() = default;
        virtual void play(std::span<const float> samples) = 0;
        virtual bool running() const = 0;
    };
    // What became of one talk's chunks: those still waiting for the talk's start are the rest.
    struct Tally {
        std::size_t received = 0;
        std::size_t played = 0;
        std::size_t late = 0;      // older than or the same as one already played
        std::size_t ahead = 0;     // half a second was already waiting to be heard
        std::size_t overLong = 0;  // 30 seconds into the talk
        std::size_t unopened = 0;  // the sound stream did not open, or had not by the talk's end
    };
    struct Services {
        platform::MainQueue& queue;
        // Voice may be sent or played (VoiceTalk::allowed).
        std::function<bool()> allowed;
        // The user does not want to be disturbed (FriendVisit::quiet), and whether that is quiet
        // mode rather than a meeting.
        std::function<bool()> quiet;
        std::function<bool()> quietMode;
        // A notice in the friend's chat.
        std::function<void(const std::string& id, const std::string& text)> notice;
        // A paired friend's nickname.
        std::function<std::optional<std::string>(const std::string& id)> nickname;
        // The friend's character visits with a line.
        std::function<void(const std::string& id, const std::string& line)> visit;
        // Opens the sound stream off the main thread and returns it at once; `opened` is told on
        // the main queue whether it opened.
        std::function<std::unique_ptr<Output>(std::function<void(bool opened)> opened)> open;
        // Told once a talk is over (its end came, or it was cut off), when set.
        std::function<void(const std::string& id, const Tally& tally)> told = nullptr;
    };

    explicit VoicePlayer(Services services);
    ~VoicePlayer();
    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Over the desktop's sound server, made on first use; it stops when the speaker goes offline.
    static VoicePlayer& shared();

    // A voice or voiceEnd message of a friend; other messages are ignored.
    void receive(const SocialMessage& message, const std::string& from);
    // Stops playing at once.
    void stop();

    const std::optional<std::string>& speaking() const { return speaking_; }
    bool playing() const { return output_ != nullptr; }

private:
    void voice(std::uint32_t seq, std::string pcm, const std::string& from);
    void take(std::string pcm, double now);
    void hand(const std::deque<std::string>& chunks, double now);
    void openStream();
    void answered(std::uint64_t open, bool opened);
    void stopSoon(double seconds);
    void reset();
    void tell();

    Services services_;
    std::unique_ptr<Output> output_;
    bool open_ = false;                // the output has said it opened
    std::uint64_t opens_ = 0;          // the number of the output's open
    std::deque<std::string> waiting_;  // chunks to play once the output opens
    VoiceJitter jitter_;
    std::optional<double> start_;  // uptime of the talk's first chunk
    double playhead_ = 0;          // uptime until which sound has been handed over
    std::optional<std::string> speaking_;
    std::set<std::string> noted_;
    Tally tally_;
    platform::Cancellable idle_;
    std::shared_ptr<VoicePlayer*> self_;  // an open's late answer checks the player is still alive
};

}  // namespace kettlemoor
