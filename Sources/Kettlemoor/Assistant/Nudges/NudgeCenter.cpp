#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"

#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"

namespace kettlemoor {

NudgeCenter::NudgeCenter(platform::MainQueue& queue, Background background, Read read, Hooks hooks)
    : queue_(queue), background_(std::move(background)), read_(std::move(read)), hooks_(std::move(hooks)) {}

void NudgeCenter::start() {
    if (held || timer_.pending()) return;
    round();
    timer_ = queue_.every(interval, interval / 10, [this] { round(); });
}

void NudgeCenter::round() {
    // A slow read is not stacked with the next one.
    if (reading_) return;
    reading_ = true;
    background_([this] {
        auto reading = read_();
        queue_.post([this, reading = std::move(reading)] {
            reading_ = false;
            decide(reading);
        });
    });
}

void NudgeCenter::decide(NudgeRules::Reading reading) {
    if (hooks_.runaway) reading.runaway = hooks_.runaway();
    if (hooks_.morning) hooks_.morning(reading);
    const auto nudge = NudgeRules::due(reading, hooks_.choice(), state_);
    if (!nudge) return;
    const std::string said = line(*nudge, hooks_.polite(), static_cast<std::size_t>(reading.now / 60));
    if (!hooks_.say(said)) return;
    NudgeRules::said(*nudge, reading, state_);
    if (hooks_.push) hooks_.push(*nudge, said);
}

std::string NudgeCenter::line(const Nudge& nudge, bool polite, std::size_t pick,
                              const std::optional<std::map<std::string, std::string>>& saved) {
    if (auto own = LineOverrides::line(nudge.lineKey(), nudge.lineValues(), saved)) return *own;
    const auto lines = nudge.templates(polite);
    return lines.empty() ? std::string() : lines[pick % lines.size()];
}

}  // namespace kettlemoor
