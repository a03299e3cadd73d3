/*
 * Builds the card from the sponsor center's current state each time body() runs: rows() makes the
 * controls, grid() lays out one giftTile() per gift, and body() joins them with the header, the
 * caption and the counters. Settings go back by copying the whole state, changing one field and
 * passing the copy to setState(), so the other fields survive. Stopping and showing are direct
 * calls on the center. Texts and disabled flags are fixed while building, whereas the header's
 * switch and the frequency picker read the center again whenever they are asked.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/SponsorFriendCard.hpp"

#include <algorithm>

#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::sponsor;
constexpr std::size_t kTilesPerLine = 4;

}  // namespace

SponsorFriendCard::SponsorFriendCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

// Compares the stored day with today's text, so a stop lapses by itself: once services_.today()
// returns another day the two differ, and nothing has to clear stoppedDay. Both texts must
// therefore keep the same form.
bool SponsorFriendCard::stoppedToday() const {
    // The function is tested first because calling an empty std::function throws; without one, the
    // card counts as not stopped.
    return services_.today && services_.sponsor.state().stoppedDay == services_.today();
}

// An empty next equals no gift, so once no gift is due, every locked tile falls to the second
// text. Otherwise only the tile whose gift equals next gets the first one.
std::string SponsorFriendCard::lockedName(SponsorGift gift, std::optional<SponsorGift> next) {
    return next == gift ? L("다음 선물") : L("잠겨 있어요");
}

// Changes the switch alone. The day of a stop stays in the state, so switching off and on again on
// the same day does not lift it.
void SponsorFriendCard::setOn(bool on) {
    SponsorState state = services_.sponsor.state();
    state.on = on;
    services_.sponsor.setState(std::move(state));
}

// Draws both states of a tile through one layout, with open choosing the texts and colours. A
// locked tile gives away neither the gift's label nor its place, and its accessibility label keeps
// them back too; only the faded emoji hints at what it is. The id comes from the raw value, so it
// does not depend on the language or on whether the gift is open.
View SponsorFriendCard::giftTile(SponsorGift gift, const Color& accent) const {
    const double k = kit_.k();
    const bool open = services_.gifts.isOpen(gift);
    // Greyed by fading: the drawing kit has no colour filter.
    View icon = Text(std::string(emoji(gift))).font(Font::system(18 * k));
    // The fade is applied before the overlay, so it affects the emoji alone. With the order
    // reversed, the question mark would fade to 0.22 as well and be hard to read.
    if (!open) {
        icon = icon.opacity(0.22).overlay(Text("?")
                                              .font(Font::system(13 * k, FontWeight::heavy, FontDesign::rounded))
                                              .foregroundColor(Color::secondary));
    }
    const std::string name = open ? label(gift) : lockedName(gift, services_.gifts.next());
    // One shape serves the fill and the border, so their corners stay aligned.
    const Shape shape = RoundedRectangle(10, Corners::continuous);
    // The unlimited width lets the tiles of a line share it, and the frame comes before the
    // background so that the colour fills the whole stretched tile and not just the area behind
    // the text.
    return VStack(2, Alignment::center,
                  {
                      icon,
                      // A long English name takes a second line rather than being cut.
                      Text(name)
                          .font(Font::system(10 * k, FontWeight::semibold))
                          .foregroundColor(open ? Color::primary : Color::secondary)
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(2)
                          .fixedSize(false, true),
                      // A locked tile keeps a blank place line, so open and locked tiles are equally tall;
                      // a long English place ("Rug and widget colors") takes a second line.
                      Text(open ? place(gift) : std::string(" "))
                          .font(Font::system(9 * k))
                          .foregroundColor(Color::secondary)
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(2)
                          .fixedSize(false, true),
                  })
        .padding(Edges::vertical, 6)
        .padding(Edges::horizontal, 3)
        .frame(FrameLimits().maxWidth(infinity))
        .background(shape.fill(open ? accent.opacity(0.18) : Color::primary.opacity(0.05)))
        .overlay(shape.strokeBorder(open ? accent.opacity(0.45) : Color::primary.opacity(0.08), 1))
        .accessibilityElement(false)
        .accessibilityLabel(open ? label(gift) + ", " + place(gift) : L("잠긴 선물"))
        .id("sponsor.gift." + std::string(rawValue(gift)));
}

View SponsorFriendCard::grid() const {
    // The tool may have no tint of its own; the general accent then colours the open tiles.
    const Color accent = kit_.tint(kTool).value_or(Color::accent);
    const auto& gifts = tessel::allCases<SponsorGift>();
    std::vector<View> lines;
    for (std::size_t start = 0; start < gifts.size(); start += kTilesPerLine) {
        std::vector<View> tiles;
        // The upper bound is capped for a last line that is not full: with six gifts, the line
        // starting at 4 takes 4 and 5 instead of reading on to 7.
        for (std::size_t i = start; i < std::min(start + kTilesPerLine, gifts.size()); ++i) {
            tiles.push_back(giftTile(gifts[i], accent));
        }
        lines.push_back(HStack(6, Alignment::center, std::move(tiles)));
    }
    return VStack(6, Alignment::center, std::move(lines));
}

// The handlers capture the center's pointer by value and not this, so they depend on the center
// staying alive but not on the card. The state reference serves only the values needed while
// building.
View SponsorFriendCard::rows() {
    SponsorCenter* sponsor = &services_.sponsor;
    const SponsorState& state = sponsor->state();
    const bool stopped = stoppedToday();

    std::vector<std::pair<std::string, SponsorFrequency>> frequencies;
    // The choices are written out by hand, so a frequency added to the enum does not appear in the
    // picker until it is listed here.
    for (const SponsorFrequency frequency : {SponsorFrequency::sometimes, SponsorFrequency::normal}) {
        frequencies.emplace_back(label(frequency), frequency);
    }

    // The controls follow different rules: the frequency needs the switch on, stopping needs it on
    // and today not yet stopped, and showing now stays enabled even while the switch is off.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("얼마나 자주", Picker<SponsorFrequency>(L("얼마나 자주"),
                                                                      {[sponsor] { return sponsor->state().frequency; },
                                                                       [sponsor](SponsorFrequency frequency) {
                                                                           // The copy is taken when the user chooses, not when
                                                                           // the row is built. A copy from build time would
                                                                           // write back old values over anything changed since,
                                                                           // such as the counters in stats.
                                                                           SponsorState next = sponsor->state();
                                                                           next.frequency = frequency;
                                                                           sponsor->setState(std::move(next));
                                                                       }},
                                                                      std::move(frequencies), PickerStyle::segmented)
                                                  .controlSize(ControlSize::small)
                                                  .fixedSize()
                                                  .disabled(!state.on)
                                                  .id("sponsor.frequency")),
                      kit_.row("오늘", HStack(6, Alignment::center,
                                             {
                                                 Button(stopped ? L("오늘은 쉬어요") : L("오늘은 그만"), [sponsor] { sponsor->stopToday(); })
                                                     .controlSize(ControlSize::small)
                                                     .disabled(!state.on || stopped)
                                                     .id("sponsor.stop"),
                                                 Button(L("지금 보기"), [sponsor] { sponsor->showNow(); })
                                                     .controlSize(ControlSize::small)
                                                     .id("sponsor.now"),
                                             })),
                  });
}

// Unlike a card that folds away, this one builds its rows and tiles even while the switch is off,
// passing state.on to the panel. The header's handlers capture this, so the card must live as long
// as the view it returns. The total in the caption is taken from the enum: three open gifts out of
// eight read 3/8, and a new gift raises the total without a change here.
View SponsorFriendCard::body() {
    const double k = kit_.k();
    const SponsorState& state = services_.sponsor.state();
    const SponsorStats& stats = state.stats;
    return kit_.panel(
        kTool, state.on,
        {
            kit_.header("🎀", "후원 친구", kTool,
                        {[this] { return services_.sponsor.state().on; }, [this](bool on) { setOn(on); }}),
            kit_.tagline("가끔 친구가 천을 덮은 액자를 들고 와요. 열어 보면 제작자 서비스 소개가 나오고 꾸미기 선물이 열려요"),
            rows(),
            grid(),
            Text(L("후원 친구를 보면 하나씩 열려요 (%lld/%lld) · 하루 2개까지", services_.gifts.openCount(),
                   static_cast<int>(tessel::allCases<SponsorGift>().size())))
                .font(Font::system(11 * k))
                .foregroundColor(Color::secondary)
                .fixedSize(false, true)
                .id("sponsor.caption"),
            kit_.row("기록", VStack(2, Alignment::leading,
                                   {
                                       Text(L("보여 준 %lld · 열어 본 %lld · 끝까지 본 %lld · 눌러 본 %lld", stats.offers,
                                              stats.opens, stats.completes, stats.clicks))
                                           .font(Font::system(11 * k))
                                           .monospacedDigit()
                                           .id("sponsor.stats"),
                                       Text(L("이 숫자는 이 컴퓨터에만 있어요")).font(Font::system(10 * k)).foregroundColor(Color::secondary),
                                   })),
            kit_.details("sponsor",
                         {
                             "후원 친구는 제작자가 만든 다른 서비스를 소개해요. 기기 ID나 기록은 밖으로 나가지 않아요. 앱을 켤 때와 하루 한 번 이 사이트에서 서명된 소개 목록만 받아요. 버튼을 누를 때만 그 서비스가 열리고, 제작자의 그 서비스가 IP와 브램블윅에서 왔다는 표시(utm)를 받아요.",
                             "전체 화면, 집중 중, 놀이 중, 화면이 잠겼을 때, 2분 넘게 자리를 비웠을 때, 회의나 화면 공유·녹화 중에는 오지 않아요. 세 번 그냥 보내면 더 드물게 와요.",
                         }),
        });
}

}  // namespace kettlemoor
