/*
 * Decides whether a line may be said and, if so, makes it the current one and announces it. say()
 * moves itself to the main thread, then tests the held line, muting and the repeat gate in that
 * order, so even a line the user asked for waits behind a held one. A refused line changes
 * nothing.
 */
#include "Kettlemoor/App/SpeechBubbleCenter.hpp"

#include <algorithm>

#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "TesselCore/Text.hpp"

namespace kettlemoor {
namespace {
// Seconds during which the same source and text are refused again.
constexpr double kRepeatGate = 600;
}  // namespace

SpeechBubbleCenter::SpeechBubbleCenter(platform::MainQueue& queue, std::function<bool()> muted,
                                       std::function<bool()> voiceOn)
    : queue_(queue), muted_(std::move(muted)), voiceOn_(std::move(voiceOn)) {}

SpeechBubbleCenter& SpeechBubbleCenter::shared() {
    // Nothing mutes lines yet.
    static SpeechBubbleCenter center(
        platform::MainQueue::shared(), [] { return false; },
        [] { return AssistantSettings::shared().voice.get(); });
    return center;
}

bool SpeechBubbleCenter::blockedByHeldLine(double now) const {
    if (!current_ || !current_->hold) return false;
    // Without a set time, the hold lasts 0.15 s per character within 6 to 15 s: 20 characters give
    // 6 s, 60 give 9 s and 120 give 15 s.
    const double shown = current_->seconds.value_or(
        std::clamp(0.15 * static_cast<double>(tessel::text::characterCount(current_->text)), 6.0, 15.0));
    return now - current_->date < shown;
}

bool SpeechBubbleCenter::say(std::string text, std::string source, Options options) {
    if (!queue_.isMainThread()) {
        queue_.post([this, text = std::move(text), source = std::move(source), options]() mutable {
            say(std::move(text), std::move(source), options);
        });
        return true;
    }
    const double now = queue_.clock().now();
    if (blockedByHeldLine(now)) return false;
    if (!options.asked && muted_()) return false;
    const std::string gate = source + "|" + text;
    // A line that may repeat neither reads nor leaves a stamp, so it does not block a later one
    // that may not.
    if (!options.repeats) {
        if (const auto stamp = stamps_.find(gate); stamp != stamps_.end() && now - stamp->second < kRepeatGate) {
            return false;
        }
        // Expired stamps no longer refuse anything; dropping them keeps the map from growing with
        // every new text.
        std::erase_if(stamps_, [&](const auto& entry) { return now - entry.second >= kRepeatGate; });
        stamps_[gate] = now;
    }
    // Sent before the change, so listeners that read current() still see the old line.
    willChange.emit();
    current_ = SpeechLine{nextID_++, text, std::move(source), now, options.hold, options.seconds, options.closable};
    if (options.aloud && voiceOn_()) readAloud.emit(text);
    return true;
}

}  // namespace kettlemoor
