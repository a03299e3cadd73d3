#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"
#include "Kettlemoor/Assistant/Integrations/URLSayLimiter.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

class AssistantSettings;

// The assistant outside the chat: it cheers when today's reminders move on after a focus task,
// and it takes the program's own URL lines. It runs no timer and watches nothing; its work
// happens only when checkProgress() or handleURL() is called. Main thread.
class AssistantCenter {
public:
    struct Hooks {
        // Today's reminder progress; none when switched off or not linked.
        std::function<std::optional<TodoProgress>(double now, bool enabled)> todayProgress;
        std::function<tessel::Persona()> persona;
        std::function<void(PoseCard)> celebrate;  // to every desktop character
        // The progress cheer: from the system, with the card, pointing at the character.
        std::function<void(const std::string& text, PoseCard card)> cheer;
        // A say URL's line: from the assistant, not aloud, with no anchor.
        std::function<void(const std::string& text)> say;
        // A remote-meet invitation, which asks the user before joining.
        std::function<void(const std::string& url)> openMeet;
    };

    AssistantCenter(AssistantSettings& settings, platform::MainQueue& queue, Hooks hooks);
    ~AssistantCenter();
    AssistantCenter(const AssistantCenter&) = delete;
    AssistantCenter& operator=(const AssistantCenter&) = delete;

    // Over the shared settings, queue, speech and desktop, made on first use.
    static AssistantCenter& shared();
    static Hooks systemHooks();

    // Reads today's progress again on the main queue and cheers when the done count went up;
    // the first reading after start only records it.
    void checkProgress();
    // One opened URL: an invitation goes to the remote meet; a say URL is said while the switch
    // is on and the limit allows. Anything else is dropped silently.
    void handleURL(std::string_view url);

    const std::optional<TodoProgress>& progress() const { return progress_; }

private:
    void progressRead();

    AssistantSettings& settings_;
    platform::MainQueue& queue_;
    Hooks hooks_;
    URLSayLimiter urlLimiter_;
    std::optional<TodoProgress> progress_;
    std::shared_ptr<AssistantCenter*> alive_;
};

}  // namespace kettlemoor
