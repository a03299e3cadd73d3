/*
 * Builds the card of the breathing break: a painted scene with the breathing circle and the
 * character on top, and under it the controls for the current stage. body reads the stage and the
 * time from BreathCenter, stage layers the scene and controls picks the block, whose buttons call
 * back into the center. The clock drives the picture unless at_ fixes the time, as render does to
 * write its snapshots.
 */
#include "Kettlemoor/UI/Breath/BreathView.hpp"

#include <limits>
#include <string>

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Breath/BreathPlan.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Breath/BreathArt.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerCheckBox.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr double kSpritePixelSize = 3;
constexpr double kCircleCentreY = 87.4;
// The character's lower edge, counted from the top of the scene. Its offset subtracts the image
// height, so a taller sprite grows upwards.
constexpr double kCharacterBottom = 207;
// Seconds from 1970 to 1 January 2001, where the scenes' clock starts.
constexpr double kSceneEpoch = 978'307'200;

Font rounded(double size, FontWeight weight = FontWeight::regular) {
    return Font::system(size, weight, FontDesign::rounded);
}

// Uses just the first frame of the lying pose, so the character does not move with the clock. With
// no frame or no pixels the scene is shown without it.
View character() {
    const auto cache = BreathView::sprite();
    const auto frames = cache->frames(tessel::DogPose::lying, std::nullopt, 0);
    if (frames.empty() || !frames.front()) return View();
    const PointSize size = cache->imageSize();
    // Drawn at two pixels per point with hard pixel edges.
    const auto pixels = frames.front()->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                               kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
    if (pixels.width <= 0) return View();
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(viewkit::Interpolation::none)
        .resizable()
        .frame(size.width, size.height)
        .offset(BreathView::width / 2 - size.width / 2, kCharacterBottom - size.height)
        .accessibilityHidden();
}

// The circle with its phase and countdown, placed in the scene.
View BreathCircle(double t) {
    const double level = BreathPlan::level(t);
    // r is taken off both offsets below, so the circle grows and shrinks around a fixed centre at
    // half the width and 87.4 down.
    const double r = breathRadius(t);
    return ZStack({
               Circle().fill(Color::white.opacity(0.16 + 0.1 * level)),
               Circle().strokeBorder(Color::white.opacity(0.75), 2),
               VStack(1, Alignment::center,
                      {
                          Text(BreathPlan::breathingIn(t) ? L("들이쉬어요") : L("내쉬어요"))
                              .font(rounded(12, FontWeight::semibold)),
                          Text(std::to_string(BreathPlan::count(t))).font(rounded(20, FontWeight::heavy).monospacedDigit()),
                      })
                   .foregroundColor(Color::white)
                   .fixedSize(),
           })
        .frame(2 * r, 2 * r)
        .offset(BreathView::width / 2 - r, kCircleCentreY - r)
        .accessibilityElement(true);
}

}  // namespace

// Rounds the two top corners and leaves the bottom ones square, because the controls continue the
// card below. The corner itself is the control point of its curve: with top at 22, the first runs
// from 22 points below the corner to 22 points right of it.
Shape UnevenRect(double top) {
    return Shape([top](const QRectF& r) {
        QPainterPath path;
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + top);
        path.quadTo(r.left(), r.top(), r.left() + top, r.top());
        path.lineTo(r.right() - top, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + top);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        return path;
    });
}

// Level 0 gives 11 % of the view's width, 0.5 gives 16 % and 1 gives 21 %.
double breathRadius(double t) { return (0.11 + 0.1 * BreathPlan::level(t)) * BreathView::width; }

BreathView::BreathView(BreathCenter& center, std::optional<double> at) : center_(center), at_(at) {}

// With reduced motion the painted scene stands still, but the circle and its countdown still need
// frames while breathing. BreathPanel runs its frame timer by this answer.
bool BreathView::animates(const BreathStage& stage, bool reduceMotion) {
    if (stage.kind == BreathStage::Kind::idle) return false;
    return !reduceMotion || stage.kind == BreathStage::Kind::breathing;
}

std::shared_ptr<const DogSpriteCache> BreathView::sprite() {
    // Holds the cache for one look. When the settings give a different look, a new cache replaces
    // the old one, which lives on while a caller still holds it. There is no lock, so calls must
    // stay on one thread.
    static std::optional<std::pair<SpriteLook, std::shared_ptr<const DogSpriteCache>>> made;
    SpriteLook look(AppSettings::shared());
    if (made && made->first == look) return made->second;
    auto cache = std::make_shared<const DogSpriteCache>(look, kSpritePixelSize);
    // look is moved away here, so the cache has to be made from it first.
    made.emplace(std::move(look), cache);
    return cache;
}

View BreathView::body() const {
    const BreathStage& current = center_.stage();
    // Stays empty outside the breathing stage, and an empty value leaves the circle out.
    const std::optional<double> since =
        current.kind == BreathStage::Kind::breathing ? std::optional<double>(current.since) : std::nullopt;
    // The live panel redraws on its frame timer (see animates); each redraw reads the clock.
    const View scene = stage(at_.value_or(center_.now()), since, DesktopKit::reduceMotion())
                           .frame(width, sceneHeight)
                           .clipShape(UnevenRect(22));
    // The outer padding of 14 equals BreathPanel's kMargin, which cuts this margin out of the
    // window's input area; change both together.
    return VStack(0, Alignment::center, {scene, controls().padding(12)})
        .frame(width, std::nullopt)
        .background(RoundedRectangle(22, Corners::continuous).fill(Color::windowBackground))
        .overlay(RoundedRectangle(22, Corners::continuous).strokeBorder(Color::primary.opacity(0.12), 1))
        .shadow(Color::black.opacity(0.25), 10, 0, 3)
        .padding(14)
        .fixedSize();
}

View BreathView::stage(double now, std::optional<double> since, bool reduceMotion) const {
    const BreathScene scene = center_.scene();
    // Reduced motion pins the scene to its still picture, while the circle below uses now - since
    // and keeps breathing.
    const double t = reduceMotion ? 0 : now - kSceneEpoch;
    // The closure takes scene and t by value and does not hold this, so it can paint after the
    // view object is gone.
    View art = Canvas([scene, t](QPainter& painter, QSizeF, const Environment&) {
        BreathArt::draw(painter, width, sceneHeight, scene, t);
    });
    // Later children paint over earlier ones, so the character covers the circle where they meet.
    // The top-left alignment matters: both place themselves with offsets from that corner.
    return ZStack(Alignment::topLeading,
                  {
                      art.frame(width, sceneHeight),
                      when(since.has_value(), [&] { return BreathCircle(now - since.value_or(now)); }),
                      character(),
                  })
        .frame(width, sceneHeight, Alignment::topLeading);
}

// ready and idle share one block. The done stage has no button, just its line and the day's count.
View BreathView::controls() const {
    const BreathStage& stage = center_.stage();
    View block;
    switch (stage.kind) {
        case BreathStage::Kind::done:
            block = VStack(6, Alignment::center,
                           {
                               Text(stage.line)
                                   .font(rounded(13, FontWeight::semibold))
                                   .multilineTextAlignment(TextAlignment::center)
                                   .fixedSize(false, true),
                               Text(L("오늘 숨 고르기 %lld번", static_cast<long long>(center_.todayCount())))
                                   .font(rounded(11))
                                   .foregroundColor(Color::secondary),
                           })
                        .frame(FrameLimits().maxWidth(std::numeric_limits<double>::infinity()));
            break;
        case BreathStage::Kind::breathing:
            block = HStack(8, Alignment::center,
                           {
                               Text(L("눈을 감고 원을 따라 숨 쉬어요")).font(rounded(12)).foregroundColor(Color::secondary),
                               Spacer(),
                               Button(L("그만"), [&center = center_] { center.close(); }).controlSize(ControlSize::small),
                           });
            break;
        case BreathStage::Kind::ready:
        case BreathStage::Kind::idle: block = readyControls(); break;
    }
    return block.font(rounded(13));
}

View BreathView::readyControls() const {
    // The closures capture the center and not this, since BreathPanel's BreathView lasts only for
    // one body call. The center must outlive the views.
    BreathCenter& center = center_;
    // An offer gets its own title and button labels; a ready stage without one, and idle, get the
    // plain ones.
    const bool offered = center.stage() == BreathStage::ready(true);
    const std::string title = !offered          ? L("30초 숨 고르기")
                              : center.polite() ? L("집중 끝! 30초 숨 고르기 할래요?")
                                                : L("집중 끝! 30초 숨 고르기 할래?");

    std::vector<View> chips;
    for (const BreathScene scene : allBreathScenes) {
        const bool current = scene == center.scene();
        const Shape capsule(-1, Corners::continuous);
        chips.push_back(Button(Text(label(scene)).font(rounded(11, current ? FontWeight::bold : FontWeight::regular))
                                   .padding(Edges::horizontal, 7)
                                   .padding(Edges::vertical, 4)
                                   .background(capsule.fill(Color::accent.opacity(current ? 0.25 : 0.08))),
                               [&center, scene] { center.setScene(scene); }, ButtonStyles::plain)
                            .accessibilitySelected(current));
    }

    const int today = center.todayCount();
    const std::string soundTitle = L("싱잉볼 소리");
    // Tapping the text does the same as the checkbox. The text is hidden from assistive
    // technology, because the checkbox already carries that title.
    auto flipSound = [&center] { center.setSound(!center.sound()); };
    return VStack(9, Alignment::leading,
                  {
                      Text(title).font(rounded(14, FontWeight::bold)),
                      HStack(5, Alignment::center, std::move(chips)),
                      HStack(8, Alignment::center,
                             {
                                 HStack(5, Alignment::center,
                                        {
                                            CleanerCheckBox(soundTitle, Binding<bool>{[&center] { return center.sound(); },
                                                                                      [&center](bool on) { center.setSound(on); }}),
                                            Text(soundTitle).font(rounded(11)).onTapGesture(flipSound).accessibilityHidden(),
                                        })
                                     .controlSize(ControlSize::small),
                                 Spacer(),
                                 when(today >= 1, [&] {
                                     return Text(L("오늘 %lld번", static_cast<long long>(today)))
                                         .font(rounded(11))
                                         .foregroundColor(Color::secondary);
                                 }),
                             }),
                      HStack(8, Alignment::center,
                             {
                                 Spacer(),
                                 Button(offered ? L("괜찮아요") : L("닫기"), [&center] { center.close(); })
                                     .controlSize(ControlSize::small),
                                 Button(offered ? L("할래요") : L("시작"), [&center] { center.start(); },
                                        ButtonStyles::borderedProminent)
                                     .controlSize(ControlSize::small),
                             }),
                  });
}

// Writes five pictures for each appearance: a breathing one for each of the three scenes, the
// offer and the done stage. A file name is the picture's name, a hyphen and the appearance's word.
void BreathView::render(const std::filesystem::path& folder) {
    // center is built on *store, so store is declared first and destroyed last.
    const auto store = AppDefaults::store();
    BreathCenter center(*store, platform::MainQueue::shared(), BreathCenter::programEnvironment());
    // One fixed time for all pictures. As now also becomes at_, a stage begun at now - 6 shows
    // exactly second 6, however long the rendering takes.
    const double now = center.now();
    const std::pair<BreathScene, double> breaths[] = {
        {BreathScene::dusk, 2}, {BreathScene::lateOffice, 6}, {BreathScene::rainForest, 13}};
    auto write = [&](const std::string& name, const DashboardRenderRun::Appearance& appearance) {
        DashboardSnapshot::snapshot(BreathView(center, now).body(), appearance.name,
                                    folder / (name + "-" + std::string(appearance.word) + ".png"));
    };
    for (const auto& appearance : DashboardRenderRun::appearances) {
        for (const auto& [scene, elapsed] : breaths) {
            center.setScene(scene);
            center.seed(BreathStage::breathing(now - elapsed), 1);
            write("breath-" + std::string(rawValue(scene)), appearance);
        }
        // The loop ends on rainForest, so dusk is set again for the offer and done pictures.
        center.setScene(BreathScene::dusk);
        center.seed(BreathStage::ready(true), 2);
        write("breath-offer", appearance);
        center.seed(BreathStage::done(L("오늘 %lld번째 숨 고르기. 나를 잘 챙기고 있어요!", 3LL)), 3);
        write("breath-done", appearance);
    }
}

}  // namespace kettlemoor
