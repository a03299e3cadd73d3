#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Lines read aloud by the desktop's speech service (speech-dispatcher, through Qt's speech
// module). Called on the main thread; the service is reached on a thread of the speaker's own, so
// a service that is slow to start or does not answer never holds the main thread up. The first
// call of any kind starts reaching it.
class Speaker {
public:
    virtual ~Speaker() = default;
    // What keeps the service from speaking (it is not installed, failed, or has not answered in
    // time); none while it answers or is still being reached.
    virtual std::optional<std::string> problem() const = 0;
    // The languages the service's voices speak, as locale names ("ko_KR", "en_US"), in its order;
    // none until the service has answered.
    virtual std::optional<std::vector<std::string>> locales() const = 0;
    // Calls back on the main thread once the service has answered or failed (at once when it has
    // already); not after the speaker is gone.
    virtual void whenAnswered(std::function<void()> then) = 0;
    // Speaks the text in the service's voice for the locale, cutting off the line still being
    // spoken; nothing before the service has answered.
    virtual void speak(const std::string& text, const std::string& locale) = 0;
    virtual bool speaking() const = 0;
};

// The speaker over speech-dispatcher, which libspeechd starts on first use. A service that has
// not answered within answerWithin counts as not answering until it does.
std::unique_ptr<Speaker> makeSpeaker(std::chrono::milliseconds answerWithin = std::chrono::seconds(20));

}  // namespace desktop
