// The joiner copy's script: pairs with the host through the code file, then drives one social
// feature after another, sending what the host's steps wait for.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQACodeFile.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

namespace {

using namespace SocialQAKit;

// Seconds the burst keeps away from the toss, the last emote sent before it.
constexpr double kBurstAfterToss = 10.5;
// The host expects three of these on top of the three emotes it already has, six in all.
constexpr int kBurstSize = 6;
// Must not be less than the host's kHitsToStun, or its step never sees enough hits.
constexpr int kThrows = 5;
// Compared with the value of the first knock-out that arrives from the host.
constexpr std::int64_t kStunSeconds = 6;
constexpr double kLunchChatDelay = 1.5;  // the receiver takes one chat a second from a friend

// None when the file cannot be opened, which is the normal case until the host has written it. An
// empty file gives an empty string, which the code file reader then turns down.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Joins the host the code file names, once it shows a code nearby, with the code it wrote.
SocialQAStep::Check pairing(const std::string& codeFile) {
    // Shared by all copies of the check, so that the join is started once only.
    auto started = std::make_shared<bool>(false);
    return [codeFile, started]() -> Verdict {
        auto& bus = SocialBus::shared();
        // Read afresh on each call until the join has started, so a file that is late or only
        // partly written is simply tried again. After that the file is left alone.
        const auto shared = *started ? std::nullopt : readWhole(codeFile);
        const auto file = shared ? SocialQACodeFile::read(*shared) : std::nullopt;
        if (file) {
            const auto& nearby = bus.nearby.get();
            // Matched by id: the host may appear nearby later than its file, and then the next
            // call looks again.
            const auto host = std::ranges::find(nearby, file->host, &NearbyMac::id);
            if (host != nearby.end()) {
                *started = true;
                SocialQALines::say("join " + host->nickname);
                SocialPairing::shared().join(*host, file->code);
            }
        }
        // Only the friend being online passes the step. Starting the join is not enough, and a
        // join that fails is not repeated, because the flag is already set.
        return passOrWait(SocialQARun::friendOnline());
    };
}

SocialQAStep::Check groupEmote(EmoteKind kind) {
    // The send is tried on each call until sendAll reports true, and that ends the step.
    return [kind] { return passOrWait(FriendRoom::shared().sendAll(kind)); };
}

// A status chosen by hand: the office board's automatic status stops first.
void setStatus(OfficeStatus status) {
    OfficeCenter::shared().autoSet = false;
    SocialBus::shared().myStatus.set(status);
}

// The knock-out the host sent after the five hits shows as stars on its seat.
Verdict knockOutShown(const SocialFriend& buddy) {
    const auto& kos = SocialQARun::record().kos;
    if (kos.empty()) return undecided;
    SocialQALines::say("shot ko-stars");
    const auto seat = FriendRoom::shared().seat(buddy.id);
    // Judged on the first call after the knock-out has come: a missing seat or missing stars fails
    // the step instead of waiting.
    return seat && seat->koUntil.get().has_value() && kos.front() == kStunSeconds;
}

// Redraws the fortune, draws a lunch and tells the friend both.
void fortuneAndLunch() {
    auto& bus = SocialBus::shared();
    const double now = wallNow();
    // The teller's callback shares the note, which is how the new draw number reaches the host.
    // The host and fortuneAndLunchDrawn both expect that number to be 1.
    Fortune::show(true, true, now,
                  Fortune::Teller{AppDefaults::store(), SpeechBubbleCenter::shared(), [&bus] { bus.shareNote(); }, {}});
    SplitMix64 generator(std::random_device{}());
    const auto lunch = Lunch::shared().pull(now, generator);
    const auto buddy = SocialQARun::buddy();
    // Both draws are made by now; without a friend only the telling is left out.
    if (!buddy) return;
    bus.chat("qa-fortune " + Fortune::today(now, *AppDefaults::store()).headline, buddy->id);
    if (!lunch) return;
    // The lunch chat goes out 1.5 s after the fortune chat, past the receiver's limit of one a
    // second; sent together, the second could be lost. The callback holds its own handle, so the
    // handle outlives this function.
    auto& queue = platform::MainQueue::shared();
    auto later = std::make_shared<platform::Cancellable>();
    *later = queue.after(kLunchChatDelay, [later, id = buddy->id, menu = lunch->pick.menu.name] {
        SocialBus::shared().chat("qa-lunch " + menu, id);
    });
}

Verdict fortuneAndLunchDrawn() {
    const double now = wallNow();
    // Exactly one redraw today: a count left over from an earlier run on the same day would fail
    // here.
    if (Fortune::today(now, *AppDefaults::store()).draw != 1) return false;
    const auto last = Lunch::shared().last();
    // The last lunch must be from today, so one kept from an earlier day does not pass for this
    // step's draw.
    return last && WorkHours::day(last->date) == WorkHours::day(now);
}

// Sends the doodle, then again at once: the second send must be refused by the gap between sends.
Verdict doodleTwice(const SocialFriend& buddy) {
    // The host sends this chat as its own doodle step starts, so the doodle does not arrive before
    // the host is watching for it.
    if (!SocialQARun::record().chatted("qa-go doodle")) return undecided;
    auto& doodles = DoodleCenter::shared();
    const auto target = DoodleTarget::toFriend(buddy.id);
    if (!doodles.send(SocialQARun::doodle(), target)) return false;
    // Passes only when the first send was accepted and this one, made in the same call, is
    // refused.
    return !doodles.send(SocialQARun::doodle(), target);
}

// Starts a group draw of four items and tells the friend its result.
Verdict sendDraw() {
    auto& draw = GroupDraw::shared();
    draw.setItems({"QA 김밥", "QA 라면", "QA 우동", "QA 쫄면"});
    // A draw that does not start fails the step, as a second try would.
    if (!draw.start(wallNow())) return false;
    const auto& records = draw.book().records;
    const auto buddy = SocialQARun::buddy();
    if (records.empty() || !buddy) return false;
    // The last record is the draw just started. The host builds the same text from its own copy of
    // the record and compares the two.
    const auto text = SocialQAChecks::drawn(records.back());
    SocialQALines::say("drawn " + text);
    return SocialBus::shared().chat("qa-draw " + text, buddy->id);
}

// Sits on the first free chair and lets friends see it.
void sitDown() {
    // The order counts: the chosen chair is stored first, apply takes it up, and the look goes out
    // to friends before the sitting begins. When no chair is free, this copy stands up if needed
    // and clears the stored id.
    auto& chairs = ChairCenter::shared();
    const auto* free = SocialQARun::freeChair();
    if (!free && chairs.sitting()) chairs.sit(false);
    auto store = AppDefaults::store();
    if (free) {
        store->set(ChairCenter::idKey, free->id);
    } else {
        store->remove(ChairCenter::idKey);
    }
    chairs.apply();
    SocialBus::shared().sendLookIfChanged();
    chairs.sit(true);
}

Verdict seated() {
    const auto& chairs = ChairCenter::shared();
    const auto* current = chairs.sitting() ? chairs.chair() : nullptr;
    const auto* free = SocialQARun::freeChair();
    // With no free chair to sit on, the step passes only if this copy is not sitting on one
    // either.
    if (!current || !free) return !current && !free;
    return current->id == free->id;
}

}  // namespace

SocialQASteps SocialQARun::joinSteps(const std::string& codeFile) {
    auto& bus = SocialBus::shared();
    auto& record = SocialQARun::record();
    // Carries the time of the toss from the fling step to the burst step, which measures its gap
    // from it.
    auto tossTime = std::make_shared<double>(0);
    return {
        {.name = "페어링 (join)", .wait = 150, .check = pairing(codeFile)},
        {.name = "채팅 보내기",
         .wait = 5,
         .check = withFriend([&bus](const SocialFriend& buddy) -> Verdict { return bus.chat("QA 안녕", buddy.id); })},
        {.name = "채팅 받기", .wait = 20, .check = [&record] { return passOrWait(record.chatted("QA 반가워")); }},
        {.name = "상태 보내기 (식사)",
         .wait = 5,
         .run = [] { setStatus(OfficeStatus::meal); },
         .check = [&bus] { return Verdict(bus.myStatus.get() == OfficeStatus::meal); }},
        {.name = "상태 받기 (회의)",
         .wait = 20,
         .check = untilFriend([](const SocialFriend& buddy) { return buddy.status == OfficeStatus::meeting; })},
        {.name = "가상 오피스 상태판",
         .wait = 10,
         .run = [] { OfficeCenter::shared().show(); },
         .check = withFriend([](const SocialFriend& buddy) -> Verdict {
             return passOrWait(OfficeCenter::shared().on.get() && buddy.status == OfficeStatus::meeting);
         })},
        {.name = "다같이 뽀뽀 보내기", .wait = 10, .check = groupEmote(EmoteKind::kiss)},
        {.name = "다같이 똥 보내기", .wait = 10, .check = groupEmote(EmoteKind::poop)},
        {.name = "친구 던지기 (Fling)",
         .wait = 10,
         .check = untilFriend([tossTime](const SocialFriend& buddy) {
             auto& room = FriendRoom::shared();
             // Without a seat for the friend there is nothing to toss, so the step waits. Once
             // tossed it returns true at once, which keeps a later call from tossing again and
             // upsetting the host's count.
             if (!room.seat(buddy.id)) return false;
             room.toss(buddy.id);
             *tossTime = SocialQARun::now();
             return true;
         })},
        {.name = "다같이 뽀뽀 받기",
         .wait = 30,
         .check = [&record] { return passOrWait(std::ranges::find(record.emotes, EmoteKind::kiss) != record.emotes.end()); }},
        {.name = "이모트 6개 몰아 보내기",
         .wait = 30,
         // Straight onto the friend's link, past the room's pacing of group sends, so that the
         // receiver's own limit is what lets three of them through.
         .check = withFriend([tossTime, &bus](const SocialFriend& buddy) -> Verdict {
             // Undecided until the gap has passed, and then all six go out in one call.
             if (SocialQARun::now() - *tossTime < kBurstAfterToss) return undecided;
             for (int i = 0; i < kBurstSize; ++i) bus.send(SocialMessage::Emote{EmoteKind::kiss}, buddy.id);
             return true;
         })},
        {.name = "오늘 한마디 쓰기",
         .wait = 5,
         .run = [&bus] { bus.setTodayLine("QA 한마디", wallNow()); },
         .check = [&bus] { return Verdict(bus.todayLine(wallNow()) == "QA 한마디"); }},
        {.name = "퇴근한 척 (자동 전환에도 그대로)",
         .wait = 5,
         .run =
             [] {
                 setStatus(OfficeStatus::pretendOff);
                 // Runs the automatic check by hand right after the choice; the status must still
                 // be pretendOff afterwards.
                 OfficeCenter::shared().check();
             },
         .check = [&bus] { return Verdict(bus.myStatus.get() == OfficeStatus::pretendOff); }},
        {.name = "운세 다시 뽑기·점심 뽑기 공유", .wait = 5, .run = fortuneAndLunch, .check = fortuneAndLunchDrawn},
        {.name = "낙서 쪽지 보내기 (3초 안에 또는 안 감)", .wait = 30, .check = withFriend(doodleTwice)},
        {.name = "낙서 쪽지 받기·5초 뒤 사라짐",
         .wait = 30,
         .check = doodleCheck([&record] { return record.doodles > 0; })},
        {.name = "그룹 뽑기 보내기", .wait = 5, .check = sendDraw},
        {.name = "투척물 5개 던지기",
         .wait = 20,
         .check = untilFriend([](const SocialFriend& buddy) {
             auto& room = FriendRoom::shared();
             const auto seat = room.seat(buddy.id);
             if (!seat) return false;
             // All five are thrown in one call that then passes, so the step does not throw a
             // second round.
             for (int i = 0; i < kThrows; ++i) room.throwAt(*seat);
             return true;
         })},
        {.name = "친구 기절 별 보임 (KO 동기화)", .wait = 30, .check = withFriend(knockOutShown)},
        SocialQARun::joinPhotoStep(),
        {.name = "의자에 앉기 (친구에게 보임)", .wait = 5, .run = sitDown, .check = seated},
    };
}

}  // namespace kettlemoor
