/*
 * Carries emotes, tosses and throws between this room's seats and the friends' apps. Outgoing
 * emotes leave through the hub and then play here; incoming ones play on the seats, fly in, or
 * become a visit when the sender has no seat panel. A throw becomes a shot or a walking character,
 * both advanced by the tick, and shots, walkers and bumps all end in landed, which marks the seat,
 * plays the sound and reports the hit. Motion is timed with the clock's uptime, while the stamps
 * stored on seats use its now value, so the two must not be mixed.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowSound.hpp"
#include "Kettlemoor/UI/Throw/ThrowItemView.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomRules.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr std::int64_t kRewardCoins = 2;
constexpr std::int64_t kRewardCap = 30;
constexpr double kTossSpeedLow = 900;
constexpr double kTossSpeedHigh = 1400;
constexpr double kTossRise = 1200;
constexpr double kEmoteLineSeconds = 3;
constexpr double kScareLineSeconds = 1.5;
constexpr std::int64_t kShortestKnockOut = 1;
constexpr std::int64_t kLongestKnockOut = 10;
constexpr double kThrowFromSide = 320;
constexpr double kThrowFromBottom = 24;
constexpr double kShotExtraSeconds = 0.18;
constexpr double kShotTurnsPerSecond = 9;

// The engine is static, so it is seeded once and later tosses continue the same sequence.
double randomTossSpeed() {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(kTossSpeedLow, kTossSpeedHigh)(engine);
}

}  // namespace

// The returned function looks the panel up on each call, so the bubble's point follows a moving
// panel. It holds the panel weakly and gives no point once the panel is gone or hidden. Here y
// grows upward: maxY is the top of the panel, minY its bottom.
SpeechAnchor panelAnchor(std::weak_ptr<RoomPanel> weak, bool below) {
    return [weak, below]() -> std::optional<desktop::Point> {
        const auto panel = weak.lock();
        if (!panel || !panel->isVisible()) return std::nullopt;
        const desktop::Rect frame = panel->frame();
        return desktop::Point{frame.midX(), below ? frame.minY() : frame.maxY()};
    };
}

// Bus traffic in this file goes through here, so a bus set in the hooks replaces the shared one
// for sending, friend lookup and version checks alike.
SocialBus& FriendRoom::hub() const { return emoteHooks.hub ? *emoteHooks.hub : SocialBus::shared(); }

void FriendRoom::sayRoomLine(std::string line, SpeechOptions options) {
    if (sayLine) {
        sayLine(std::move(line), std::move(options));
    } else {
        SpeechBubbleCenter::shared().say(std::move(line), SpeechSource::system, std::move(options));
    }
}

// Runs a reset on the seat after a delay. The job holds the seat weakly, so a seat removed in the
// meantime is skipped, and a seat that is not in the list never gets its reset.
void FriendRoom::later(double seconds, const RoomSeat& seat, std::function<void(RoomSeat&)> reset) {
    // Finished jobs are dropped on each call, which keeps the list from growing with every hit.
    std::erase_if(seatResets, [](const platform::Cancellable& job) { return !job.pending(); });
    std::weak_ptr<RoomSeat> weak;
    for (const auto& each : seats) {
        if (each.get() == &seat) weak = each;
    }
    seatResets.push_back(queue_.after(seconds, [weak, reset = std::move(reset)] {
        if (const auto held = weak.lock()) reset(*held);
    }));
}

// A toss is left out because sendAll refuses it: it is aimed at one seat, not at the group. With
// nobody able to receive emotes the list is empty.
std::vector<EmoteKind> FriendRoom::groupEmotes() const {
    if (RoomRules::emoteTargets(hub().online.get(), hub().versions).empty()) return {};
    return {EmoteKind::kiss, EmoteKind::poop};
}

// Returns true only when at least one friend's link took the emote. Quiet mode does not stop the
// sending or the reward, only the effect shown by play.
bool FriendRoom::sendAll(EmoteKind kind) {
    if (kind == EmoteKind::toss) return false;
    const auto targets = RoomRules::emoteTargets(hub().online.get(), hub().versions);
    if (targets.empty()) return false;
    const double now = queue_.clock().uptime();
    if (now - lastSend < emoteGap) return false;

    const SocialMessage message = SocialMessage::Emote{kind};
    const auto sent = std::ranges::count_if(targets, [&](const std::string& id) { return hub().send(message, id); });
    // No friend's link took it: nothing was sent, so nothing is rewarded or shown.
    if (sent == 0) return false;
    // Set only after a successful send, so a try that reached nobody does not start the waiting
    // gap.
    lastSend = now;
    // The hook takes the place of the season test as well as the bonus, so with a hook set it runs
    // whether or not a season is on.
    if (emoteHooks.reward) {
        emoteHooks.reward();
    } else if (SeasonCenter::shared().isOn()) {
        PetModel::shared().bonus(kRewardCoins, kRewardCap);
    }
    // The effect is dereferenced unchecked; toss, which is handled apart, has already been turned
    // away above.
    play(*effect(kind));
    return true;
}

void FriendRoom::play(RoomEffect shown) {
    if (quiet()) return;
    const double now = queue_.clock().now();
    for (const auto& each : seats) {
        // The start time goes in before the effect, so whoever reacts to the new effect already
        // finds its own start and not the previous one.
        each->effectStart.set(now);
        each->effect.set(shown);
    }
    // One handle serves the whole room. A second emote replaces it, so the effect time counts from
    // the latest play.
    clear = queue_.after(effectSeconds, [this] {
        for (const auto& each : seats) each->effect.set(std::nullopt);
    });
}

void FriendRoom::received(EmoteKind kind, const std::string& from) {
    if (quiet()) return;
    // Only a paired friend is heard: an id the hub does not know gets no fly-in and no visit.
    const auto sender = hub().findFriend(from);
    if (!sender) return;
    if (kind == EmoteKind::toss) {
        flyIn(sender->nickname);
        return;
    }
    // Without a seat panel there is nothing to play on or speak from, so the friend comes as a
    // visit with the same line.
    const auto found = seat(from);
    if (!found || !found->panel) {
        const std::string line = kettlemoor::line(kind);
        if (emoteHooks.visit) {
            emoteHooks.visit(from, line);
        } else {
            FriendVisit::shared().show(from, line, true);
        }
        return;
    }
    play(*effect(kind));
    SpeechOptions options;
    options.repeats = true;
    options.seconds = kEmoteLineSeconds;
    // On the top edge the bubble goes under the seat, where there is screen left. A hanging seat
    // is away from that edge and keeps its bubble above.
    options.under = edge() == RoomEdge::top && !found->hang;
    options.anchor = panelAnchor(found->panel, options.under);
    sayRoomLine(sender->nickname + ": " + kettlemoor::line(kind), std::move(options));
}

// Throws the seat here first and then tells the friend, so it flies even when the friend's app is
// too old for emotes.
void FriendRoom::toss(const std::string& id) {
    const auto found = seat(id);
    if (!found || !found->panel) return;
    const double speed = emoteHooks.tossSpeed ? emoteHooks.tossSpeed() : randomTossSpeed();
    // Seats fly towards the middle of the screen. With the middle at 800 and the seat's centre at
    // 1200, a speed of 1000 gives a velocity of -1000 across and 1200 up.
    const bool leftward = visible().midX() < found->panel->frame().midX();
    fly(*found, {leftward ? -speed : speed, kTossRise});
    sendToss(id);
}

void FriendRoom::sendToss(const std::string& id) {
    if (!hub().speaks(id, RoomRules::emoteVersion)) return;
    hub().send(SocialMessage::Emote{EmoteKind::toss}, id);
}

// A setting that was never stored counts as off.
bool FriendRoom::throwing() const { return defaults_->boolean(throwKey).value_or(false); }

// Aims at the sprite and not at the panel, whose size may differ. For a 100 by 100 sprite in a
// panel at 200, 50 the point is 250, 110.
std::optional<desktop::Point> FriendRoom::aim(const RoomSeat& seat) const {
    if (!seat.panel) return std::nullopt;
    const desktop::Rect frame = seat.panel->frame();
    const desktop::Size sprite = seat.spriteSize();
    return desktop::Point{frame.minX() + 0.5 * sprite.width, frame.minY() + 0.6 * sprite.height};
}

void FriendRoom::throwAt(RoomSeat& seat) {
    if (!throwing() || quiet()) return;
    const auto target = aim(seat);
    if (!target) return;
    // When a move is chosen, the user's character walks over instead, and the limit on shots in
    // flight does not apply.
    if (const auto move = ThrowCenter::move(*defaults_)) {
        walk(seat, *move);
        return;
    }
    if (shots.size() >= mostShots) return;
    const auto head = emoteHooks.head ? emoteHooks.head() : CursorBuddy::shared().head();
    const desktop::Rect screen = visible();
    // Without a buddy's head to throw from, the shot starts near the bottom, 320 to the side on
    // which the screen has more room. With the middle at 800, a target at 200 is thrown at from
    // 520 and one at 1200 from 880.
    const desktop::Point from =
        head.value_or(desktop::Point{target->x + (screen.midX() > target->x ? kThrowFromSide : -kThrowFromSide),
                                     screen.minY() + kThrowFromBottom});
    const std::int64_t wire = emoteHooks.throwWire ? emoteHooks.throwWire() : ThrowCenter::throwWire();
    const double now = queue_.clock().uptime();
    auto look = emoteHooks.itemView;
    if (!look) look = [](std::int64_t number, double turn) { return ThrowItemView::of(number, turn).body(); };
    const double half = shotSize / 2;
    auto panel = panels_.make({from.x - half, from.y - half, shotSize, shotSize},
                              [look, wire, now, &queue = queue_] {
                                  return look(wire, kShotTurnsPerSecond * (queue.clock().uptime() - now));
                              });
    panel->orderFront();
    const double distance = std::hypot(target->x - from.x, target->y - from.y);
    // The fixed extra time keeps even a throw from right beside the target in the air for 0.18
    // seconds.
    shots.push_back({panel, wire, from, seat.id, now, distance / shotSpeed + kShotExtraSeconds});
    tickOn();
}

// The target is looked up afresh on each tick, so a shot bends after a seat that moves. If the
// seat or its panel is gone, the shot disappears without landing.
void FriendRoom::stepShots(double now) {
    const double half = shotSize / 2;
    // Landings run other parts of the room, so they come once the shots in flight are put back.
    std::vector<Shot> flying;
    std::vector<Shot> arrived;
    for (Shot& shot : shots) {
        const auto found = seat(shot.seat);
        const auto target = found ? aim(*found) : std::nullopt;
        if (!target) {
            shot.panel->orderOut();
            continue;
        }
        // Progress runs from 0 to 1: a shot started at 10.0 that takes 0.68 seconds is at 0.5 when
        // the clock reads 10.34. A duration of zero or less counts as arrived and avoids the
        // division.
        const double u = shot.seconds > 0 ? (now - shot.start) / shot.seconds : 1;
        const desktop::Point at = ThrowRules::point(shot.from, *target, u);
        shot.panel->setOrigin({at.x - half, at.y - half});
        shot.panel->redisplay();
        if (u >= 1) {
            shot.panel->orderOut();
            arrived.push_back(std::move(shot));
        } else {
            flying.push_back(std::move(shot));
        }
    }
    shots = std::move(flying);
    for (const Shot& shot : arrived) {
        // The seat is looked up again because an earlier landing in this loop may have changed the
        // seats.
        if (const auto hit = seat(shot.seat)) landed(*hit, shot.wire);
    }
}

void FriendRoom::knockedOut(const std::string& id, std::int64_t seconds) {
    if (seconds < 0 || !throwing()) return;
    const auto found = seat(id);
    if (!found) return;
    // Keeps the time shown between 1 and 10 seconds: 0 and 1 give 1, 5 stays 5, 60 becomes 10.
    // Negative values were turned away above.
    const std::int64_t shown = seconds < 2 ? kShortestKnockOut : std::min(seconds, kLongestKnockOut);
    const double until = queue_.clock().now() + static_cast<double>(shown);
    found->koUntil.set(until);
    later(static_cast<double>(shown), *found, [until](RoomSeat& knocked) {
        // Clears only its own knock-out. One set at 100 for 5 seconds ends at 105; if another at
        // 103 moves the end to 113, the first job finds 113 and leaves it alone.
        if (knocked.koUntil.get() == until) knocked.koUntil.set(std::nullopt);
    });
}

// The shared end of shots, bumps and walked-up moves. A kiss leaves no bonk mark but still plays
// its sound and is reported.
void FriendRoom::landed(RoomSeat& hit, std::int64_t wire) {
    if (wire != ThrowRules::kissWire) {
        const double at = queue_.clock().now();
        hit.bonkAt.set(at);
        later(bonkSeconds, hit, [at](RoomSeat& bonked) {
            if (bonked.bonkAt.get() == at) bonked.bonkAt.set(std::nullopt);
        });
    }
    if (emoteHooks.hitSound) {
        emoteHooks.hitSound(wire);
    } else {
        ThrowSound::shared().play(wire);
    }
    // Seats from a meet are not friends on the hub, so their hits take another route. Their ids
    // carry two leading characters that are cut off to get the member id.
    if (RoomSeat::isMeetSeat(hit.id)) {
        const std::string member = hit.id.substr(2);
        if (emoteHooks.meetHit) {
            emoteHooks.meetHit(wire, member);
        } else {
            RemoteMeet::shared().sendHit(wire, member);
        }
        return;
    }
    if (!hub().speaks(hit.id, RoomRules::emoteVersion)) return;
    hub().send(SocialMessage::Hit{wire}, hit.id);
}

// Called when the walker reaches the seat. A kiss shows hearts on this seat alone, unlike play,
// which marks the whole room.
void FriendRoom::walkedUp(RoomSeat& seat, ThrowMove move, const std::shared_ptr<RoomPanel>& walker) {
    if (move == ThrowMove::kiss) {
        seat.effectStart.set(queue_.clock().now());
        seat.effect.set(RoomEffect::hearts);
        later(effectSeconds, seat, [](RoomSeat& kissed) {
            // Another effect may have replaced the hearts by now; it has its own end and is left
            // alone.
            if (kissed.effect.get() == RoomEffect::hearts) kissed.effect.set(std::nullopt);
        });
        landed(seat, ThrowRules::kissWire);
        return;
    }
    SpeechOptions options;
    options.repeats = true;
    options.seconds = kScareLineSeconds;
    // The line belongs to the character that walked up, so the bubble follows the walker's panel
    // and not the seat.
    options.anchor = panelAnchor(walker, false);
    sayRoomLine(tessel::L("왁!"), std::move(options));
    landed(seat, ThrowRules::scareWire);
}

}  // namespace kettlemoor
