/*
 * Runs whack-a-mole on desk timers: spawn() plans its own next call and pops a mole when there is
 * room, and each mole then sinks by itself or after a hit. moles_ owns the moles, while their
 * timers and mouse callbacks hold weak pointers, so late calls find nothing once a mole is erased.
 * A full game ends through finish(), which settles the score; a click on the board ends it without
 * that step. showScore() redraws the board every second, on each hit and at the end.
 */
#include "Kettlemoor/App/ClickGames/WhackAMole.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Font.hpp"

namespace kettlemoor {
namespace {

constexpr double boardHeight = 28;
constexpr double boardPadding = 28;  // added to the text's width
constexpr double boardBelowTop = 40;

QFont boardFont() { return viewkit::Font::system(13).qfont(); }

}  // namespace

MoleGame::MoleGame(const GameDesk& desk, std::shared_ptr<platform::SettingsStore> store, MeadowStore& meadow)
    : desk_(desk), store_(std::move(store)), meadow_(meadow) {
    score_.best = MoleScore::storedBest(*store_);
}

MoleGame::~MoleGame() = default;

std::unique_ptr<ClickGame> MoleGame::make(const GameDesk& desk) {
    return std::make_unique<MoleGame>(desk, AppDefaults::store(), MeadowStore::shared());
}

GamePiece& MoleGame::board() {
    if (!board_) {
        board_ = std::make_unique<GamePiece>(*desk_.queue, [this](const HotspotPanel::MouseEvent& event) {
            if (menuClick(event, desk_)) return;
            if (event.type != HotspotPanel::MouseEvent::Type::leftDown) return;
            // Ending the game deletes this panel, so not from inside its own event.
            desk_.queue->post([alive = std::weak_ptr<int>(life_), end = desk_.end] {
                // Uses the copied end and no member, since the game may already be deleted here.
                if (!alive.expired()) end();
            });
        });
    }
    return *board_;
}

void MoleGame::start() {
    const desktop::ScreenSpace space = desk_.screens();
    if (space.screens().empty()) {
        desk_.end();
        return;
    }
    const desktop::Screen& screen = space.screens().front();
    // A line with no height: the full width of the screen at the bottom of its visible area.
    floor_ = {screen.frame.minX(), screen.visibleFrame.minY(), screen.frame.width, 0};

    // Each character about a tenth of the screen's height tall.
    looks_.clear();
    for (const auto& character : MoleRules::characters(meadow_.prefs.get())) {
        // The height at pixel size 1, kept at 1 or more because it is a divisor below.
        const double unit = std::max(desk_.look(character, 1).size.height, 1.0);
        // Whole pixel sizes only: on a screen 1080 high a unit of 20 gives 5.4, so 5. Small
        // screens or tall characters still get 1.
        const double pixelSize = std::max(std::round(screen.frame.height / 10 / unit), 1.0);
        looks_.push_back(desk_.look(character, pixelSize));
    }

    startedAt_ = desk_.uptime();
    desk_.say(tessel::L("두더지잡기! 30초 동안 튀어나오는 친구를 콕 눌러요"), std::nullopt);
    timers_.clear();
    timers_.push_back(desk_.after(1, [this] { spawn(); }));
    timers_.push_back(desk_.every(1, [this] { showScore(); }));
    showScore();
}

void MoleGame::spawn() {
    const double t = desk_.uptime() - startedAt_;
    // The end is noticed only here, so the game runs until the first spawn at or after the time
    // limit.
    if (t >= MoleRules::gameSeconds) {
        finish();
        return;
    }
    if (!looks_.empty()) {
        const auto index = std::min(looks_.size() - 1, static_cast<std::size_t>(desk_.random() * looks_.size()));
        const Look& look = looks_[index];
        // A hit mole leaves this count at once, but its x still blocks the place below until it is
        // erased.
        const auto up = std::count_if(moles_.begin(), moles_.end(), [](const auto& m) { return !m->bonked; });
        if (up <= MoleRules::upLimit(t)) {
            std::vector<double> taken;
            for (const auto& m : moles_) taken.push_back(m->x);
            if (const auto x = MoleRules::place(floor_.minX(), floor_.maxX(), look.size.width, taken, desk_.random)) {
                pop(look, *x, MoleRules::stay(t));
            }
        }
    }
    // Planned whether or not a mole popped, as this call alone keeps the chain going.
    timers_.push_back(desk_.after(MoleRules::nextSpawn(t), [this] { spawn(); }));
    removeFinishedTimers();
}

void MoleGame::pop(const Look& look, double x, double stay) {
    auto mole = std::make_shared<Mole>();
    mole->look = look;
    mole->x = x;
    // The mole owns the piece that holds this callback, so a shared pointer in it would keep both
    // alive for good.
    std::weak_ptr<Mole> weak = mole;
    mole->piece = std::make_unique<GamePiece>(*desk_.queue, [this, weak](const HotspotPanel::MouseEvent& event) {
        if (auto hit = weak.lock()) mouse(event, hit);
    });
    moles_.push_back(mole);

    const double w = look.size.width, h = look.size.height;
    GamePiece& piece = *mole->piece;
    piece.setFrame({x - w / 2, floor_.minY(), w, h});
    piece.show();
    piece.setArt(picture(look, BuddyGait::stand, desk_.random() < 0.5, piece));
    // Starts one full height below the panel's bottom, out of view, and rises into it.
    piece.slide(0, -h, 0.15, still());
    timers_.push_back(desk_.after(stay, [this, weak] {
        // A hit mole is left to the timer set by the hit, so this one does not cut its dizzy pose
        // short.
        if (auto alive = weak.lock(); alive && !alive->bonked) sink(alive);
    }));
}

void MoleGame::mouse(const HotspotPanel::MouseEvent& event, const std::shared_ptr<Mole>& mole) {
    if (menuClick(event, desk_)) return;
    if (event.type != HotspotPanel::MouseEvent::Type::leftDown || mole->bonked || over_) return;
    mole->bonked = true;
    ++score_.score;
    const double w = mole->look.size.width, h = mole->look.size.height;
    PieceArt dizzy = picture(mole->look, BuddyGait::dizzy, false, *mole->piece);
    // Keeps the height the mole has reached, so a hit during the slide does not make the picture
    // jump.
    dizzy.position = mole->piece->art().position;
    mole->piece->setArt(std::move(dizzy));
    mole->piece->mark("@", MarkColor::indigo, {0, 0, w, 0.8 * h}, still());
    showScore();
    std::weak_ptr<Mole> weak = mole;
    // A mole hit while already sinking scores too; it is erased before this fires, and the weak
    // pointer then finds nothing.
    timers_.push_back(desk_.after(0.6, [this, weak] {
        if (auto hit = weak.lock()) sink(hit);
    }));
}

void MoleGame::sink(const std::shared_ptr<Mole>& mole) {
    // Skips a mole that finish() or stop() has already taken off the list.
    if (std::find(moles_.begin(), moles_.end(), mole) == moles_.end()) return;
    mole->piece->slide(-mole->look.size.height, 0.0, 0.15, still());
    std::weak_ptr<Mole> weak = mole;
    // Slightly longer than the 0.15 s slide, so the panel is hidden after the picture has left it.
    timers_.push_back(desk_.after(0.2, [this, weak] {
        const auto gone = weak.lock();
        if (!gone) return;
        gone->piece->hide();
        // The local pointer keeps the mole and its panel alive until this callback returns.
        std::erase(moles_, gone);
    }));
}

void MoleGame::showScore() {
    boardText_ = score_.boardLine(over_ ? std::nullopt
                                        : std::optional(MoleRules::secondsLeft(startedAt_, desk_.uptime())));
    const double width = std::ceil(QFontMetricsF(boardFont()).horizontalAdvance(QString::fromStdString(boardText_))) +
                         boardPadding;
    // A copy, because the screen space it comes from is a temporary that ends with this statement.
    const auto screens = desk_.screens().screens();
    const double top = screens.empty() ? floor_.maxY() + 400 : screens.front().visibleFrame.maxY();
    GamePiece& hud = board();
    // With the visible top at 1000 the board spans 960 to 988. Its width follows the text, so it
    // is centred afresh each time.
    hud.setFrame({floor_.midX() - width / 2, top - boardBelowTop, width, boardHeight});
    hud.show();
    PieceArt art;
    art.image = boardPicture(width);
    art.size = {width, boardHeight};
    art.position = {width / 2, 0};
    art.smooth = true;
    hud.setArt(std::move(art));
}

void MoleGame::finish() {
    // Set before showScore(), which then leaves out the seconds left.
    over_ = true;
    // Stops the spawn chain, the score tick and any pending sinks before the moles are removed.
    timers_.clear();
    for (const auto& mole : moles_) mole->piece->hide();
    moles_.clear();
    // Only this path settles the score, so a game stopped early leaves the stored best alone.
    const bool newBest = score_.finish(*store_);
    showScore();
    desk_.say(score_.endLine(newBest), std::nullopt);
    if (newBest && desk_.celebrate) desk_.celebrate(PoseCard::cheer);
    timers_.push_back(desk_.after(4, [this] { desk_.end(); }));
}

// Leaves the score unsettled and is fine to call before start() or after finish(), since the lists
// may be empty and the board unmade.
void MoleGame::stop() {
    timers_.clear();
    for (const auto& mole : moles_) mole->piece->hide();
    moles_.clear();
    if (board_) board_->hide();
}

PieceArt MoleGame::picture(const Look& look, BuddyGait gait, bool mirrored, const GamePiece& piece) const {
    PieceArt art;
    if (const auto frame = look.pose(gait, 0)) {
        art.image = SpriteView::bitmap(*frame, piece.backingScale(), Appearance::light, look.smooth);
    }
    art.size = look.size;
    art.smooth = look.smooth;
    art.mirrored = mirrored;
    return art;
}

// A white card with rounded corners and the line centred in a band 5 points above its bottom.
QImage MoleGame::boardPicture(double width) const {
    // Before the board exists there is no panel to ask, so a scale of 2 is assumed.
    const double scale = board_ ? board_->backingScale() : 2;
    QImage image(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(boardHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // From here on the painter works in points: at scale 2 the 28-point card fills 56 pixels.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, width, boardHeight), 10, 10);
    painter.fillPath(card, QColor::fromRgbF(1, 1, 1, 0.92f));
    painter.setFont(boardFont());
    painter.setPen(QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1));
    const double textHeight = 18;
    // Qt counts y downwards here, so the band runs from 28 - 5 - 18 = 5 to 23.
    painter.drawText(QRectF(0, boardHeight - 5 - textHeight, width, textHeight), Qt::AlignCenter,
                     QString::fromStdString(boardText_));
    return image;
}

void MoleGame::removeFinishedTimers() {
    // Drops timers that have fired or been cancelled; without this the list would grow with every
    // spawn and hit.
    std::erase_if(timers_, [](const platform::Cancellable& timer) { return !timer.pending(); });
}

}  // namespace kettlemoor
