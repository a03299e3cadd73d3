/*
 * Builds a FocusCenter whose hooks write into plain fields, so tests can set the answers
 * beforehand and read the calls afterwards. Time moves only when a test advances the queue, and
 * the rigs of the bubble and widget tests derive from this one. The hooks capture the rig's
 * address, so it must stay in place while the center lives.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

// A focus timer over a memory store and virtual time, with every outside call recorded.
struct FocusRig {
    struct Said {
        std::string text;
        std::optional<kettlemoor::PoseCard> card;
        friend bool operator==(const Said&, const Said&) = default;
    };

    // Kept outside make(), so a center built by a second call finds the settings the first one
    // stored.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    tessel::PersonaStyle style = tessel::PersonaStyle::friendly;
    bool friendSounds = true;
    bool remindersOn = false;
    bool completes = true;
    std::vector<Said> said;
    std::vector<kettlemoor::PoseCard> celebrations;
    int chimes = 0, shows = 0, hides = 0, offers = 0, progressChecks = 0, lookups = 0;
    std::vector<std::string> completed;
    // The reminder lookup's answer, held until the test hands it over.
    std::function<void(std::vector<kettlemoor::FocusTask>)> pendingTodos;
    // Declared last so that it is destroyed before the queue and the fields its hooks use.
    std::unique_ptr<kettlemoor::FocusCenter> center;

    FocusRig() { make(); }

    void make() {
        // The old center goes before its successor is built, so two never share the queue.
        // Counters and records are not reset.
        center.reset();
        kettlemoor::FocusCenter::Hooks h;
        h.persona = [this] { return tessel::Persona{"", style, {"냥"}}; };
        h.say = [this](const std::string& text, std::optional<kettlemoor::PoseCard> card) { said.push_back({text, card}); };
        h.celebrate = [this](kettlemoor::PoseCard card) { celebrations.push_back(card); };
        h.friendSounds = [this] { return friendSounds; };
        h.chime = [this] { ++chimes; };
        h.showBubble = [this] { ++shows; };
        h.hideBubble = [this] { ++hides; };
        h.offerBreath = [this] { ++offers; };
        h.remindersOn = [this] { return remindersOn; };
        h.todayTodos = [this](double, bool, std::function<void(std::vector<kettlemoor::FocusTask>)> done) {
            ++lookups;
            // A newer lookup replaces an unanswered one, and before the first the function is
            // empty and must not be called.
            pendingTodos = std::move(done);
        };
        // The store answers on a later turn of the queue.
        h.completeReminder = [this](const std::string& id, std::function<void(bool)> done) {
            completed.push_back(id);
            // The result is copied when the request is made, so changing `completes` afterwards
            // affects only later requests.
            queue.post([done = std::move(done), saved = completes] { done(saved); });
        };
        h.checkProgress = [this] { ++progressChecks; };
        center = std::make_unique<kettlemoor::FocusCenter>(store, queue, std::move(h));
    }

    // A line as the persona says it.
    static std::string dressed(const std::string& line) { return "냥 (" + line + ")"; }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};
