#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/GroupDraw/DrawBook.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARecord.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAStep.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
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

    // The packets of a 30 s talk, one per 20 ms.
    static constexpr std::int64_t talkPackets = 1500;
    static constexpr double talkSeconds = 30;

    // A friend's talk as heard here, once it ended: the summary line, and whether it was whole:
    // nothing played late, at most 3 packets unplayed, none out of order, 1425 to 1502 packets, a
    // talk of 30 s (less than 1.5 s off) and 95 % of the packets within 0.25 s.
    struct HeardTalk {
        std::string line;
        bool passed = false;
    };
    static HeardTalk heardTalk(const SocialQAVoice& talk);
    // This copy's talk, cut by the walkie-talkie's own limit: its length less than 1 s off 30 s.
    static bool cutAtLimit(double seconds);
    // The friend's silence that ended a run together, from its last player state: 5 s up to
    // (not including) 6.5 s.
    static bool endedBySilence(double gap);

    // The newest photo the friend sent in its conversation, none before one came: the line
    // "photo in full=<bytes> thumb=<bytes>" (0 for a missing full picture), and whether the full
    // picture is there and both it and the thumbnail load as images.
    struct ReceivedPhoto {
        std::string line;
        bool passed = false;
    };
    static std::optional<ReceivedPhoto> receivedPhoto(const std::vector<SocialChat::Entry>& lines);
};

}  // namespace kettlemoor
