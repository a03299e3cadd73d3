/*
 * Plays hide and seek as a chain of desk timers: hide() picks a spot and shows a slice of the
 * character, mouse() counts the find and plans either the next hide() or the end. The panel's
 * bottom lies on the chosen edge and clips the picture, so hiding, wriggling and standing up are
 * all slides of the picture's bottom to a height at or below zero. timers_ holds the hint, the
 * give-up and the next step, wriggle_ the bobs; both are emptied when a hiding begins, when it is
 * found and in stop(). spot_ outlives a find, because the next choice avoids its platform and
 * stop() returns the buddy there.
 */
#include "Kettlemoor/App/ClickGames/HideAndSeek.hpp"

#include <cmath>

#include <unistd.h>

#include "Kettlemoor/App/Play/PlayPhysics.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

HideAndSeek::HideAndSeek(const GameDesk& desk, WindowSource windows, std::int32_t me)
    : desk_(desk), windows_(std::move(windows)), me_(me), look_(desk.look(std::nullopt, desk.buddyPixelSize())) {
    rounds_.startedAt = desk_.uptime();
}

HideAndSeek::~HideAndSeek() = default;

std::unique_ptr<ClickGame> HideAndSeek::make(const GameDesk& desk) {
    return std::make_unique<HideAndSeek>(desk, desktop::WindowList::onScreen, static_cast<std::int32_t>(getpid()));
}

// Made on first use and then reused for each hiding, so its frame and art are set anew every time.
GamePiece& HideAndSeek::piece() {
    if (!piece_) {
        piece_ = std::make_unique<GamePiece>(*desk_.queue, [this](const HotspotPanel::MouseEvent& e) { mouse(e); });
    }
    return *piece_;
}

void HideAndSeek::start() {
    desk_.lendBuddy();
    // Nothing after this: a game that finds no place ends, and is gone, inside it.
    hide();
}

void HideAndSeek::hide() {
    const desktop::ScreenSpace space = desk_.screens();
    if (space.screens().empty()) {
        desk_.end();
        return;
    }
    // A pointer that lies on no screen falls back to the first one.
    const desktop::Screen screen = space.screenContaining(desk_.pointer()).value_or(space.screens().front());
    const desktop::Rect visible = screen.visibleFrame;

    const auto platforms = PlayPhysics::platforms(windows_ ? windows_() : std::vector<desktop::ListedWindow>{}, me_, visible);
    const auto usable = HideSpots::usable(platforms, look_.size, visible.maxY());
    const auto chosen = HideSpots::choose(usable, spot_, look_.size.width, desk_.random);
    if (!chosen) {
        // The game may be gone once end() returns, so no member is touched after it.
        desk_.end();
        return;
    }
    spot_ = chosen;
    hidden_ = true;
    wriggle_.clear();

    const double w = look_.size.width, h = look_.size.height;
    GamePiece& panel = piece();
    // Centred on the spot and only as tall as the peeking part: for a 40 by 64 character at x 300
    // the panel starts at 280 and is 26 high.
    panel.setFrame({spot_->x - w / 2, spot_->edge.y, w, peek()});
    panel.show();
    PieceArt art;
    if (const auto frame = look_.pose(BuddyGait::stand, 0)) {
        art.image = SpriteView::bitmap(*frame, panel.backingScale(), Appearance::light, look_.smooth);
    }
    art.size = look_.size;
    art.smooth = look_.smooth;
    art.mirrored = desk_.random() < 0.5;
    // The new art carries a default position, so the slide to the hidden height has to come after
    // it.
    panel.setArt(std::move(art));
    // The panel clips the picture: only its top, the head, shows above the edge.
    panel.slide(peek() - h, std::nullopt, 0, true);

    rounds_.startedAt = desk_.uptime();
    // Drops what the last hiding planned, so the hint and the give-up count from this one.
    timers_.clear();
    timers_.push_back(desk_.after(hintAfter, [this] { hint(); }));
    timers_.push_back(desk_.after(giveUpAfter, [this] {
        desk_.say(tessel::L("못 찾겠다 꾀꼬리! 다음에 또 해요"), std::nullopt);
        desk_.end();
    }));
    // The game's first line is said from the first hiding place, over the peeking head: a bubble
    // left where the buddy stood would talk for a character that is gone.
    if (!announced_) {
        announced_ = true;
        desk_.say(tessel::L("숨바꼭질 시작! 제가 어디 숨었는지 찾아 보세요"), desktop::Point{spot_->x, spot_->edge.y + peek()});
    }
}

double HideAndSeek::peek() const {
    // Rounded up to whole points: a height of 64 gives 25.6, so 26.
    return std::ceil(0.4 * look_.size.height);
}

void HideAndSeek::hint() {
    if (!hidden_ || !spot_) return;
    desk_.say(spot_->edge.solid ? tessel::L("힌트: 화면 아래쪽 작업 표시줄 근처가 수상해요")
                                : tessel::L("힌트: 어느 창 위쪽에서 꼼지락 소리가 나요"),
              std::nullopt);
    if (!still()) wriggle();
}

// Four quick bobs of 3 points up and back, 0.12 s each way.
void HideAndSeek::wriggle() {
    constexpr double leg = 0.12;
    constexpr int legs = 8;
    // The resting height hide() left the picture at, such as 26 - 64 = -38.
    const double base = peek() - look_.size.height;
    wriggle_.clear();
    for (int i = 0; i < legs; ++i) {
        const bool up = i % 2 == 0;
        // Each leg names both its ends, so the bobs add up no drift, and the last, odd leg ends at
        // base.
        auto bob = [this, up, base] { piece().slide(up ? base + 3 : base, up ? base : base + 3, leg, false); };
        if (i == 0) {
            bob();
        } else {
            wriggle_.push_back(desk_.after(i * leg, bob));
        }
    }
}

void HideAndSeek::mouse(const HotspotPanel::MouseEvent& event) {
    if (menuClick(event, desk_)) return;
    if (event.type != HotspotPanel::MouseEvent::Type::leftDown || !hidden_ || !spot_) return;
    // A click after the last find gets no time and changes nothing.
    if (!rounds_.found(desk_.uptime())) return;
    hidden_ = false;
    timers_.clear();
    wriggle_.clear();

    const double w = look_.size.width, h = look_.size.height;
    GamePiece& panel = piece();
    // Read before the panel grows, as the rise starts from the old height: 26 - 64 = -38, up to 0.
    const double hiddenHeight = panel.frame().height;
    // Room above the character for the mark.
    panel.setFrame({spot_->x - w / 2, spot_->edge.y, w, std::ceil(1.35 * h)});
    panel.show();
    panel.slide(0, hiddenHeight - h, 0.25, still());
    panel.mark("!", MarkColor::orange, {0, 0, w, h}, still());

    desk_.say(rounds_.foundLine(), desktop::Point{spot_->x, spot_->edge.y + h});
    // found() has already added this find, so the third one takes the ending branch.
    if (rounds_.done()) {
        timers_.push_back(desk_.after(endAfter, [this] { desk_.end(); }));
    } else {
        timers_.push_back(desk_.after(hideAgainAfter, [this] { hide(); }));
    }
}

void HideAndSeek::stop() {
    timers_.clear();
    wriggle_.clear();
    // Tests the pointer instead of calling piece(), which would make a panel just to hide it.
    if (piece_) piece_->hide();
    // Without a spot, as when no place was found, the buddy comes back at the pointer.
    desk_.giveBackBuddy(spot_ ? spot_->feet() : desk_.pointer());
}

}  // namespace kettlemoor
