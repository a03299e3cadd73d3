/*
 * Checks which sent social messages yield a log line about screen sharing: an answer to a remote
 * request does, accepted or refused, while other messages yield none.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/SocialMenu/RemoteHelpDesk.hpp"

using namespace kettlemoor;

TEST(RemoteHelpDesk, EveryAnswerIsFollowedByTheProbesFinding) {
    using Answer = SocialMessage::RemoteAnswer;
    struct Case {
        const char* name;
        SocialMessage sent;
        std::optional<std::string> line;
    };
    // The line follows screenSharingOn and not accept: an acceptance with sharing off reads the
    // same as a refusal. The request and the chat line give nullopt, not an empty string.
    const Case cases[] = {
        {"accepted, sharing on", Answer{.accept = true, .screenSharingOn = true}, "remote reply screenSharingOn=true"},
        {"accepted, sharing off", Answer{.accept = true, .screenSharingOn = false},
         "remote reply screenSharingOn=false"},
        {"refused", Answer{.accept = false, .screenSharingOn = false}, "remote reply screenSharingOn=false"},
        {"the request itself", SocialMessage::RemoteAsk{}, std::nullopt},
        {"a chat line", SocialMessage::Chat{"hi"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoteHelpDesk::sentLine(c.sent), c.line) << c.name;
}
