/*
 * Builds a fixed set of sample approval cards and draws them, stacked, into one picture per
 * appearance. Each row of a table becomes a frozen card, which is wrapped in a card view under its
 * caption before the finished stack is handed to the snapshot code. A single `now` runs through
 * the whole path, so creation time, expiry and the moment of drawing agree. The row labels are
 * more than captions: the sheet also uses them to decide which card counts down and which can be
 * undone.
 */
#include "Kettlemoor/UI/Agent/AgentQA.hpp"

#include <ctime>

#include "Kettlemoor/Agent/Shop/ShopSummary.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/Uuid.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::AgentQA {
namespace {

using namespace viewkit;
using std::chrono::hours;
using std::chrono::seconds;

constexpr double kWidth = 380;

// Moves 24 hours ahead, then overwrites the local clock fields. With `now` at 6 October 22:30 the
// result is 7 October 15:00:00, whatever the hour of the run.
AgentDate tomorrowAtThree(AgentDate now) {
    const std::time_t next = std::chrono::system_clock::to_time_t(now + hours(24));
    std::tm local{};
    localtime_r(&next, &local);
    local.tm_hour = 15;
    local.tm_min = 0;
    local.tm_sec = 0;
    // A negative value makes mktime work out whether summer time applies at 15:00 itself. The flag
    // left by localtime_r belongs to the hour before the change and could shift the result by an
    // hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

MailDraft meetingMail(std::vector<Recipient> to) {
    return {std::nullopt, std::move(to), {}, "내일 회의 시간 변경 안내",
            "김부장님, 안녕하세요.\n내일 회의는 오전 10시로 옮겨졌습니다.\n감사합니다."};
}

// One row of the sample table. The fields with defaults come last, so a plain row can stop after
// its tier, while a row that needs a later field must spell out the ones before it: "blocked"
// writes its reviewer, state and empty reasons just to reach its concerns.
struct Entry {
    std::string label;
    AgentAction action;
    Tier tier;
    bool needsReview = false;
    std::optional<std::string> reviewer = std::nullopt;
    CardState state = {CardState::Proposed{}};
    std::vector<std::string> reasons = {};
    std::vector<std::string> concerns = {};
};

// Fills a card from a row without going through a store. Id and times are made here; everything
// else is taken over from the row.
FrozenAction frozen(const Entry& entry, AgentDate now) {
    FrozenAction card;
    card.id = platform::newUUID();
    card.action = entry.action;
    card.origin = Origin::chat;
    card.decision = {entry.tier, entry.needsReview, entry.reasons};
    card.concerns = entry.concerns;
    card.reviewer = entry.reviewer;
    card.createdAt = now;
    // Counted from the same `now` as createdAt, so a sheet drawn at that moment shows the card
    // with its whole lifetime left. The cast drops any fraction of a second.
    card.expiresAt = now + seconds(static_cast<long>(FrozenAction::chatLifetime));
    // The hash is taken from the same action that was put in the card, so the two agree. If a
    // sample's action is changed after this point, the hash has to be made again.
    card.sha256 = FrozenAction::hash(entry.action);
    card.state = entry.state;
    return card;
}

}  // namespace

std::vector<Sample> samples(AgentDate now) {
    const AgentDate three = tomorrowAtThree(now);
    const std::string matches = "내용이 부탁과 맞아요";
    const MailDraft draftA = meetingMail({{"김부장", "boss@example.com", Provenance::contact}});
    const MailDraft draftB = meetingMail({{std::nullopt, "pay-help@secure-pay.example", Provenance::untrusted}});
    const EventDraft dentist{"치과", three, three + seconds(3600), "강남역", std::nullopt, true};
    // The finished event is the same appointment without its place, so the sheet shows an event
    // card both with and without a location.
    EventDraft dentistHere = dentist;
    dentistHere.location.reset();
    const FlightQuery jeju{"GMP", "CJU", now + hours(24 * 30), now + hours(24 * 33), 2, "대한항공"};

    // Row order is the order on the sheet. Labels must stay distinct because they become view ids,
    // and "sending" and "done" are also compared by name in sheet(). Dates held in drafts follow
    // `now`, but the result text of "done" is fixed and keeps its 6 October whenever the pictures
    // are made.
    const std::vector<Entry> entries{
        {"mail", {AgentAction::MailSend{draftA}}, Tier::confirm, true, matches},
        {"sending", {AgentAction::MailSend{draftA}}, Tier::confirm, true, matches, {CardState::Approved{}}},
        {"untrusted", {AgentAction::MailSend{draftB}}, Tier::confirm, true, "사용자가 말하지 않은 주소로 보내려 해요",
         {CardState::Proposed{}}, {"reviewer-block"}},
        {"event", {AgentAction::EventAdd{dentist}}, Tier::confirm},
        {"flight", {AgentAction::FlightSearch{jeju}}, Tier::prepareOnly},
        {"shop", {AgentAction::ShopSearch{"하기스 네이처메이드 4단계", std::nullopt}}, Tier::auto_, false, std::nullopt,
         {CardState::Done{ShopSummary::lines({{"하기스 네이처메이드 4단계 4팩", 89900, "쿠팡", std::nullopt, "1"},
                                              {"하기스 네이처메이드 4단계 3팩", 71200, "G마켓", std::nullopt, "2"}}),
                          std::nullopt}}},
        {"goal", {AgentAction::GoalCreate{{"에어팟 프로 가격 지켜보기", PriceWatch{"에어팟 프로 2", 280000, std::nullopt}, 180}}},
         Tier::confirm},
        {"watch",
         {AgentAction::GoalCreate{{"제주 항공권 지켜보기", AgentGoal{"12월 김포-제주 왕복 10만 원 아래 항공권 찾기"}, 360}}},
         Tier::confirm},
        {"text", {AgentAction::MessageSend{{{"엄마", "010-1234-5678", Provenance::contact}}, "오늘 저녁 7시쯤 도착해요"}},
         Tier::confirm, true, matches},
        {"blocked",
         {AgentAction::MailSend{{std::nullopt, {{"엄마", "mom@example.com", Provenance::contact}}, {}, "인증번호",
                                 "인증번호는 482913이에요"}}},
         Tier::blocked, false, std::nullopt, {CardState::Proposed{}}, {}, {"인증번호처럼 보이는 숫자는 보낼 수 없어요"}},
        {"done", {AgentAction::EventAdd{dentistHere}}, Tier::confirm, false, std::nullopt,
         {CardState::Done{"10월 6일 (화) 오후 3:00~4:00 '치과'를 AI 비서 캘린더에 넣었어요", "e7f3a2"}}},
    };

    std::vector<Sample> list;
    for (const auto& entry : entries) list.push_back({entry.label, frozen(entry, now)});
    return list;
}

View sheet(const std::vector<Sample>& samples, AgentDate now) {
    std::vector<View> stack;
    for (const auto& sample : samples) {
        // Only "sending" is drawn counting down and only "done" as undoable, so renaming either
        // row silently loses that look. The four empty callbacks are approve, cancel, undo and
        // retype. The last one has to be given explicitly, since leaving it out would select the
        // default that opens the user's browser.
        const AgentCardView card(sample.card, sample.label == "sending", sample.label == "done", {}, {}, {}, {},
                                 [](const std::string&) {});
        stack.push_back(VStack(3, Alignment::leading,
                               {
                                   Text(sample.label).font(Font::system(9)).foregroundColor(Color::secondary),
                                   card.body(now),
                               })
                            .id(sample.label));
    }
    // The padding goes on before the frame, so it comes out of the fixed width: 380 less 14 on
    // each side leaves 352 points for the cards.
    return VStack(10, Alignment::leading, std::move(stack))
        .padding(14)
        .frame(kWidth, std::nullopt)
        .background(Color::windowBackground);
}

void render(const std::filesystem::path& folder) {
    // Read once and used for both making and drawing the cards. Two readings could differ and make
    // the expiry lines depend on how long the setup took.
    const AgentDate now = std::chrono::system_clock::now();
    const View view = sheet(samples(now), now);
    // The view is built once and reused, so the pictures differ only in appearance. Each file name
    // takes its ending from the appearance's word.
    for (const auto& appearance : DashboardRenderRun::appearances)
        DashboardSnapshot::snapshot(view, appearance.name, folder / ("agent-cards-" + std::string(appearance.word) + ".png"));
}

}  // namespace kettlemoor::AgentQA
