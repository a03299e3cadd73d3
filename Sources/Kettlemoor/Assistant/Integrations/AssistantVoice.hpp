#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Sound/Speaker.hpp"

namespace kettlemoor {

// Reads lines aloud in a Korean voice of the desktop's speech service: the speech bubbles said
// aloud, the assistant's answers and the inbox's announcements. A new line cuts off the one still
// being spoken; lines are never queued, but the latest line said while the service is still being
// reached is spoken once it answers. Whether to speak is the callers' decision. Main thread.
class AssistantVoice {
public:
    explicit AssistantVoice(std::unique_ptr<desktop::Speaker> speaker);

    // Over speech-dispatcher, made on first use.
    static AssistantVoice& shared();

    // Speaks the text unchanged; nothing when there is no Korean voice or the service fails.
    void speak(const std::string& text);
    // The locale of the Korean voice: "ko_KR" when the service has it, else its first locale
    // whose language is Korean; none without one, or before the service has answered.
    std::optional<std::string> koreanVoice() const;
    static std::optional<std::string> koreanVoice(const std::vector<std::string>& locales);

    // Why nothing is read aloud, for the settings page: the speech service is missing or silent,
    // or it has no Korean voice; none when lines are spoken or the service is still being reached.
    std::optional<std::string> whySilent() const;

private:
    std::unique_ptr<desktop::Speaker> speaker_;
    std::optional<std::string> waiting_;  // the line to speak once the service answers
};

}  // namespace kettlemoor
