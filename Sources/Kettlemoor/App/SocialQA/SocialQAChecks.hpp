#pragma once

#include <functional>
#include <string>

#include "Kettlemoor/App/GroupDraw/DrawBook.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAStep.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// Check builders and texts the social test scripts share.
struct SocialQAChecks {
    SocialQAChecks() = delete;

    static constexpr double doodleSeconds = 5;
    static constexpr double doodleSlack = 0.6;

    // What the doodle check reads of the screen: the received doodle's panel shows; the quiet
    // rule holds (a call or a recording).
    struct DoodleScreen {
        std::function<bool()> shown;
        std::function<bool()> quiet;
    };
    // Undecided until the doodle has arrived; then the panel must show at once, and the check
    // passes when it went away 5 s (less than 0.6 s off) after it was first seen.
    static SocialQAStep::Check shownThenGone(std::function<bool()> arrived, DoodleScreen screen,
                                             const platform::Clock& clock);

    // The draw's share id, a blank and its winning item, which both copies compute alike.
    static std::string drawn(const DrawRecord& record);
};

}  // namespace kettlemoor
