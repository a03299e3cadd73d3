/*
 * Runs a timed round of star catching on top of play mode. start() makes the plan and subscribes
 * to play mode's ticks; each tick then rebuilds the live stars, gives the touched ones to players,
 * and draws stars and scoreboard, until the time is up and finish() announces the result. A star
 * leaves through pick() or friendTook(), which both record it in taken_ so that the plan leaves it
 * out of the next rebuild, or simply by dropping out of the plan's live list. The number of scores
 * tells a solo round from a duel, and rival_ tells a network duel from a local one.
 */
#include "Kettlemoor/App/Play/StarGame.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include <QPainter>
#include <QPainterPath>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/ClickGames/GamePiece.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Points per art pixel of a star, and how far a star bobs.
constexpr int kStarPixel = 3;
constexpr double kBob = 3;
constexpr double kBoardWidth = 220;
constexpr double kBoardHeight = 30;
constexpr double kBoardBelowTop = 46;

// Pixel art in the characters' style: '#' the body, 'o' its outline, 'c' a chocolate chip.
constexpr const char* kStarArt[] = {
    "....o....", "...o#o...", "...o#o...", "oooo#oooo", "o#######o", ".o#####o.", "..o###o..", ".o##o##o.", ".oo...oo.",
};
constexpr const char* kTreatArt[] = {
    "..ooooo..", ".o#####o.", "o##c##c#o", "o#######o", "o#c###c#o", "o#######o", "o##c#c##o", ".o#####o.", "..ooooo..",
};

// Each row must hold at least nine characters, since they are read unchecked. At three pixels a
// cell the image is 27 by 27, and any character other than '.', '#' and 'o' is painted as a chip.
QImage pixelArt(const char* const (&rows)[9], QColor body, QColor outline) {
    QImage image(9 * kStarPixel, 9 * kStarPixel, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            const QColor color = c == '#' ? body : c == 'o' ? outline : QColor(80, 45, 20);
            p.fillRect(x * kStarPixel, y * kStarPixel, kStarPixel, kStarPixel, color);
        }
    }
    return image;
}

const QImage& starImage(bool treat) {
    static const QImage star = pixelArt(kStarArt, QColor(255, 214, 40), QColor(200, 120, 0));
    static const QImage cookie = pixelArt(kTreatArt, QColor(214, 160, 90), QColor(140, 90, 40));
    return treat ? cookie : star;
}

// Tests the star's centre, not its drawn outline, with the edges included: a frame from x 100 to
// 160 catches centres from 90 to 170.
bool touches(const desktop::Rect& frame, QPointF c) {
    const double slack = StarGame::catchSlack;
    return c.x() >= frame.minX() - slack && c.x() <= frame.maxX() + slack && c.y() >= frame.minY() - slack &&
           c.y() <= frame.maxY() + slack;
}

// The test run's log: each star once as it comes ("star shown ID X Y", "t" after a treat), and
// the scores each time one grows ("star scores MINE THEIRS...").
void starLog(const std::string& line) {
    if (HotspotPanel::qaLog) HotspotPanel::qaLog(line);
}

}  // namespace

StarGame::StarGame(PlayMode& playMode, std::function<void(const std::string&)> say)
    : playMode_(playMode), say_(std::move(say)) {}

// The tick and end handlers capture this, so they are dropped before the members they use are
// destroyed.
StarGame::~StarGame() { bag_.clear(); }

StarGame& StarGame::shared() {
    static StarGame* game =
        new StarGame(PlayMode::shared(), [](const std::string& line) { ClickGames::say(line, std::nullopt); });
    return *game;
}

void StarGame::start(bool duel, const PlayMode::Source& from, std::optional<std::uint64_t> seed,
                     std::optional<std::string> rival) {
    if (on_) return;
    // A network duel has one player on this keyboard; the friend's copy moves the other.
    const int players = rival ? 1 : duel ? 2 : 1;
    // A running play mode with the wrong number of players is ended here so that the next line can
    // start it afresh. For a network duel it is left running as it is.
    if (playMode_.isPlaying() && !rival && static_cast<int>(playMode_.players().size()) != players)
        playMode_.end(false);
    if (!playMode_.isPlaying()) playMode_.start(from, players);
    // Starting may have failed. Giving up here, before on_ is set, leaves the last round's scores
    // untouched and lets start() be called again.
    if (!playMode_.isPlaying() || !playMode_.desk().queue) return;

    on_ = true;
    rival_ = std::move(rival);
    seeded_ = seed.has_value();
    // Without a seed, two 32-bit random draws are joined into one 64-bit seed.
    plan_.emplace(seed.value_or(std::random_device{}() | (std::uint64_t(std::random_device{}()) << 32)));
    startedAt_ = playMode_.desk().queue->clock().uptime();
    taken_.clear();
    mine_.clear();
    logged_.clear();
    spots_.clear();
    scores_.assign(duel ? 2 : 1, 0);
    // The new board has no picture yet, and drawBoard() paints one only when the text differs from
    // this, so text left from an earlier round could leave the board blank.
    shownBoard_.clear();
    board_ = std::make_unique<GamePiece>(*playMode_.desk().queue);
    bag_.push_back(playMode_.ticked.connect([this](double now) { tick(now); }));
    bag_.push_back(playMode_.ended.connect([this] { stop(); }));
    playMode_.setBusy(true);
    say(duel ? tessel::L("60초 동안 별을 더 많이 모으는 쪽이 이겨요!") : tessel::L("60초 동안 별을 모아요! 🍪는 3점이에요"));
    // Fills spots() at once, so the first stars are known before the first tick; their windows
    // appear with that tick.
    refresh(startedAt_);
}

void StarGame::say(const std::string& line) const {
    if (say_) say_(line);
}

// Scores, rival and taken stars are kept, so scores() still gives the last result until the next
// start() resets it. on_ goes false first, which turns any further call into a no-op.
void StarGame::stop() {
    if (!on_) return;
    on_ = false;
    bag_.clear();
    pieces_.clear();
    board_.reset();
    spots_.clear();
    playMode_.setBusy(false);
}

void StarGame::tick(double now) {
    if (!on_) return;
    if (now - startedAt_ >= StarPlan::round) {
        finish();
        return;
    }
    // Catching comes after the rebuild, so it uses this tick's positions, and before the drawing,
    // so a star caught now is not drawn again.
    refresh(now);
    catchStars();
    drawStars(now);
    drawBoard(now);
}

void StarGame::refresh(double now) {
    const double t = now - startedAt_;
    const desktop::Rect field = playMode_.field();
    std::vector<Spot> live;
    for (int id : plan_->live(t, taken_)) {
        const StarPlan::Star& star = *plan_->star(id);
        desktop::Point at = plan_->place(star, playMode_.platforms(), !seeded_);
        // With a seed, x comes from the star's share of the field's width instead of the local
        // windows: 0.25 of a field from 0 to 1600 gives 400. Screens of different widths thus show
        // the star at the same relative place.
        if (seeded_) at = {field.minX() + star.across * field.width, at.y};
        at.y = std::min(at.y, field.maxY() - kBoardBelowTop - 20);
        live.push_back({id, {QPointF(at.x, at.y), star.treat, startedAt_ + star.until}});
        if (logged_.insert(id).second) {
            starLog("star shown " + std::to_string(id) + " " + std::to_string(std::lround(at.x)) + " " +
                    std::to_string(std::lround(at.y)) + (star.treat ? " t" : ""));
        }
    }
    // The list is replaced as a whole, so an index into spots() holds only until the next refresh,
    // while a star's id stays the same.
    spots_ = std::move(live);
}

void StarGame::catchStars() {
    // In a network duel only the first player is on this keyboard.
    const std::size_t local = rival_ ? 1 : playMode_.players().size();
    for (std::size_t player = 0; player < local; ++player) {
        const auto frame = playMode_.player(player);
        if (!frame) continue;
        // A pick erases entry i and the next star moves into its place, so i advances only on a
        // miss. Players are tried in order, so a star that two of them touch in the same tick goes
        // to the first.
        for (std::size_t i = 0; i < spots_.size();) {
            if (touches(*frame, spots_[i].spot.center)) {
                pick(i, player);
            } else {
                ++i;
            }
        }
    }
}

void StarGame::pick(std::size_t index, std::size_t player) {
    if (!on_ || index >= spots_.size() || player >= scores_.size()) return;
    // The id is copied out first because erasing the spot destroys it.
    const int id = spots_[index].id;
    spots_.erase(spots_.begin() + static_cast<std::ptrdiff_t>(index));
    taken_.insert(id);
    pieces_.erase(id);
    scores_[player] += StarPlan::value(*plan_->star(id));
    logScores();
    if (rival_ && player == 0) mine_.insert(id);
    // Emitted last, when the star is gone and the score has grown, so a listener sees the new
    // state. In a network duel only the first player's takes are announced; in a local game those
    // of either player are.
    if (player == 0 || !rival_) taken.emit(id);
}

void StarGame::friendTook(std::int64_t id) {
    if (!on_ || !rival_ || scores_.size() < 2) return;
    // The ids are compared at 64 bits, so an outside number such as 4294967297 can't be cut down
    // to 1 and pass for that star.
    const auto found = std::ranges::find(spots_, id, &Spot::id);
    if (found == spots_.end()) {
        // Both players reached the star before either copy heard of the other's take: the friend's
        // copy counts it for both as well, so the two keep the same scores.
        const auto both = std::ranges::find(mine_, id);
        if (both == mine_.end()) return;
        scores_[1] += StarPlan::value(*plan_->star(*both));
        // Forgetting the star here means a repeated message about it adds no second score.
        mine_.erase(both);
        logScores();
        return;
    }
    // The same removal as in pick(), but credited to the second score and not announced on taken,
    // so a friend's take is not sent back as one of ours.
    const int star = found->id;
    spots_.erase(found);
    taken_.insert(star);
    pieces_.erase(star);
    scores_[1] += StarPlan::value(*plan_->star(star));
    logScores();
}

void StarGame::logScores() const {
    std::string line = "star scores";
    for (const int score : scores_) line += " " + std::to_string(score);
    starLog(line);
}

void StarGame::finish() {
    const std::vector<int> scores = scores_;
    const auto rival = rival_;
    stop();
    if (scores.size() == 1) {
        auto& store = playMode_.store();
        const auto best = store.integer(bestStarsKey).value_or(0);
        // A missing record counts as 0, and equalling the best is not a new record, so a round
        // without stars never stores one.
        if (scores[0] > best) {
            store.set(bestStarsKey, static_cast<std::int64_t>(scores[0]));
            say(tessel::L("새 기록! 별 %lld개를 모았어요", static_cast<long long>(scores[0])));
        } else {
            say(tessel::L("별 %lld개를 모았어요", static_cast<long long>(scores[0])));
        }
        return;
    }
    const long long mine = scores[0], theirs = scores[1];
    if (mine == theirs) {
        say(tessel::L("%lld 대 %lld, 비겼어요!", mine, theirs));
    } else if (rival) {
        say(mine > theirs ? tessel::L("%lld 대 %lld, 내가 이겼어요!", mine, theirs)
                          : tessel::L("%lld 대 %lld, %@ 님이 이겼어요!", mine, theirs, rival->c_str()));
    } else {
        say(mine > theirs ? tessel::L("%lld 대 %lld, 1P가 이겼어요!", mine, theirs)
                          : tessel::L("%lld 대 %lld, 2P가 이겼어요!", mine, theirs));
    }
}

void StarGame::drawStars(double now) {
    const bool still = playMode_.desk().reduceMotion && playMode_.desk().reduceMotion();
    const double size = 9 * kStarPixel;
    for (const Spot& spot : spots_) {
        // Looking up a new id adds an empty entry, which the next lines fill. The art is set just
        // once per star; later ticks only move the window.
        auto& piece = pieces_[spot.id];
        if (!piece) {
            piece = std::make_unique<GamePiece>(*playMode_.desk().queue);
            PieceArt art;
            art.image = starImage(spot.spot.treat);
            art.size = {size, size};
            art.anchor = {0.5, 0.5};
            art.position = {size / 2, size / 2};
            piece->setArt(std::move(art));
        }
        // The bob is at most 3 points either way and repeats about every 2.1 s; adding the id
        // keeps neighbouring stars out of step. It shifts only the drawing, as catching uses the
        // spot's fixed centre.
        const double bob = still ? 0 : kBob * std::sin(now * 3 + spot.id);
        piece->setFrame({spot.spot.center.x() - size / 2, spot.spot.center.y() - size / 2 + bob, size, size});
        piece->show();
    }
    // Stars that went by themselves.
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        // Caught stars lost their windows when they were taken, so this clears those whose time
        // ran out.
        if (std::ranges::find(spots_, it->first, &Spot::id) == spots_.end()) {
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

void StarGame::drawBoard(double now) {
    // Rounding up shows 1 while 0.8 s is left, so the count doesn't reach 0 before the time is up.
    const long long left = std::max(0LL, static_cast<long long>(std::ceil(StarPlan::round - (now - startedAt_))));
    std::string text;
    if (scores_.size() == 1) {
        text = tessel::L("⭐ %lld · %lld초", static_cast<long long>(scores_[0]), left);
    } else if (rival_) {
        text = tessel::L("나 %lld : %lld %@ · %lld초", static_cast<long long>(scores_[0]),
                         static_cast<long long>(scores_[1]), rival_->c_str(), left);
    } else {
        text = tessel::L("1P %lld : %lld 2P · %lld초", static_cast<long long>(scores_[0]),
                         static_cast<long long>(scores_[1]), left);
    }
    const desktop::Rect field = playMode_.field();
    board_->setFrame({field.midX() - kBoardWidth / 2, field.maxY() - kBoardBelowTop - kBoardHeight, kBoardWidth,
                      kBoardHeight});
    // The board follows the field on every tick, but its picture is painted again only when the
    // text changes, about once a second unless a score grows.
    if (text != shownBoard_) {
        shownBoard_ = text;
        const double scale = board_->backingScale();
        // The image is sized in device pixels, 440 by 60 at scale 2, and the ratio set below lets
        // the painting code keep working in points.
        QImage image(static_cast<int>(kBoardWidth * scale), static_cast<int>(kBoardHeight * scale),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(scale);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(0, 0, kBoardWidth, kBoardHeight), kBoardHeight / 2, kBoardHeight / 2);
        p.fillPath(pill, QColor(30, 30, 36, 210));
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kBoardWidth, kBoardHeight), Qt::AlignCenter, QString::fromStdString(text));
        // The painter has to let go of the image before it is moved into the art.
        p.end();
        PieceArt art;
        art.image = std::move(image);
        art.size = {kBoardWidth, kBoardHeight};
        art.position = {kBoardWidth / 2, 0};
        art.smooth = true;
        board_->setArt(std::move(art));
    }
    board_->show();
}

// The actions hold their own copy of the source but only a pointer to this game, so the game must
// outlive them. The first item reflects whether play mode runs when the list is built, not when it
// is chosen.
std::vector<QAction*> StarGame::menuItems(const PlayMode::Source& source) {
    using FriendMenu::item;
    std::vector<QAction*> items;
    if (playMode_.isPlaying()) {
        items.push_back(item(tessel::L("놀이 그만하기"), false, [this] { playMode_.end(true); }));
    } else {
        items.push_back(item(tessel::L("놀이 모드 시작"), false, [this, source] { playMode_.start(source); }));
    }
    items.push_back(item(tessel::L("별 줍기"), false, [this, source] { start(false, source); }));
    items.push_back(item(tessel::L("2인 대결"), false, [this, source] { start(true, source); }));
    return items;
}

}  // namespace kettlemoor
