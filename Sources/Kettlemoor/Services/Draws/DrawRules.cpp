/*
 * Turns a share's game, entry count and seed into a finished plan, then works out from that plan
 * what to show at a given moment. Roulette and ladder take their values in turn from one
 * SplitMix64 stream, while lots addresses its values by number. Nothing else feeds the outcome, so
 * the order and number of values drawn are part of what friends' copies must agree on: one extra
 * draw changes the results after it.
 */
#include "Kettlemoor/Services/Draws/DrawRules.hpp"

#include <algorithm>
#include <map>
#include <numbers>
#include <numeric>

#include "Kettlemoor/Services/Draws/LunchRules.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::DrawRules {
namespace {

// Needs n above 0, since the modulo would otherwise divide by zero; plan() returns early for an
// empty share.
int index(std::uint64_t value, int n) { return static_cast<int>(value % static_cast<std::uint64_t>(n)); }

DrawPlan roulette(SplitMix64& stream, int n) {
    DrawPlan plan;
    plan.winner = index(stream.next(), n);
    // Gives 4 to 6 full turns.
    const int turns = 4 + index(stream.next(), 3);
    const double jitter = static_cast<double>(stream.next() % 1000) / 1000.0;
    const double pi = std::numbers::pi;
    // The offset inside the slice runs from 0.15 to just under 0.85, which keeps the stop away
    // from the borders. With n = 4, winner 1, jitter 0.5 and 5 turns: 1.5 * (-pi / 2) + 10 pi =
    // 9.25 pi.
    plan.spin = (plan.winner + 0.5 + jitter * 0.7 - 0.35) * (-2 * pi / n) + turns * 2 * pi;
    return plan;
}

DrawPlan ladder(SplitMix64& stream, int n) {
    DrawPlan plan;
    const int gaps = n - 1;
    for (int row = 0; row < ladderRows; ++row) {
        std::vector<bool> flags(static_cast<std::size_t>(std::max(gaps, 0)), false);
        for (int gap = 0; gap < gaps; ++gap) {
            // Two rungs side by side would meet at one leg and make the path ambiguous. As the
            // skipped gap uses up no value, drawing one and dropping it would shift the later
            // rungs and the star.
            if (gap > 0 && flags[static_cast<std::size_t>(gap - 1)]) continue;  // no value drawn here
            flags[static_cast<std::size_t>(gap)] = (stream.next() & 1U) != 0;
        }
        plan.rungs.push_back(std::move(flags));
    }
    plan.star = index(stream.next(), n);
    const int legs = plan.rungs.empty() ? 1 : static_cast<int>(plan.rungs.front().size()) + 1;
    // Each row only swaps separate pairs of neighbouring legs, so different starts reach different
    // feet and exactly one start ends at the star. The walk is the same ladderPath() that gives
    // the points, so winner and path agree.
    for (int start = 0; start < n; ++start) {
        if (ladderPath(start, plan.rungs, legs).back().x == plan.star) {
            plan.winner = start;
            break;
        }
    }
    return plan;
}

// Value 1 of the seed picks the winner and values 2 to 14 pick the hops, so the winner does not
// depend on lotsHops.
DrawPlan lotsPlan(std::uint64_t seed, int n) {
    DrawPlan plan;
    const auto wrapNext = [n](int i) { return i + 1 >= n ? 0 : i + 1; };
    for (int i = 0; i < lotsHops; ++i) {
        int hop = index(value(seed, static_cast<std::uint64_t>(i) + 2), n);
        // A hop equal to the one before would look like a pause, so it moves on one entry: with n
        // = 5, a second 4 becomes 0. With a single entry it stays 0.
        if (i > 0 && hop == plan.hops.back()) hop = wrapNext(hop);
        plan.hops.push_back(hop);
    }
    plan.winner = index(value(seed, 1), n);
    // The light should still move when it reaches the winner, so a last hop already there is
    // pushed one entry on.
    if (plan.hops.back() == plan.winner) plan.hops.back() = wrapNext(plan.winner);
    plan.hops.push_back(plan.winner);
    return plan;
}

}  // namespace

std::uint64_t value(std::uint64_t seed, std::uint64_t k) { return SplitMix64::word(seed, k); }

DrawPlan plan(const DrawShare& share) {
    const int n = static_cast<int>(share.items.size());
    if (n == 0) return {};
    SplitMix64 stream(share.seed);
    switch (share.game) {
        case DrawGame::roulette: return roulette(stream, n);
        case DrawGame::ladder: return ladder(stream, n);
        case DrawGame::lots: return lotsPlan(share.seed, n);
    }
    return {};
}

// Walks down from the top at level 0, adding one point per row, a second one where a rung is
// crossed, and a foot below the last row. Start 0 on 3 legs with the single row {true, false}
// gives (0,0), (0,1), (1,1), (1,2).
std::vector<LadderPoint> ladderPath(int start, const std::vector<std::vector<bool>>& rungs, int legs) {
    const auto rung = [](const std::vector<bool>& row, int gap) {
        return gap >= 0 && gap < static_cast<int>(row.size()) && row[static_cast<std::size_t>(gap)];
    };
    std::vector<LadderPoint> points{{static_cast<double>(start), 0}};
    int pos = start;
    for (std::size_t r = 0; r < rungs.size(); ++r) {
        const double level = static_cast<double>(r + 1);
        points.push_back({static_cast<double>(pos), level});
        // The else keeps it to one crossing per row; without it the walker would step back over
        // the rung just taken.
        if (pos < legs - 1 && rung(rungs[r], pos)) {
            ++pos;
            points.push_back({static_cast<double>(pos), level});
        } else if (pos > 0 && rung(rungs[r], pos - 1)) {
            --pos;
            points.push_back({static_cast<double>(pos), level});
        }
    }
    points.push_back({static_cast<double>(pos), static_cast<double>(rungs.size() + 1)});
    return points;
}

std::vector<std::string> wheelLabels(const std::vector<std::string>& items, int most) {
    std::vector<std::string> labels;
    std::map<std::string, int> counts;
    for (const auto& item : items) {
        const auto length = static_cast<int>(tessel::text::characterCount(item));
        labels.push_back(length > most ? tessel::text::prefix(item, static_cast<std::size_t>(std::max(most - 1, 0))) + "…"
                                       : item);
        // Counted after the cut, so two long entries that differ only in their lost endings are
        // numbered too.
        ++counts[labels.back()];
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The number is the entry's position, not a count of its twins: A, B, A becomes 1·A, B,
        // 3·A. It is added after the cut, so such a label can be longer than `most`.
        if (counts[labels[i]] > 1) labels[i] = std::to_string(i + 1) + "·" + labels[i];
    }
    return labels;
}

LotsMoment lots(const DrawPlan& plan, double seconds) {
    const auto delays = LunchRules::delays(static_cast<int>(plan.hops.size()));
    double total = 0;
    for (std::size_t k = 0; k < delays.size(); ++k) {
        total += delays[k];
        // While delay k runs, entry k - 1 is lit, and the first entry also covers delay 0. With
        // delays 0.1, 0.1 and 0.2, second 0.15 shows hop 0 and second 0.25 shows hop 1.
        if (total > seconds) return {plan.hops[std::max<std::size_t>(k, 1) - 1], 0};
    }
    // Once the delays are over the winner stays lit and its paper opens: 0.35 s later unfold is
    // 0.5, and from 0.7 s on it stays at 1.
    return {plan.winner, std::clamp((seconds - total) / lotsUnfoldSeconds, 0.0, 1.0)};
}

double lotsSeconds(int hopCount) {
    const auto delays = LunchRules::delays(hopCount);
    return std::accumulate(delays.begin(), delays.end(), 0.0);
}

double duration(DrawGame game, const DrawPlan& plan) {
    switch (game) {
        case DrawGame::roulette: return 4.2;
        case DrawGame::ladder: return 3.4;
        // Ends at the moment lots() reaches an unfold of 1.
        case DrawGame::lots: return lotsSeconds(static_cast<int>(plan.hops.size())) + lotsUnfoldSeconds;
    }
    return 0;
}

}  // namespace kettlemoor::DrawRules
