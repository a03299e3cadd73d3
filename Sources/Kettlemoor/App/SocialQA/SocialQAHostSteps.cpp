// The host copy's script: shows the pairing code, then checks one feature after another that
// what the joiner sends arrives and shows, and sends its own part of each exchange.

#include <algorithm>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

namespace {

using namespace SocialQAKit;

// The joiner's script throws this many times in one step (kThrows there), so every throw has to be
// counted as a hit for the step to pass.
constexpr std::int64_t kHitsToStun = 5;

std::optional<FriendNote> noteOf(const SocialFriend& buddy) {
    const auto& notes = SocialBus::shared().notes.get();
    const auto found = notes.find(buddy.id);
    if (found == notes.end()) return std::nullopt;
    return found->second;
}

// The profile card of the friend once its note and the fortune chat have arrived.
Verdict profileCard(const SocialFriend& buddy) {
    const auto card = SocialBus::shared().card(buddy.id);
    const auto fortune = SocialQARun::record().firstChat("qa-fortune ");
    // The card, its note and the chat come separately, so the check waits until it has them all
    // before it judges any of them.
    if (!card || !card->note || !fortune) return undecided;
    FriendCardPanel::show(*card);
    SocialQALines::say("shot profile-card");
    const auto& note = *card->note;
    // The reading is worked out again here from the day and draw number in the note. Its headline
    // must equal the one the friend sent by chat, which shows that both copies get the same
    // fortune from the same numbers.
    const auto reading = Fortune::reading(note.day, static_cast<int>(note.fortune));
    // The friend chose pretendOff on its side; what has to show here is plain off.
    return card->name == buddy.nickname && card->status == OfficeStatus::off && note.day == WorkHours::day(wallNow()) &&
           note.line == "QA 한마디" && note.lunch.has_value() && *fortune == "qa-fortune " + reading.headline;
}

// The friend's draw arrived intact when its winner is the one the friend's chat names.
Verdict sameDraw() {
    // The joiner starts the draw before it sends this chat, so the chat serves as the signal that
    // the draw should already be in the book.
    const auto chat = SocialQARun::record().lastChat("qa-draw ");
    if (!chat) return undecided;
    const auto& records = GroupDraw::shared().book().records;
    // Newest first, skipping the draws this copy started itself, which carry the sender "me".
    const auto found =
        std::find_if(records.rbegin(), records.rend(), [](const DrawRecord& r) { return r.sender != "me"; });
    // A failure, not a wait: the chat is here but no friend's draw is.
    if (found == records.rend()) return false;
    const auto text = SocialQAChecks::drawn(*found);
    SocialQALines::say("drawn " + text);
    return *chat == "qa-draw " + text;
}

// Looks at the chair twice: in the look the friend sent, and in the seat the room shows for it,
// resolved through the catalog. Any missing piece gives false, which untilFriend turns into more
// waiting.
bool sitsOnFreeChair(const SocialFriend& buddy) {
    const auto* free = SocialQARun::freeChair();
    if (!free || buddy.look.seat != free->id) return false;
    const auto seat = FriendRoom::shared().seat(buddy.id);
    if (!seat) return false;
    const auto* chair = ChairCatalog::chair(seat->look.seat);
    return chair && chair->id == free->id;
}

}  // namespace

// The steps mirror those of joinSteps and their order matters. The record gathers over the whole
// run, so later steps count on top of what earlier ones received, as the emote steps do with three
// and then six.
SocialQASteps SocialQARun::hostSteps() {
    auto& bus = SocialBus::shared();
    auto& record = SocialQARun::record();
    // Sends nothing when there is no friend, and drops the result of the chat; the step's own
    // check has to notice a message that had no effect.
    const auto sendChat = [&bus](const std::string& text) {
        if (const auto buddy = SocialQARun::buddy()) bus.chat(text, buddy->id);
    };
    return {
        {.name = "페어링 (host)", .wait = 150, .check = [] { return passOrWait(SocialQARun::friendOnline()); }},
        {.name = "채팅 받기", .wait = 20, .check = [&record] { return passOrWait(record.chatted("QA 안녕")); }},
        {.name = "채팅 보내기",
         .wait = 5,
         .check = withFriend([&bus](const SocialFriend& buddy) -> Verdict { return bus.chat("QA 반가워", buddy.id); })},
        {.name = "상태 받기 (식사)",
         .wait = 20,
         .check = untilFriend([](const SocialFriend& buddy) { return buddy.status == OfficeStatus::meal; })},
        {.name = "상태 보내기 (회의)",
         .wait = 5,
         .run =
             [&bus] {
                 // Turned off before the status is set, so that the automatic status does not
                 // replace the meeting the joiner waits for.
                 OfficeCenter::shared().autoSet = false;
                 bus.myStatus.set(OfficeStatus::meeting);
             },
         .check = [&bus] { return Verdict(bus.myStatus.get() == OfficeStatus::meeting); }},
        {.name = "가상 오피스 상태판",
         .wait = 10,
         .run =
             [] {
                 OfficeCenter::shared().show();
                 SocialQALines::say("shot office");
             },
         .check = withFriend([](const SocialFriend& buddy) -> Verdict {
             // Needs the board to be on and the friend still at its meal, the status received two
             // steps earlier.
             return passOrWait(OfficeCenter::shared().on.get() && buddy.status == OfficeStatus::meal);
         })},
        {.name = "친구 상주 (작업 표시줄 위)",
         .wait = 10,
         .check = untilFriend([](const SocialFriend& buddy) { return FriendRoom::shared().seat(buddy.id) != nullptr; })},
        {.name = "다같이 뽀뽀·똥·던지기 받기",
         .wait = 30,
         .check = [&record]() -> Verdict {
             // The joiner sends kiss, poop and toss in three steps of its own, so the order of
             // arrival is checked as well. A wrong order fails at once, as later emotes cannot
             // mend it.
             const auto& got = record.emotes;
             if (got.size() < 3) return undecided;
             return got[0] == EmoteKind::kiss && got[1] == EmoteKind::poop && got[2] == EmoteKind::toss;
         }},
        {.name = "다같이 뽀뽀 보내기",
         .wait = 10,
         .check = [] { return passOrWait(FriendRoom::shared().sendAll(EmoteKind::kiss)); }},
        {.name = "받는 쪽 rate limit (몰아 보낸 6개 중 3개)",
         .wait = 40,
         .check = [&record]() -> Verdict {
             // Three emotes are left from the earlier step. Once more have come, the check waits
             // until over 2 s have passed since the last, so that a straggler is still counted.
             if (record.emotes.size() <= 3 || SocialQARun::now() - record.lastEmote <= 2) return undecided;
             // Three from before and three of the burst of six: 3 + 3 = 6 passes, while a fourth
             // let through would make 7 and fail.
             return record.emotes.size() == 6;
         }},
        {.name = "모임 정원 2명 꽉 참 축하",
         .wait = 10,
         .run = [&bus] { bus.defaults().set(OfficeCenter::capacityKey, std::int64_t{2}); },
         .check = [&bus]() -> Verdict {
             const OfficeCenter& office = OfficeCenter::shared();
             // Waits for the capacity of 2 written by this step's run and for the celebration to
             // start.
             if (office.capacity() != 2 || !office.celebrating.get()) return undecided;
             SocialQALines::say("shot office-full");
             return !bus.friends.get().empty();
         }},
        {.name = "오늘 한마디 받기",
         .wait = 20,
         .check = untilFriend([](const SocialFriend& buddy) {
             const auto note = noteOf(buddy);
             return note && note->line == "QA 한마디";
         })},
        {.name = "퇴근한 척 → 친구에겐 퇴근",
         .wait = 20,
         .check = untilFriend([](const SocialFriend& buddy) { return buddy.status == OfficeStatus::off; })},
        {.name = "운세 다시 뽑기·점심 공유 받기",
         .wait = 20,
         .check = untilFriend([&record](const SocialFriend& buddy) {
             const auto note = noteOf(buddy);
             // The fortune number 1 stands for one redraw. The lunch must agree on both ways it
             // travels, in the note and in the chat, and the joiner sends that chat with a delay,
             // so this may hold only after several calls.
             return note && note->fortune == 1 && note->lunch && record.chatted("qa-lunch " + *note->lunch);
         })},
        {.name = "프로필 카드 데이터", .wait = 20, .check = withFriend(profileCard)},
        {.name = "낙서 쪽지 받기·5초 뒤 사라짐",
         .wait = 30,
         .run = [sendChat] { sendChat("qa-go doodle"); },
         .check = doodleCheck([&record] { return record.doodles > 0; })},
        {.name = "낙서 쪽지 보내기",
         .wait = 5,
         .check = withFriend([](const SocialFriend& buddy) -> Verdict {
             // The verdict is the result of the send itself, so a refused doodle fails the step
             // without another try.
             return DoodleCenter::shared().send(SocialQARun::doodle(), DoodleTarget::toFriend(buddy.id));
         })},
        {.name = "투척물 5번 맞기 → 기절 알림",
         .wait = 40,
         .check = [&record] { return passOrWait(record.hits >= kHitsToStun); }},
        {.name = "그룹 뽑기 같은 결과", .wait = 30, .check = sameDraw},
        SocialQARun::hostPhotoStep(),
        {.name = "의자 동기화 (친구가 앉음)", .wait = 30, .check = untilFriend(sitsOnFreeChair)},
    };
}

}  // namespace kettlemoor
