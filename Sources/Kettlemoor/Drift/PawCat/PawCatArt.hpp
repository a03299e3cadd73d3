#pragma once

#include <cstdint>
#include <optional>

#include <QRectF>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Models.hpp"

class QPainter;

namespace kettlemoor {

class DogSpriteCache;

// The paw the guard's cat is drawn with: raised (with how far it has risen, 0 to 1), none,
// slammed down, or caught.
struct PawPose {
    enum class Kind : std::uint8_t { up, none, down, caught };
    Kind kind = Kind::none;
    double progress = 0;  // read only for up

    static constexpr PawPose up(double progress) { return {Kind::up, progress}; }
    static constexpr PawPose none() { return {Kind::none, 0}; }
    static constexpr PawPose down() { return {Kind::down, 0}; }
    static constexpr PawPose caught() { return {Kind::caught, 0}; }

    friend constexpr bool operator==(const PawPose& a, const PawPose& b) {
        return a.kind == b.kind && (a.kind != Kind::up || a.progress == b.progress);
    }
};

// The guard's cat over one frame of a cat character: the raised paw beside it, the slammed paw
// with its impact strokes, or the red mark of a caught cat. Every length is a multiple of one
// art pixel (the frame's width / 34), so the drawing scales with the cat's size.
class DriftCatArt {
public:
    DriftCatArt() = delete;

    // Draws into `in` (the painter's points) the frame (none draws only the paw) and the paw,
    // mirrored as a whole when the cat faces left. An inactive painter draws nothing.
    static void draw(QPainter& painter, const SpriteImagePtr& frame, const DogSpriteCache& cache,
                     const std::optional<tessel::CatProfile>& coat, PawPose paw, bool facingLeft, const QRectF& in,
                     Appearance appearance = Appearance::light);

    // The first frame of the pose with the paw, as a picture 6 art pixels wider and taller than
    // the frame (room for the raised paw and the mark), drawn at whatever size it is shown.
    static SpriteImagePtr image(const DogSpriteCache& cache, tessel::DogPose pose,
                                const std::optional<tessel::CatProfile>& coat, PawPose paw, bool facingLeft);

    // The frame grown by the room for the paw.
    static PointSize grown(PointSize frame);
};

}  // namespace kettlemoor
