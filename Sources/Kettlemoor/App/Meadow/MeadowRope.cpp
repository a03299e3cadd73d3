/*
 * Runs the meadow's group games, the rope round and the dance, one tick at a time. games() is the
 * entry: it ends games when the scene is still, advances a running one, or starts a rope round
 * when one is due. A round goes through gathering, turning and ending, and its state lives in
 * ropeRound_; rope_ holds just the curve to paint. Friends are moved by setting their walk fields,
 * which MeadowWalk::step carries out.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double gatherSeconds = 8;
constexpr double turnSeconds = 18;
constexpr double hopLead = 0.2;
constexpr double missChance = 0.06;
constexpr double arrival = 3;

// The speed counts as well as the height: a friend that has just been told to hop is still at y 0
// until its next walk step, but no longer grounded.
bool grounded(const MeadowFriend& f) { return f.walk.y <= 0 && f.walk.vy <= 0; }

void hop(MeadowFriend& f) {
    f.walk.state = MeadowWalk::State::hop;
    f.walk.vy = MeadowFriends::hopSpeed;
}

}  // namespace

void MeadowFriends::games(double t) {
    if (still_ && (ropeRound_ || dance_)) endGames();
    if (ropeRound_) stepRope(t);
    if (dance_) stepDance(t);
    if (!ropeRound_ && !dance_ && !still_ && services_.store.prefs.get().jumpRope && t >= gameAt_) {
        // Set before the attempt, so that a refused start also waits at least 120 seconds instead
        // of trying again on every tick.
        gameAt_ = t + 120 + 180 * services_.random();
        startRope(t);
    }
}

void MeadowFriends::stepDance(double t) {
    const auto beat = GroupDance::beat(t - dance_->start);
    if (!beat) {
        dance_.reset();
        return;
    }
    // Ticks come more often than beats; without this a friend would be told to hop and pop a note
    // again on each tick of the same beat.
    if (*beat == dance_->beat) return;
    dance_->beat = *beat;
    for (const auto& f : friends_) {
        if (f->held || f->react) continue;
        // Over four beats: 0 faces right, hops and pops a note, 1 faces left, 2 faces right and
        // hops, 3 faces left.
        f->facingLeft = *beat % 2 == 1;
        if (*beat % 2 == 0 && grounded(*f)) hop(*f);
        if (*beat % 4 == 0) pop("♪", MarkColor::purple, *f);
    }
}

bool MeadowFriends::startRope(double t) {
    // Three friends are the least that work, two to hold the rope and one to jump.
    if (still_ || !services_.store.prefs.get().jumpRope || friends_.size() <= 2 || !strip_) return false;
    if (std::any_of(friends_.begin(), friends_.end(), [](const auto& f) { return f->held; })) return false;

    // A sorted copy of the pointers: friends_ keeps its order, as other code addresses friends by
    // index. The outermost two become holders, so nobody has to cross the line to reach an end.
    auto sorted = friends_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->walk.x < b->walk.x; });
    RopeRound round;
    round.holders = {sorted.front(), sorted.back()};
    round.jumpers.assign(sorted.begin() + 1, sorted.end() - 1);

    double widest = 0;
    for (const auto& f : friends_) widest = std::max(widest, f->size.width);
    if (widest <= 0) widest = 40;
    const double gap = 10 + widest;
    const double half = (static_cast<double>(round.jumpers.size()) - 1) * 0.5;
    // With three jumpers and a widest friend of 40, gap is 50, half 1 and reach 110: the holders
    // stand at c - 110 and c + 110, the jumpers at c - 50, c and c + 50. The clamps below then
    // move the whole group, so its spacing stays the same.
    const double reach = gap * half + widest + 20;
    double c = sorted[sorted.size() / 2]->walk.x;
    c = std::max(c, widest / 2 + reach);
    c = std::min(c, strip_->frame().width - reach - widest / 2);
    round.spots = {c - reach, c + reach};
    for (std::size_t i = 0; i < round.jumpers.size(); ++i)
        round.spots.push_back(c + (static_cast<double>(i) - half) * gap);

    // Holders first, then jumpers, the same order as round.spots. stepRope builds its list the
    // same way, and the shared index depends on it.
    std::vector<std::shared_ptr<MeadowFriend>> everyone = round.holders;
    everyone.insert(everyone.end(), round.jumpers.begin(), round.jumpers.end());
    for (std::size_t i = 0; i < everyone.size(); ++i) {
        MeadowFriend& f = *everyone[i];
        f.react.reset();
        f.walk.y = 0;
        f.walk.vy = 0;
        f.walk.vx = 0;
        f.walk.speed = walkSpeed;
        f.walk.target = round.spots[i];
        f.walk.state = MeadowWalk::State::walk;
    }
    round.gatherUntil = t + gatherSeconds;
    // Covers the longest gathering plus the turning; stepRope sets it anew once the rope starts.
    round.until = t + gatherSeconds + turnSeconds;
    ropeRound_ = std::move(round);
    rope_.reset();
    redraw();
    return true;
}

void MeadowFriends::stepRope(double t) {
    RopeRound& round = *ropeRound_;
    if (t >= round.until) {
        // endGames destroys the round that the local reference points to, so nothing may touch it
        // afterwards.
        endGames();
        return;
    }
    std::vector<std::shared_ptr<MeadowFriend>> everyone = round.holders;
    everyone.insert(everyone.end(), round.jumpers.begin(), round.jumpers.end());
    const auto inScene = [this](const std::shared_ptr<MeadowFriend>& f) {
        return std::find(friends_.begin(), friends_.end(), f) != friends_.end();
    };
    // A held jumper is tolerated and skipped further down, but the rope can't turn without both
    // holders or with a friend that has left the scene.
    if (round.holders.front()->held || round.holders.back()->held || !std::all_of(everyone.begin(), everyone.end(), inScene)) {
        endGames();
        return;
    }
    if (!round.rope) {
        for (std::size_t i = 0; i < everyone.size(); ++i) {
            const MeadowFriend& f = *everyone[i];
            // A reacting friend counts as arrived wherever it stands, so a click during gathering
            // doesn't delay the others.
            const bool arrived = (f.walk.state != MeadowWalk::State::walk && std::abs(f.walk.x - round.spots[i]) < arrival) ||
                                 f.react.has_value();
            if (!arrived && t < round.gatherUntil) {
                drawRope(round, t);
                return;
            }
            // Time is up: the rope starts with whoever is in place, and stragglers aren't waited
            // for.
            if (!arrived) break;
        }
        round.rope = JumpRope{t};
        round.until = t + turnSeconds;
        round.holders.front()->facingLeft = false;
        round.holders.back()->facingLeft = true;
        drawRope(round, t);
        return;
    }
    const int w = round.rope->passes(t);
    // The rope is lowest at half a period, where the cosine in drawRope is -1, so jumpers take off
    // 0.2 seconds before that. hopped limits this to one attempt for each pass.
    if (round.hopped < w && t >= round.rope->start + (w + 0.5) * JumpRope::period - hopLead) {
        round.hopped = w;
        for (const auto& f : round.jumpers) {
            if (f->held || f->react) continue;
            if (services_.random() >= missChance && grounded(*f)) hop(*f);
        }
    }
    // Runs once when the pass count has grown. Whoever is on the ground at this tick has missed,
    // including a jumper that skipped its hop because it was reacting; a held one is left out. One
    // miss resets the streak for the whole group.
    if (round.judged < w - 1) {
        round.judged = w - 1;
        std::vector<std::shared_ptr<MeadowFriend>> missed;
        for (const auto& f : round.jumpers)
            if (!f->held && grounded(*f)) missed.push_back(f);
        if (!missed.empty()) {
            for (const auto& f : missed) pop(tessel::L("앗"), MarkColor::orange, *f);
            round.streak.count = 0;
        } else if (++round.streak.count == RopeStreak::celebrated) {
            for (const auto& f : everyone) pop("♥", MarkColor::pink, *f);
            for (const auto& f : round.holders)
                if (grounded(*f)) hop(*f);
            if (!round.jumpers.empty()) {
                const auto& first = round.jumpers.front();
                if (const auto i = indexOf(*first))
                    sayLine(*i, services_.persona(first->character)
                                .dress(tessel::L("열 번 연속 성공! 우리 최고예요"), true,
                                       std::chrono::system_clock::now()),
                            false);
            }
        }
    }
    drawRope(round, t);
}

void MeadowFriends::drawRope(const RopeRound& round, double t) {
    if (!round.rope) {
        rope_.reset();
        redraw();
        return;
    }
    const MeadowFriend& left = *round.holders.front();
    const MeadowFriend& right = *round.holders.back();
    double tallest = 0;
    for (const auto& f : round.jumpers) tallest = std::max(tallest, f->size.height);
    if (round.jumpers.empty()) tallest = left.size.height;
    const double hand = 0.45 * left.size.height + ground;
    const double top = 1.3 * tallest + ground;
    const double theta = 2 * std::numbers::pi * (t - round.rope->start) / JumpRope::period;
    const double c = std::cos(theta);
    // A quadratic curve's middle lies halfway between its ends' level and its control point, hence
    // 2 * swing below. With hand 30 and top 80, c = 1 puts the control at 130 and the middle at
    // 80; c = -1 puts them at -26 and 2, just above the strip's bottom.
    const double swing = c > 0 ? (top - hand) * c : (hand - 2) * c;
    rope_ = MeadowRopeCurve{{left.walk.x + 0.3 * left.size.width, hand},
                            {(left.walk.x + right.walk.x) / 2, hand + 2 * swing},
                            {right.walk.x - 0.3 * right.size.width, hand},
                            std::sin(theta) <= 0};
    redraw();
}

void MeadowFriends::endGames() {
    if (ropeRound_) {
        const double t = now();
        // A separate random delay for each friend, so they don't all move off at the same moment
        // after a round.
        for (const auto& f : friends_) f->think = t + uniform(3, 8);
    }
    ropeRound_.reset();
    dance_.reset();
    if (rope_) {
        rope_.reset();
        redraw();
    }
}

}  // namespace kettlemoor
