// UI/Shots holds the screenshot runs (--render-dashboard and the desktop renders).
#include "Kettlemoor/UI/Shots/BuddyPosesQA.hpp"

#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "TesselCore/RawEnum.hpp"
#include "TesselCore/SetForScope.hpp"

namespace kettlemoor::BuddyPosesQA {
namespace {

// Picture scale, handed to layerPNG for each pose.
constexpr double kScale = 3;
constexpr double kSettle = 0.1;

struct SwingPose {
    std::string_view name;
    double k;
    bool dizzy;
};
// Dizzy is its own flag with k at 0, so its picture differs from rest by that flag alone. Each row
// is drawn once per boost: four rows and two boosts give eight files.
constexpr SwingPose kSwingPoses[] = {{"rest", 0, false}, {"half", 0.5, false}, {"top", 1, false}, {"dizzy", 0, true}};

struct MotionPose {
    std::string_view name;
    bool windup;
    std::optional<double> fly;
};
// The wind-up carries no fly value and the flight no wind-up, so each picture shows one motion by
// itself.
const MotionPose kMotionPoses[] = {{"windup", true, std::nullopt}, {"fly", false, 0.6}};

void writePicture(QWidget* view, const std::filesystem::path& to) {
    // qaPose may hand back no view; the check sits here so that the three loops can pass its
    // result on unchecked.
    if (!view) return;
    DesktopQA::layerPNG(DesktopQA::Layer::of(*view), DesktopQA::lightBackdrop.colour, kScale, std::nullopt, to);
}

// The buddy's switches as the render found them, put back however it ends.
struct MotionBack {
    // Members initialise in declaration order, so motion has to stay above the two values read
    // through it.
    MotionStore& motion = MotionStore::shared();
    const bool buddy = motion.cursorBuddy.get();
    const BuddyBoost boost = motion.buddyBoost.get();

    MotionBack() = default;
    MotionBack(const MotionBack&) = delete;
    MotionBack& operator=(const MotionBack&) = delete;
    ~MotionBack() {
        motion.buddyBoost.set(boost);
        motion.cursorBuddy.set(buddy);
    }
};

}  // namespace

void renderBuddyPoses(const std::filesystem::path& folder, const std::function<void(double seconds)>& wait) {
    // Declared first so that it is made before the switches change and destroyed last, after the
    // two scoped flags below have gone.
    const MotionBack motionBack;
    auto& motion = motionBack.motion;
    auto& buddy = CursorBuddy::shared();
    const tessel::SetForScope hidden(CursorBuddy::qaHidden, true);
    motion.cursorBuddy.set(true);

    for (const BuddyBoost boost : {BuddyBoost::normal, BuddyBoost::big}) {
        motion.buddyBoost.set(boost);
        for (const auto& pose : kSwingPoses) {
            QWidget* view = buddy.qaPose(pose.k, pose.dizzy, false, std::nullopt);
            // The wait lets the pose settle before its layer is captured; writing first could
            // catch the previous pose.
            wait(kSettle);
            writePicture(view, folder / ("desktop-buddy-" + std::string(rawValue(boost)) + "-" + std::string(pose.name) + ".png"));
        }
    }
    // The boost is still big from the loop above, so the motions and the reactions are drawn under
    // it.
    for (const auto& pose : kMotionPoses) {
        QWidget* view = buddy.qaPose(0, false, pose.windup, pose.fly);
        wait(kSettle);
        writePicture(view, folder / ("desktop-buddy-" + std::string(pose.name) + ".png"));
    }

    const tessel::SetForScope marks(FriendMark::qa, true);
    for (const Reaction reaction : tessel::EnumCases<Reaction>::values) {
        // The moment scales with the reaction's own length: one with a duration of 2 is posed at
        // 0.8.
        QWidget* view = buddy.qaPose(reaction, 0.4 * duration(reaction));
        wait(kSettle);
        writePicture(view, folder / ("desktop-buddy-react-" + std::string(rawValue(reaction)) + ".png"));
    }
    buddy.qaClearMarks();
}

}  // namespace kettlemoor::BuddyPosesQA
