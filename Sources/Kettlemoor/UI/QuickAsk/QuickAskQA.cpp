/*
 * Renders sample pictures of the quick-ask panel: a greeting, a progress answer and a cheer side
 * by side, once per theme and appearance, then once more with large text and no avatar. One row of
 * views serves all the pictures, while the settings in the shared motion store are changed between
 * them.
 */
#include "Kettlemoor/UI/QuickAsk/QuickAskQA.hpp"

#include <memory>
#include <string>

#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::QuickAskQA {

void render(const std::filesystem::path& folder) {
    auto& queue = platform::MainQueue::shared();
    auto& motion = MotionStore::shared();
    FriendQuickAsk greeting(queue, FriendQuickAsk::systemHooks(), {});
    const auto progress = FriendQuickAsk::sample({3, 4}, queue, FriendQuickAsk::systemHooks(), {});
    FriendQuickAsk cheer(queue, FriendQuickAsk::systemHooks(), {});
    cheer.present(tessel::L("최고예요! 오늘도 정말 잘하고 있어요!"), FriendQuickAsk::Chip::cheer, PoseCard::cheer);

    const auto services = FriendQuickAskView::systemServices();
    // The views hold references to the three models and the store, so the models are declared
    // first and live until the last picture. The views are never hosted and start out popped, so
    // the text shows in full and without confetti.
    const FriendQuickAskView views[] = {{greeting, motion, services}, {*progress, motion, services}, {cheer, motion, services}};
    const viewkit::View row =
        viewkit::HStack(0, viewkit::Alignment::bottom, {views[0].body(), views[1].body(), views[2].body()}).padding();

    // Writes one file per appearance, for instance "desktop-quickask-large-noface-" followed by
    // the appearance's word and ".png".
    const auto write = [&](const std::string& name) {
        for (const auto& appearance : DashboardRenderRun::appearances) {
            DashboardSnapshot::snapshot(row, appearance.name,
                                        folder / ("desktop-quickask-" + name + "-" + std::string(appearance.word) + ".png"));
        }
    };
    for (const QuickAskTheme theme : tessel::allCases<QuickAskTheme>()) {
        motion.quickAskTheme.set(theme);
        write(std::string(rawValue(theme)));
    }
    // Back to one fixed theme, so this last set differs from the peach pictures only in size and
    // avatar. The store keeps these values on return.
    motion.quickAskTheme.set(QuickAskTheme::peach);
    motion.quickAskTextSize.set(QuickAskTextSize::large);
    motion.quickAskShowAvatar.set(false);
    write("large-noface");
}

}  // namespace kettlemoor::QuickAskQA
