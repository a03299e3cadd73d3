#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Lines read aloud by the desktop's speech service (speech-dispatcher, through Qt's speech
// module). Main thread.
class Speaker {
public:
    virtual ~Speaker() = default;
    // What keeps the service from speaking (it is not installed or does not answer); none while it
    // answers.
    virtual std::optional<std::string> problem() const = 0;
    // The languages the service's voices speak, as locale names ("ko_KR", "en_US"), in its order.
    virtual std::vector<std::string> locales() const = 0;
    // Speaks the text in the service's voice for the locale, cutting off the line still being
    // spoken.
    virtual void speak(const std::string& text, const std::string& locale) = 0;
    virtual bool speaking() const = 0;
};

// The speaker over speech-dispatcher, which libspeechd starts on first use.
std::unique_ptr<Speaker> makeSpeaker();

}  // namespace desktop
