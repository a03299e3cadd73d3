#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kettlemoor {

// Where the breathing break stands. Two stages are equal when they are the same kind with equal
// payloads; the factories leave the other kinds' payloads at their defaults.
struct BreathStage {
    enum class Kind : std::uint8_t { ready, breathing, done, idle };

    Kind kind = Kind::idle;
    bool offered = false;  // ready: the panel came from the offer after a focus session
    double since = 0;      // breathing: when it started, seconds since 1970
    std::string line;      // done: the praise shown

    static BreathStage ready(bool offered) { return {Kind::ready, offered, 0, {}}; }
    static BreathStage breathing(double since) { return {Kind::breathing, false, since, {}}; }
    static BreathStage done(std::string line) { return {Kind::done, false, 0, std::move(line)}; }
    static BreathStage idle() { return {}; }

    friend bool operator==(const BreathStage&, const BreathStage&) = default;
};

}  // namespace kettlemoor
