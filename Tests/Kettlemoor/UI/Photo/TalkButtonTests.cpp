/*
 * Presses, drags and releases a TalkButton in an off-screen host, to check that talking begins on
 * the press and stops on the release, even if the view was rebuilt meanwhile and the pointer has
 * left the button.
 */
#include "Kettlemoor/UI/Photo/TalkButton.hpp"

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

TEST(TalkButton, HoldingTalksAndLettingGoAnywhereStops) {
    qtTestApp();
    // Set by the begin function, which then emits the change the host observes, so the button is
    // rebuilt while it is still held.
    std::optional<std::string> live;
    std::vector<std::string> calls;
    platform::Signal<> changed;
    viewkit::ViewHost host([&] {
        return viewkit::VStack(0, viewkit::Alignment::leading,
                               {TalkButton{"f", live,
                                           [&] {
                                               calls.push_back("begin");
                                               live = "f";
                                               changed.emit();
                                           },
                                           [&] { calls.push_back("stop"); }}
                                    .body()
                                    .frame(200, 30),
                                viewkit::Text("below").frame(200, 100)});
    });
    host.observe(changed);
    host.setSize(host.fittingSize());
    // The button fills y from 0 to 30 and the text the 100 below, so y = 15 hits the button and y
    // = 80 does not.
    host.pointerDown(QPointF(100, 15));
    host.root();  // rebuilt with the talking face
    host.pointerMove(QPointF(100, 80));
    EXPECT_EQ(calls, std::vector<std::string>{"begin"}) << "moving while held changes nothing";
    host.pointerUp(QPointF(100, 80));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "stop"})) << "let go below the button";
}

}  // namespace kettlemoor
