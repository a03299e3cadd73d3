// UI/Office holds the lunch lever and sticky note views.
#include "Kettlemoor/UI/Office/LunchLeverView.hpp"

#include <random>
#include <string>

#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

const Color kReelFace = Color::dynamic(Color::hex("#FFF8E7"), Color::hex("#2B2620"));
const Color kReelEdge = Color::dynamic(Color::hex("#E0A458"), Color::hex("#B07A3A"));
const Color kKnob = Color::dynamic(Color::hex("#E5484D"), Color::hex("#FF6369"));

// Two 32-bit draws fill the 64 bits: 1 and then 2 would give 0x0000000100000002. The cast has to
// come before the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t freshSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

// The separator goes in only once there is text before it: "a" and "b" give "a · b", and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " · ") + part;
    return out;
}

}  // namespace

// A preset fills the reel from the start without emitting changed.
LunchLeverView::LunchLeverView(Lunch& lunch, std::optional<LunchPick> preset)
    : lunch_(lunch), shown_(std::move(preset)), generator_(freshSeed()) {}

void LunchLeverView::pull() {
    const auto draw = lunch_.pull(platform::SystemClock::shared().now(), generator_);
    // With nothing drawn, an earlier pick stays on the reel and no rebuild is asked for.
    if (!draw) return;
    // Set before the signal, because the host rebuilds from shown_.
    shown_ = draw->pick;
    changed.emit();
}

View LunchLeverView::reel() const {
    View face = shown_ ? VStack(4, {Text(label(shown_->menu.category)).font(Font::system(11)).foregroundColor(Color::secondary),
                                    Text(LunchMenu::shownName(shown_->menu.name)).font(Font::system(22, FontWeight::bold)).lineLimit(1)})
                       : View(Text("? ? ?").font(Font::system(26, FontWeight::heavy)).foregroundColor(Color::secondary));
    // The fixed frame gives the question marks and a pick the same space, so the lever beside the
    // reel does not shift after a pull.
    return face.padding(Edges::horizontal, 10)
        .frame(220, 88)
        .background(RoundedRectangle(14).fill(kReelFace))
        .overlay(RoundedRectangle(14).strokeBorder(kReelEdge, 3))
        .id("lunch.reel");
}

// The knob sits at the top of its stick before a pull and at the bottom after one.
View LunchLeverView::lever() const {
    // Knob and stick are 22 and 52 high with no gap, 74 together, so either order fits the 88 of
    // the frame, which matches the reel's height.
    const View knob = Circle().fill(kKnob).frame(22, 22);
    const View stick = Capsule().fill(Color::gray).frame(6, 52);
    return VStack(0, shown_ ? std::vector<View>{stick, knob} : std::vector<View>{knob, stick})
        .frame(28, 88)
        .id("lunch.lever");
}

View LunchLeverView::sources() const {
    std::vector<std::string> kinds;
    for (const auto kind : lunch_.kinds()) kinds.push_back(label(kind));
    // An empty list gets a sentence of its own, so neither row ends in a bare colon.
    const std::string mine = lunch_.mine().empty() ? tessel::L("아직 없어요") : joined(lunch_.mine());
    const std::string chosen = kinds.empty() ? tessel::L("고른 종류가 없어요") : joined(kinds);
    return VStack(3, Alignment::leading,
                  {Text(tessel::L("종류") + ": " + chosen).lineLimit(2),
                   Text(tessel::L("내 메뉴") + ": " + mine).lineLimit(2)})
        .font(Font::system(11))
        .foregroundColor(Color::secondary)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

// Reads the pick and the lunch lists anew at each call. The button's action holds this, so the
// object must outlive the views built from it.
View LunchLeverView::body() {
    const std::string caption =
        shown_ ? tessel::L("오늘 점심은 이거예요!") : tessel::L("레버를 당기면 오늘 점심이 나와요");
    return VStack(12, {
                         HStack(6, {Symbol("fork.knife"), Text(tessel::L("점심 뽑기")).font(Font::system(15, FontWeight::semibold)),
                                    Spacer()}),
                         HStack(10, Alignment::center, {reel(), lever()}),
                         Text(caption).font(Font::system(12)),
                         Button(tessel::L("레버 당기기"), [this] { pull(); },
                                ButtonStyles::borderedProminent),
                         Divider(),
                         sources(),
                     })
        .padding(16)
        .frame(width, std::nullopt);
}

}  // namespace kettlemoor
