#pragma once

#include <functional>
#include <memory>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class FriendQuickAsk;
class MotionStore;
enum class QuickAskTheme;

// The quick ask's card: a live preview of the panel answering today's progress, then its colour
// theme, text size, motion, whether the character's face shows and whether the cheerful answers
// ring. The card has no switch of its own and keeps no state; the preview follows the store.
class QuickAskCard {
public:
    struct Services {
        MotionStore& motion;
        // The preview's model, made once at the first draw.
        std::function<std::unique_ptr<FriendQuickAsk>()> sample;
        FriendQuickAskView::Services preview;
    };

    QuickAskCard(CardKit& kit, Services services);
    ~QuickAskCard();

    viewkit::View body();
    // The colour button of a theme, chosen when it is the stored one.
    viewkit::View quickSwatch(QuickAskTheme theme) const;

private:
    viewkit::View rows() const;

    CardKit& kit_;
    Services services_;
    std::unique_ptr<FriendQuickAsk> sample_;
    std::unique_ptr<FriendQuickAskView> preview_;
};

}  // namespace kettlemoor
