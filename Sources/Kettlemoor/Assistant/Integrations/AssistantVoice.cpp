/*
 * Speaks a line at once when the speech service has listed its locales, and otherwise holds it in
 * waiting_ until the service answers. The list of locales doubles as the sign of that answer, so
 * speak() and whySilent() look for a problem first and then take a missing list as still waiting.
 */
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"

#include <algorithm>
#include <utility>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

AssistantVoice::AssistantVoice(std::unique_ptr<desktop::Speaker> speaker) : speaker_(std::move(speaker)) {}

AssistantVoice& AssistantVoice::shared() {
    static AssistantVoice voice(desktop::makeSpeaker());
    return voice;
}

std::optional<std::string> AssistantVoice::koreanVoice(const std::vector<std::string>& locales) {
    if (std::ranges::find(locales, "ko_KR") != locales.end()) return "ko_KR";
    const auto korean = std::ranges::find_if(locales, [](const std::string& name) { return name.starts_with("ko"); });
    if (korean == locales.end()) return std::nullopt;
    return *korean;
}

std::optional<std::string> AssistantVoice::koreanVoice() const {
    if (speaker_->problem()) return std::nullopt;
    const auto locales = speaker_->locales();
    if (!locales) return std::nullopt;
    return koreanVoice(*locales);
}

void AssistantVoice::speak(const std::string& text) {
    if (speaker_->problem()) return;
    if (!speaker_->locales()) {
        // Only the first line of a wait registers a callback; a later one just replaces the text,
        // so "A" followed by "B" speaks "B", once.
        const bool asked = waiting_.has_value();
        waiting_ = text;
        if (!asked) {
            speaker_->whenAnswered([this] {
                // waiting_ is emptied before speak() runs again; if it stayed filled and the
                // locales were still missing, speak() would count as already asked and register no
                // new callback.
                if (auto line = std::exchange(waiting_, std::nullopt)) speak(*line);
            });
        }
        return;
    }
    if (const auto locale = koreanVoice()) speaker_->speak(text, *locale);
}

std::optional<std::string> AssistantVoice::whySilent() const {
    if (const auto problem = speaker_->problem())
        return tessel::L("소리 내 읽어 줄 음성 서비스가 없어요. speech-dispatcher를 설치하고 켜 주세요.") + " (" +
               *problem + ")";
    if (speaker_->locales() && !koreanVoice())
        return tessel::L("한국어 음성이 없어요. speech-dispatcher-espeak-ng 패키지로 한국어 음성을 받아 주세요.");
    return std::nullopt;
}

}  // namespace kettlemoor
