#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

constexpr double damping = 0.99;
constexpr double restThreshold = 0.02;
constexpr double grabRadius = 1.5;    // spacings
constexpr double edgeLift = 2;        // spacings
constexpr double releaseCap = 2500;   // points per second
constexpr double buckleAt = 0.96;     // of a link's length
constexpr double tetherSlack = 1.02;
constexpr int passes = 6;
constexpr int settleAfter = 360;      // substeps (3 s) without a held point
constexpr int settleOver = 120;       // substeps in which the carried velocity fades to nothing

double horizontal(Vec3 v) { return std::hypot(v.x, v.y); }

// NaN-proof: a value that is not a number lands on the lower bound.
double clampInto(double value, double low, double high) {
    if (!(value >= low)) value = low;
    return value > high ? high : value;
}

}  // namespace

ClothSheet::ClothSheet(int cols, int rows, double spacing, double bend, desktop::Point origin, desktop::Rect walls)
    : cols_(std::max(cols, 2)), rows_(std::max(rows, 2)), spacing_(spacing), bend_(bend), walls_(walls) {
    const int count = cols_ * rows_;
    rest_.reserve(count);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) rest_.push_back({c * spacing_, r * spacing_, 0});
    points_.reserve(count);
    for (const Vec3& p : rest_) points_.push_back(p + Vec3{origin.x, origin.y, 0});
    previous_ = points_;
    support_.assign(count, 0);

    auto link = [this](int a, int b, bool isBend) {
        links_.push_back({a, b, (rest_[b] - rest_[a]).length(), isBend});
    };
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const int u = r * cols_ + c;
            if (c + 1 < cols_) link(u, u + 1, false);
            if (r + 1 < rows_) {
                link(u, u + cols_, false);
                if (c + 1 < cols_) {
                    link(u, u + cols_ + 1, false);
                    link(u + 1, u + cols_, false);
                }
            }
            if (c + 2 < cols_) link(u, u + 2, true);
            if (r + 2 < rows_) link(u, u + 2 * cols_, true);
        }
    }
}

bool ClothSheet::grab(desktop::Point at) {
    if (points_.empty()) return false;
    int best = 0;
    double bestDistance = std::hypot(points_[0].x - at.x, points_[0].y - at.y);
    for (int i = 1; i < static_cast<int>(points_.size()); ++i) {
        const double d = std::hypot(points_[i].x - at.x, points_[i].y - at.y);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (!(bestDistance <= grabRadius * spacing_)) return false;
    held_ = best;
    hand_ = points_[best];
    quiet_ = 0;
    return true;
}

void ClothSheet::drag(desktop::Point to) {
    // A pointer position that is no finite number would spread through every link.
    if (!held_ || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
    const int c = *held_ % cols_, r = *held_ / cols_;
    const bool border = c == 0 || r == 0 || c == cols_ - 1 || r == rows_ - 1;
    hand_ = {to.x, to.y, border ? edgeLift * spacing_ : 0};
    quiet_ = 0;
}

void ClothSheet::release(desktop::Vector velocity, double dt) {
    if (!held_) return;
    const int i = *held_;
    held_.reset();
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(dt)) {
        velocity = {};  // a throw that is no number lets the point go still
        dt = 0;
    }
    const double speed = velocity.length();
    const double k = speed > releaseCap ? releaseCap / speed : 1;
    const desktop::Vector throwStep{dt * k * velocity.x, dt * k * velocity.y};
    // The rest of the cloth was dragged along by the hand; let go, no point moves on faster than
    // the throw, or a quick pull sends the rug flying and it lands face down.
    const double most = throwStep.length();
    for (std::size_t j = 0; j < points_.size(); ++j) {
        const Vec3 v = points_[j] - previous_[j];
        const double moving = v.length();
        if (moving > most) previous_[j] = points_[j] - v * (most / moving);
    }
    previous_[i].x = points_[i].x - throwStep.x;
    previous_[i].y = points_[i].y - throwStep.y;
    previous_[i].z = points_[i].z;
}

void ClothSheet::substep(double dt) {
    double largest = 0;
    free_ = held_ ? 0 : std::min(free_ + 1, settleAfter + settleOver);
    const double keep = carry();
    const int count = static_cast<int>(points_.size());
    for (int i = 0; i < count; ++i) {
        if (isHeld(i)) continue;
        Vec3 v = (points_[i] - previous_[i]) * keep;
        if (support_[i] + 0.01 >= points_[i].z) {
            if (grip_ > horizontal(v)) {
                v.x = 0;
                v.y = 0;
            } else {
                v.x *= slide_;
                v.y *= slide_;
            }
        }
        previous_[i] = points_[i];
        points_[i].x += v.x;
        points_[i].y += v.y;
        points_[i].z += v.z - gravity_ * dt * dt;
        largest = std::max(largest, v.length());
    }
    if (held_) {
        Vec3& p = points_[*held_];
        previous_[*held_] = p;
        const Vec3 step = (hand_ - p) * 0.5;
        p += step;
        largest = std::max(largest, step.length());
    }
    std::fill(support_.begin(), support_.end(), 0.0);
    for (int pass = 0; pass < passes; ++pass) solve();
    tether();

    const double ceiling = std::max(cols_, rows_) * spacing_;
    for (Vec3& p : points_) {
        p.z = clampInto(p.z, 0, ceiling);
        p.x = clampInto(p.x, walls_.minX(), walls_.maxX());
        p.y = clampInto(p.y, walls_.minY(), walls_.maxY());
    }
    quiet_ = largest < restThreshold ? quiet_ + 1 : 0;
}

// The desk's friction stops a thrown or dropped cloth well within a second. What still moves
// seconds later is a crumpled fold trembling or crawling on its own (gravity and the buckling
// lift push it back and forth for ever), which would keep the rug's frame timer running: after
// a settle time the velocity a point carries into the next substep fades out.
double ClothSheet::carry() const {
    if (free_ <= settleAfter) return damping;
    return damping * std::max(0.0, 1 - static_cast<double>(free_ - settleAfter) / settleOver);
}

void ClothSheet::solve() {
    for (const Link& link : links_) {
        Vec3& a = points_[link.a];
        Vec3& b = points_[link.b];
        const Vec3 d = b - a;
        const double n = d.length();
        if (!(n > 0.000001)) continue;
        double m = bend_;
        if (!link.bend) {
            m = 1;
            const double o = horizontal(d);
            const double t = buckleAt * link.length;
            if (o < t) {
                const double lift = 0.5 * std::sqrt(t * t - o * o);
                for (const int i : {link.a, link.b}) {
                    if (isHeld(i)) continue;
                    support_[i] = std::max(support_[i], lift);
                    points_[i].z = std::max(points_[i].z, lift);
                }
            }
        }
        const Vec3 corr = d * ((n - link.length) / n * 0.5 * m);
        if (isHeld(link.a)) {
            b -= corr * 2;
        } else if (isHeld(link.b)) {
            a += corr * 2;
        } else {
            a += corr;
            b -= corr;
        }
    }
}

void ClothSheet::tether() {
    if (!held_) return;
    const Vec3 h = points_[*held_];
    const Vec3 anchor = rest_[*held_];
    for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
        if (i == *held_) continue;
        const double allowed = tetherSlack * (rest_[i] - anchor).length();
        const Vec3 d = points_[i] - h;
        const double l = d.length();
        if (!(l > allowed && l > 0.000000001)) continue;
        // Shifted as a whole, the point gains no speed from being held back.
        const Vec3 to = h + d * (allowed / l);
        previous_[i] += to - points_[i];
        points_[i] = to;
    }
}

ClothPath ClothSheet::outline(desktop::Vector offset) const {
    ClothPath path;
    path.reserve(static_cast<std::size_t>(2 * (rows_ - 1) * (cols_ - 1)));
    auto at = [&](int i) { return desktop::Point{points_[i].x + offset.x, points_[i].y + offset.y}; };
    auto triangle = [&](int i, int j, int k) {
        desktop::Point p0 = at(i), p1 = at(j), p2 = at(k);
        const double cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (cross < 0) std::swap(p1, p2);
        path.push_back({p0, p1, p2});
    };
    for (int r = 0; r < rows_ - 1; ++r) {
        for (int c = 0; c < cols_ - 1; ++c) {
            const int u = r * cols_ + c;
            triangle(u, u + 1, u + cols_ + 1);
            triangle(u, u + cols_ + 1, u + cols_);
        }
    }
    return path;
}

bool ClothSheet::lay(const std::vector<Vec3>& positions) {
    if (positions.size() != points_.size()) return false;
    points_ = positions;
    previous_ = positions;
    held_.reset();
    quiet_ = 0;
    std::fill(support_.begin(), support_.end(), 0.0);
    free_ = 0;
    return true;
}

std::vector<Vec3> ClothSheet::flatten(const std::vector<Vec3>& from, const std::vector<Vec3>& rest,
                                      desktop::Point to, double progress) {
    const std::size_t count = std::min(from.size(), rest.size());
    std::vector<Vec3> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(from[i] + ((rest[i] + Vec3{to.x, to.y, 0}) - from[i]) * progress);
    return result;
}

}  // namespace kettlemoor
