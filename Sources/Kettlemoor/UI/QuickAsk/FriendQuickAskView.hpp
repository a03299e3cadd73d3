#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Animation.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class FirstClickHost;
class MotionStore;

// The look of a quick-ask chip: a capsule of `fill` with the label in `ink`, fading while
// pressed and, with squish, shrinking a little.
viewkit::ButtonStyle QuickChipStyle(viewkit::Color fill, viewkit::Color ink, double pt, viewkit::FontWeight weight,
                                    bool squish);

// What the quick-ask panel shows: a rounded card in the chosen theme with the character's pose
// card, the greeting or the last answer, the five question chips and the hand-over to the full
// assistant, above a small tail pointing down at the character. Each new answer pops the text in
// again and, for the cheerful cards, throws a burst of the season's emoji.
class FriendQuickAskView {
public:
    using Avatar = PoseCardPicture;
    struct Services {
        std::function<bool()> reduceMotion;
        // The pose card's picture for the current character, or none.
        std::function<std::optional<Avatar>(PoseCard)> art;
        // Opens the desktop's task program; none when it opened, else what to tell the user.
        std::function<std::optional<std::string>()> openTodos;
        std::function<void()> openAssistant;  // may be empty
    };
    // Runs a change of the view's own state, animated through its host; none: at once.
    using Animate = std::function<void(const viewkit::Animation&, const std::function<void()>&)>;

    static constexpr double spreadFar = 70;
    static constexpr double spreadNear = 52;

    FriendQuickAskView(FriendQuickAsk& model, MotionStore& store, Services services);
    static Services systemServices();

    // The whole panel content, colours by the environment's appearance, at its ideal size.
    viewkit::View body() const;
    viewkit::View content(bool dark) const;

    // Shows the view in the panel and replays its pop whenever the model's turn moves on.
    void host(FirstClickHost& panel);

    // Replays the pop and starts the confetti burst, unless motion is kept still.
    void react();

    bool popped() const { return popped_; }
    bool burst() const { return burst_; }
    bool flying() const { return flying_; }

    // The accent part of the progress bar for the available width: never past it, never under 6.
    static double barFill(const TodoProgress& progress, double width);
    // Where confetti piece i ends, across and down, for a spread.
    static desktop::Point pieceOffset(int i, double spread);

    Animate animate;
    std::function<void()> redraw;

private:
    viewkit::View header(viewkit::Color ink, viewkit::Color accent, double pt, bool dark) const;
    viewkit::View avatar(const Avatar& art, bool dark) const;
    viewkit::View answer(const std::string& text, viewkit::Color ink, viewkit::Color accent, double pt) const;
    viewkit::View greeting(viewkit::Color ink, double pt) const;
    viewkit::View chips(viewkit::Color ink, viewkit::Color accent, double pt, bool squish) const;
    viewkit::View more(viewkit::Color accent, double pt, bool squish) const;
    viewkit::View confetti() const;
    bool reduceMotion() const;
    void run(const viewkit::Animation& animation, const std::function<void()>& change);

    FriendQuickAsk& model_;
    MotionStore& store_;
    Services services_;
    bool popped_ = true;
    bool burst_ = false;
    bool flying_ = false;
    long long seenTurn_;
    platform::Subscription turns_;
    platform::Cancellable turnCheck_;
    platform::Cancellable pop_;
    platform::Cancellable burstEnd_;
};

}  // namespace kettlemoor
