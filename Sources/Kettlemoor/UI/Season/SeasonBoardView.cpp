/*
 * Draws the season board and runs the tearing of one sheet. The grid shows until tear() has opened
 * a cell at the center and put the outcome in pending_; the stage then takes its place until
 * confirm() clears it. On the stage, dragging sets peel_ directly, while timers spring it back or
 * run it to 1, after which revealed_ swaps the sheet for the result text. The outcome is fixed
 * before the stage first appears, so folding and animation decide only when it is seen. Changes to
 * the selection or the tear emit changed, and the host rebuilds the body from that.
 */
#include "Kettlemoor/UI/Season/SeasonBoardView.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <unicode/calendar.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"
#include "Kettlemoor/UI/Season/DragArea.hpp"
#include "Kettlemoor/UI/Season/SeasonIcon.hpp"
#include "Kettlemoor/UI/Season/SeasonPaper.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

constexpr double padding = 14;
// 360 less 14 on each side leaves 332 points, which board() shares out among its columns.
constexpr double content = SeasonBoardView::width - 2 * padding;
constexpr double frameRate = 60;

View fullWidth(const View& view, Alignment alignment = Alignment::center) {
    return view.frame(FrameLimits().maxWidth(infinity).alignment(alignment));
}

View wrapping(const std::string& text, double size) {
    return Text(text).font(Font::system(size)).foregroundColor(Color::secondary).fixedSize(false, true);
}

// Gives nothing when ICU cannot create a calendar; dayText() chooses its own fallback for that.
std::optional<int> daysBetween(std::string_view from, std::string_view to) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return std::nullopt;
    return SeasonRules::days(from, to, *calendar);
}

// A spring from `from` to `to` with no starting speed: response is the period of the undamped
// swing, damping the fraction of critical damping.
double springAt(double from, double to, double response, double damping, double t) {
    // The sine term is what makes the starting speed zero. Damping must stay below 1, since at 1
    // damped is 0 and the division fails. A response of 0.3 with damping 0.55 gives omega about
    // 20.9, decay 11.5 and damped 17.5, so the value first passes its target by about an eighth of
    // the distance after 0.18 seconds.
    const double omega = 2 * std::numbers::pi / response;
    const double decay = damping * omega;
    const double damped = omega * std::sqrt(1 - damping * damping);
    return to + (from - to) * std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
}

}  // namespace

SeasonBoardView::SeasonBoardView(SeasonCenter& center, platform::MainQueue& queue, Services services)
    : SeasonBoardView(center, queue, std::move(services), Start{}) {}

// The center and the queue are kept by reference and must outlive the view.
SeasonBoardView::SeasonBoardView(SeasonCenter& center, platform::MainQueue& queue, Services services, Start start)
    : center_(center),
      queue_(queue),
      services_(std::move(services)),
      selected_(start.selected),
      pending_(std::move(start.pending)),
      peel_(start.peel),
      revealed_(start.revealed) {}

// 9 cells make 3 columns, 10 and 16 make 4, and 17 make 5.
int SeasonBoardView::columns(std::size_t cells) { return cells < 10 ? 3 : cells <= 16 ? 4 : 5; }

// Down and to the left counts as folding, as y grows downwards. A drag of (-100, 100) gives 200 *
// 0.5 / 200 = 0.5, and (-200, 200) folds the sheet fully. Moving up and to the right comes out
// negative and is held at 0.
double SeasonBoardView::peelFor(QPointF t) { return std::clamp((t.y() - t.x()) * 0.5 / stageSide, 0.0, 1.0); }

// Words the outcome by its kind: a duplicate says how many coins replaced it, coins give their
// amount, and a new item also says where to find it.
std::string SeasonBoardView::result(const SeasonOutcome& outcome) {
    if (const auto* duplicate = std::get_if<SeasonOutcome::Duplicate>(&outcome.value)) {
        const std::string name = SeasonCatalog::name(duplicate->id);
        return L("%@%@ 이미 있어서 코인 %lld개로 바꿨어요", name, koreanPiece(particle(name, "은", "는")),
                 static_cast<long long>(duplicate->coins));
    }
    if (const auto* coins = std::get_if<SeasonOutcome::Coins>(&outcome.value)) {
        return L("코인 %lld개", static_cast<long long>(coins->amount));
    }
    // Duplicates and coins have returned by now, so the outcome must be an item; std::get throws
    // for anything else.
    const std::string& id = std::get<SeasonOutcome::Item>(outcome.value).id;
    // The catalogues are asked in this order and the first that knows the ID decides. An ID none
    // of them knows is taken to be clothing.
    const std::string where = ChairCatalog::chair(id)       ? L("데스크톱 친구 설정의 의자에서 골라요")
                              : SeasonCatalog::bubble(id)   ? L("시즌 뽑기판 설정에서 골라요")
                              : Throwables::item(id)        ? L("던지기 놀이에서 골라요")
                                                            : L("옷 입히기에서 입혀요");
    return L("새 꾸미기: %@", SeasonCatalog::name(id)) + "\n" + where;
}

// The days are compared as text, which matches calendar order only while they are written year
// first with leading zeros: month 09 sorts before 10, a bare 9 would not. The first and the last
// day both count as running.
SeasonBoardView::Phase SeasonBoardView::phase() const {
    const std::string today = center_.today();
    const auto& manifest = center_.manifest();
    if (today < manifest.starts) return Phase::before;
    if (manifest.ends < today) return Phase::ended;
    return Phase::running;
}

std::string SeasonBoardView::dayText() const {
    const auto& manifest = center_.manifest();
    switch (phase()) {
        case Phase::before:
            return L("오픈까지 %lld일", static_cast<long long>(daysBetween(center_.today(), manifest.starts).value_or(0)));
        case Phase::ended: return L("시즌이 끝났어요");
        case Phase::running: break;
    }
    // The last day is still running, so a difference of 0 reads as the final day, and so does a
    // count that could not be made.
    const auto left = daysBetween(center_.today(), manifest.ends);
    if (left && *left != 0) return L("%lld일 남음", static_cast<long long>(*left));
    return L("오늘 마지막 날");
}

// The phase is not asked here; the tear button exists only where board() draws the grid of a
// running season. The center can still refuse in open().
bool SeasonBoardView::canTear() const { return selected_.has_value() && center_.state().tickets > 0; }

// Decides only whether the button is enabled; the purchase itself is left to the center. coins()
// is called without a check, so the host must supply it, while the sound may be left out.
bool SeasonBoardView::canBuy() const {
    const auto& state = center_.state();
    const auto& manifest = center_.manifest();
    return phase() == Phase::running && state.bought < manifest.buyPerDay && state.tickets < SeasonState::maxTickets &&
           services_.coins() >= manifest.ticketPrice;
}

View SeasonBoardView::body() {
    // A pending tear wins over the phase, so a season that ends in the middle of one still lets
    // the user see and confirm the prize.
    return VStack(10, Alignment::leading, {header(), makeUp(), pending_ ? tearing() : board(), footer()})
        .padding(padding)
        .frame(width, std::nullopt);
}

View SeasonBoardView::header() const {
    const auto& title = center_.manifest().title;
    return VStack(4, Alignment::leading,
                  {HStack(8, Alignment::center,
                          {Text("🎟️ " + (appIsEnglish() ? title.en : title.ko))
                               .font(Font::system(15, FontWeight::bold, FontDesign::rounded)),
                           Spacer(),
                           Text(dayText()).font(Font::system(11, FontWeight::semibold)).foregroundColor(Color::secondary)}),
                   HStack(12, Alignment::center,
                          {Label(L("뽑기권 %lld장", static_cast<long long>(center_.state().tickets)), "ticket")
                               .font(Font::system(12, FontWeight::semibold)),
                           Label(L("코인 %lld", static_cast<long long>(services_.coins())), "circle.hexagongrid")
                               .font(Font::system(12))
                               .foregroundColor(Color::secondary)})});
}

View SeasonBoardView::makeUp() const {
    const auto& manifest = center_.manifest();
    const auto& state = center_.state();
    const auto items = static_cast<long long>(manifest.items.size());

    std::vector<View> tiles;
    for (const auto& id : manifest.items) {
        // Looks for this item among the opened cells of the current board. Indexes outside the
        // cells are skipped so that a bad one cannot read past the end.
        bool found = false;
        if (state.board) {
            const auto& cells = state.board->cells;
            for (const int index : state.board->opened) {
                if (index >= 0 && static_cast<std::size_t>(index) < cells.size() &&
                    cells[static_cast<std::size_t>(index)] == id) {
                    found = true;
                }
            }
        }
        // The tick means found on this board, while an item owned from elsewhere is merely shown
        // undimmed. Only items that are neither are dimmed.
        const bool dim = !found && !state.owns(id);
        tiles.push_back(SeasonIcon{id, dim}
                            .body()
                            .padding(2)
                            .frame(24, 24)
                            .background(RoundedRectangle(4).fill(SeasonPaper::face))
                            .overlay(when(found, Symbol("checkmark.circle.fill")
                                                     .font(Font::system(8))
                                                     .foregroundColor(services_.accent)),
                                     Alignment::bottomTrailing)
                            .help(SeasonCatalog::name(id)));
    }
    std::vector<View> rows;
    // Twelve tiles go in a row and std::min keeps the last slice inside the vector: 14 items give
    // rows of 12 and 2.
    for (std::size_t first = 0; first < tiles.size(); first += 12) {
        rows.push_back(HStack(4, std::vector<View>(tiles.begin() + long(first),
                                                   tiles.begin() + long(std::min(first + 12, tiles.size())))));
    }

    // Stays an empty view when there is no board to count.
    View remaining;
    if (state.board) {
        const auto cells = static_cast<long long>(state.board->cells.size());
        remaining = Text(L("남은 칸 %lld/%lld", cells - static_cast<long long>(state.board->opened.size()), cells))
                        .font(Font::system(10))
                        .foregroundColor(Color::secondary);
    }
    // The cells not taken by items hold coins, so 16 cells with 6 items are announced as 10 coin
    // cells.
    return VStack(6, Alignment::leading,
                  {Text(L("판 구성: %lld칸 · 꾸미기 %lld개 · 코인 %lld칸(%lld개씩)", static_cast<long long>(manifest.cells),
                          items, manifest.cells - items, static_cast<long long>(manifest.coins)))
                       .font(Font::system(11, FontWeight::semibold)),
                   wrapping(L("판을 다 열면 전부 가져요. 이미 가진 꾸미기는 코인 %lld개로 바꿔 줘요.",
                              static_cast<long long>(manifest.refund)),
                            11),
                   fullWidth(VStack(4, Alignment::leading, rows)), remaining})
        .padding(8)
        .background(RoundedRectangle(10).fill(Color::secondary.opacity(0.08)));
}

View SeasonBoardView::board() {
    const auto& state = center_.state();
    const Phase now = phase();
    if (!state.board || now != Phase::running) {
        // The flag limits this to one request per view; without it each rebuild that still finds
        // no board would post another.
        if (now == Phase::running && !boardAsked_) {
            // A running season without a board (the day entered the season while the panel was
            // open): ask for one instead of saying the season is over.
            boardAsked_ = true;
            // Posted instead of called, so that the center does not change while the body is being
            // built. The task captures the center and not the view, which may be gone when it
            // runs.
            queue_.post([&center = center_] { center.look(SeasonCenter::randomSeed()); });
        }
        // The running case has no words: its text is empty and just holds the space while a board
        // is on its way.
        const std::string notice = now == Phase::before ? L("시즌이 열리면 판이 나와요. 뽑기권은 그대로 남아요.")
                                   : now == Phase::ended ? L("이번 시즌은 끝났어요. 남은 뽑기권은 다음 시즌에 써요.")
                                                         : std::string();
        return Text(notice)
            .font(Font::system(12))
            .foregroundColor(Color::secondary)
            .multilineTextAlignment(TextAlignment::center)
            .frame(FrameLimits().maxWidth(infinity).minHeight(120));
    }
    const SeasonBoard& board = *state.board;
    const int count = static_cast<int>(board.cells.size());
    const int n = columns(board.cells.size());
    // The gaps of 8 lie only between sheets, hence n - 1 of them: 4 columns give (332 - 24) / 4 =
    // 77 points.
    const double side = (content - 8 * (n - 1)) / n;

    std::vector<View> rows;
    for (int first = 0; first < count; first += n) {
        std::vector<View> row;
        for (int index = first; index < first + n; ++index) {
            // Clear squares fill up the last row so that its sheets stay in line with the columns
            // above: 14 cells in 4 columns need two.
            if (index >= count) {
                row.push_back(Rectangle().fill(Color::clear).frame(side, side));
            } else if (board.isOpened(index)) {
                // An opened cell is a plain picture and not a button, so it cannot be selected
                // again.
                row.push_back(RoundedRectangle(4)
                                  .fill(SeasonPaper::back.opacity(0.6))
                                  .frame(side, side)
                                  .overlay(SeasonIcon{board.cells[static_cast<std::size_t>(index)], false}.body().padding(10)));
            } else {
                // With nothing selected this is false for each sheet. Indexes count from 0, while
                // the numbers shown and read aloud count from 1.
                const bool chosen = selected_ == index;
                row.push_back(Button(SeasonPaper{index + 1, 0, chosen}.body().frame(side, side),
                                     [this, index] { tap(index); }, ButtonStyles::plain)
                                  .accessibilityElement()
                                  .accessibilityLabel(L("%lld번 종이", static_cast<long long>(index + 1)))
                                  .accessibilitySelected(chosen));
            }
        }
        rows.push_back(HStack(8, std::move(row)));
    }
    const View grid = fullWidth(VStack(8, Alignment::center, rows));
    // A finished board has nothing left to tear, so the same place offers a new one, which asks
    // for no ticket here.
    const View action =
        board.finished()
            ? Button(fullWidth(Text(L("판을 다 열었어요! 새 판 받기"))), [this] { newBoard(); })
                  .controlSize(ControlSize::large)
            : Button(fullWidth(Text(L("한 장 뜯기 · 뽑기권 1장"))), [this] { tear(); }, ButtonStyles::borderedProminent)
                  .controlSize(ControlSize::large)
                  .keyboardShortcut(Key::enter)
                  .disabled(!canTear());
    return VStack(10, Alignment::leading, {grid, action});
}

// Called only while pending_ holds a tear, since it is dereferenced without a check.
View SeasonBoardView::tearing() {
    const Pending& tear = *pending_;
    View sheet;
    if (!revealed_) {
        // The press point is kept in the view and each later position is turned into a distance
        // from it. A new press also clears dragging_, so it counts as a tap until drag() sees
        // enough movement.
        sheet = DragArea{[this](QPointF at) {
                             pressedAt_ = at;
                             dragging_ = false;
                         },
                         [this](QPointF at) { drag(at - pressedAt_); },
                         [this](QPointF at) { release(at - pressedAt_); }}
                    .wrap(SeasonPaper{tear.cell + 1, peel_, false}.body())
                    .accessibilityElement()
                    .accessibilityLabel(L("%lld번 종이, 모서리를 아래로 끌어 뜯어요", static_cast<long long>(tear.cell + 1)));
    }
    // The prize lies beneath the sheet from the start. Once revealed_ is set, sheet stays empty
    // and nothing covers it any more.
    const View paper = fullWidth(ZStack({RoundedRectangle(6).fill(SeasonPaper::back.opacity(0.6)),
                                         SeasonIcon{tear.outcome.itemID(), false}.body().padding(36), sheet})
                                     .frame(stageSide, stageSide));
    // Until the reveal, the button offers the same finish() that a long enough drag reaches, so
    // the sheet can be opened without dragging.
    if (!revealed_) {
        return VStack(10, Alignment::center,
                      {paper, fullWidth(wrapping(L("오른쪽 위 모서리를 왼쪽 아래로 끌어 뜯어요"), 11)),
                       Button(fullWidth(Text(L("바로 뜯기"))), [this] { finish(); }).controlSize(ControlSize::small)});
    }
    return VStack(10, Alignment::center,
                  {paper,
                   fullWidth(Text(result(tear.outcome))
                                 .font(Font::system(13, FontWeight::semibold))
                                 .multilineTextAlignment(TextAlignment::center)
                                 .fixedSize(false, true)),
                   Button(fullWidth(Text(L("확인"))), [this] { confirm(); }, ButtonStyles::borderedProminent)
                       .controlSize(ControlSize::large)
                       .keyboardShortcut(Key::enter)});
}

View SeasonBoardView::footer() const {
    const auto& manifest = center_.manifest();
    const auto& state = center_.state();
    // Without sponsor tickets in this season the card brings none, so the sentence says nothing
    // about it.
    const std::string free =
        manifest.sponsorTickets > 0
            ? L("뽑기권은 무료예요. 매일 %lld장이 오고, 후원 친구 카드를 끝까지 보면 1장 더 와요. 돈은 받지 않아요.",
                static_cast<long long>(manifest.freePerDay))
            : L("뽑기권은 무료예요. 매일 %lld장이 와요. 돈은 받지 않아요.", static_cast<long long>(manifest.freePerDay));
    // Buying does not emit this view's own signal; the new counts appear because the host also
    // rebuilds on the center's. The 30 in the coin sentence is written here and not read from the
    // manifest.
    return VStack(6, Alignment::leading,
                  {Divider(),
                   HStack(8, Alignment::center,
                          {Button(L("뽑기권 사기 · 코인 %lld", static_cast<long long>(manifest.ticketPrice)),
                                  [&center = center_] { center.buy(); })
                               .controlSize(ControlSize::small)
                               .disabled(!canBuy()),
                           Text(L("오늘 %lld/%lld", static_cast<long long>(state.bought),
                                  static_cast<long long>(manifest.buyPerDay)))
                               .font(Font::system(11))
                               .foregroundColor(Color::secondary),
                           Spacer()}),
                   wrapping(free, 10.5),
                   wrapping(L("코인은 미션·집중·숨 고르기·친구와 이모트로 모여요(숨 고르기·이모트는 하루 %lld개까지).",
                              static_cast<long long>(30)),
                            10.5)});
}

void SeasonBoardView::changedState() { changed.emit(); }

void SeasonBoardView::playSound(SeasonSound::Kind kind) const {
    if (services_.sound) services_.sound(kind);
}

// Tapping the chosen sheet again clears the choice.
void SeasonBoardView::tap(int cell) {
    selected_ = selected_ == cell ? std::nullopt : std::optional<int>(cell);
    changedState();
}

void SeasonBoardView::tear() {
    if (!canTear()) return;
    // The center is asked before anything here changes, so a refusal leaves the grid and the
    // selection as they were.
    auto outcome = center_.open(*selected_);
    if (!outcome) return;
    peel_ = 0;
    revealed_ = false;
    finishing_ = false;
    // The cell is copied because the stage needs its number, while selected_ stays set until
    // confirm().
    pending_ = Pending{*selected_, std::move(*outcome)};
    playSound(SeasonSound::Kind::lift);
    changedState();
    // The corner comes to rest at 0.12, after swinging to about 0.135. With reduced motion the
    // sheet starts flat.
    if (!services_.reduceMotion) spring(0.12);  // a hint that the corner lifts
}

// The old selection is an index into the previous board, so it must not carry over to the new one.
void SeasonBoardView::newBoard() {
    center_.look(SeasonCenter::randomSeed());
    selected_.reset();
    changedState();
}

void SeasonBoardView::drag(QPointF translation) {
    if (!pending_ || revealed_ || finishing_) return;
    // Movement under 2 points is ignored until a drag has begun, so a shaky tap neither stops the
    // hint nor counts as a drag. After that small distances do count, and the sheet can be laid
    // flat again.
    if (!dragging_ && std::hypot(translation.x(), translation.y()) < 2) return;
    dragging_ = true;
    // Drops the running spring, which would otherwise overwrite peel_ at its next tick.
    animation_ = {};
    peel_ = peelFor(translation);
    changedState();
}

void SeasonBoardView::release(QPointF translation) {
    // The flag is cleared first, even when one of the other tests then refuses. A press that never
    // became a drag ends here and leaves the sheet as it is.
    if (!std::exchange(dragging_, false) || !pending_ || revealed_ || finishing_) return;
    peel_ = peelFor(translation);
    // A drag of (-90, 90) gives exactly 0.45 and finishes the tear. Anything less springs back to
    // flat, not to the 0.12 of the hint.
    if (peel_ >= finishAt) finish();
    else spring(0);
}

void SeasonBoardView::finish() {
    // Also refused while the reveal is on its way, so that the sounds play once.
    if (!pending_ || revealed_ || finishing_) return;
    playSound(SeasonSound::Kind::rip);
    // With reduced motion the result replaces the sheet at once, and no timer is started.
    if (services_.reduceMotion) {
        animation_ = {};
        revealed_ = true;
        changedState();
        return;
    }
    // Until the reveal runs, this keeps drag() and release() from moving the sheet while it folds
    // away.
    finishing_ = true;
    easeIn(1, 0.18);
    // The fold takes 0.18 seconds and the reveal waits 0.2, so the sheet is fully folded before it
    // disappears. The handle is kept so that confirm() can drop it.
    reveal_ = queue_.after(0.2, [this] {
        finishing_ = false;
        revealed_ = true;
        changedState();
        // Listeners have run just before this and may have confirmed the tear, so pending_ is
        // tested again.
        if (pending_ && pending_->outcome.isNewItem()) playSound(SeasonSound::Kind::prize);
    });
}

// Drops both timers before clearing the state, so that neither a late tick nor a late reveal
// touches the next tear. The selection goes too, as its cell is now open.
void SeasonBoardView::confirm() {
    animation_ = {};
    reveal_ = {};
    pending_.reset();
    peel_ = 0;
    revealed_ = false;
    finishing_ = false;
    selected_.reset();
    changedState();
}

void SeasonBoardView::spring(double target) {
    // Copied because peel_ changes with each tick, while the curve needs its fixed starting point.
    // By 1.5 seconds the swing has shrunk to almost nothing, so the final jump to the target
    // cannot be seen.
    const double from = peel_;
    animatePeel(target, [from, target](double t) { return springAt(from, target, 0.3, 0.55, t); }, 1.5);
}

void SeasonBoardView::easeIn(double target, double seconds) {
    const double from = peel_;
    animatePeel(target, [from, target, seconds](double t) {
        // The cube starts slowly and ends fast: halfway through the time only an eighth of the way
        // is done, so from 0.45 to 1 the fold stands at about 0.52. The seconds must be above 0.
        const double x = std::min(t / seconds, 1.0);
        return from + (target - from) * x * x * x;
    }, seconds);
}

// One handle serves both kinds of motion, so a new animation takes the place of the one before and
// only one drives peel_.
void SeasonBoardView::animatePeel(double target, std::function<double(double)> curve, double seconds) {
    const double start = queue_.clock().uptime();
    animation_ = queue_.every(1 / frameRate, 0, [this, start, target, curve = std::move(curve), seconds] {
        // Progress comes from the clock and not from counting ticks, so late ticks make the motion
        // coarser but not longer.
        const double elapsed = queue_.clock().uptime() - start;
        if (elapsed >= seconds) {
            // Sets the exact target, since the spring's curve only comes close to it.
            peel_ = target;
            animation_ = {};
        } else {
            peel_ = curve(elapsed);
        }
        changedState();
    });
}

}  // namespace kettlemoor
