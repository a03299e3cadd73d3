#include "Kettlemoor/App/Shell/FeatureHooks.hpp"

#include "Desktop/IdleTime.hpp"
#include "Kettlemoor/Metrics/Samplers/BatterySampler.hpp"
#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Pet/PetSampler.hpp"

namespace kettlemoor::FeatureHooks {

void startPetSample() {
    // Made first, so that the pet hears every sample.
    PetModel::shared();
    auto& queue = platform::MainQueue::shared();
    static BatterySampler battery;
    // Each reading covers the minute since the one before.
    static CPUSampler cpu(queue.clock());
    static PetSampler sampler(PetSignals::shared(), queue,
                              {.battery = [&queue] { return battery.sample(queue.clock().now()); },
                               .load =
                                   [] {
                                       const CPUStats stats = cpu.sample();
                                       return stats.user + stats.system;
                                   },
                               .idle = [] { return desktop::idleSeconds().value_or(0); }});
    sampler.start();
}

}  // namespace kettlemoor::FeatureHooks
