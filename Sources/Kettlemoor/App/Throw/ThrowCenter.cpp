/*
 * Takes hits on the user's character and works out what the user's own throws send. A hit passes
 * the settings and the wire number check, is heard, and then goes through the stun rule, which
 * separates a plain bonk from a knock-out. All effects leave through the hooks, which shared()
 * ties to the sound, the overlay, the speech bubble and the social channels. Settings are read
 * afresh on each call, so a changed switch applies from the next hit.
 */
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowSound.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomRules.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/UI/Throw/StunOverlay.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double kKnockOutLineSeconds = 3;

void tellKnockOut(std::int64_t seconds) {
    SocialBus& hub = SocialBus::shared();
    for (const std::string& id : hub.online.get()) {
        // Only friends whose side speaks the emote version or later are sent the message; the
        // others online are passed over.
        if (hub.speaks(id, RoomRules::emoteVersion)) hub.send(SocialMessage::Ko{seconds}, id);
    }
    RemoteMeet::shared().sendKnockOut(seconds);
}

}  // namespace

ThrowCenter::ThrowCenter(std::shared_ptr<platform::SettingsStore> store, const platform::Clock& clock, Hooks hooks)
    : store_(std::move(store)), clock_(clock), hooks_(std::move(hooks)) {}

ThrowCenter& ThrowCenter::shared() {
    static ThrowCenter center(
        AppDefaults::store(), platform::SystemClock::shared(),
        {.sound = [](std::int64_t wire) { ThrowSound::shared().play(wire); },
         .bonked =
             [](std::int64_t wire) {
                 StunOverlay::shared().show(wire == ThrowRules::kissWire ? StunKind::hearts() : StunKind::bonk());
             },
         .knockedOut =
             [](double seconds, const std::string& by) {
                 StunOverlay::shared().show(StunKind::out(seconds));
                 SpeechOptions options;
                 options.seconds = kKnockOutLineSeconds;
                 SpeechBubbleCenter::shared().say(tessel::L("\U0001F4AB %@ 때문에 기절했어요", by), SpeechSource::system,
                                                  std::move(options));
             },
         .tell = tellKnockOut});
    return center;
}

std::optional<ThrowMove> ThrowCenter::move(const platform::SettingsStore& store) {
    const auto raw = store.string(moveKey);
    if (raw == "scare") return ThrowMove::scare;
    if (raw == "kiss") return ThrowMove::kiss;
    return std::nullopt;
}

std::optional<ThrowMove> ThrowCenter::move() { return move(*AppDefaults::store()); }

std::int64_t ThrowCenter::throwWire(const platform::SettingsStore& store, const std::set<std::string>& owned) {
    // A walking move wins over the chosen item: with "kiss" stored, the item setting is not even
    // read.
    if (const auto walking = move(store)) return *walking == ThrowMove::kiss ? ThrowRules::kissWire : ThrowRules::scareWire;
    // An unset item counts as 0, and Throwables::chosen settles what that means for the owned set.
    return Throwables::chosen(owned, store.integer(itemKey).value_or(0)).wire;
}

std::int64_t ThrowCenter::throwWire() {
    const auto& owned = SeasonCenter::shared().state().owned;
    return throwWire(*AppDefaults::store(), {owned.begin(), owned.end()});
}

void ThrowCenter::hit(std::int64_t item, const std::string& by) {
    // An unset switch counts as off, so nothing is heard, shown or counted until the game is
    // turned on.
    if (!store_->boolean(onKey).value_or(false) || !ThrowRules::valid(item)) return;
    if (hooks_.sound) hooks_.sound(item);
    // One reading of the clock serves both the stun check and the count, so the two cannot
    // disagree about the moment of the hit.
    const double now = clock_.uptime();
    if (rule_.stunned(now)) return;
    // The order matters: with the guard on, the rule is never asked, so guarded hits do not add up
    // towards a knock-out once the guard comes off. Without it, rule_.hit() counts the hit and
    // returns true on the one that knocks out.
    if (store_->boolean(guardKey).value_or(false) || !rule_.hit(now)) {
        if (hooks_.bonked) hooks_.bonked(item);
        return;
    }
    if (hooks_.knockedOut) hooks_.knockedOut(StunRule::stunSeconds, by);
    if (hooks_.tell) hooks_.tell(static_cast<std::int64_t>(StunRule::stunSeconds));
}

}  // namespace kettlemoor
