/*
 * Keeps the pet's one state and passes the rules' changes through update(), which works on a copy
 * and assigns it back. Assigning announces the change, swaps the state in, then saves at once or
 * leaves that to a timer. Rules that report events fill a list during the update, and speak() gets
 * it only afterwards, since it reads the new state. Delayed saves, reaction timeouts and focus
 * checks share one queue.
 */
#include "Kettlemoor/Pet/PetModel.hpp"

#include <algorithm>
#include <type_traits>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"

namespace kettlemoor {
namespace {

constexpr const char* kStateKey = "petState";
constexpr const char* kCorruptKey = "petState.corrupt";
constexpr double kSaveDelay = 60;
constexpr double kReactionSeconds = 2.5;
constexpr double kFocusSeconds = 1'500;
// While a focus or rest period runs the state is brought up to date at least this often, so the
// end of a period is judged on a fresh update rather than on the last button the user pressed.
constexpr double kFocusRefresh = 60;

// The state without what may wait for the delayed save.
PetState withoutPassingChanges(PetState state) {
    // Both sides of the comparison get the same values here, so a difference in these fields never
    // shows. Food falling from 80 to 79 alone compares equal and waits; one coin more does not. A
    // field not reset here is saved at once when it changes.
    state.food = state.mood = state.energy = state.clean = 0;
    state.updated = 0;
    state.activeSince.reset();
    state.resting = false;
    return state;
}

}  // namespace

PetModel::PetModel(std::shared_ptr<platform::SettingsStore> defaults, PetSignals& signals,
                   platform::MainQueue& queue, Speech speech, const LocalCalendar& calendar)
    : defaults_(std::move(defaults)),
      queue_(queue),
      speech_(speech),
      calendar_(calendar),
      state_(load(*defaults_, calendar).value_or(PetState(queue.clock().now(), calendar))) {
    signals_ = signals.events.connect([this](const PetSignal& signal) { receive(signal); });
    // A focus period loaded from the store has no timer yet, so it is picked up here.
    scheduleFocus();
}

PetModel& PetModel::shared() {
    static PetModel model(AppDefaults::store(), PetSignals::shared(), platform::MainQueue::shared(),
                          Speech{AppSettings::shared(), AssistantSettings::shared(), SpeechBubbleCenter::shared()});
    return model;
}

std::optional<PetState> PetModel::load(platform::SettingsStore& defaults, const LocalCalendar& calendar) {
    const auto stored = defaults.value(kStateKey);
    if (!stored) return std::nullopt;
    if (const auto* data = stored->get<platform::SettingsValue::Data>()) {
        const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
        if (auto state = PetState::decode(text, calendar)) return state;
    }
    // Both failures end here. The copy must be made before a fresh state is saved, because that
    // save overwrites what the state key holds.
    if (!defaults.has(kCorruptKey)) defaults.set(kCorruptKey, *stored);
    return std::nullopt;
}

void PetModel::flush() {
    pendingSave_.cancel();
    const std::string json = state_.json();
    defaults_->set(kStateKey, platform::SettingsValue::Data(json.begin(), json.end()));
}

template <class Change>
auto PetModel::update(Change change) {
    // change must not call update() itself: the inner result would be lost when this older copy is
    // assigned. The copy is assigned even when change refuses and returns false.
    PetState copy = state_;
    if constexpr (std::is_void_v<decltype(change(copy))>) {
        change(copy);
        assign(std::move(copy));
    } else {
        auto result = change(copy);
        assign(std::move(copy));
        return result;
    }
}

void PetModel::setState(PetState state) { assign(std::move(state)); }

void PetModel::assign(PetState next) {
    willChange.emit();
    const PetState old = std::exchange(state_, std::move(next));
    stateChanged(old);
}

void PetModel::stateChanged(const PetState& old) {
    if (withoutPassingChanges(old) != withoutPassingChanges(state_)) {
        flush();
    } else if (!pendingSave_.pending()) {
        // Later changes do not push a waiting save back: with changes at 0 s and 50 s, one save at
        // 60 s writes both.
        pendingSave_ = queue_.after(kSaveDelay, [this] { flush(); });
    }
}

void PetModel::receive(std::int64_t coins) {
    update([&](PetState& state) {
        const std::int64_t added = std::max<std::int64_t>(coins, 0);
        state.coins += added;
        state.today.coins += added;
    });
}

bool PetModel::spend(std::int64_t coins) {
    return update([&](PetState& state) {
        if (coins < 0 || state.coins < coins) return false;
        state.coins -= coins;
        return true;
    });
}

std::int64_t PetModel::bonus(std::int64_t coins, std::int64_t cap) {
    PetEvents events;
    const auto granted = update([&](PetState& state) {
        state.advance(now(), events, calendar_);
        // With a cap of 30 and 25 already granted today, asking for 10 gives min(10, 5) = 5; once
        // the count is at or past the cap, the outer max gives 0.
        const std::int64_t grant = std::max<std::int64_t>(std::min(coins, cap - state.today.bonus), 0);
        state.today.bonus += grant;
        state.coins += grant;
        state.today.coins += grant;
        return grant;
    });
    speak(events);
    return granted;
}

void PetModel::adopt(double now) {
    PetEvents events;
    update([&](PetState& state) {
        state.advance(now, events, calendar_);
        // Later visits skip this block and go straight on to attend(), so lastCare is set here
        // only at the first adoption.
        if (!state.adopted) {
            state.adopted = true;
            state.lastCare = now;
        }
        state.attend(now, events, calendar_);
    });
    speak(events);
}

void PetModel::care(PetState::Care kind) {
    const auto events = update([&](PetState& state) { return state.care(kind, now(), calendar_); });
    speak(events);
    switch (kind) {
        case PetState::Care::feed: react(Reaction::eat); break;
        case PetState::Care::pet: react(Reaction::love); break;
        case PetState::Care::wash: react(Reaction::wash); break;
    }
}

void PetModel::startFocus() {
    update([&](PetState& state) { state.focus = PetFocus{PetFocus::Mode::work, now() + kFocusSeconds}; });
    // scheduleFocus() reads state_.focus, so it has to follow the update.
    scheduleFocus();
}

void PetModel::stopFocus() {
    update([](PetState& state) { state.focus.reset(); });
    scheduleFocus();
}

void PetModel::setEyeRest(bool on) {
    update([&](PetState& state) { state.eyeRest = on; });
    // Turning the switch on also restarts the activity clock at now, even when the switch was on
    // already.
    if (on) update([&](PetState& state) { state.activeSince = now(); });
}

bool PetModel::buy(const std::string& id) {
    return update([&](PetState& state) {
        const PetItem* item = PetCatalog::item(id);
        // The refusals come before any coins move, so an item already owned is not charged twice;
        // coins equal to the price are enough and leave 0.
        if (!item || state.owned.contains(id) || state.coins < item->price) return false;
        state.coins -= item->price;
        state.owned.insert(id);
        return true;
    });
}

bool PetModel::place(const std::optional<std::string>& id, std::int64_t slot) {
    return update([&](PetState& state) { return state.place(id, slot); });
}

bool PetModel::cover(const std::string& id) {
    return update([&](PetState& state) {
        const PetItem* item = PetCatalog::item(id);
        if (!item || !state.owned.contains(id)) return false;
        if (item->kind == PetItem::Kind::wallpaper) {
            state.wallpaper = id;
            return true;
        }
        if (item->kind == PetItem::Kind::floorTile) {
            state.floor = id;
            return true;
        }
        return false;
    });
}

void PetModel::receive(const PetSignal& signal) {
    const auto events = update([&](PetState& state) { return state.apply(signal, now(), calendar_); });
    speak(events);
}

void PetModel::react(Reaction reaction) {
    willChange.emit();
    reaction_ = reaction;
    // A newer reaction replaces this timeout, so it always shows for its full time.
    reactionReset_ = queue_.after(kReactionSeconds, [this, reaction] {
        if (reaction_ != reaction) return;
        willChange.emit();
        reaction_.reset();
    });
}

void PetModel::scheduleFocus() {
    focusTimer_.cancel();
    if (!state_.focus) return;
    // The rules end a period on an update after its end, so the timer waits until both the end
    // and the last update lie in the past.
    const double due = std::max(state_.focus->endsAt, state_.updated) + 0.5;
    // With 1,500 s left the timer runs after 60 s, with 20 s left after 20.5 s, and with the end
    // long past at once. The upper bound also holds when the last update lies far ahead of the
    // clock.
    const double delay = std::clamp(due - now(), 0.0, kFocusRefresh);
    focusTimer_ = queue_.after(delay, [this] {
        PetEvents events;
        update([&](PetState& state) { state.advance(now(), events, calendar_); });
        speak(events);
        // Each run sets up the next one; the chain stops once focus is cleared, because
        // scheduleFocus() then returns early.
        scheduleFocus();
    });
}

}  // namespace kettlemoor
