/*
 * Runs tag, the train and the dance on the clones that CloneWorld hands out. games() is the tick:
 * it steps the current rounds and, when nothing runs and gameAt has passed, tries to start one.
 * Rounds remember clones by id and look them up on each step, so a clone that disappears is simply
 * not found. Tag steers by giving clones walking goals, while the train sets their positions
 * directly. Both finish through endGames(), which needs the round data for its closing effects
 * before dropGames() clears it.
 */
#include "Kettlemoor/App/Clones/CloneGames.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Kettlemoor/App/Clones/CloneBehaviourRules.hpp"
#include "Kettlemoor/App/Clones/CloneBody.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double tagSeconds = 20;
constexpr double trainSeconds = 25;
// Players at this distance from the chaser or beyond pay it no attention.
constexpr double fleeReach = 260;

desktop::Point feet(const CloneBody& c) { return {c.walk.x, c.ground}; }

double rollIn(CloneWorld& world, double a, double b) { return CloneRules::within(world.random(), a, b); }

}  // namespace

std::vector<CloneBody*> CloneGames::players() const {
    std::vector<CloneBody*> result;
    for (CloneBody* c : world_.clones())
        if (!c->lent && !c->held && !c->fling) result.push_back(c);
    return result;
}

CloneBody* CloneGames::find(const std::string& id) const {
    for (CloneBody* c : world_.clones())
        if (c->id == id) return c;
    return nullptr;
}

bool CloneGames::isCar(const std::string& id) const {
    return trainRound_ && std::ranges::find(trainRound_->cars, id) != trainRound_->cars.end();
}

std::optional<desktop::Point> CloneGames::itMarkAt() const {
    if (!tagRound_) return std::nullopt;
    const CloneBody* it = find(tagRound_->it);
    if (!it) return std::nullopt;
    return desktop::Point{it->walk.x, it->ground + it->walk.y + it->size.height + 10};
}

// Leaves held, lent and fling alone; callers choose which clones may be stopped.
void CloneGames::stopForGame(CloneBody& clone) {
    clone.stopWalk();
    clone.react.reset();
    clone.napping = false;
    clone.following.reset();
    clone.sitOnArrival = false;
    clone.running = false;
    clone.toy.reset();
}

void CloneGames::games(double now, double dt) {
    if (tagRound_) stepTag(now);
    if (trainRound_) stepTrain(now, dt);

    if (dance_) {
        const std::optional<int> beat = GroupDance::beat(now - dance_->start);
        // No beat means the dance is over; the next automatic game is considered on a later tick
        // at the earliest.
        if (!beat) {
            dance_.reset();
            return;
        }
        // Many ticks fall on one beat, and its step must happen once. The stored -1 of a new dance
        // lets beat 0 through.
        if (*beat == dance_->beat) return;
        dance_->beat = *beat;
        const CloneRules::DanceStep step = CloneRules::danceStep(*beat);
        for (CloneBody* p : players()) {
            p->facingLeft = step.facingLeft;
            if (step.hop) p->hop();
            if (step.note) world_.pop(*p, "♪", MarkColor::purple);
        }
        return;
    }

    if (running() || !world_.social() || now < gameAt) return;
    const CloneSwitches on = world_.switches();
    if (!on.tag && !on.train) return;
    // Set before trying, so a start that fails also waits 2 to 5 minutes instead of being retried
    // on every tick. A roll of 0.5 gives 210 seconds.
    gameAt = now + 120 + 180 * world_.random();
    const bool coinForTag = on.tag && on.train && world_.random() < 0.5;
    const auto order = CloneRules::autoGames(on.tag, on.train, coinForTag);
    const auto start = [&](CloneRules::Game g) { return g == CloneRules::Game::tag ? startTag(now) : startTrain(now); };
    // order holds a value here, because the case with both games off has already returned.
    if (!start((*order)[0])) start((*order)[1]);
}

void CloneGames::startGame(bool tag) {
    // Comes before the attempt, so a running game ends even if the new one cannot start.
    endGames();
    const double now = world_.now();
    const bool started = tag ? startTag(now) : startTrain(now);
    if (!started) {
        world_.say(tag ? tessel::L("술래잡기는 복제 친구가 두 명 있어야 해요")
                       : tessel::L("기차놀이는 커서 친구가 나와 있어야 해요"));
    }
    world_.hurry();
}

bool CloneGames::startTag(double now) {
    const std::vector<CloneBody*> ps = players();
    if (!world_.social() || !world_.switches().tag || ps.size() < 2) return false;
    // With three players a roll of 0.7 gives 2.1, hence index 2. The cap keeps the index valid
    // even for a roll of 1.
    const auto pick = std::min(ps.size() - 1, static_cast<std::size_t>(world_.random() * static_cast<double>(ps.size())));
    CloneBody& chaser = *ps[pick];
    // The last condition that can refuse; from here on the clones are changed.
    if (!world_.panel()) return false;
    for (CloneBody* p : ps) stopForGame(*p);
    // The chaser waits one second, which gives the others a head start.
    tagRound_ = TagRound{chaser.id, std::nullopt, now + 1, now + tagSeconds};
    world_.placeItMark(itMarkAt());
    chaser.hop();
    world_.pop(chaser, "!", MarkColor::orange);
    return true;
}

void CloneGames::stepTag(double now) {
    if (!tagRound_) return;
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return;
    const std::vector<CloneBody*> ps = players();
    const CloneBody* current = find(tagRound_->it);
    // A chaser held by the pointer does not end the round while two others remain: it is missing
    // from ps, so k stays empty and nobody is caught.
    if (!(now < tagRound_->until && ps.size() >= 2 && current && !current->lent)) {
        endGames();
        return;
    }

    // Changes go into a copy that is stored before flee(), so the players already run from the new
    // chaser on the tick of a catch.
    TagRound round = *tagRound_;
    std::vector<desktop::Point> positions;
    std::optional<int> k, immune;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        // positions runs parallel to ps, so the indices returned by CloneTag lead back to the
        // players.
        positions.push_back(feet(*ps[i]));
        if (ps[i]->id == round.it) k = static_cast<int>(i);
        if (ps[i]->id == round.immune) immune = static_cast<int>(i);
    }
    if (k && now >= round.runAt) {
        CloneBody& chaser = *ps[static_cast<std::size_t>(*k)];
        // A chaser 100 wide catches within 94 points.
        const double reach = 0.8 * chaser.size.width + 14;
        if (const auto caught = CloneTag::tagged(*k, positions, reach, immune)) {
            CloneBody& tagged = *ps[static_cast<std::size_t>(*caught)];
            // The old chaser is immune until the next catch replaces it.
            round.immune = round.it;
            round.it = tagged.id;
            round.runAt = now + 1;
            // The stop has to come before the hop, since it resets walk and would wipe the hop
            // out.
            stopForGame(tagged);
            tagged.hop();
            world_.pop(tagged, "!", MarkColor::orange);
        } else if (now >= chaser.think) {
            if (const auto quarry = CloneTag::quarry(*k, positions, immune)) {
                const CloneBody& q = *ps[static_cast<std::size_t>(*quarry)];
                // The goal is renewed every 0.3 seconds at most, so the chaser follows a moving
                // quarry without turning on each tick.
                chaser.think = now + 0.3;
                chaser.walkTo(q.walk.x, q.ground, CloneRules::runSpeed);
                // walkTo() got runSpeed so that running is set; the real pace is 150, faster than
                // the 120 of those fleeing.
                chaser.walk.speed = 150;
            }
        }
    }
    tagRound_ = round;
    if (const CloneBody* chaser = find(round.it)) flee(*chaser, now, *panel);
}

void CloneGames::flee(const CloneBody& chaser, double now, const desktop::Rect& panel) {
    for (CloneBody* p : players()) {
        if (p == &chaser || now < p->think || desktop::distance(feet(chaser), feet(*p)) >= fleeReach) continue;
        // Each player keeps its escape goal for 0.5 to 0.9 seconds before choosing again.
        p->think = now + rollIn(world_, 0.5, 0.9);
        const double flee = rollIn(world_, 120, 220);
        const double lo = p->size.width / 2;
        const double x = CloneRules::fleeX(p->walk.x, chaser.walk.x, flee, lo, panel.width - lo);
        // The line shifts by up to 30 points either way, then is kept inside the panel.
        const double line = std::min(std::max(p->ground + rollIn(world_, -30, 30), 0.0),
                                     std::max(0.0, panel.height - p->size.height));
        p->walkTo(x, line, CloneRules::runSpeed);
        p->walk.speed = 120;
    }
}

bool CloneGames::startTrain(double now) {
    std::vector<CloneBody*> cars = players();
    if (!world_.social() || !world_.switches().train || cars.empty()) return false;
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return false;
    const std::optional<desktop::Point> buddy = world_.buddyFeet();
    if (!buddy) return false;
    // The buddy's feet come in screen coordinates, while the clones stand in panel coordinates.
    const desktop::Point head = *buddy - panel->origin();

    std::ranges::stable_sort(cars, [&](const CloneBody* a, const CloneBody* b) {
        return desktop::distance(feet(*a), head) < desktop::distance(feet(*b), head);
    });
    double widest = 0;
    for (CloneBody* c : cars) {
        stopForGame(*c);
        widest = std::max(widest, c->size.width);
    }
    // One gap serves all the cars, taken from the widest, so neighbours do not overlap on a level
    // trail.
    TrainRound round{{}, widest + 4, {}, now + trainSeconds};
    // Three cars with a gap of 84 keep 4 * 84 + 200 = 536 points of trail, while the last car
    // needs only 252.
    round.path.maxLength = static_cast<double>(cars.size() + 1) * round.gap + 200;
    // The trail is laid from the farthest car to the nearest and then to the head, so there is
    // something to follow before the buddy has moved.
    for (auto c = cars.rbegin(); c != cars.rend(); ++c) round.path.add(feet(**c));
    round.path.add(head);
    for (CloneBody* c : cars) round.cars.push_back(c->id);
    trainRound_ = std::move(round);
    for (CloneBody* c : cars) world_.pop(*c, "!", MarkColor::orange);
    return true;
}

void CloneGames::stepTrain(double now, double dt) {
    if (!trainRound_) return;
    const std::optional<desktop::Rect> panel = world_.panel();
    if (!panel) return;
    const std::optional<desktop::Point> buddy = world_.buddyFeet();
    if (now >= trainRound_->until || !buddy) {
        endGames();
        return;
    }
    const desktop::Point head = *buddy - panel->origin();
    trainRound_->path.add({std::clamp(head.x, 0.0, panel->width), std::clamp(head.y, 0.0, panel->height)});

    for (std::size_t i = 0; i < trainRound_->cars.size(); ++i) {
        CloneBody* car = find(trainRound_->cars[i]);
        // A skipped car keeps its slot: the others use their own index, so the train does not
        // close the gap.
        if (!car || car->lent || car->held || car->fling || car->react) continue;
        const auto goal = trainRound_->path.pointBehind(static_cast<double>(i + 1) * trainRound_->gap);
        if (!goal) continue;
        const CloneRules::CarMove m = CloneRules::carMove(feet(*car), *goal, car->size, panel->size(), dt);
        car->walk.x = m.to.x;
        car->ground = m.to.y;
        if (m.facingLeft) car->facingLeft = *m.facingLeft;
        // The targets equal the new position, so neither the walk nor the ground line has any way
        // left to go by itself. The state and running only reflect how far the car was from its
        // place.
        car->walk.target = car->walk.x;
        car->groundTarget = car->ground;
        car->walk.state = m.walking ? MeadowWalk::State::walk : MeadowWalk::State::idle;
        car->running = m.running;
    }
}

void CloneGames::startDance(double now) { dance_ = Dance{now, -1}; }

void CloneGames::endGames() {
    const double now = world_.now();
    if (tagRound_) {
        for (CloneBody* p : players()) {
            stopForGame(*p);
            p->walk.state = MeadowWalk::State::sit;
            // One roll sets both times, so the clone makes no new decision before its sitting time
            // is over.
            p->sitUntil = p->think = now + rollIn(world_, 6, 10);
        }
    }
    if (trainRound_) {
        // Goes by the car list rather than players(), so a held or thrown car also gets its
        // ending.
        for (const std::string& id : trainRound_->cars) {
            CloneBody* car = find(id);
            if (!car || car->lent) continue;
            stopForGame(*car);
            car->think = now + rollIn(world_, 3, 8);
            world_.pop(*car, "♥", MarkColor::pink);
        }
    }
    // Only tag and train save the clones' places; a dance alone leaves x and the ground line
    // unchanged.
    if (tagRound_ || trainRound_) {
        std::vector<CloneBody*> kept;
        for (CloneBody* c : world_.clones())
            if (!c->lent) kept.push_back(c);
        world_.save(kept);
    }
    dropGames();
}

void CloneGames::dropGames() {
    tagRound_.reset();
    trainRound_.reset();
    dance_.reset();
    world_.placeItMark(std::nullopt);
}

}  // namespace kettlemoor
