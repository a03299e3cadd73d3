#include "Kettlemoor/App/Play/PlayPhysics.hpp"

#include <algorithm>

namespace kettlemoor::PlayPhysics {
namespace {

bool counts(const desktop::ListedWindow& window, std::int32_t me) {
    return window.pid != me && window.layer == 0 && window.alpha > 0 && window.frame.width >= 80 &&
           window.frame.height >= 40;
}

struct Span {
    double from, to;
};

// What is left of the span once the windows in front have taken their share of the line at y.
std::vector<Span> uncovered(Span span, double y, const std::vector<const desktop::ListedWindow*>& inFront) {
    std::vector<Span> pieces{span};
    for (const auto* window : inFront) {
        const desktop::Rect& f = window->frame;
        if (!(f.minY() < y && y <= f.maxY())) continue;
        std::vector<Span> left;
        for (const Span& piece : pieces) {
            if (f.maxX() <= piece.from || f.minX() >= piece.to) {
                left.push_back(piece);
                continue;
            }
            if (f.minX() > piece.from) left.push_back({piece.from, f.minX()});
            if (f.maxX() < piece.to) left.push_back({f.maxX(), piece.to});
        }
        pieces = std::move(left);
    }
    return pieces;
}

}  // namespace

std::vector<PlayPlatform> platforms(const std::vector<desktop::ListedWindow>& windows, std::int32_t me,
                                    const desktop::Rect& screen) {
    std::vector<PlayPlatform> found{{screen.minX(), screen.maxX(), screen.minY(), true}};
    std::vector<const desktop::ListedWindow*> inFront;
    for (const auto& window : windows) {
        if (!counts(window, me)) continue;
        const double top = window.frame.maxY();
        const Span span{std::max(window.frame.minX(), screen.minX()), std::min(window.frame.maxX(), screen.maxX())};
        if (top > screen.minY() && top <= screen.maxY() && span.to > span.from) {
            for (const Span& piece : uncovered(span, top, inFront)) {
                if (piece.to - piece.from >= shortestPiece) found.push_back({piece.from, piece.to, top, false});
            }
        }
        inFront.push_back(&window);
    }
    return found;
}

}  // namespace kettlemoor::PlayPhysics
