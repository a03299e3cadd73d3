// UI/QuickAsk holds the quick-ask view and its colours.
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

#include <QGuiApplication>
#include <QPalette>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/ProgramChoice.hpp"
#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Assistant/ChipFlow.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/QuickAsk/QuickAskColors.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Degrees, one per confetti piece: 0 points right, and four of the six fly up while 30 and 150 go
// down to either side. pieceOffset wraps its index at 6, so the table and that number must change
// together.
constexpr double kAngles[] = {-160, -120, -60, -20, 30, 150};

Font rounded(double size, FontWeight weight) { return Font::system(size, weight, FontDesign::rounded); }

// Takes the time from the model's queue clock, not from the system directly, so the greeting's
// hour and the confetti's month follow whatever clock the queue runs on. localtime_r fills the
// caller's own struct instead of a shared one.
std::tm localNow(const FriendQuickAsk& model) {
    const auto seconds = static_cast<std::time_t>(std::floor(model.queue().clock().now()));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

ButtonStyle QuickChipStyle(Color fill, Color ink, double pt, FontWeight weight, bool squish) {
    // Everything is captured by value because the style runs long after this call, at each drawing
    // of the button. Only the shrinking depends on squish; the fade to 0.8 stays as press feedback
    // when motion is off.
    return [=](const View& label, ButtonState state) {
        return label.font(rounded(pt, weight))
            .foregroundColor(ink)
            .padding(Edges::horizontal, 10)
            .padding(Edges::vertical, 6)
            .background(Capsule().fill(fill))
            .opacity(state.pressed ? 0.8 : 1)
            .scaleEffect(squish && state.pressed ? 0.94 : 1);
    };
}

// seenTurn_ starts at the model's present turn, so what is already there when the view is made
// isn't replayed. The callbacks capture this, so the view has to stay at its address.
FriendQuickAskView::FriendQuickAskView(FriendQuickAsk& model, MotionStore& store, Services services)
    : model_(model), store_(store), services_(std::move(services)), seenTurn_(model.turn()) {
    // The model announces before it changes: look at the turn once the change is made.
    turns_ = model_.willChange.connect([this] {
        // Several announcements in a row share one queued check.
        if (turnCheck_.pending()) return;
        turnCheck_ = model_.queue().after(0, [this] {
            // The model also announces changes that leave the turn alone; those must not replay
            // the pop.
            if (model_.turn() == seenTurn_) return;
            seenTurn_ = model_.turn();
            react();
        });
    });
}

FriendQuickAskView::Services FriendQuickAskView::systemServices() {
    return {
        .reduceMotion = [] { return DesktopKit::reduceMotion(); },
        .art = PoseCardArt::current,
        .openTodos = []() -> std::optional<std::string> {
            // GNOME To Do, Planify (by its new and its old id) and Evolution, whose tasks are a
            // view of the same program.
            static const ProgramChoice todos{L("할 일"),
                                             {{"org.gnome.Todo.desktop", "GNOME To Do"},
                                              {"io.github.alainm23.planify.desktop", "Planify"},
                                              {"com.github.alainm23.planner.desktop", "Planify"},
                                              {"org.gnome.Evolution.desktop", "Evolution"}}};
            // An empty result means a program opened; otherwise the text returned is what the
            // to-do button in answer presents to the user.
            if (todos.open(AppOpener::shared())) return std::nullopt;
            return todos.missing();
        },
        .openAssistant =
            [] {
                // Looked up at the click rather than when the services are made, so a handler set
                // later is still found.
                if (const auto& open = CursorBuddy::shared().openAssistant) open();
            },
    };
}

// A missing service counts as motion being allowed.
bool FriendQuickAskView::reduceMotion() const { return services_.reduceMotion && services_.reduceMotion(); }

// Ties view and panel together in both directions: the panel calls body for its content, while
// animate and redraw call back into the panel's host. Each side holds the other by reference, so
// both must live as long as either is used.
void FriendQuickAskView::host(FirstClickHost& panel) {
    // Lightness runs from 0 to 255, so the darker half of the range counts as a dark desktop.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    panel.setContent([this] { return body(); },
                     Environment::forAppearance(dark ? viewkit::Appearance::dark : viewkit::Appearance::light));
    // The model brings new answers and the store brings theme, size and motion settings; a change
    // in either has to redraw the content.
    panel.observe(model_.willChange);
    panel.observe(store_.willChange);
    animate = [&panel](const Animation& animation, const std::function<void()>& change) {
        panel.host().withAnimation(animation, change);
    };
    redraw = [&panel] { panel.host().invalidate(); };
}

View FriendQuickAskView::body() const {
    return EnvironmentReader([this](const Environment& environment) {
        return content(environment.appearance == viewkit::Appearance::dark);
    });
}

View FriendQuickAskView::content(bool dark) const {
    // The order is background, ink, accent.
    const auto hexes = quickAskHexes(store_.quickAskTheme.get(), dark);
    const Color background = Color::hex(hexes[0]), ink = Color::hex(hexes[1]), accent = Color::hex(hexes[2]);
    const QuickAskTextSize size = store_.quickAskTextSize.get();
    const double pt = quickAskPoints(size);
    // Either the system's reduced motion or the still setting turns the press shrinking off.
    const bool squish = !reduceMotion() && store_.quickAskMotion.get() != QuickAskMotion::still;

    // The width is set before the padding, so it's the content's width: at the regular size, 300
    // plus 12 on each side makes a card 324 wide.
    View card = VStack(10, Alignment::leading, {header(ink, accent, pt, dark), chips(ink, accent, pt, squish), more(accent, pt, squish)})
                    .frame(quickAskWidth(size), std::nullopt, Alignment::leading)
                    .padding(12)
                    .background(RoundedRectangle(18, Corners::continuous).fill(background))
                    .overlay(RoundedRectangle(18, Corners::continuous).strokeBorder(Color::white.opacity(dark ? 0.18 : 1), 2.5))
                    .overlay(when(burst_, [this] { return confetti(); }));
    // The negative padding equals the border's 2.5 width and slides the tail up over it, so the
    // fill runs from card to tail without a line between. Change the two together.
    View tail = SpeechBubbleView::Tail().fill(background).frame(14, 7).rotationEffect(180).padding(Edges::top, -2.5);
    // The outer padding leaves room for the shadow, which reaches its radius of 6 plus its offset
    // of 2 below the shape, so 8 in all.
    return VStack(0, Alignment::center, {card, tail})
        .shadow(Color::black.opacity(0.22), 6, 0, 2)
        .padding(8)
        .fixedSize()
        .foregroundColor(ink);
}

View FriendQuickAskView::header(Color ink, Color accent, double pt, bool dark) const {
    const bool showAvatar = store_.quickAskShowAvatar.get();
    std::optional<Avatar> art;
    // The picture is asked for only when the avatar is switched on. If none comes back, the text
    // moves to the edge but keeps the 38 minimum height.
    if (showAvatar && services_.art) art = services_.art(model_.card());

    // These are the start values of the pop, used while popped_ is false. Bouncy starts at 0.92
    // and invisible, still starts as it ends, and other settings only fade in. react flips popped_
    // inside an animation, which carries both values to 1.
    double scale = 1, opacity = 1;
    if (!popped_ && !reduceMotion()) {
        const QuickAskMotion motion = store_.quickAskMotion.get();
        scale = motion == QuickAskMotion::bouncy ? 0.92 : 1;
        opacity = motion == QuickAskMotion::still ? 1 : 0;
    }
    const auto& text = model_.answer();
    View column = VStack(4, Alignment::leading, {text ? answer(*text, ink, accent, pt) : greeting(ink, pt)})
                      .frame(FrameLimits().maxWidth(INFINITY).minHeight(showAvatar ? 38 : 0).alignment(Alignment::leading))
                      .scaleEffect(scale, UnitPoint::leading)
                      .opacity(opacity)
                      .id("quickAsk.text");
    return HStack(9, Alignment::top, {when(art.has_value(), [&] { return avatar(*art, dark); }), column});
}

// The 38 square includes 2 of padding on each side, which leaves 34 for the picture. Art that
// isn't marked smooth is scaled without interpolation, so its pixels keep hard edges.
View FriendQuickAskView::avatar(const Avatar& art, bool dark) const {
    return Image(art.image.width, art.image.height, art.image.bytes)
        .interpolation(art.smooth ? viewkit::Interpolation::smooth : viewkit::Interpolation::none)
        .scaledTo(ContentMode::fit)
        .padding(2)
        .frame(38, 38)
        .background(RoundedRectangle(9, Corners::continuous).fill(Color::white.opacity(dark ? 0.1 : 0.75)))
        .overlay(RoundedRectangle(9, Corners::continuous).strokeBorder(Color::white.opacity(dark ? 0.3 : 1), 2))
        .accessibilityHidden();
}

View FriendQuickAskView::greeting(Color ink, double pt) const {
    const bool polite = model_.polite();
    return VStack(4, Alignment::leading,
                  {
                      Text(FriendQuickAsk::greeting(localNow(model_).tm_hour, polite)).font(rounded(pt, FontWeight::semibold)),
                      Text(polite ? L("AI 없이도 이건 바로 알려 드려요") : L("AI 없이도 이건 바로 알려 줄게"))
                          .font(rounded(pt - 2, FontWeight::regular))
                          .foregroundColor(ink.opacity(0.65)),
                  });
}

View FriendQuickAskView::answer(const std::string& text, Color ink, Color accent, double pt) const {
    std::vector<View> rows{Text(text).font(rounded(pt, FontWeight::regular)).fixedSize(false, true)};
    // A total of 0 draws no bar, so a day without tasks never reads "0/0".
    if (const auto& progress = model_.progress(); progress && progress->total >= 1) {
        // Copied because the reader's function runs later, at layout, when this reference may no
        // longer hold.
        const TodoProgress p = *progress;
        View bar = GeometryReader([p, ink, accent](QSizeF size) {
                       return ZStack(Alignment::leading, {
                                                             Capsule().fill(ink.opacity(0.12)).frame(size.width(), 6),
                                                             Capsule().fill(accent).frame(barFill(p, size.width()), 6),
                                                         });
                   }).frame(std::nullopt, 6);
        rows.push_back(HStack(7, Alignment::center,
                              {
                                  bar,
                                  Text(std::to_string(p.done) + "/" + std::to_string(p.total))
                                      .font(rounded(pt - 2, FontWeight::semibold).monospacedDigit())
                                      .foregroundColor(ink.opacity(0.75)),
                              })
                           .accessibilityElement(false)
                           .accessibilityLabel(L("오늘 할 일"))
                           .accessibilityValue(L("%lld/%lld", p.done, p.total)));
    }
    if (model_.todos()) {
        // The click captures the model and a copy of the service instead of this, so it doesn't
        // depend on the view object.
        FriendQuickAsk* model = &model_;
        auto open = services_.openTodos;
        rows.push_back(Button(Text(L("할 일 보기")).font(rounded(pt - 2, FontWeight::medium)),
                              [model, open] {
                                  // With no service set this counts as opened, and the panel just
                                  // closes.
                                  const auto missing = open ? open() : std::nullopt;
                                  if (!missing) {
                                      model->close();
                                      return;
                                  }
                                  // The message is shown as an answer in the same panel, keeping
                                  // the chip that was last asked marked, or progress when none
                                  // was.
                                  model->present(*missing, model->asked().value_or(FriendQuickAsk::Chip::progress),
                                                 PoseCard::sleepy);
                              },
                              ButtonStyles::borderless)
                           .accentColor(accent)
                           .id("quickAsk.todos"));
    }
    return VStack(4, Alignment::leading, std::move(rows));
}

View FriendQuickAskView::chips(Color ink, Color accent, double pt, bool squish) const {
    std::vector<View> buttons;
    FriendQuickAsk* model = &model_;
    for (const FriendQuickAsk::Chip chip : tessel::allCases<FriendQuickAsk::Chip>()) {
        // Before the first question the optional is empty and equals no chip, so none is
        // highlighted.
        const bool asked = model_.asked() == chip;
        buttons.push_back(Button(Text(FriendQuickAsk::shortText(chip)), [model, chip] { model->ask(chip); },
                                 QuickChipStyle(accent.opacity(asked ? 0.4 : 0.16), ink, pt - 1, FontWeight::medium, squish))
                              .accessibilityLabel(FriendQuickAsk::title(chip))
                              .accessibilitySelected(asked)
                              .id("quickAsk.chip." + std::to_string(static_cast<int>(chip))));
    }
    return ChipFlow{6}(std::move(buttons));
}

View FriendQuickAskView::more(Color accent, double pt, bool squish) const {
    FriendQuickAsk* model = &model_;
    auto open = services_.openAssistant;
    return Button(HStack(4, Alignment::center, {Symbol("sparkles"), Text(L("더 물어보기"))})
                      .frame(FrameLimits().maxWidth(INFINITY)),
                  [model, open] {
                      // The panel closes first, and closes even when no assistant handler is set.
                      model->close();
                      if (open) open();
                  },
                  QuickChipStyle(accent, Color::white, pt - 1, FontWeight::bold, squish))
        .id("quickAsk.more");
}

View FriendQuickAskView::confetti() const {
    // tm_mon counts from 0, so January comes as 0 and is passed on as 1.
    const auto emoji = FriendQuickAsk::confetti(localNow(model_).tm_mon + 1);
    // The full spread is kept for bouncy motion; other settings bring the pieces closer in.
    const double spread = reduceMotion() || store_.quickAskMotion.get() != QuickAskMotion::bouncy ? 0.6 : 1.0;
    std::vector<View> pieces;
    for (int i = 0; i < 6; ++i) {
        // Before the flight all pieces sit small and opaque in the centre; once flying_ is set
        // they are at their ends, full size and invisible. Animating that one flag therefore
        // moves, grows and fades them together.
        const desktop::Point to = flying_ ? pieceOffset(i, spread) : desktop::Point{0, 0};
        // The emoji repeat when there are fewer than six; the list must not be empty, or the
        // modulo divides by zero.
        pieces.push_back(Text(std::string(emoji[static_cast<std::size_t>(i) % emoji.size()]))
                             .font(Font::system(15))
                             .scaleEffect(flying_ ? 1 : 0.4)
                             .opacity(flying_ ? 0 : 1)
                             .offset(to.x, to.y)
                             .id("quickAsk.confetti." + std::to_string(i)));
    }
    return ZStack(Alignment::center, std::move(pieces)).accessibilityHidden();
}

// Even pieces take the far distance and odd ones the near, and the height is flattened to 0.6. For
// i = 1 at spread 1, the angle is -120 and the distance 52, which gives about -26 across and -27
// down, so up and to the left. i must not be negative, as it indexes the table.
desktop::Point FriendQuickAskView::pieceOffset(int i, double spread) {
    const double angle = kAngles[i % 6] * std::numbers::pi / 180;
    const double distance = spread * (i % 2 == 0 ? spreadFar : spreadNear);
    // Down is positive on the card, so the negative angles fly up.
    return {std::cos(angle) * distance, std::sin(angle) * distance * 0.6};
}

double FriendQuickAskView::barFill(const TodoProgress& progress, double width) {
    // Guards the division below.
    if (progress.total <= 0) return 0;
    const double share = static_cast<double>(progress.done) / static_cast<double>(progress.total);
    // At width 200, 3 of 4 gives 150, 5 of 4 is capped at 200, and 0 of 4 still gives 6. As the
    // bar is 6 high, that smallest fill is a round dot.
    return std::max(6.0, std::min(width, width * share));
}

// Without a host the change is applied at once, so the state still reaches its end.
void FriendQuickAskView::run(const Animation& animation, const std::function<void()>& change) {
    if (animate) {
        animate(animation, change);
    } else {
        change();
    }
}

// Plays in three steps: reset to the start look, animate from it on the queue's next turn, then
// clear the burst.
void FriendQuickAskView::react() {
    const QuickAskMotion motion = store_.quickAskMotion.get();
    // Returning before the flags are touched leaves the text as it is; it starts out popped, so it
    // stays visible.
    if (reduceMotion() || motion == QuickAskMotion::still) return;
    popped_ = false;
    flying_ = false;
    // Every card except wave gets the burst. The flag is set before the redraw so that the pieces
    // are already in the centre when they start to fly.
    burst_ = model_.card() != PoseCard::wave;
    if (redraw) redraw();
    // Queued rather than run here, so the start look is set apart from the change that animates
    // away from it. In one step there would be nothing to animate from.
    pop_ = model_.queue().after(0, [this, motion] {
        run(motion == QuickAskMotion::bouncy ? Animation::spring(0.3, 0.7) : Animation::easeOut(0.15),
            [this] { popped_ = true; });
        if (!burst_) return;
        run(Animation::easeOut(0.7), [this] { flying_ = true; });
        // The flight takes 0.7 seconds, so at 0.75 the pieces have faded out before they are
        // removed. flying_ stays true until the next react resets it.
        burstEnd_ = model_.queue().after(0.75, [this] {
            burst_ = false;
            if (redraw) redraw();
        });
    });
}

}  // namespace kettlemoor
