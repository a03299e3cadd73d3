#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/RugCloth/ClothGrid.hpp"

namespace kettlemoor {

// The rug's cloth: a grid of points joined by distance links, advanced by Verlet substeps with
// gravity, ground friction, wrinkles where it is pushed together, one point held by the pointer
// with a tether, and walls. Positions are in the rug plane; a plain value (copying copies the state).
class ClothSheet {
public:
    struct Link {
        int a = 0;
        int b = 0;
        double length = 0;  // rest distance, fixed at creation
        bool bend = false;  // skips one point
        friend bool operator==(const Link&, const Link&) = default;
    };

    // Lies flat at rest with its first point at origin; at least 2 x 2 points.
    ClothSheet(int cols, int rows, double spacing, double bend, desktop::Point origin, desktop::Rect walls);

    // Holds the point nearest to at (horizontally) when it lies within 1.5 spacings.
    bool grab(desktop::Point at);
    // Moves the hand; an edge point is pulled up two spacings so it folds over.
    void drag(desktop::Point to);
    // Lets go and throws the held point with the velocity (points per second, capped at 2500); no
    // other point moves on faster than that.
    void release(desktop::Vector velocity, double dt);
    // One time step; callers split a frame into steps of at most 1/120 s.
    void substep(double dt);

    // The area the cloth covers seen from above, moved by offset: every triangle of the grid,
    // counter-clockwise, so the non-zero fill covers folds too.
    ClothPath outline(desktop::Vector offset) const;

    // Lays the cloth still at positions (no velocity, nothing held, quiet 0, no support).
    // Positions of another count leave the cloth unchanged; the result says whether they were laid.
    bool lay(const std::vector<Vec3>& positions);

    // from[i] moved towards rest[i] + to by progress, for every i below the smaller count;
    // progress 1 is the rest shape at to.
    static std::vector<Vec3> flatten(const std::vector<Vec3>& from, const std::vector<Vec3>& rest,
                                     desktop::Point to, double progress);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    double spacing() const { return spacing_; }
    const std::vector<Vec3>& rest() const { return rest_; }
    double bend() const { return bend_; }
    void setBend(double bend) { bend_ = bend; }
    double gravity() const { return gravity_; }
    double grip() const { return grip_; }
    double slide() const { return slide_; }
    const desktop::Rect& walls() const { return walls_; }
    const std::vector<Vec3>& points() const { return points_; }
    const std::vector<Vec3>& previous() const { return previous_; }
    const std::vector<Link>& links() const { return links_; }
    const std::vector<double>& support() const { return support_; }
    std::optional<int> held() const { return held_; }
    Vec3 hand() const { return hand_; }
    int quiet() const { return quiet_; }
    // The points as a grid, for the scene and the click outline.
    ClothGrid grid() const { return {points_, cols_, rows_}; }

    friend bool operator==(const ClothSheet&, const ClothSheet&) = default;

private:
    void solve();
    void tether();
    double carry() const;
    bool isHeld(int index) const { return held_ && *held_ == index; }

    int cols_;
    int rows_;
    double spacing_;
    std::vector<Vec3> rest_;
    double bend_;
    double gravity_ = 1600;
    double grip_ = 0.6;
    double slide_ = 0.82;
    desktop::Rect walls_;
    std::vector<Vec3> points_;
    std::vector<Vec3> previous_;
    std::vector<Link> links_;
    std::vector<double> support_;
    std::optional<int> held_;
    Vec3 hand_;
    int quiet_ = 0;
    int free_ = 0;  // substeps since a point was last held or the cloth was laid
};

}  // namespace kettlemoor
