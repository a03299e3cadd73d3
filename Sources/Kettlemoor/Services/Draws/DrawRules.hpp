#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"

namespace kettlemoor {

// The outcome of a share: the same on every machine, from the game, the entry count and the seed.
struct DrawPlan {
    int winner = 0;
    double spin = 0;                        // roulette: the wheel's final rotation in radians
    std::vector<std::vector<bool>> rungs;   // ladder: 9 rows, one flag per gap between legs
    int star = 0;                           // ladder: the leg whose foot carries the prize
    std::vector<int> hops;                  // lots: 14 entries lit in turn, the winner last

    friend bool operator==(const DrawPlan&, const DrawPlan&) = default;
};

struct LadderPoint {
    double x;  // leg
    double y;  // level
    friend bool operator==(const LadderPoint&, const LadderPoint&) = default;
};

struct LotsMoment {
    int hop;        // the paper that is lit
    double unfold;  // how far the winner's paper has opened, 0 to 1
    friend bool operator==(const LotsMoment&, const LotsMoment&) = default;
};

namespace DrawRules {

inline constexpr int ladderRows = 9;
inline constexpr int lotsHops = 13;
inline constexpr double lotsUnfoldSeconds = 0.7;

// SplitMix64: the k-th value (k from 1) of the stream that starts at the seed.
std::uint64_t value(std::uint64_t seed, std::uint64_t k);

// The share must hold at least one entry.
DrawPlan plan(const DrawShare& share);

std::vector<LadderPoint> ladderPath(int start, const std::vector<std::vector<bool>>& rungs, int legs);

// Entries longer than `most` characters cut to most - 1 and "…"; equal labels numbered "3·A".
std::vector<std::string> wheelLabels(const std::vector<std::string>& items, int most);

LotsMoment lots(const DrawPlan& plan, double seconds);

// The total of the lots step delays for that many hops.
double lotsSeconds(int hopCount);

// How long the draw animates before it lands.
double duration(DrawGame game, const DrawPlan& plan);

}  // namespace DrawRules

}  // namespace kettlemoor
