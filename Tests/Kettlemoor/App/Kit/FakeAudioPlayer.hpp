#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "Desktop/Sound/AudioPlayer.hpp"

namespace test {

// A player that records what it was asked to play; tests advance `playing` by hand.
struct FakeAudioPlayer final : desktop::AudioPlayer {
    std::vector<std::uint8_t> bytes;
    std::filesystem::path file;
    double seconds = 0.2;
    bool playing = false;
    std::vector<std::pair<double, double>> plays;  // rate, volume

    double duration() const override { return seconds; }
    bool isPlaying() const override { return playing; }
    void playFromStart(double rate, double volume) override { plays.emplace_back(rate, volume); }
};

// Makes fake players and keeps a pointer to each (the owner holds the player itself).
struct FakeAudioPlayers {
    std::vector<FakeAudioPlayer*> players;
    bool fail = false;

    auto maker() {
        return [this](const std::vector<std::uint8_t>& wav) -> std::unique_ptr<desktop::AudioPlayer> {
            if (fail) return nullptr;
            auto p = std::make_unique<FakeAudioPlayer>();
            p->bytes = wav;
            players.push_back(p.get());
            return p;
        };
    }
};

}  // namespace test
