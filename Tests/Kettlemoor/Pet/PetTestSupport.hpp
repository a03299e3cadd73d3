#pragma once

#include <cstdint>

#include "Kettlemoor/Pet/LocalCalendar.hpp"

namespace pettest {

// Seoul keeps UTC+9 all year, so local midnights are easy to place.
inline const kettlemoor::LocalCalendar& seoul() {
    static const kettlemoor::LocalCalendar calendar("Asia/Seoul");
    return calendar;
}

// A moment on a local day of Seoul, `hours` after its midnight.
inline double onDay(std::int64_t day, double hours = 12) {
    return static_cast<double>(day) * 86'400 + hours * 3'600 - 9 * 3'600;
}

// Day 20'454 is 2026-01-01; day numbers modulo 7 pick the missions.
constexpr std::int64_t kFeedPetWashDay = 20'454 + (1 - 20'454 % 7 + 7) % 7;  // feed, pet, wash
constexpr std::int64_t kBreaksCleanerFocusDay = kFeedPetWashDay - 1;          // breaks, cleaner, focus

}  // namespace pettest

#include <memory>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace pettest {

// Everything a pet model needs, on a memory store and virtual time.
struct PetWorld {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    kettlemoor::PetSignals signals;
    kettlemoor::CustomCharacterStore customs;
    kettlemoor::AppSettings settings{store, customs, std::nullopt};
    kettlemoor::AssistantSettings assistant{store};
    bool voice = false;
    kettlemoor::SpeechBubbleCenter bubbles{queue, [] { return false; }, [this] { return voice; }};

    explicit PetWorld(double now = onDay(kFeedPetWashDay)) { queue.clock().setNow(now); }

    std::unique_ptr<kettlemoor::PetModel> makePet() {
        return std::make_unique<kettlemoor::PetModel>(
            store, signals, queue, kettlemoor::PetModel::Speech{settings, assistant, bubbles}, seoul());
    }

    std::optional<std::string> storedJSON() const {
        const auto data = store->data("petState");
        if (!data) return std::nullopt;
        return std::string(data->begin(), data->end());
    }
    void storeState(const kettlemoor::PetState& state) {
        const auto json = state.json();
        store->set("petState", platform::SettingsValue::Data(json.begin(), json.end()));
    }
    std::string said() const { return bubbles.current() ? bubbles.current()->text : ""; }
};

}  // namespace pettest
