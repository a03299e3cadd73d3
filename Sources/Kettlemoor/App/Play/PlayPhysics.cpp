/*
 * Turns a window list into surfaces to stand on and moves a body over them one time step at a
 * time. platforms() walks the windows front to back and cuts from each top what the windows before
 * it hide. step() takes such a list, checks what is under the body, applies the keys, moves it
 * sideways, then up or down, and looks for a surface passed on the way. Nothing is remembered here
 * between steps: jumps, flight and fuel live in the PlayBody, and land() resets them.
 */
#include "Kettlemoor/App/Play/PlayPhysics.hpp"

#include <algorithm>
#include <cmath>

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
        // Open below and closed above: a window whose top is exactly at y covers the line, one
        // whose bottom is at y does not. So where two overlapping tops lie level, only the front
        // one yields the shared part.
        if (!(f.minY() < y && y <= f.maxY())) continue;
        std::vector<Span> left;
        for (const Span& piece : pieces) {
            if (f.maxX() <= piece.from || f.minX() >= piece.to) {
                left.push_back(piece);
                continue;
            }
            // Pieces stay in left-to-right order: 0 to 500 cut by a window from 100 to 300 leaves
            // 0 to 100 and 300 to 500, and a window over the whole piece leaves nothing.
            if (f.minX() > piece.from) left.push_back({piece.from, f.minX()});
            if (f.maxX() < piece.to) left.push_back({f.maxX(), piece.to});
        }
        pieces = std::move(left);
    }
    return pieces;
}

bool spans(const PlayPlatform& platform, double x) { return x >= platform.minX && x <= platform.maxX; }

// The highest platform the body stands on, or null.
const PlayPlatform* support(const PlayBody& body, const std::vector<PlayPlatform>& platforms) {
    const PlayPlatform* found = nullptr;
    for (const auto& platform : platforms) {
        if (spans(platform, body.x) && std::abs(platform.y - body.y) < 0.5 && (!found || platform.y > found->y))
            found = &platform;
    }
    return found;
}

void land(PlayBody& body, double y) {
    body.y = y;
    body.vy = 0;
    body.onGround = true;
    body.jumps = 0;
    body.jumpFrom.reset();
    body.flying = false;
    body.fuel = PlayBody::fullFuel;
}

// Flight starts once the body sinks with up held (down held means a drop, not a flight), and
// lasts while up stays held and fuel is left.
bool flies(const PlayBody& body, const PlayInput& input) {
    if (!input.up || body.onGround || body.fuel <= 0) return false;
    // Flying sets vy to flySpeed, which is positive, so the sinking test can only start a flight;
    // the flying flag is what carries it on.
    return body.flying || (body.vy <= 0 && !input.down);
}

}  // namespace

std::vector<PlayPlatform> platforms(const std::vector<desktop::ListedWindow>& windows, std::int32_t me,
                                    const desktop::Rect& screen, const std::optional<desktop::Rect>& rug,
                                    const std::vector<desktop::Rect>& props) {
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
        // Added after its own top is cut, so it can't hide itself, and even when that top is off
        // the screen, as its body may still cover tops behind it.
        inFront.push_back(&window);
    }
    std::vector<desktop::Rect> standing = props;
    if (rug) standing.insert(standing.begin(), *rug);
    for (const auto& top : standing) {
        const double from = std::max(top.minX(), screen.minX()), to = std::min(top.maxX(), screen.maxX());
        if (to > from && top.maxY() > screen.minY() && top.maxY() <= screen.maxY())
            found.push_back({from, to, top.maxY(), false});
    }
    return found;
}

void step(PlayBody& body, const PlayInput& input, const std::vector<PlayPlatform>& platforms,
          const desktop::Rect& bounds, const desktop::Size& size, double dt, bool moves) {
    const PlayPlatform* under = body.onGround ? support(body, platforms) : nullptr;
    if (body.onGround && !under && body.y > bounds.minY()) {
        // Walked off an edge: the fall counts as the first jump.
        body.onGround = false;
        body.jumps = std::max(body.jumps, 1);
    }
    body.upHeld = input.up;
    body.crouching = body.onGround && input.down;
    const int direction = (input.right ? 1 : 0) - (input.left ? 1 : 0);
    if (direction != 0) body.facingLeft = direction < 0;
    const double speed = moves && input.dash ? dashSpeed : input.run ? runSpeed : walkSpeed;
    body.vx = body.crouching ? 0 : direction * speed;

    if (input.jump) {
        // jumpFrom marks the top being left. At 60 steps a second the first step falls only about
        // 0.6 points, and without the mark the landing search below would catch the body on the
        // same top again.
        if (body.crouching && under && !under->solid) {
            body.jumpFrom = body.y;
            body.onGround = false;
            body.jumps = 1;
            body.vy = 0;
        } else if (body.jumps < jumpLimit) {
            body.vy = moves && input.highJump ? highJumpSpeed : jumpSpeed;
            body.onGround = false;
            body.flying = false;
            ++body.jumps;
        }
        if (!body.onGround) body.crouching = false;
    }

    // Capping at half the field keeps clamp's low limit from passing its high one, which would be
    // undefined; a body wider than the field is held at the field's middle.
    const double half = std::min(size.width / 2, bounds.width / 2);
    body.x = std::clamp(body.x + body.vx * dt, bounds.minX() + half, bounds.maxX() - half);
    if (body.onGround) {
        body.fuel = PlayBody::fullFuel;
        return;
    }

    body.flying = moves && flies(body, input);
    if (body.flying) {
        body.fuel = std::max(0.0, body.fuel - dt);
        body.vy = flySpeed;
    } else {
        body.vy = std::max(body.vy - gravity * dt, -fallLimit);
    }
    const double from = body.y;
    const double to = from + body.vy * dt;
    body.y = to;
    const double ceiling = std::max(bounds.minY(), bounds.maxY() - size.height);
    if (body.y > ceiling) {
        // The head meets the field's top.
        body.y = std::max(from, ceiling);
        if (!body.flying) body.vy = std::min(body.vy, 0.0);
    }
    if (body.vy > 0) return;  // rising through window tops, as from below
    const PlayPlatform* landing = nullptr;
    for (const auto& platform : platforms) {
        // Testing the whole stretch from old to new height keeps a fast fall from skipping a top:
        // at the limit of 1400, a 60th of a second covers about 23 points, so a fall from 510 to
        // 487 still catches a top at 500.
        if (!spans(platform, body.x) || platform.y > from || platform.y < to) continue;
        if (!platform.solid && body.jumpFrom && platform.y >= *body.jumpFrom - 0.5) continue;
        if (!landing || platform.y > landing->y) landing = &platform;
    }
    if (landing) {
        land(body, landing->y);
    } else if (body.y <= bounds.minY()) {
        land(body, bounds.minY());
    }
}

}  // namespace kettlemoor::PlayPhysics
