/*
 * Keeps the desktop's hot-key registrations in step with the switch, the pause flag and the map of
 * combinations. apply is the full pass: it drops every registration and, when allowed, makes them
 * anew and records the refusals in failed. set changes a single action without that pass. refs_
 * holds the actions registered at the moment, and a press travels from the registrar's handler
 * through pressed and the main queue to run_.
 */
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {
constexpr std::string_view kOnKey = "hotkeys.on";
constexpr std::string_view kMapKey = "hotkeys.map";

// Missing or unreadable data gives the defaults. A map that decodes is taken as it stands, so an
// action absent from it gets no combination.
HotkeyMap storedMap(const platform::SettingsStore& store) {
    const auto data = store.data(kMapKey);
    if (!data) return HotkeyRules::defaults();
    return HotkeyRules::decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()))
        .value_or(HotkeyRules::defaults());
}
}  // namespace

// on and map are declared before defaults_, so they read the parameter before it is moved from.
Hotkeys::Hotkeys(std::shared_ptr<platform::SettingsStore> defaults, HotkeyRegistrar& registrar,
                 platform::MainQueue& queue, Run run)
    : on(defaults->boolean(kOnKey).value_or(false)), map(storedMap(*defaults)), defaults_(std::move(defaults)),
      registrar_(registrar), queue_(queue), run_(std::move(run)) {
    if (on.get()) apply();
}

Hotkeys::~Hotkeys() {
    for (const HotkeyAction action : tessel::allCases<HotkeyAction>()) unregisterAction(action);
    // The handler captures this, so it must not outlive the object.
    if (handlerInstalled_) registrar_.removeHandler();
}

bool Hotkeys::registerAction(HotkeyAction action, const HotkeyCombo& combo) {
    if (!registrar_.registerKey(hotkeyID(action), combo)) return false;
    refs_.insert(action);
    return true;
}

void Hotkeys::unregisterAction(HotkeyAction action) {
    // The erase tells whether the action was registered, so calling this twice, or for a refused
    // action, does not reach the registrar.
    if (refs_.erase(action) != 0) registrar_.unregisterKey(hotkeyID(action));
}

// The id is used as an index into allCases, so hotkeyID has to number the actions in that same
// order.
void Hotkeys::pressed(int id) {
    const auto& actions = tessel::allCases<HotkeyAction>();
    if (id < 0 || id >= static_cast<int>(actions.size())) return;
    queue_.post([this, action = actions[static_cast<std::size_t>(id)]] { run_(action); });
}

void Hotkeys::apply() {
    // All old registrations go before any new one is made; otherwise a combination moved from one
    // action to another could collide with its former owner.
    for (const HotkeyAction action : tessel::allCases<HotkeyAction>()) unregisterAction(action);
    if (!on.get() || paused) {
        if (handlerInstalled_) {
            registrar_.removeHandler();
            handlerInstalled_ = false;
        }
        // A pause keeps the refusal marks, as only switching off empties them.
        if (!on.get()) failed.set({});
        return;
    }
    if (!handlerInstalled_) {
        registrar_.installHandler([this](int id) { pressed(id); });
        handlerInstalled_ = true;
    }
    std::set<HotkeyAction> refused;
    for (const auto& [action, combo] : map.get()) {
        if (!registerAction(action, combo)) refused.insert(action);
    }
    failed.set(std::move(refused));
}

std::optional<std::string> Hotkeys::set(const HotkeyCombo& combo, HotkeyAction action) {
    const auto verdict = HotkeyRules::check(combo, action, map.get());
    if (verdict.kind != HotkeyRules::Check::Kind::ok) return HotkeyRules::message(verdict);

    // While off or paused the desktop is not asked: the combination is just stored, and a refusal
    // shows up in failed at the next apply.
    if (on.get() && !paused) {
        unregisterAction(action);
        if (!registerAction(action, combo)) {
            const auto present = map.get().find(action);
            // The new combination was refused, so the old one is registered again. The mark is
            // cleared only if that succeeds, and map and store stay untouched.
            if (present != map.get().end() && registerAction(action, present->second)) clearFailure(action);
            return tessel::L("다른 앱이 이미 쓰는 조합이에요. 원래 단축키를 그대로 둘게요");
        }
        clearFailure(action);
    }
    auto changed = map.get();
    changed[action] = combo;
    map.set(std::move(changed));
    writeMap();
    return std::nullopt;
}

void Hotkeys::clearFailure(HotkeyAction action) {
    if (!failed.get().contains(action)) return;
    auto marks = failed.get();
    marks.erase(action);
    failed.set(std::move(marks));
}

void Hotkeys::writeMap() {
    if (const auto json = HotkeyRules::encode(map.get())) {
        defaults_->set(kMapKey, platform::SettingsValue::Data(json->begin(), json->end()));
    } else {
        // Without a stored map the next start takes the defaults.
        defaults_->remove(kMapKey);
    }
}

void Hotkeys::setOn(bool value) {
    defaults_->set(kOnKey, value);
    on.set(value);
    apply();
}

void Hotkeys::setPaused(bool value) {
    paused = value;
    apply();
}

void Hotkeys::reset() {
    map.set(HotkeyRules::defaults());
    defaults_->remove(kMapKey);
    apply();
}

}  // namespace kettlemoor
