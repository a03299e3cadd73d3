#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARecord.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAStep.hpp"
#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

// The scripted social test run between two copies of the program (--qa-defaults with --qa-host,
// --qa-join, or --qa-relay and --qa-meet): the host, join and remote-meet scripts over the real
// social features, the record of what arrived from the friend and the observers that print state
// changes. Main thread only.
struct SocialQARun {
    SocialQARun() = delete;

    // Starts the observers. When the options name a script, also turns the run on
    // (SocialQA::active), switches the social features on in the settings and starts the
    // scripts asked for; a bare suite changes no setting and leaves every question to the user.
    // Needs the main queue.
    static void start(const Arguments& arguments);

    static SocialQARecord& record();

    // The first paired friend ("friend" is a keyword in C++), and whether it is online.
    static std::optional<SocialFriend> buddy();
    static bool friendOnline();
    // The first chair that belongs to no season.
    static const ChairArt* freeChair();
    // The doodle the scripts send: one stroke of the bytes 10, 10, 32, 40, 54, 10.
    static const Doodle& doodle();
    // Three lines of 200 characters in all, as the meet's chat keeps them.
    static const std::string& longLine();

    static SocialQASteps hostSteps();
    static SocialQASteps joinSteps(const std::string& codeFile);
    static SocialQASteps meetSteps(bool first);
    // The walkie-talkie and remote-help steps of the host's and the joiner's scripts, then the
    // network-play steps that close them.
    static SocialQASteps hostTalkSteps();
    static SocialQASteps joinTalkSteps();
    static SocialQASteps hostPlaySteps();
    static SocialQASteps joinPlaySteps();
    // The photo step of each script: the joiner sends the sample photo, the host checks what
    // arrived. The sample is a 600 x 400 PNG of an orange-to-teal gradient at 30 degrees; none
    // when it cannot be encoded.
    static SocialQAStep hostPhotoStep();
    static SocialQAStep joinPhotoStep();
    static std::optional<std::string> photo();

    // The lines the observers print for a state.
    static std::string onlineLine(const std::set<std::string>& online);
    static std::string friendsLine(const std::vector<SocialFriend>& friends);

    // Uptime of the main queue's clock.
    static double now();
};

}  // namespace kettlemoor
