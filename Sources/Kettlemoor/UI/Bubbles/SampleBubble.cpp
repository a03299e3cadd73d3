// UI/Bubbles holds speech-bubble views and windows.
#include "Kettlemoor/UI/Bubbles/SampleBubble.hpp"

#include <utility>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

SpeechBubbleView sampleBubble(std::string text) {
    SpeechBubbleView view;
    view.text = std::move(text);
    view.tailUp = true;
    if (const auto hex = SeasonCenter::shared().bubbleHex()) {
        const auto colour = tessel::RGBColor::fromHex(*hex);
        // Channels on a 0 to 255 scale become fractions, so 255 gives 1.0 and 51 gives 0.2.
        // Setting a tint also switches the words to near-black in the view's body().
        view.tint = viewkit::Color::rgb(colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    }
    return view;
}

}  // namespace kettlemoor
