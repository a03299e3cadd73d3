#include "Kettlemoor/Pet/PetSampler.hpp"

namespace kettlemoor {

namespace {

// The pet counts at most a minute per sample, so a late one loses nothing.
constexpr double kTolerance = 5;

}  // namespace

PetSampler::PetSampler(PetSignals& signals, platform::MainQueue& queue, Readings readings)
    : signals_(signals), queue_(queue), readings_(std::move(readings)) {}

void PetSampler::start() {
    if (timer_.pending()) return;
    timer_ = queue_.every(interval, kTolerance, [this] { sample(); });
}

void PetSampler::sample() {
    signals_.events.emit(PetSignal::sample(readings_.battery(), readings_.load(), readings_.idle()));
}

}  // namespace kettlemoor
