#include "Kettlemoor/App/Shell/KeyringSilenceNotice.hpp"

#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"

namespace kettlemoor {

platform::Subscription KeyringSilenceNotice::watch(platform::Signal<>& stoppedAnswering, SpeechBubbleCenter& bubbles,
                                                   platform::MainQueue& queue) {
    return stoppedAnswering.connect([&bubbles, &queue] {
        queue.post([&bubbles] {
            SpeechOptions options;
            options.hold = true;
            options.closable = true;
            options.asked = true;
            // Each time the keyring stops answering is news, also within ten minutes of the last.
            options.repeats = true;
            bubbles.say(KeyringNotice::notAnswering(), SpeechSource::system, options);
        });
    });
}

}  // namespace kettlemoor
