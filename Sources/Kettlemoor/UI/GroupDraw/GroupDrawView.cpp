/*
 * Builds the panel's view tree from the GroupDraw model on each call of body() and sends the
 * controls' actions back to that model. For the staged record, the plan is derived again from its
 * share, elapsed() supplies the seconds, and picture() turns them into a wheel angle, a ladder
 * fraction or a moment of the lots. Besides an optional frozen time, the view itself keeps only
 * the text being typed and a sprite cache. The controls' closures capture `this`, so the view
 * object must outlive the tree it returns.
 */
#include "Kettlemoor/UI/GroupDraw/GroupDrawView.hpp"

#include <limits>

#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/GroupDraw/FlowItems.hpp"
#include "Kettlemoor/UI/GroupDraw/LadderView.hpp"
#include "Kettlemoor/UI/GroupDraw/LotsView.hpp"
#include "Kettlemoor/UI/GroupDraw/WheelView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double spritePixelSize = 2;

// Only a missing title falls back to the game's label. A title that is present but empty would
// leave nothing after the mark.
std::string gameName(DrawGame game, const std::optional<std::string>& title = std::nullopt) {
    return std::string(mark(game)) + " " + title.value_or(label(game));
}

// The plan must come from this same share, since its winner is used as an index without a range
// check. The result refers into `share` and is valid only as long as that is.
const std::string& winnerOf(const DrawShare& share, const DrawPlan& plan) {
    return share.items[static_cast<std::size_t>(plan.winner)];
}

}  // namespace

GroupDrawView::GroupDrawView(GroupDraw& draw, AppSettings& settings, std::optional<double> at)
    : draw_(draw), settings_(settings), at_(at) {}

// Joins the parts that apply: two nearby friends and a meeting give "근처 친구 2명 · 원격 모임", a meeting
// by itself gives no separator. Sharing with nobody around reads the same as not sharing.
std::string GroupDrawView::audienceText(bool share, const GroupDraw::Audience& audience) {
    const std::string alone = tessel::L("혼자 뽑아요");
    if (!share) return alone;
    std::string text;
    if (!audience.nearby.empty()) text = tessel::L("근처 친구 %lld명", audience.nearby.size());
    if (audience.meet) text += (text.empty() ? "" : " · ") + tessel::L("원격 모임");
    return text.empty() ? alone : text;
}

double GroupDrawView::elapsed() const {
    // The frozen time wins over everything else, including a draw that has landed or an empty
    // stage.
    if (at_) return *at_;
    if (!draw_.stage()) return 0;
    const auto& share = draw_.stage()->share;
    // A landed draw reports its whole duration instead of a clock difference. stage() computes its
    // length in the same way, so the two are equal and the finished picture stays put however much
    // later the panel is drawn.
    if (draw_.landed()) return DrawRules::duration(share.game, DrawRules::plan(share));
    return draw_.queue().clock().now() - draw_.started();
}

View GroupDrawView::body() {
    // The picker's choices pair the text shown with the value that setGame receives. The names are
    // built without a title, so they show the plain labels and not the staged draw's title.
    const std::vector<std::pair<std::string, DrawGame>> games{
        {gameName(DrawGame::roulette), DrawGame::roulette},
        {gameName(DrawGame::ladder), DrawGame::ladder},
        {gameName(DrawGame::lots), DrawGame::lots},
    };
    // The picker and the title field keep no copy of their value: their getters read the model and
    // their setters write to it, so a change made elsewhere in the model is what the next read
    // returns.
    return VStack(10, Alignment::center,
                  {
                      stage(),
                      Picker<DrawGame>(tessel::L("게임"),
                                       {[this] { return draw_.game(); }, [this](DrawGame g) { draw_.setGame(g); }},
                                       games, PickerStyle::segmented),
                      TextField(tessel::L("제목 (선택, 15자)"),
                                {[this] { return draw_.title(); }, [this](std::string t) { draw_.setTitle(std::move(t)); }})
                          .font(Font::system(12))
                          .id("draw.title"),
                      entries(),
                      footer(),
                      history(),
                  })
        .padding(14)
        .frame(380, std::nullopt);
}

View GroupDrawView::stage() {
    // This check has to come before the dereference of the stage below.
    if (!draw_.stage()) {
        return VStack(6, Alignment::center,
                      {friendSprite(false),
                       Text(tessel::L("항목을 넣고 뽑기를 누르면 모두에게 같은 결과가 나와요"))
                           .font(Font::system(11))
                           .foregroundColor(Color::secondary)
                           .multilineTextAlignment(TextAlignment::center)})
            .frame(std::nullopt, 230);
    }
    // The picker's current game plays no part from here on. Game, title and items are those of the
    // record, so changing the inputs leaves the staged draw as it was.
    const DrawRecord& record = *draw_.stage();
    const DrawPlan plan = DrawRules::plan(record.share);
    const double length = DrawRules::duration(record.share.game, plan);
    const double t = elapsed();
    // The plan knows the winner from the first moment, so `done` is what holds the name back: the
    // caption stays at "…" until t reaches the length, and the sprite hops at the same time.
    const bool done = t >= length;

    const auto line1 = Text(gameName(record.share.game, record.share.title) + " · " + record.from)
                           .font(Font::system(11))
                           .foregroundColor(Color::secondary)
                           .lineLimit(1);
    const auto line2 = Text(done ? "👑 " + winnerOf(record.share, plan) : std::string("…"))
                           .font(Font::system(16, FontWeight::heavy, FontDesign::rounded))
                           .lineLimit(1);
    return VStack(6, Alignment::center,
                  {picture(record, plan, t, length).frame(std::nullopt, 200),
                   HStack(8, Alignment::center,
                          {friendSprite(done), VStack(2, Alignment::leading, {line1, line2}), Spacer(0)})
                       .accessibilityElement()});
}

// Each game wants time in its own form: the wheel an eased angle, the ladder a plain fraction of
// the length, the lots the seconds themselves. Handing a fraction to LotsView would misplace its
// hops.
View GroupDrawView::picture(const DrawRecord& record, const DrawPlan& plan, double t, double length) const {
    const auto& items = record.share.items;
    switch (record.share.game) {
        case DrawGame::roulette: {
            const double p = t / length;
            // r is the share of time left, and cubing it makes the wheel start fast and slow down
            // towards the end. With a spin of 20 radians, half the time gives r = 0.5 and an angle
            // of 20 * (1 - 0.125) = 17.5. From p = 1 on, r is 0 and the angle is exactly
            // plan.spin, so the wheel rests where the plan put it.
            const double r = p <= 0 ? 1 : 1 - std::min(p, 1.0);
            return WheelView(items, plan.spin * (1 - r * r * r));
        }
        case DrawGame::ladder: return LadderView(items, plan, t / length);
        case DrawGame::lots: return LotsView(items, plan, t);
    }
    // Reached only for a game value outside the cases above.
    return View();
}

void GroupDrawView::addTyped() {
    // The field is emptied only when the model accepts the entry; refused text stays there to be
    // edited. Both the button and the Return key come through here.
    if (draw_.add(typed_)) typed_.clear();
}

View GroupDrawView::entries() {
    // The counter and the disabled state of the add button both use this number, so they agree
    // within one tree and change when body() builds the next.
    const std::size_t count = draw_.items().size();
    return VStack(6, Alignment::leading,
                  {
                      HStack(6, Alignment::center,
                             {
                                 TextField(tessel::L("항목 (15자)"), Binding<std::string>::to(typed_))
                                     .font(Font::system(12))
                                     .id("draw.typed"),
                                 Button(tessel::L("추가"), [this] { addTyped(); })
                                     .controlSize(ControlSize::small)
                                     .id("draw.add")
                                     .disabled(count >= DrawShare::maxItems),
                                 Button(tessel::L("참가자 넣기"), [this] { draw_.addPeople(); })
                                     .controlSize(ControlSize::small)
                                     .help(tessel::L("나와 지금 접속한 친구 이름을 넣어요")),
                                 // Return in the entry field adds, even while "추가" is disabled.
                                 Button(View(), [this] { addTyped(); }, ButtonStyles::plain)
                                     .keyboardShortcut(Key::enter)
                                     .frame(0, 0),
                             }),
                      FlowItems(draw_.items(), [this](std::size_t i) { draw_.removeItem(i); }),
                      Text(std::to_string(count) + "/" + std::to_string(DrawShare::maxItems))
                          .font(Font::system(10))
                          .monospacedDigit()
                          .foregroundColor(Color::secondary),
                  })
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

View GroupDrawView::footer() {
    // Starting needs enough entries and a staged draw that has landed, so this button cannot
    // replace a draw in the middle of its run.
    const bool blocked = draw_.items().size() < DrawShare::minItems || !draw_.landed();
    // The start time is read when the button is pressed, not when the footer is built. It comes
    // from the queue's clock, the same one elapsed() reads; a different clock would give a wrong
    // position in the animation.
    const auto startButton =
        Button(Text(tessel::L("뽑기"))
                   .font(Font::system(13, FontWeight::bold, FontDesign::rounded))
                   .foregroundColor(Color::black)
                   .padding(Edges::horizontal, 16)
                   .padding(Edges::vertical, 4)
                   .background(Capsule().fill(Color::yellow)),
               [this] { draw_.start(draw_.queue().clock().now()); }, ButtonStyles::plain)
            .id("draw.start")
            .disabled(blocked);
    return VStack(4, Alignment::center,
                  {
                      HStack(8, Alignment::center,
                             {
                                 Toggle(tessel::L("친구에게도 보여주기"),
                                        {[this] { return draw_.share(); }, [this](bool on) { draw_.setShare(on); }})
                                     .controlSize(ControlSize::mini)
                                     .font(Font::system(11)),
                                 Text(audienceText(draw_.share(), draw_.audience()))
                                     .font(Font::system(11))
                                     .foregroundColor(Color::secondary)
                                     .lineLimit(1),
                                 Spacer(0),
                                 startButton,
                             }),
                      when(draw_.notice().has_value(), [&] {
                          // The dereference sits in a lambda so that it is not evaluated along
                          // with the arguments. It relies on when() calling it only if there is a
                          // notice.
                          return Text(*draw_.notice())
                              .font(Font::system(11))
                              .foregroundColor(Color::orange)
                              .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
                      }),
                  });
}

View GroupDrawView::history() {
    const auto& records = draw_.book().records;
    // With no records the heading goes too, instead of standing over an empty list.
    if (records.empty()) return View();
    // One reading serves all the rows, so two records cannot be judged against different times in
    // the same list.
    const double now = draw_.queue().clock().now();
    std::vector<View> rows;
    // Rows follow the book's own order; nothing is sorted or filtered here.
    for (const auto& record : records) rows.push_back(historyRow(record, now));
    return VStack(3, Alignment::leading,
                  {
                      Text(tessel::L("오늘 기록 (24시간)")).font(Font::system(11)).foregroundColor(Color::secondary),
                      ScrollView(VStack(3, Alignment::leading, std::move(rows)).foregroundColor(Color::primary))
                          .frame(FrameLimits().maxHeight(110)),
                  })
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
}

View GroupDrawView::historyRow(const DrawRecord& record, double now) {
    const DrawPlan plan = DrawRules::plan(record.share);
    // This decides two things in the row: the crown before the winner's name and, for records
    // whose sender is "me", the button that ends the draw. Replaying and removing are offered in
    // either case.
    const bool running = DrawBook::running(record, now);
    // The buttons' lambdas run after this call has returned, while `record` is a reference into
    // the model's book, which may have changed by then. They therefore hold copies: the id for
    // ending and removing, the whole record for playing.
    const std::string id = record.share.id;
    return HStack(6, Alignment::center,
                  {
                      Text(gameName(record.share.game, record.share.title)).font(Font::system(11)).lineLimit(1),
                      Text(record.from).font(Font::system(10)).foregroundColor(Color::secondary).lineLimit(1),
                      Spacer(4),
                      Text((running ? "👑 " : "") + winnerOf(record.share, plan))
                          .font(Font::system(11, FontWeight::semibold))
                          .lineLimit(1),
                      Button(Symbol("play.circle"), [this, record] { draw_.play(record); }, ButtonStyles::plain)
                          .help(tessel::L("다시 보기")),
                      when(record.sender == "me" && running, [&] {
                          return Button(Symbol("stop.circle"), [this, id] { draw_.end(id); }, ButtonStyles::plain)
                              .help(tessel::L("끝내기"));
                      }),
                      Button(Symbol("xmark.circle"), [this, id] { draw_.remove(id); }, ButtonStyles::plain)
                          .help(tessel::L("기록 지우기")),
                  });
}

View GroupDrawView::friendSprite(bool hop) {
    SpriteLook look(settings_);
    // The look is read from the settings on each call but the cache is rebuilt only when it
    // differs from the last one. A changed setting thus appears the next time the tree is built,
    // and repeated redraws during an animation reuse the sprites.
    if (!sprites_ || lookKey_ != look) {
        // The cache must be made before the look is moved into the key on the next line; the other
        // way round it would be built from a moved-from value.
        sprites_ = std::make_shared<const DogSpriteCache>(look, spritePixelSize);
        lookKey_ = std::move(look);
    }
    const PointSize size = sprites_->imageSize();
    // The caps limit the space taken in the layout, while the image below keeps its full size: a
    // 64 by 32 sprite gets a 56 by 32 frame.
    const double width = std::min(56.0, size.width);
    const double height = std::min(40.0, size.height);
    const auto frames = sprites_->frames(tessel::DogPose::walk, std::nullopt, 0);
    View image;
    // Only the first walking frame is used. If there is none, or it renders to nothing, `image`
    // stays an empty view and the frame is still applied to it.
    if (!frames.empty() && frames.front()) {
        // Rendered with two pixels per unit of size, then framed back to that size: 32 by 20
        // becomes a bitmap of 64 by 40. Interpolation is off both here and in the view, which
        // keeps the pixel edges hard.
        const auto pixels = frames.front()->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                                   kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
        if (pixels.width > 0)
            image = Image(pixels.width, pixels.height, pixels.bytes)
                        .interpolation(viewkit::Interpolation::none)
                        .resizable()
                        .frame(size.width, size.height);
    }
    // With reduced motion the sprite stays level even after the draw has landed.
    const bool lifted = hop && !DesktopKit::reduceMotion();
    return image.frame(width, height).scaleEffect(0.55).offset(0, lifted ? -4 : 0).accessibilityHidden();
}

}  // namespace kettlemoor
