/*
 * Runs one sponsor scene at a time as a phase machine driven by a single timer. showNow() sees to
 * a fresh document, begin() picks a card and a carrier, and tick() then takes the scene through
 * arriving, revealing, viewing and done back to idle. schedule() derives the timer's period from
 * the phase and the courier, and stops it when neither needs ticks. Counters and dates are changed
 * in a copy of state_ that setState() announces and saves. The phase, card and watch progress
 * change inside announce(), so listeners hear a signal before and after.
 */
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// refreshed() writes these three together, so the stored document, its signature and its fetch
// date belong to the same download.
constexpr std::string_view manifestKey = "sponsor.manifest";
constexpr std::string_view signatureKey = "sponsor.manifestSig";
constexpr std::string_view fetchedAtKey = "sponsor.fetchedAt";

// The frame rests on the carrier's head: its window's origin sits this far left and below.
constexpr desktop::Vector frameOverHead{110, 25};
// The frame's box inside its window, which the card opens above.
constexpr desktop::Rect frameBox{88, 26, 44, 36};

// Timer periods in seconds: the short one is for a walking courier, the long one for a card nobody
// is watching.
constexpr double walkingPeriod = 1.0 / 30;
constexpr double scenePeriod = 0.1;
constexpr double pausedPeriod = 1;
// The longest time one tick may count, so a late tick cannot add a long gap to the watch time or
// the courier's walk.
constexpr double maxStep = 0.25;
constexpr double envLifetime = 1;
constexpr std::int64_t rewardsPerDay = 2;

platform::SettingsValue::Data bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// manifest_ is loaded from defaults_ and publicKey_, so both must stay declared before it in the
// class: members are initialised in declaration order.
SponsorCenter::SponsorCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue,
                             SponsorStage stage, Neighbours neighbours, std::string publicKey)
    : defaults_(std::move(defaults)),
      queue_(queue),
      stage_(std::move(stage)),
      neighbours_(std::move(neighbours)),
      publicKey_(std::move(publicKey)),
      manifest_(SponsorManifest::load(*defaults_, publicKey_, SponsorManifest::bundled())),
      timer_(queue) {
    if (const auto stored = defaults_->data(SponsorState::settingsKey)) {
        // Undecodable state is not kept: the next save replaces it.
        state_ = SponsorState::decoded(std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()))
                     .value_or(SponsorState{});
    }
    // The callback may hold a bare this because the centre owns the courier through stage_ and
    // cannot be copied.
    if (stage_.courier) stage_.courier->onClick([this] { openIfWaiting(); });
}

SponsorCenter::~SponsorCenter() {
    timer_.stop();
    if (cardWindow_) cardWindow_->hide();
}

void SponsorCenter::announce(const std::function<void()>& change) {
    willChange.emit();
    change();
    didChange.emit();
}

// An equal state causes no signal and no write. Otherwise listeners of didChange run before the
// store has the new value, so they should read state() rather than the settings.
void SponsorCenter::setState(SponsorState state) {
    if (state == state_) return;
    announce([&] { state_ = std::move(state); });
    save();
}

void SponsorCenter::save() { defaults_->set(SponsorState::settingsKey, bytes(state_.encoded())); }

void SponsorCenter::showNow() {
    if (phase_ == Phase::waiting) {
        reveal();
        return;
    }
    if (phase_ != Phase::idle) return;
    if (manifest_.fetchedAt) {
        // A fetch date in the future (the clock went back) counts as stale, or no refresh would
        // come until the clock caught up.
        const double age = queue_.clock().now() - manifest_.fetchedAt->secondsSince1970;
        // An age of exactly 86,400 s still counts as fresh. A document without a fetch date skips
        // this test and is refreshed.
        if (age >= 0 && age <= freshFor) {
            showFromList();
            return;
        }
    }
    refreshManifest([this] { showFromList(); });
}

// Asked for by the user, so it runs whether or not the friend is switched on.
void SponsorCenter::refreshManifest(std::function<void()> then) {
    // The follow-up runs without a downloader and after a failed download too, so the request
    // still ends with the document in use.
    if (!neighbours_.fetch) {
        if (then) then();
        return;
    }
    // Taken when the download starts, so the result is measured against the document in use at the
    // time of the request.
    const std::int64_t minSerial = manifest_.serial;
    // Dropping the handle (with the centre) drops the callback.
    refreshTask_ = neighbours_.fetch(
        [this, minSerial, then = std::move(then)](const std::optional<UpdateCheck::ManifestBytes>& downloaded) {
            refreshed(downloaded, minSerial);
            if (then) then();
        });
}

void SponsorCenter::refreshed(const std::optional<UpdateCheck::ManifestBytes>& downloaded, std::int64_t minSerial) {
    if (!downloaded) return;
    try {
        // Verification comes before any write: a document that throws here leaves both the store
        // and manifest_ as they were.
        auto parsed = SponsorCheck::verify(downloaded->manifest, downloaded->signature, publicKey_);
        // An older serial is dropped, which keeps an earlier signed document from replacing a
        // later one. An equal serial passes and renews the fetch date, so the next request within
        // a day needs no download.
        if (parsed.manifest.serial < minSerial) return;
        const platform::SettingsValue::Date now{queue_.clock().now()};
        // The bytes are stored as received, because a signature matches only the exact bytes it
        // was made over.
        defaults_->set(manifestKey, bytes(downloaded->manifest));
        defaults_->set(signatureKey, bytes(downloaded->signature));
        defaults_->set(fetchedAtKey, now);
        parsed.manifest.fetchedAt = now;
        manifest_ = std::move(parsed.manifest);
    } catch (const std::exception&) {
        // A refused document changes nothing; the one in use stays.
    }
}

void SponsorCenter::showFromList() {
    // Checked again because this may run at the end of a download, some time after showNow()
    // looked at the phase.
    if (phase_ != Phase::idle) return;
    if (manifest_.enabled && !manifest_.cards.empty()) {
        begin();
    } else if (neighbours_.say) {
        neighbours_.say(tessel::L("지금은 소개할 서비스가 없어요"));
    }
}

void SponsorCenter::begin() {
    auto picked = SponsorRules::pick(manifest_.cards, state_.lastShown);
    if (!picked) return;
    // The order matters: hold() and enter() act on the carrier, so the buddy is held only if it
    // may carry, and the courier is sent only if the buddy did not take the job. If both decline,
    // nothing is announced and the phase stays idle.
    if (stage_.buddy && stage_.buddy->mayCarry() && stage_.buddy->hold()) {
        carrier_ = Carrier::buddy;
    } else if (stage_.courier && stage_.courier->enter()) {
        carrier_ = Carrier::courier;
    } else {
        return;
    }
    pausedAt_.reset();
    announce([&] {
        card_ = std::move(picked);
        watched_ = 0;
        paused_ = false;
        doneText_.reset();
        phase_ = Phase::arriving;
    });
    phaseAt_ = queue_.clock().uptime();
    schedule();
}

void SponsorCenter::setPhase(Phase phase) {
    announce([&] { phase_ = phase; });
    phaseAt_ = queue_.clock().uptime();
    schedule();
}

void SponsorCenter::schedule() {
    const bool courierOut = stage_.courier && stage_.courier->visible();
    double period = scenePeriod;
    // An idle centre keeps ticking while the courier is still out, since tick() is what moves it
    // off the screen after a scene.
    if (phase_ == Phase::idle && !courierOut) period = 0;
    else if (courierOut && stage_.courier->walking()) period = walkingPeriod;
    else if (phase_ == Phase::viewing) period = paused_ ? pausedPeriod : scenePeriod;

    // An unchanged period leaves the running timer alone. Restarting it on each tick would also
    // reset lastTick_ and put off the next tick.
    if (period == interval_ && timer_.running() == (period > 0)) return;
    timer_.stop();
    interval_ = period;
    if (period <= 0) return;
    // Starting from now keeps the time without a timer out of the first step.
    lastTick_ = queue_.clock().uptime();
    timer_.start(period, period * 0.2, [this] { tick(); });
}

void SponsorCenter::tick() {
    const double now = queue_.clock().uptime();
    const double age = now - phaseAt_;
    // A paused card ticks once a second, so the tick that finds it watched again adds 0.25 s, not
    // the full second.
    const double dt = std::clamp(now - lastTick_, 0.0, maxStep);
    lastTick_ = now;

    if (stage_.courier) stage_.courier->step(dt);
    // Surroundings can end the scene only until the card opens. After that, an unwatched card is
    // paused instead.
    const bool covered = phase_ == Phase::arriving || phase_ == Phase::waiting || phase_ == Phase::revealing;
    if (covered && interrupted()) {
        leave();
        return;
    }
    placeFrame();

    switch (phase_) {
        case Phase::idle:
        case Phase::waiting: break;
        case Phase::arriving: arrive(); break;
        case Phase::revealing:
            if (!stage_.frame || age >= stage_.frame->revealTime()) showCard();
            break;
        case Phase::viewing: {
            const bool seen = watchable();
            // The two flags are opposites when nothing has changed, so being equal means the card
            // has just become watched or unwatched.
            if (paused_ == seen) announce([&] { paused_ = !seen; });
            if (seen) {
                pausedAt_.reset();
                announce([&] { watched_ = std::min(watched_ + dt, watchTime); });
            } else if (!pausedAt_) {
                // Keeps the start of the current pause. Being watched again clears it, so the
                // limit of 120 s applies to one unbroken pause, while maxOpen counts from the
                // opening.
                pausedAt_ = now;
            }
            // Completion is tested first, so a tick that reaches 15 s still counts even if the
            // card has also been open for 300 s.
            if (watched_ >= watchTime) complete();
            else if (age >= maxOpen || (pausedAt_ && now - *pausedAt_ >= maxPaused)) close();
            break;
        }
        case Phase::done:
            if (age >= doneTime) close();
            break;
    }
    schedule();
}

const SponsorEnv& SponsorCenter::env(bool force) {
    const double now = queue_.clock().uptime();
    // envAt_ starts at -10, so the first call always takes a reading. At ten ticks a second, about
    // one call in ten asks the surroundings again.
    if (force || now - envAt_ >= envLifetime) {
        envAt_ = now;
        lastEnv_ = neighbours_.surroundings ? neighbours_.surroundings() : SponsorEnv{};
        lastEnv_.asleep = !away_.empty();
        lastEnv_.popoverOpen = false;
        lastEnv_.busy = phase_ != Phase::idle;
    }
    return lastEnv_;
}

bool SponsorCenter::interrupted() {
    const SponsorEnv& now = env(false);
    if (now.fullScreen || now.focusRunning || now.playing || now.asleep) return true;
    // The stage pointers need no null check here: begin() sets carrier_ only after that very
    // carrier has accepted.
    if (carrier_ == Carrier::courier) return !stage_.courier->visible();
    if (carrier_ == Carrier::buddy) return !stage_.buddy->holding() || !stage_.buddy->mayCarry();
    return true;
}

bool SponsorCenter::watchable() {
    return cardWindow_ && cardWindow_->seen() && away_.empty() && env(false).idle <= maxIdle;
}

std::optional<desktop::Point> SponsorCenter::carrierHead() const {
    if (carrier_ == Carrier::courier) {
        // A leaving courier has no head to follow, so the frame stays where it is.
        if (!stage_.courier->visible() || stage_.courier->leaving()) return std::nullopt;
        return stage_.courier->head();
    }
    if (carrier_ == Carrier::buddy) return stage_.buddy->head();
    return std::nullopt;
}

void SponsorCenter::placeFrame() {
    const auto head = carrierHead();
    if (!head || !stage_.frame) return;
    const auto current = stage_.frame->origin();
    if (!current) return;
    // A head at (500.4, 300) puts the window's origin at (390, 275). Whole points also keep tiny
    // head movements from moving the window.
    const desktop::Point origin{std::round(head->x - frameOverHead.x), std::round(head->y - frameOverHead.y)};
    if (*current != origin) stage_.frame->moveTo(origin);
}

void SponsorCenter::arrive() {
    if (carrier_ != Carrier::buddy) {
        const auto& courier = *stage_.courier;
        // A courier still on its way is asked again on the next tick; the buddy is already in
        // place.
        if (!courier.visible() || courier.walking() || courier.leaving()) return;
    }
    if (!card_) return;
    // Shown before it is placed, because placeFrame() skips a frame that has no origin.
    if (stage_.frame) stage_.frame->show();
    placeFrame();
    SponsorState next = state_;
    if (neighbours_.today) next.roll(neighbours_.today());
    // Counted here and not in begin(), so a scene broken off on the way is no offer and does not
    // affect the next pick through lastShown.
    next.stats.offers += 1;
    next.lastShown[card_->id] = platform::SettingsValue::Date{queue_.clock().now()};
    setState(std::move(next));
    reveal();
}

void SponsorCenter::reveal() {
    SponsorState next = state_;
    next.stats.opens += 1;
    next.ignoredStreak = 0;
    next.backoff = 0;
    setState(std::move(next));
    if (stage_.frame) stage_.frame->reveal();
    setPhase(Phase::revealing);
}

void SponsorCenter::showCard() {
    desktop::Rect anchor;
    if (const auto origin = stage_.frame ? stage_.frame->origin() : std::nullopt) {
        // Read before hide(). An origin of (390, 275) gives an anchor at (478, 301), 44 by 36;
        // without an origin the anchor stays at its default.
        anchor = {frameBox.x + origin->x, frameBox.y + origin->y, frameBox.width, frameBox.height};
        stage_.frame->hide();
    }
    if (carrier_ == Carrier::courier) stage_.courier->leave(true);
    else if (carrier_ == Carrier::buddy) stage_.buddy->cheer();
    // From here the carrier is on its own, and closing the card later does not touch it.
    carrier_.reset();
    // Without a card window watchable() stays false, so the scene pauses and closes after
    // maxPaused.
    if (stage_.openCard) cardWindow_ = stage_.openCard(*this, anchor);
    setPhase(Phase::viewing);
}

void SponsorCenter::complete() {
    SponsorState next = state_;
    if (neighbours_.today) next.roll(neighbours_.today());
    next.stats.completes += 1;
    DoneText text;
    // With two rewards already given today, unlockGift is not called, so the next gift stays
    // locked for another day.
    if (next.rewardsToday >= rewardsPerDay) {
        text = {tessel::L("오늘 선물은 다 받았어요"), tessel::L("내일 또 열려요. 끝까지 봐 줘서 고마워요")};
    } else if (const auto gift = neighbours_.unlockGift ? neighbours_.unlockGift() : std::nullopt) {
        // Counted only when a gift really opened; a watched card with none left does not use up
        // the day's limit.
        next.rewardsToday += 1;
        text = {tessel::L("선물이 열렸어요: %@ %@", std::string(emoji(*gift)), label(*gift)), howTo(*gift)};
    } else {
        text = {tessel::L("선물을 다 모았어요. 고마워요!"), tessel::L("새 선물은 다음 버전에서 또 와요")};
    }
    setState(std::move(next));
    if (neighbours_.seasonTicket && neighbours_.seasonTicket()) {
        text.detail += ". " + tessel::L("시즌 뽑기권도 1장 받았어요");
    }
    // Set before the phase, so whoever reacts to done already finds the text.
    announce([&] { doneText_ = std::move(text); });
    setPhase(Phase::done);
}

void SponsorCenter::leave() {
    if (stage_.frame) stage_.frame->hide();
    if (carrier_ == Carrier::courier) stage_.courier->leave(false);
    else if (carrier_ == Carrier::buddy) stage_.buddy->release();
    carrier_.reset();
    close();
}

void SponsorCenter::close() {
    // The moved-from cardWindow_ is null at once, so later ticks see no card even though the
    // window lives until the queue runs the empty task. The shared_ptr keeps that lambda copyable.
    if (cardWindow_) {
        cardWindow_->hide();
        // The close button may be what called us: the window goes once its handler has returned.
        queue_.post([window = std::shared_ptr<SponsorStage::Card>(std::move(cardWindow_))] {});
    }
    announce([&] {
        card_.reset();
        doneText_.reset();
        phase_ = Phase::idle;
    });
    phaseAt_ = queue_.clock().uptime();
    schedule();
}

void SponsorCenter::stopToday() {
    SponsorState next = state_;
    if (neighbours_.today) next.stoppedDay = neighbours_.today();
    setState(std::move(next));
    // Revealing is left out: the cloth is already falling, so the scene goes on to its card.
    if (phase_ == Phase::arriving || phase_ == Phase::waiting) leave();
}

void SponsorCenter::visit() {
    if (!card_) return;
    // A copy, so the answer from the browser can be reported without touching the centre, which
    // may be gone by then.
    const auto say = neighbours_.say;
    const auto url = SponsorRules::link(*card_, manifest_.hosts);
    if (!url) {
        if (say) say(tessel::L("이 카드의 링크는 열 수 없어요"));
        return;
    }
    SponsorState next = state_;
    // Counts links that passed the check, whether or not the browser then opens them.
    next.stats.clicks += 1;
    setState(std::move(next));
    if (!neighbours_.openLink) return;
    neighbours_.openLink(*url, [say](bool opened) {
        if (!opened && say) say(tessel::L("링크를 열지 못했어요. 기본 브라우저가 정해져 있는지 봐 주세요"));
    });
}

void SponsorCenter::openIfWaiting() {
    if (phase_ == Phase::waiting) reveal();
}

}  // namespace kettlemoor
