#include "Kettlemoor/App/Shell/FeatureHooks.hpp"

#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Drift/PawCat/PawCat.hpp"
#include "Kettlemoor/UI/Day/DayRing.hpp"
#include "Kettlemoor/UI/Drift/DriftCard.hpp"

namespace kettlemoor::FeatureHooks {

void startGuard() {
    DriftX11Desk::focus = {.session = [] { return FocusCenter::shared().running(); },
                           .running = [] {
                               const auto& session = FocusCenter::shared().session();
                               return session && !session->paused();
                           }};
    DriftCenter& center = DriftCenter::shared();
    // Each follows the guard's notices from the moment it is made.
    DriftCard::shared();
    DriftCat::shared();
    DayRing::shared();
    // The focus timer announces before it changes: the guard looks once the change is made.
    static const platform::Subscription focus = FocusCenter::shared().willChange.connect(
        [&center] { center.queue().post([&center] { center.focusChanged(); }); });
    center.refresh();
}

}  // namespace kettlemoor::FeatureHooks
