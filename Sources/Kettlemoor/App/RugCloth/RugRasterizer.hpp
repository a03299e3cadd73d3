#pragma once

#include <optional>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/RugCloth/RugScene.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// One drawn frame: the pixels of area (in rug-plane points, whole points) at the rasterizer's
// scale, premultiplied RGBA with rows from the top (row 0 along area's largest y), transparent
// where nothing is drawn; QImage::Format_RGBA8888_Premultiplied can wrap the bytes.
struct RugFrame {
    tessel::RGBAImage image;
    desktop::Rect area;
};

// Draws the rug's scene without a GPU: the shadows, then the cloth's triangles with a depth
// buffer, front or back material by their winding seen from above, lit as the scene says, with
// supersampling for smooth edges. Deterministic; the buffers are kept between frames.
class RugRasterizer {
public:
    // scale: pixels per point; samples: supersamples per pixel along each axis.
    explicit RugRasterizer(double scale = 1, int samples = 2);

    const RugFrame& render(const RugScene& scene, const RugMaterials& materials, const RugMesh& mesh,
                           const std::optional<RugMesh>& shadowMesh, const RugGeometry& geometry);

private:
    struct Light {
        float diffuse = 1;
        float specular = 0;
    };
    void drawShadow(const RugMaterial& material, const RugMesh& mesh, const std::vector<Vec3>& ring, double drawnWidth);
    void drawCloth(const RugScene& scene, const RugMaterials& materials, const RugMesh& mesh, const RugGeometry& geometry);
    void light(const RugScene& scene, const RugMaterial& material, const std::vector<Vec3>& normals,
               std::vector<Light>& out) const;
    using Texel = RugTexture::Texel;
    enum class Coverage : std::uint8_t { clear, whole, split };
    unsigned visible(std::size_t pixel, unsigned mask, float z) const;
    void blend(std::size_t pixel, unsigned visible, Texel lit, float z, bool writesDepth);
    void resolve();
    float shadowAt(int x, int y) const;

    double scale_;
    int samples_;
    RugFrame frame_;
    // The cloth: a pixel whose samples are all alike (whole) keeps one premultiplied RGBA colour
    // and depth; a split one keeps them per sample, a pixel's samples together.
    std::vector<Coverage> state_;
    std::vector<Texel> pixelColor_;
    std::vector<float> pixelDepth_;
    std::vector<Texel> color_;
    std::vector<float> depth_;
    std::vector<float> shadow_;  // shadow opacity at half the output's resolution
    bool shadows_ = false;  // drawn in this frame
    int shadowWidth_ = 0;
    int shadowHeight_ = 0;
    std::vector<Light> frontLight_;
    std::vector<Light> backLight_;
};

}  // namespace kettlemoor
