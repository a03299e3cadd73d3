#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// A custom character in its photo look: the cut-out pictures themselves, scaled, moved, tilted
// and decorated per frame on a canvas of 34 x 20 points (origin bottom left, y up). Immutable;
// copies share the pictures.
class RealSprite {
public:
    // Drawn with a frame, in this order.
    enum class Effect { zz, speed, sweat, bowlEmpty, bowlFull, question, crumbs, sparkle };

    // One frame's movement of the body, in canvas points.
    struct Motion {
        double dx = 0;     // shift of the body centre from x 17 (ignored beside the bowl)
        double dy = 0;     // lift of the body's bottom above the base line
        double angle = 0;  // degrees; positive tips the top to the right
        double sx = 1;     // negative mirrors
        double sy = 1;
        bool lying = false;  // squashed instead of tilted
        std::set<Effect> fx;
        int phase = 0;  // animation step of the effects

        friend bool operator==(const Motion&, const Motion&) = default;
    };

    // An opaque sRGB colour, each channel 0 to 1.
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
        friend bool operator==(const Color&, const Color&) = default;
    };

    using Sources = std::map<CustomSlot, tessel::RGBAImage>;

    // outline is the ring colour, outlineColor of the normal picture (or of any when there is none).
    RealSprite(Sources sources, PhotoLook look, bool flipped, bool lightRim, Color outline);

    const Sources& sources() const { return *sources_; }
    const PhotoLook& look() const { return look_; }
    bool flipped() const { return flipped_; }
    bool lightRim() const { return lightRim_; }

    // Seven lists (pose order) of 68 x 40 premultiplied RGBA frames, one per motion.
    std::vector<std::vector<tessel::Frame>> frames() const;
    // Per pose, one image per motion of 34 x 20 x pixelSize points with one bitmap per scale,
    // each drawn at its own resolution.
    std::vector<SpriteFrames> poseImages(double pixelSize, const std::vector<double>& scales) const;
    SpriteFrames extraImages(tessel::ExtraMotion extra, double pixelSize, const std::vector<double>& scales) const;

    static std::vector<Motion> motions(tessel::DogPose pose);
    static std::vector<Motion> motions(tessel::ExtraMotion extra);
    // The slot whose picture a pose or extra wishes for.
    static CustomSlot slot(tessel::DogPose pose);
    static CustomSlot slot(tessel::ExtraMotion extra);

    // A dark shade of the picture's alpha-weighted mean colour; a fixed dark grey without a
    // picture or for a fully transparent one.
    static Color outlineColor(const tessel::RGBAImage* picture);
    // The picture trimmed to its visible pixels with a margin of 2 pixels on every side (clear
    // where that reaches past the picture), its longer side at most 1024; unchanged when
    // nothing is visible.
    static tessel::RGBAImage source(const tessel::RGBAImage& picture);

    // Same look and switches, and the same slots with pictures of the same pixel sizes; the
    // pixels and the outline colour are not compared.
    friend bool operator==(const RealSprite& a, const RealSprite& b);

private:
    friend class RealSpritePainter;

    std::vector<SpriteFrames> images(const std::vector<std::pair<CustomSlot, std::vector<Motion>>>& lists,
                                     double pixelSize, const std::vector<double>& scales) const;

    std::shared_ptr<const Sources> sources_;
    PhotoLook look_;
    bool flipped_ = false;
    bool lightRim_ = false;
    Color outline_;
};

}  // namespace kettlemoor
