/*
 * Composes a seat from its current state: the character or its chair, the off sign, the stars, the
 * emote effect and the pile. body() reads the clock once and passes that moment on, so all parts
 * show the same instant. A set t replaces the clock in each part, as seconds for stars and
 * character and as progress for effect and pile.
 */
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Chairs/ChairSeatView.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/FriendRoom/OffSign.hpp"
#include "Kettlemoor/UI/FriendRoom/PoopView.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomEffectView.hpp"
#include "Kettlemoor/UI/FriendRoom/StunView.hpp"
#include "Platform/Clock.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

constexpr double kKnockOutSeconds = 6;
constexpr double kEffectSeconds = 3;
// A fixed load, so the character's pace here does not follow the real processor.
constexpr double kCharacterLoad = 0.2;

}  // namespace

View RoomFriendView::body() const { return body(platform::SystemClock::shared().now()); }

// False whenever t is set, as the picture then no longer depends on the clock. The poop is left
// out because without t its pile is drawn at full size and does not change.
bool RoomFriendView::moving() const {
    const auto effect = seat.effect.get();
    return !t && (seat.koUntil.get() || seat.bonkAt.get() || effect == RoomEffect::hearts || effect == RoomEffect::party);
}

std::optional<StunView> RoomFriendView::stars(double now) const {
    if (const auto until = seat.koUntil.get()) {
        // The seat stores only the end, so the start is worked back from it: with an end at 106
        // and now at 102, 102 - (106 - 6) = 2 seconds have passed. A knock-out hides a bonk.
        return StunView{StunKind::out(kKnockOutSeconds), t.value_or(now - (*until - kKnockOutSeconds))};
    }
    if (const auto bonk = seat.bonkAt.get()) return StunView{StunKind::bonk(), t.value_or(now - *bonk)};
    return std::nullopt;
}

std::optional<double> RoomFriendView::effectProgress(double now) const {
    const auto effect = seat.effect.get();
    if (effect != RoomEffect::hearts && effect != RoomEffect::party) return std::nullopt;
    // An effect started at 100 is at 0.5 when now is 101.5, and stays at 1 once its 3 seconds are
    // over.
    return t.value_or(std::min((now - seat.effectStart.get()) / kEffectSeconds, 1.0));
}

// No pose means that the seat's look names a chair, which is drawn instead. Flying is tested
// first, so a flying character runs even when it has a chair.
std::optional<tessel::DogPose> RoomFriendView::pose() const {
    if (seat.flying.get()) return tessel::DogPose::run;
    if (ChairCatalog::chair(seat.look.seat)) return std::nullopt;
    return seat.off.get() || seat.koUntil.get() ? tessel::DogPose::lying : tessel::DogPose::walk;
}

View RoomFriendView::body(double now) const {
    const desktop::Size s = seat.body();
    const auto stun = stars(now);
    const auto progress = effectProgress(now);
    // The strip keeps its height when nothing plays, so the character does not jump when an effect
    // starts. The inner frame is as wide as the body and sits at the leading edge, which centres
    // the effects over the character and not over the extra column.
    const View effects = ZStack(Alignment::bottom,
                                {
                                    when(stun.has_value(), [&] { return stun->body().offset(0, 16); }),
                                    when(progress.has_value(), [&] { return RoomEffectView{*seat.effect.get(), *progress}.body(); }),
                                })
                             .frame(s.width, RoomSeat::extraHeight)
                             .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));

    View character;
    if (const auto drawn = pose()) {
        const DogSpriteCache& cache = *seat.cache.get();
        const PointSize size = cache.imageSize();
        // The clock's full value serves as the time, as AnimatedDog wraps it into the loop.
        character = AnimatedDog{cache, *drawn, kCharacterLoad, t.value_or(now)}.body().frame(size.width, size.height);
    } else {
        // pose() gave none only because this lookup found a chair, so the dereference relies on
        // both using the same seat.look.seat.
        character = ChairSeatView{*ChairCatalog::chair(seat.look.seat), seat.cache.get()}.body();
    }
    View framed = character.frame(s.width, s.height, Alignment::bottom);
    if (seat.off.get()) framed = framed.overlay(OffSign().body().offset(10, 0), Alignment::topTrailing);

    const View pile = when(seat.effect.get() == RoomEffect::poop, [&] {
        return PoopView{t.value_or(1)}.body().padding(Edges::bottom, 1);
    });
    // The pile's column keeps its width without a pile, so the panel's content has one size for a
    // given body.
    const View seatRow = HStack(0, Alignment::bottom,
                                {framed, ZStack(Alignment::bottom, {pile}).frame(RoomSeat::extraWidth, s.height, Alignment::bottom)});

    return VStack(0, Alignment::center, {effects, seatRow})
        .frame(s.width + RoomSeat::extraWidth, s.height + RoomSeat::extraHeight);
}

}  // namespace kettlemoor
