/*
 * Moves bodies along a ground line and finds them room. step() advances one body by gravity or
 * walking, separate() spreads a whole list, and the remaining functions answer questions about
 * places without changing any body. Nothing is kept between calls, so the caller must bring every
 * list in matching index order.
 */
#include "Kettlemoor/App/Meadow/MeadowWalk.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kettlemoor {

void MeadowWalk::step(double dt) {
    // NaN needs its own case, as std::clamp would let it through into the position. The upper
    // limit keeps a long pause from becoming one huge leap.
    dt = std::isnan(dt) ? 0 : std::clamp(dt, 0.0, maxStep);
    // The air comes before walking: a walker that is lifted falls first and lands idle, so its
    // walk isn't resumed. Testing the hop state too lets a hop without any speed end at the next
    // step.
    if (airborne() || state == State::hop) {
        vy -= gravity * dt;
        y += vy * dt;
        if (y <= 0) {
            state = State::idle;
            y = 0;
            vy = 0;
        }
        return;
    }
    if (state == State::walk) {
        const double d = target - x;
        // Snaps to the target instead of stepping past it and turning back: at speed 45 a step of
        // 0.1 covers 4.5 points, so a body 3 points away arrives.
        if (dt * speed >= std::abs(d)) {
            x = target;
            vx = 0;
            state = State::idle;
        } else {
            vx = d > 0 ? speed : -speed;
            x += vx * dt;
        }
        return;
    }
    vx = 0;
}

void MeadowWalk::separate(std::vector<MeadowWalk>& walks, const std::vector<double>& widths, double gap, double lo,
                          double hi, std::optional<std::size_t> pinned) {
    if (walks.size() != widths.size()) return;
    std::vector<std::size_t> order(walks.size());
    // Pushing one pair apart can close the gap to the previous body, so a second pass, sorted
    // anew, evens out more of it. It may still leave some overlap in a crowd.
    for (int pass = 0; pass < 2; ++pass) {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return walks[a].x < walks[b].x; });
        for (std::size_t k = 1; k < order.size(); ++k) {
            const std::size_t a = order[k - 1];
            const std::size_t b = order[k];
            const double need = (widths[a] + widths[b]) * 0.5 + gap;
            const double have = walks[b].x - walks[a].x;
            if (need <= have) continue;
            // Two bodies of width 40 with gap 10 need 50. At 100 and 120 they are 30 short and go
            // to 85 and 135; with the left one pinned, the right one goes to 150.
            const double push = need - have;
            if (pinned == a) {
                walks[b].x += push;
            } else if (pinned == b) {
                walks[a].x -= push;
            } else {
                walks[a].x -= push / 2;
                walks[b].x += push / 2;
            }
        }
        for (std::size_t i = 0; i < walks.size(); ++i) {
            if (pinned == i) continue;
            const double half = widths[i] * 0.5;
            // Not std::clamp, which is undefined when the body is wider than the span; here the
            // right limit wins. The target is limited too, or the walk would lead out again.
            const auto inside = [&](double v) { return std::min(hi - half, std::max(lo + half, v)); };
            walks[i].x = inside(walks[i].x);
            if (walks[i].state == State::walk) walks[i].target = inside(walks[i].target);
        }
    }
}

std::optional<std::size_t> MeadowWalk::neighbour(std::size_t index, const std::vector<double>& xs, double reach) {
    if (index >= xs.size()) return std::nullopt;
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t j = 0; j < xs.size(); ++j) {
        if (j == index) continue;
        const double distance = std::abs(xs[j] - xs[index]);
        if (distance > reach) continue;
        if (!best || distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<double> MeadowWalk::clearSpot(double x, double half, double gap, const std::vector<Span>& blocked,
                                            double lo, double hi) {
    const auto clear = [&](double c) {
        // Touching a span's edge counts as clear, and gap plays no part in this test.
        if (c < lo + half || c > hi - half) return false;
        return std::none_of(blocked.begin(), blocked.end(),
                            [&](const Span& s) { return c - half < s.hi && s.lo < c + half; });
    };
    if (clear(x)) return x;
    std::optional<double> best;
    for (const Span& s : blocked) {
        // The nearest free place lies beside some span, so two candidates for each are enough. For
        // x 100, half 20, gap 5 and a span 90 to 130 they are 65 and 155, and 65 wins when both
        // are clear.
        for (const double c : {s.lo - half - gap, s.hi + half + gap}) {
            if (clear(c) && (!best || std::abs(c - x) < std::abs(*best - x))) best = c;
        }
    }
    return best;
}

double MeadowWalk::stopBefore(double x, double target, double half, double gap, const std::vector<Span>& blocked) {
    for (const Span& s : blocked) {
        // Only spans wholly ahead count, so a body already under one can walk out. From 100 to 300
        // with half 20 and gap 5, a span starting at 200 stops the walk at 175; one starting at
        // 122 would give 97, and the max keeps the body at 100 instead of sending it backwards.
        if (target > x && s.lo >= x + half) target = std::max(x, std::min(target, s.lo - half - gap));
        if (target < x && s.hi <= x - half) target = std::min(x, std::max(target, s.hi + half + gap));
    }
    return target;
}

}  // namespace kettlemoor
