// The walkie-talkie and remote-help part of the host's and the joiner's scripts: the joiner talks
// for the walkie-talkie's whole 30 s and asks twice for remote help, which the host's run refuses
// the first time and accepts the second.

#include <memory>

#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/RemoteHelp/RemoteHelp.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"

namespace kettlemoor {
namespace {

using namespace SocialQAKit;

bool talking() { return VoiceTalk::shared().live.get().has_value(); }

// Tells the friend when the talk starts, for its statistics, then talks to it.
void startTalk(double& start) {
    const auto buddy = SocialQARun::buddy();
    if (!buddy) return;
    start = SocialQARun::now();
    SocialBus::shared().chat(SocialQALines::format("qa-voice %.6f", start), buddy->id);
    VoiceTalk::shared().begin(buddy->id);
    SocialQALines::say("voice live " + SocialQALines::flag(talking()));
}

void askForHelp() {
    if (const auto buddy = SocialQARun::buddy()) RemoteHelp::shared().ask(buddy->id);
}

// The answer to the request with this number (from 1) once it arrived: whether it was accepted.
SocialQAStep::Check answered(std::size_t number, bool accepted) {
    return [number, accepted]() -> Verdict {
        const auto& answers = SocialQARun::record().answers;
        if (answers.size() < number) return undecided;
        return answers[number - 1].first == accepted;
    };
}

}  // namespace

SocialQASteps SocialQARun::hostTalkSteps() {
    auto& record = SocialQARun::record();
    return {
        {.name = "무전기 듣기",
         .wait = 60,
         .check = [&record]() -> Verdict {
             if (!record.voice || !record.voice->ended) return undecided;
             const auto heard = SocialQAChecks::heardTalk(*record.voice);
             SocialQALines::say(heard.line);
             return heard.passed;
         }},
        {.name = "원격 지원 요청 거절 응답",
         .wait = 30,
         .check = [&record] { return passOrWait(record.decisions("remote") >= 1); }},
        {.name = "원격 지원 요청 수락 응답",
         .wait = 30,
         .check = [&record] { return passOrWait(record.decisions("remote") >= 2); }},
    };
}

SocialQASteps SocialQARun::joinTalkSteps() {
    auto start = std::make_shared<double>(0);
    return {
        {.name = "무전기 30초 말하기·자동 끊김",
         .wait = 45,
         .run = [start] { startTalk(*start); },
         .check = [start]() -> Verdict {
             if (talking()) return undecided;
             const double length = SocialQARun::now() - *start;
             SocialQALines::say(SocialQALines::format("voice cut after %.2fs", length));
             return SocialQAChecks::cutAtLimit(length);
         }},
        {.name = "원격 지원 요청 → 거절", .wait = 30, .run = askForHelp, .check = answered(1, false)},
        {.name = "원격 지원 요청 → 수락", .wait = 30, .run = askForHelp, .check = answered(2, true)},
    };
}

}  // namespace kettlemoor
