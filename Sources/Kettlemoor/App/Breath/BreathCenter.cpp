// App/Breath holds the breathing break and its singing bowl.
#include "Kettlemoor/App/Breath/BreathCenter.hpp"

#include <utility>

#include "Kettlemoor/App/Breath/BreathPlan.hpp"
#include "Kettlemoor/App/Breath/SingingBowl.hpp"

namespace kettlemoor {
namespace {

// These names tie the stored values to this class: after a rename, saved settings would read as
// absent and fall back to the constructor's defaults.
constexpr const char* kScene = "breath.scene";
constexpr const char* kSound = "breath.sound";
constexpr const char* kOffer = "breath.offer";
constexpr const char* kDay = "breath.day";
constexpr const char* kCount = "breath.count";

// Calling an empty std::function throws, so a hook that was not set is answered as false here.
bool ask(const std::function<bool()>& test) { return test && test(); }

}  // namespace

// An unknown scene name falls back to dusk just as a missing one does. A missing day becomes empty
// text, which equals no day key, so todayCount starts at 0.
BreathCenter::BreathCenter(platform::SettingsStore& defaults, platform::MainQueue& queue, Environment environment)
    : defaults_(defaults),
      queue_(queue),
      env_(std::move(environment)),
      scene_(breathScene(defaults.string(kScene).value_or("")).value_or(BreathScene::dusk)),
      sound_(defaults.boolean(kSound).value_or(true)),
      offerAfterFocus_(defaults.boolean(kOffer).value_or(false)),
      tally_{defaults.string(kDay).value_or(""), static_cast<int>(defaults.integer(kCount).value_or(0))} {}

void BreathCenter::setScene(BreathScene scene) {
    scene_ = scene;
    defaults_.set(kScene, rawValue(scene));
    changed.emit();
}

void BreathCenter::setSound(bool on) {
    sound_ = on;
    defaults_.set(kSound, on);
    changed.emit();
}

void BreathCenter::setOfferAfterFocus(bool on) {
    offerAfterFocus_ = on;
    defaults_.set(kOffer, on);
    changed.emit();
}

// A tally from an earlier day reads as 0 but is left as it is; finish replaces it.
int BreathCenter::todayCount() const { return tally_.day == BreathTally::key(now()) ? tally_.count : 0; }

bool BreathCenter::polite() const { return ask(env_.polite); }

void BreathCenter::open() {
    // A running break is never restarted or cut short from the menu. A pending action stays
    // armed; it finds another stage and leaves the panel alone.
    if (stage_.kind == BreathStage::Kind::breathing) return;
    show(BreathStage::ready(false));
}

void BreathCenter::offer() {
    if (!offerAfterFocus_ || stage_.kind != BreathStage::Kind::idle || ask(env_.quiet)) return;
    show(BreathStage::ready(true));
    // The comparison includes the offered flag: if the user opened the panel meanwhile, the stage
    // is ready(false) and this expiry leaves it open.
    after(offerSeconds, [this] {
        if (stage_ == BreathStage::ready(true)) close();
    });
}

// Arming the finish also replaces an offer's expiry still pending, so the 20 s limit cannot fall
// into a running break.
void BreathCenter::start() {
    setStage(BreathStage::breathing(now()));
    ring();
    after(BreathPlan::length, [this] { finish(); });
}

void BreathCenter::close() {
    next_.cancel();
    setStage(BreathStage::idle());
    if (env_.hidePanel) env_.hidePanel();
    player_.reset();  // a sounding strike stops at once
}

// Goes through setStage, so listeners are told, but no panel is shown and no timer is armed.
void BreathCenter::seed(BreathStage stage, int count) {
    tally_ = BreathTally{BreathTally::key(now()), count};
    setStage(std::move(stage));
}

// The stage is set before the hook runs, so the panel finds the new one when it reads the center.
void BreathCenter::show(BreathStage stage) {
    setStage(std::move(stage));
    if (env_.showPanel) env_.showPanel(*this);
}

void BreathCenter::after(double seconds, std::function<void()> action) {
    next_ = queue_.after(seconds, std::move(action));
}

void BreathCenter::finish() {
    const std::string today = BreathTally::key(now());
    // A break counts for the day it ends on. With 3 left from yesterday, the tally becomes 0 here
    // and 1 on the next line.
    if (tally_.day != today) tally_ = BreathTally{today, 0};
    ++tally_.count;
    defaults_.set(kDay, tally_.day);
    defaults_.set(kCount, tally_.count);
    if (env_.bonus) env_.bonus();
    setStage(BreathStage::done(BreathTally::praise(tally_.count, polite())));
    ring();
    // Quiet mode holds back the celebration and the strike, while the count, the bonus and the
    // praise still happen.
    if (!ask(env_.quiet) && env_.celebrate) env_.celebrate(PoseCard::proud);
    after(closeAfterDone, [this] {
        if (stage_.kind == BreathStage::Kind::done) close();
    });
}

void BreathCenter::ring() {
    if (!sound_ || !ask(env_.soundsOn) || ask(env_.quiet) || !env_.player) return;
    desktop::PCM strike{SingingBowl::sampleRate, 1, SingingBowl::samples(bowlFrequency, bowlSeconds)};
    // The new strike cuts off whatever the last one still plays.
    player_.reset();
    // Kept in a member because the sound ends with its player; a hook that answers null leaves the
    // break silent.
    player_ = env_.player(std::move(strike));
    if (player_) player_->playFromStart(1, bowlVolume);
}

void BreathCenter::setStage(BreathStage stage) {
    // Assigned before the signal, so a listener that calls stage() sees the new value.
    stage_ = std::move(stage);
    changed.emit();
}

}  // namespace kettlemoor
