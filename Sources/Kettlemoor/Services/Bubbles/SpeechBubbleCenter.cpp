#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Text/Undash.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {
constexpr std::size_t kLongestLine = 200;

}  // namespace

// A meeting or screen-sharing program in front keeps the character quiet; the friend visits read
// the same list.
bool SpeechBubbleCenter::meetingInFront() { return launch.meetingInFront && launch.meetingInFront(); }

bool SpeechBubbleCenter::mutedBy(const platform::SettingsStore& defaults, double now, bool meetingInFront) {
    const auto until = defaults.value("assistant.mutedUntil");
    const auto* date = until ? until->get<platform::SettingsValue::Date>() : nullptr;
    return (date && now < date->secondsSince1970) || defaults.boolean("quiet.mode").value_or(false) || meetingInFront;
}

SpeechBubbleCenter& SpeechBubbleCenter::shared() {
    static SpeechBubbleCenter center(
        platform::MainQueue::shared(),
        [] {
            // The meeting test asks the window system, so it is taken only when nothing else mutes.
            const auto store = AppDefaults::store();
            const double now = platform::MainQueue::shared().clock().now();
            return mutedBy(*store, now, false) || mutedBy(*store, now, meetingInFront());
        },
        [] { return launch.voiceOn && launch.voiceOn(); });
    static const platform::Subscription spoken = center.readAloud.connect([](const std::string& text) {
        if (launch.speak) launch.speak(text);
    });
    return center;
}

SpeechBubbleCenter::SpeechBubbleCenter(platform::MainQueue& queue, std::function<bool()> muted,
                                       std::function<bool()> voiceOn)
    : queue_(queue), muted_(std::move(muted)), voiceOn_(std::move(voiceOn)) {}

std::string SpeechBubbleCenter::tidy(std::string_view text) {
    return tessel::text::prefix(tessel::text::trimmed(undash(text)), kLongestLine);
}

bool SpeechBubbleCenter::say(std::string text, std::string_view source, Options options) {
    text = tidy(text);
    if (text.empty()) return false;
    if (!queue_.isMainThread()) {
        queue_.post([this, text = std::move(text), source = std::string(source), options = std::move(options)]() mutable {
            decide(std::move(text), std::move(source), std::move(options));
        });
        return true;
    }
    return decide(std::move(text), std::string(source), std::move(options));
}

bool SpeechBubbleCenter::decide(std::string text, std::string source, Options options) {
    const double now = queue_.clock().now();
    if (current_ && current_->hold && !options.hold && now - current_->date < current_->duration()) return false;
    if (!gate_.allow(text, source, !options.asked && muted_(), now, options.repeats)) return false;

    const bool speak = options.aloud && voiceOn_();
    SpeechLine line{nextID_++,
                    text,
                    std::move(source),
                    now,
                    options.hold,
                    options.seconds,
                    options.closable,
                    options.card,
                    std::move(options.fortune),
                    std::move(options.anchor),
                    options.under,
                    options.atIcon,
                    std::move(options.photo),
                    std::move(options.tap)};
    setCurrent(std::move(line));
    if (speak) readAloud.emit(text);
    return true;
}

void SpeechBubbleCenter::dismiss() {
    if (!queue_.isMainThread()) {
        queue_.post([this] { dismiss(); });
        return;
    }
    setCurrent(std::nullopt);
}

void SpeechBubbleCenter::setCurrent(std::optional<SpeechLine> line) {
    willChange.emit();
    current_ = std::move(line);
    didChange.emit();
}

}  // namespace kettlemoor
