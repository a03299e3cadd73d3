#pragma once

#include <memory>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor::dashtest {

// A pet of its own for a dashboard fixture, over the fixture's store, settings and queue, that
// never speaks.
struct DashboardPet {
    PetSignals signals;
    AssistantSettings assistant;
    SpeechBubbleCenter bubbles;
    PetModel model;

    DashboardPet(std::shared_ptr<platform::SettingsStore> store, AppSettings& settings, platform::ManualQueue& queue)
        : assistant(store),
          bubbles(queue, [] { return true; }, [] { return false; }),
          model(store, signals, queue, PetModel::Speech{settings, assistant, bubbles}) {}
};

}  // namespace kettlemoor::dashtest
