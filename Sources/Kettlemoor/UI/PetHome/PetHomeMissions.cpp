/*
 * Builds the missions tab: today's missions with progress and reward, then the growth stages that
 * add an ornament. It is display only, so its methods are const and there are no actions to wire
 * up. The day number in the state picks the missions, and the same day's record supplies their
 * counts and finished marks. The level alone decides which stages look reached.
 */
#include <algorithm>

#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Pet/PetRoomArt.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using tessel::L;
using viewkit::Alignment;
using viewkit::Color;
using viewkit::Font;
using viewkit::FontWeight;
using viewkit::HStack;
using viewkit::Text;
using viewkit::View;
using viewkit::VStack;

namespace {

// The lowest level of each growth stage, in stage order.
constexpr std::int64_t stageLevels[] = {1, 5, 15, 30};

}  // namespace

View PetHomeView::missionsSection() const {
    const PetState& s = state();
    std::vector<View> today{
        HStack(0, Alignment::center,
               {
                   Text(L("오늘의 미션")).font(Font::system(13, FontWeight::semibold)),
                   viewkit::Spacer(),
                   viewkit::when(s.attendStreak >= 1,
                                 HStack(3, Alignment::center,
                                        {viewkit::Symbol("calendar"), Text(L("출석 %lld일째", s.attendStreak))})
                                     .font(Font::system(11))
                                     .foregroundColor(Color::secondary)),
               }),
    };
    // The list follows from the pet's day number, not from the wall clock, so it changes when the
    // state moves to a new day. The raw value gives each row an id that does not depend on its
    // position.
    for (const PetMissionKind kind : missions(s.today.day)) {
        today.push_back(missionRow(kind).id(std::string(rawValue(kind))));
    }
    return VStack(8, Alignment::center,
                  {
                      Panel(std::move(today)),
                      Panel({
                          Text(L("진화")).font(Font::system(13, FontWeight::semibold)),
                          HStack(6, Alignment::center,
                                 {stageCell(PetStage::ribbon), stageCell(PetStage::flowers), stageCell(PetStage::crown)}),
                          Text(L("원래 캐릭터 그림은 그대로, 머리 위에 장식이 더해져요."))
                              .font(Font::system(11))
                              .foregroundColor(Color::secondary),
                      }),
                  });
}

// Finished or not is read from the day's done set, not by comparing the count with the goal. The
// two are separate records, and the tick, the crossed-off title and the dimmed reward follow the
// set.
View PetHomeView::missionRow(PetMissionKind kind) const {
    const PetDay& day = state().today;
    const bool done = day.done.contains(kind);
    const auto counted = day.counts.find(kind);
    // A kind with no entry yet counts as 0, so an untouched mission with a goal of 3 reads 0/3.
    const std::int64_t count = counted == day.counts.end() ? 0 : counted->second;
    View name = Text(title(kind));
    if (done) {
        // A line through the title, as a finished task is crossed off.
        name = Text(title(kind))
                   .foregroundColor(Color::secondary)
                   .overlay(viewkit::Rectangle().fill(Color::secondary).frame(std::nullopt, 1));
    }
    // The count shown is capped at the goal: 5 of 3 reads 3/3, although the day's record keeps the
    // 5.
    const View row = HStack(6, Alignment::center,
                  {
                      done ? viewkit::Symbol("checkmark.circle.fill").foregroundColor(Color::green)
                           : viewkit::Symbol("circle").foregroundColor(Color::secondary),
                      name,
                      viewkit::Spacer(),
                      Text(L("%lld/%lld", std::min(count, goal(kind)), goal(kind)))
                          .monospacedDigit()
                          .foregroundColor(Color::secondary),
                      Text(L("+%lld", reward(kind)))
                          .monospacedDigit()
                          .foregroundColor(done ? Color::secondary : Color::warn)
                          .frame(30, std::nullopt, Alignment::trailing),
                  })
        .font(Font::system(12))
        .accessibilityElement(true);
    // A mission this computer cannot do says so instead of waiting forever.
    if (done || kind != PetMissionKind::speedTest || !SpeedTest::unavailable(SpeedTest::Tool::standard())) return row;
    // Just an unfinished speed test without its tool gets this far. The row stays as it is, and
    // the explanation goes below it and may wrap.
    return VStack(2, Alignment::leading,
                  {row, Text(L("이 컴퓨터에는 speedtest-cli가 없어서 지금은 할 수 없어요."))
                            .font(Font::system(11))
                            .foregroundColor(Color::secondary)
                            .fixedSize(false, true)});
}

// A stage not yet reached is still shown, with faded art and regular grey text, so the user sees
// what comes next and at which level.
View PetHomeView::stageCell(PetStage stage) const {
    // The comparison relies on the stages being declared in growth order: a pet at a later stage
    // has reached the earlier ones too.
    const bool reached = petStage(state().level) >= stage;
    View art;
    // A stage without an accessory leaves art as an empty view, and the cell shows its text alone.
    if (const auto canvas = PetRoomArt::accessory(stage)) {
        const tessel::RGBAImage image = PetRoomArt::image(*canvas);
        // Drawn at twice its size without interpolation, so the pixels keep hard edges: 12 by 7
        // becomes 24 by 14. The outer frame then gives the art a height of 16, which keeps the
        // captions of the cells on one line.
        art = View(viewkit::Image(image.width, image.height, image.bytes)
                       .interpolation(viewkit::Interpolation::none)
                       .resizable())
                  .frame(image.width * 2.0, image.height * 2.0)
                  .frame(std::nullopt, 16)
                  .opacity(reached ? 1 : 0.35);
    }
    // The stage's numeric value is the index, so a stage added or moved in the enum needs the same
    // change in stageLevels. A value past its four entries would read outside the array.
    const std::int64_t level = stageLevels[static_cast<std::size_t>(stage)];
    return VStack(4, Alignment::center,
                  {
                      art,
                      Text(L("Lv %lld %@", level, title(stage)))
                          .font(Font::system(11, reached ? FontWeight::semibold : FontWeight::regular))
                          .foregroundColor(reached ? Color::primary : Color::secondary),
                  })
        .frame(viewkit::FrameLimits().maxWidth(viewkit::infinity))
        .accessibilityElement(true)
        .accessibilityValue(reached ? L("얻음") : L("아직"));
}

}  // namespace kettlemoor
