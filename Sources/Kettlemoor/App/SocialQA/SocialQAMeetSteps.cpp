// The remote-meet script: two copies in one room of the relay, the first called "QA맥A" and the
// second "QA맥B", each checking what the other sends through the relay.

#include <algorithm>
#include <memory>
#include <optional>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Meet/MeetEvent.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

using namespace SocialQAKit;

// The first copy's typing step reports typing on every poll for 8 seconds. Its wait of 12 must
// stay above this value, or the step runs out before it can pass.
constexpr double kTypingSeconds = 8;
// This is the time a repeated long line has to turn up at the second copy before the end marker
// makes it count. The sending step's wait of 25 has to cover this delay and the sending itself.
constexpr double kEndMarkerDelay = 10;
constexpr int kThrowsAtB = 5;

// The visible seat of the meet member with that name.
std::shared_ptr<RoomSeat> seat(const std::string& name) {
    // Panel is tested before it is used because a seat may have none. Callers read a null result
    // as "not there yet" and go on waiting.
    for (const auto& candidate : FriendRoom::shared().seats) {
        if (candidate->id.starts_with("m:") && candidate->nickname.get() == name && candidate->panel &&
            candidate->panel->isVisible()) {
            return candidate;
        }
    }
    return nullptr;
}

// True once the newest own entry of the text is marked sent; undecided otherwise.
Verdict sent(const std::string& text) {
    // The search runs from the back, so when the same text was said twice the later entry decides.
    const auto& entries = TalkLog::shared().entries.get();
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const TalkEntry& entry) { return entry.mine && entry.text == text; });
    if (found == entries.rend()) return undecided;
    return passOrWait(found->state == TalkState::sent);
}

// Another member's event of that kind is in the meet's log.
bool heard(const MeetEvent& event) {
    // The log holds events as text, so the expected event is put through the same describe call
    // and the texts are compared. The event must therefore carry the payload that shows in its
    // description, not just its kind.
    const auto text = MeetWire::describe(event);
    const auto& log = RemoteMeet::shared().log.get();
    return std::ranges::any_of(log, [&](const RemoteMeet::Entry& entry) { return !entry.mine && entry.text == text; });
}

// The counterpart of heard for this copy's own events. It takes the log text itself, so the caller
// has to pass exactly what the log shows, localized where the log is.
bool ownLine(const std::string& text) {
    const auto& log = RemoteMeet::shared().log.get();
    return std::ranges::any_of(log, [&](const RemoteMeet::Entry& entry) { return entry.mine && entry.text == text; });
}

// Sets the kind and leaves the rest at its defaults; callers fill in the status, text or doodle
// before comparing.
MeetEvent event(MeetEvent::Kind kind) {
    MeetEvent made;
    made.kind = kind;
    return made;
}

// Takes the first note in the container's order, not the newest. An empty result keeps the note
// steps waiting.
std::optional<FriendNote> firstNote() {
    const auto& notes = RemoteMeet::shared().notes.get();
    if (notes.empty()) return std::nullopt;
    return notes.begin()->second.note;
}

// Counts entries instead of looking for one, so that a resend which adds a second entry shows up
// as 2.
std::int64_t ownEntries(const std::string& text) {
    const auto& entries = TalkLog::shared().entries.get();
    return std::ranges::count_if(entries, [&](const TalkEntry& entry) { return entry.mine && entry.text == text; });
}

// The second copy uses this both to see the end marker arrive and to count how often the long line
// came in.
std::int64_t othersEntries(const std::string& text) {
    const auto& entries = TalkLog::shared().entries.get();
    return std::ranges::count_if(entries, [&](const TalkEntry& entry) { return !entry.mine && entry.text == text; });
}

// Sends the line again under the ID of the newest own entry, which is what makes it a repeat and
// not a new line. Without such an entry, or without an ID on it, nothing is sent.
void resendLongLine() {
    const auto& entries = TalkLog::shared().entries.get();
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [](const TalkEntry& entry) {
        return entry.mine && entry.text == SocialQARun::longLine();
    });
    if (found != entries.rend() && found->msgID) RemoteMeet::shared().sendLine(SocialQARun::longLine(), found->msgID);
}

// Acts and judges in one call. It never returns undecided, as another poll would start another
// draw.
Verdict drawItems() {
    auto& draw = GroupDraw::shared();
    draw.setItems({"QA 김밥", "QA 라면", "QA 우동"});
    if (!draw.start(wallNow())) return false;
    const auto& records = draw.book().records;
    if (records.empty()) return false;
    // Both copies print the record through the same drawn helper, so the sender's and the
    // receiver's lines can be compared.
    SocialQALines::say("drawn " + SocialQAChecks::drawn(records.back()));
    return true;
}

Verdict drawReceived() {
    const auto& records = GroupDraw::shared().book().records;
    // Own draws carry the sender "me"; the newest record from anyone else is the one that was
    // received.
    const auto found =
        std::find_if(records.rbegin(), records.rend(), [](const DrawRecord& r) { return r.sender != "me"; });
    if (found == records.rend()) return undecided;
    SocialQALines::say("drawn " + SocialQAChecks::drawn(*found));
    return true;
}

// Five throwables at the member called "QA맥B", each the chosen one among those usable now.
Verdict throwAtB() {
    auto& meet = RemoteMeet::shared();
    const auto& members = meet.members.get();
    const auto b = std::ranges::find_if(members, [](const auto& entry) { return entry.second.name == "QA맥B"; });
    // Nothing is thrown until the member is listed, so waiting polls have no side effect and the
    // five hits go out in a single poll.
    if (b == members.end()) return undecided;
    for (int i = 0; i < kThrowsAtB; ++i) {
        const auto& owned = SeasonCenter::shared().state().owned;
        // The choice is made anew for each throw from the items owned at that moment. With no
        // stored setting the choice falls back to 0.
        const ThrowItem item = Throwables::chosen({owned.begin(), owned.end()},
                                                  SocialBus::shared().defaults().integer(ThrowCenter::itemKey).value_or(0));
        meet.sendHit(item.wire, b->first);
    }
    return true;
}

// The steps mirror secondSteps: what one copy sends, the other waits for. A text, value or order
// changed here usually needs the matching change there.
SocialQASteps firstSteps() {
    // The start time is shared because the check runs long after this function has returned. The
    // references captured below must likewise outlive the steps.
    auto typingStart = std::make_shared<std::optional<double>>();
    auto& meet = RemoteMeet::shared();
    auto& bus = SocialBus::shared();
    const auto& longLine = SocialQARun::longLine();
    return {
        {.name = "원격 오늘 한마디 보내기",
         .wait = 5,
         .run = [&bus] { bus.setTodayLine("QA 원격 한마디", wallNow()); },
         .check = [&bus] { return Verdict(bus.todayLine(wallNow()) == "QA 원격 한마디"); }},
        {.name = "원격 퇴근한 척 → 퇴근 받기",
         .wait = 30,
         .check = [] {
             // The second copy sets pretendOff, yet the event expected here says off: the others
             // are told the plain status, not that it is pretended.
             auto off = event(MeetEvent::Kind::status);
             off.status = OfficeStatus::off;
             return passOrWait(heard(off));
         }},
        {.name = "원격 운세 다시 뽑기 받기 (note)",
         .wait = 30,
         .check = [] {
             // The second copy redraws its fortune until today's draw is 1, and its shared note
             // has to bring that same number. A note with another number keeps the step waiting.
             const auto note = firstNote();
             return passOrWait(note && note->fortune == 1);
         }},
        {.name = "원격 낙서 쪽지 보내기",
         .wait = 5,
         .check = [] { return Verdict(DoodleCenter::shared().send(SocialQARun::doodle(), DoodleTarget::meet())); }},
        {.name = "원격 🎉 받기",
         .wait = 60,
         .check = [] {
             auto party = event(MeetEvent::Kind::emote);
             party.text = "🎉";
             return passOrWait(heard(party));
         }},
        {.name = "원격 친구 상주에 B 캐릭터 (hello 모습)",
         .wait = 30,
         .check = [] { return passOrWait(seat("QA맥B") != nullptr); }},
        {.name = "원격 입력 중 보내기 (8초)",
         .wait = 12,
         .check = [typingStart, &meet] {
             // Repeated on each poll, so the typing signal is renewed for as long as the step
             // lasts.
             meet.typed();
             const double now = SocialQARun::now();
             // The clock starts at the first poll, not when the steps are built. With a first poll
             // at 100.0, the first poll at or after 108.0 passes.
             if (!*typingStart) *typingStart = now;
             return passOrWait(now - **typingStart >= kTypingSeconds);
         }},
        {.name = "원격 200자 3줄 한마디 → 보냄",
         .wait = 20,
         .run = [&meet, &longLine] { meet.sendLine(longLine, std::nullopt); },
         .check = [&longLine] { return sent(longLine); }},
        {.name = "원격 같은 ID로 다시 보내기 → 보냄",
         .wait = 20,
         .run = resendLongLine,
         .check = [&longLine]() -> Verdict {
             // Any count but 1 fails at once instead of waiting: 2 means the resend made an entry
             // of its own, 0 that the line is gone.
             if (ownEntries(longLine) != 1) return false;
             return sent(longLine);
         }},
        {.name = "원격 끝 표시 보내기",
         .wait = 25,
         .run =
             [] {
                 // The callback holds its own handle, which keeps the handle alive after this run
                 // function has returned.
                 auto later = std::make_shared<platform::Cancellable>();
                 *later = platform::MainQueue::shared().after(kEndMarkerDelay, [later] {
                     // The marker goes out after the long line and its repeat. The second copy
                     // judges duplicates only once it has this text, so both scripts must spell it
                     // alike.
                     RemoteMeet::shared().sendLine("QA 끝", std::nullopt);
                 });
             },
         .check = [] { return sent("QA 끝"); }},
        {.name = "원격 그룹 뽑기 보내기", .wait = 5, .check = drawItems},
        {.name = "원격 투척물 5개 → B", .wait = 10, .check = throwAtB},
        {.name = "원격 B 기절 별 보임 (KO 동기화)",
         .wait = 40,
         .check = []() -> Verdict {
             // The seat is looked up again on each poll, since it may appear late or be hidden.
             // The line is printed only when the knockout is showing on it.
             const auto b = seat("QA맥B");
             if (!b || !b->koUntil.get()) return undecided;
             SocialQALines::say("shot remote-ko");
             return true;
         }},
    };
}

// The receiving side of firstSteps, and the sending side where that one waits.
SocialQASteps secondSteps() {
    auto& bus = SocialBus::shared();
    const auto& longLine = SocialQARun::longLine();
    return {
        {.name = "원격 오늘 한마디 받기 (note)",
         .wait = 30,
         .check = [] {
             // The line comes inside the member's note, so an older note without it counts as not
             // yet arrived.
             const auto note = firstNote();
             return passOrWait(note && note->line == "QA 원격 한마디");
         }},
        {.name = "원격 퇴근한 척 보내기",
         .wait = 5,
         .run =
             [&bus] {
                 // Automatic status goes off first, as it could otherwise replace the pretended
                 // status before the check or the other copy sees it.
                 OfficeCenter::shared().autoSet = false;
                 bus.myStatus.set(OfficeStatus::pretendOff);
             },
         .check = [&bus] { return Verdict(bus.myStatus.get() == OfficeStatus::pretendOff); }},
        {.name = "원격 운세 다시 뽑기 보내기",
         .wait = 5,
         .run =
             [&bus] {
                 // The teller's callback shares the note again, which is how the new draw reaches
                 // the first copy's fortune step.
                 Fortune::show(true, true, wallNow(),
                               Fortune::Teller{AppDefaults::store(), SpeechBubbleCenter::shared(),
                                               [&bus] { bus.shareNote(); }, {}});
             },
         .check = [] { return Verdict(Fortune::today(wallNow(), *AppDefaults::store()).draw == 1); }},
        {.name = "원격 낙서 쪽지 받기·5초 뒤 사라짐",
         .wait = 60,
         .check = doodleCheck([] {
             // Only the arrival is tested here, against the same sample doodle the first copy
             // sends; doodleCheck is given this test as its starting point.
             auto drawing = event(MeetEvent::Kind::doodle);
             drawing.doodle = SocialQARun::doodle();
             return heard(drawing);
         })},
        {.name = "원격 🎉 보내기",
         .wait = 5,
         .run = [] { RemoteMeet::shared().sendEmote("🎉"); },
         .check = [] { return Verdict(ownLine("🎉")); }},
        {.name = "원격 친구 상주에 A 캐릭터 (hello 모습)",
         .wait = 30,
         .check = [] { return passOrWait(seat("QA맥A") != nullptr); }},
        {.name = "원격 입력 중 받기",
         .wait = 60,
         .check = [] { return passOrWait(RemoteMeet::shared().heardTyping() >= 1); }},
        {.name = "원격 200자 3줄 말풍선 받기 (머리 위)",
         .wait = 60,
         .check = [&longLine]() -> Verdict {
             // Waits until the seat speaks the whole long line, then decides in that same poll: a
             // bubble that is missing or hidden at that moment fails the step.
             const auto member = seat("QA맥A");
             if (!member || member->talk.line != longLine) return undecided;
             SocialQALines::say("shot remote-bubble");
             return member->bubble && member->bubble->isVisible();
         }},
        {.name = "원격 같은 ID 한마디는 한 번만",
         .wait = 60,
         .check = [&longLine]() -> Verdict {
             // Without the marker a count of 1 proves nothing, as the repeat could still be on its
             // way. After it, 1 passes, while 0 or 2 fails.
             if (othersEntries("QA 끝") == 0) return undecided;
             return othersEntries(longLine) == 1;
         }},
        {.name = "원격 그룹 뽑기 받기", .wait = 40, .check = drawReceived},
        {.name = "원격 투척물 맞고 기절 → ko 보냄",
         .wait = 40,
         .check = [] { return passOrWait(ownLine(tessel::L("\U0001F4AB 기절했어요"))); }},
    };
}

}  // namespace

// Both copies begin with the same two steps, so neither sends anything from its own script before
// the room is live and the other's hello has been heard.
SocialQASteps SocialQARun::meetSteps(bool first) {
    SocialQASteps steps{
        {.name = "원격 모임 연결 (2명)",
         .wait = 60,
         .check = [] {
             // The count must be exactly 2; with a third member in the room the step keeps
             // waiting.
             const auto phase = RemoteMeet::shared().phase.get();
             return passOrWait(phase.kind == MeetPhase::Kind::live && phase.members == 2);
         }},
        {.name = "원격 모임 들어옴 받기", .wait = 30, .check = [] { return passOrWait(heard(event(MeetEvent::Kind::hello))); }},
    };
    auto rest = first ? firstSteps() : secondSteps();
    std::ranges::move(rest, std::back_inserter(steps));
    return steps;
}

}  // namespace kettlemoor
