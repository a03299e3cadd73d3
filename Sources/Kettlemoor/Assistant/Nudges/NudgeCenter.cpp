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
    // A slow read or a slow AI is not stacked with the next round.
    if (busy_) return;
    busy_ = true;
    background_([this] {
        auto reading = read_();
        queue_.post([this, reading = std::move(reading)] { decide(reading); });
    });
}

void NudgeCenter::decide(NudgeRules::Reading reading) {
    busy_ = false;
    if (hooks_.runaway) reading.runaway = hooks_.runaway();
    if (hooks_.morning) hooks_.morning(reading);
    const auto nudge = NudgeRules::due(reading, hooks_.choice(), state_);
    if (!nudge) return;
    const auto pick = static_cast<std::size_t>(reading.now / 60);
    const bool polite = hooks_.polite();
    const auto saved = hooks_.lines();
    // The user's own line is said as written, never rewritten by the AI.
    const bool own = LineOverrides::line(nudge->lineKey(), nudge->lineValues(), saved).has_value();
    const std::string set = line(*nudge, polite, pick, saved);
    Writer writer = own || !hooks_.writer ? Writer() : hooks_.writer();
    if (!writer) return tell(*nudge, reading, set);
    busy_ = true;
    background_([this, writer = std::move(writer), nudge = *nudge, reading = std::move(reading), set] {
        auto written = writer(set, reading.now);
        queue_.post([this, nudge, reading, said = written.value_or(set)] {
            busy_ = false;
            tell(nudge, reading, said);
        });
    });
}

void NudgeCenter::tell(const Nudge& nudge, const NudgeRules::Reading& reading, const std::string& said) {
    if (!hooks_.say(said)) return;
    NudgeRules::said(nudge, reading, state_);
    if (hooks_.push) hooks_.push(nudge, said);
}

std::string NudgeCenter::line(const Nudge& nudge, bool polite, std::size_t pick,
                              const std::optional<std::map<std::string, std::string>>& saved) {
    if (auto own = LineOverrides::line(nudge.lineKey(), nudge.lineValues(), saved)) return *own;
    const auto lines = nudge.templates(polite);
    return lines.empty() ? std::string() : lines[pick % lines.size()];
}

}  // namespace kettlemoor
