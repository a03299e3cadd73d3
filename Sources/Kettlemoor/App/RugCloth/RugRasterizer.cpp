/*
 * Software triangle rasterizer that draws a cloth mesh's front and back over two soft shadows into
 * a cropped image with premultiplied colour. A render fits the frame to the geometry, gathers
 * shadow alpha in a half-resolution buffer, draws the cloth into colour and depth buffers, and
 * merges both in resolve, which has to run last. Shadows and cloth share one triangle filler,
 * which hands covered pixels with a sample mask and vertex weights to a callback. A per-pixel
 * state tells which colour and depth buffers hold valid data. The buffers and the frame are
 * members reused between renders, so a returned frame lasts only until the next render.
 */
#include "Kettlemoor/App/RugCloth/RugRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kettlemoor {

namespace {

// A vertex in raster pixels, with y growing downwards from the frame's top row.
struct Corner {
    double x = 0;
    double y = 0;
};

// An edge as E(x, y) = a x + b y + c, positive inside a triangle of positive area.
struct Edge {
    // The declaration order matters: members are initialised in this order, and c is computed from
    // a and b.
    double a, b, c;
    // An edge shared by two triangles is owned by one of them only, so a sample exactly on it
    // is drawn once and blended layers show no seams along the mesh's edges.
    bool owns;
    // Reversing an edge flips the ownership test. From (0, 0) to (4, 0) the edge is not owned,
    // from (4, 0) to (0, 0) it is. Neighbours wound the same way run along their shared edge in
    // opposite directions, so exactly one of them owns it.
    Edge(Corner p0, Corner p1)
        : a(-(p1.y - p0.y)), b(p1.x - p0.x), c(-(a * p0.x + b * p0.y)),
          owns(p1.y - p0.y > 0 || (p1.y == p0.y && p1.x < p0.x)) {}
    double at(double x, double y) const { return a * x + b * y + c; }
};

// Calls fn(pixel, mask, w0, w1, w2) for every pixel of a width x height raster where the
// triangle covers at least one of its S x S sample points: mask has a bit per covered sample
// (row by row) and the weights of a, b and c are taken at the pixel's centre, so each pixel is
// shaded once, as multisampling does.
template <int S, class Fn>
void fill(Corner a, Corner b, Corner c, int width, int height, Fn&& fn) {
    // This is twice the signed area, which is also the sum of the three edge values at any point;
    // dividing by it later makes the weights add up to 1.
    double area = Edge(a, b).at(c.x, c.y);
    // Degenerate triangles and those with NaN or infinite corners stop here, before the division
    // by the area and the casts to int.
    if (!std::isfinite(area) || std::abs(area) < 1e-12) return;
    const bool swapped = area < 0;
    if (swapped) {
        // The edge tests need a positive area, so the winding is turned by exchanging b and c; the
        // weights are exchanged back before fn sees them.
        std::swap(b, c);
        area = -area;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    // The last pixel is the one before the rounded-up maximum: a triangle from x = 2.3 to 5.0
    // visits pixels 2 to 4.
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) - 1);
    if (x0 > x1 || y0 > y1) return;
    // Edge e lies opposite corner e, so its value grows towards that corner and serves as the
    // corner's weight.
    const Edge edges[3] = {Edge(b, c), Edge(c, a), Edge(a, b)};
    // Each sample's edge values relative to the pixel's corner; an owned edge lets a sample
    // with the value 0 pass the "> bias" test.
    double offset[3][S * S], bias[3];
    for (int e = 0; e < 3; ++e) {
        // The smallest step below 0 is enough: a value of exactly 0 passes for an owned edge and
        // fails for the others.
        bias[e] = edges[e].owns ? -1e-300 : 0;
        for (int k = 0; k < S * S; ++k)
            offset[e][k] = edges[e].a * ((k % S + 0.5) / S) + edges[e].b * ((k / S + 0.5) / S);
    }
    // The most any sample lies inside an edge beyond the pixel's corner: a pixel whose corner
    // lies farther out than that has no sample inside, so each row only visits the span between.
    double reach[3];
    // Subtracting the bias turns the sample test into corner + reach > 0, the condition solved for
    // x in each row below.
    for (int e = 0; e < 3; ++e) reach[e] = *std::max_element(offset[e], offset[e] + S * S) - bias[e];
    const double inverse = 1 / area;
    for (int y = y0; y <= y1; ++y) {
        double start[3];
        for (int e = 0; e < 3; ++e) start[e] = edges[e].at(x0, y);
        double from = x0, to = x1;
        for (int e = 0; e < 3; ++e) {
            const double slope = edges[e].a;
            // A horizontal edge has the same value along the whole row, so it cannot narrow the
            // span; the sample test still applies it.
            if (slope == 0) continue;
            // Where corner + reach crosses 0, widened to whole pixels so no sample is missed.
            const double cross = std::clamp(-(start[e] + reach[e]) / slope, -1e9, 1e9);
            // A rising edge value bounds the span on the left, a falling one on the right. With
            // slope 2, start -7 and reach 1 the crossing is 3, so the row begins at x0 + 3.
            if (slope > 0) from = std::max(from, x0 + std::floor(cross));
            else to = std::min(to, x0 + std::ceil(cross));
        }
        // The span only ever shrinks from x0..x1, so once it is not empty both ends fit an int and
        // lie inside the raster.
        if (from > to) continue;
        const int first = static_cast<int>(from), last = static_cast<int>(to);
        double corner[3];
        for (int e = 0; e < 3; ++e) corner[e] = start[e] + edges[e].a * (first - x0);
        for (int x = first; x <= last; ++x) {
            unsigned mask = 0;
            for (int k = 0; k < S * S; ++k) {
                // & rather than &&: no branch to mispredict along the edges.
                const unsigned inside = static_cast<unsigned>(corner[0] + offset[0][k] > bias[0]) &
                                        static_cast<unsigned>(corner[1] + offset[1][k] > bias[1]) &
                                        static_cast<unsigned>(corner[2] + offset[2][k] > bias[2]);
                mask |= inside << k;
            }
            // The edge values at the pixel's centre become the weights. On a partly covered pixel
            // the centre can lie outside the triangle, which makes a weight negative and
            // extrapolates depth, texture position and light slightly past the edge.
            if (mask) {
                const double w[3] = {(corner[0] + 0.5 * (edges[0].a + edges[0].b)) * inverse,
                                     (corner[1] + 0.5 * (edges[1].a + edges[1].b)) * inverse,
                                     (corner[2] + 0.5 * (edges[2].a + edges[2].b)) * inverse};
                const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
                // After the exchange of b and c, w[1] belongs to the caller's c and w[2] to its b,
                // so they are passed in the caller's order.
                if (swapped) fn(pixel, mask, static_cast<float>(w[0]), static_cast<float>(w[2]), static_cast<float>(w[1]));
                else fn(pixel, mask, static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]));
            }
            for (int e = 0; e < 3; ++e) corner[e] += edges[e].a;
        }
    }
}

// The sample count per pixel fixed at compile time, so the coverage loops unroll.
template <class Fn>
void fill(Corner a, Corner b, Corner c, int width, int height, int samples, Fn&& fn) {
    // The count is per side: 2 means 4 samples and 4 means 16. Values outside 1 to 3 take the 4 x
    // 4 grid.
    switch (samples) {
    case 1: return fill<1>(a, b, c, width, height, fn);
    case 2: return fill<2>(a, b, c, width, height, fn);
    case 3: return fill<3>(a, b, c, width, height, fn);
    default: return fill<4>(a, b, c, width, height, fn);
    }
}

}  // namespace

// A scale that is NaN, infinite, zero or negative becomes 1. Limiting samples to 4 per side keeps
// the mask within 16 bits.
RugRasterizer::RugRasterizer(double scale, int samples)
    : scale_(std::isfinite(scale) && scale > 0 ? scale : 1), samples_(std::clamp(samples, 1, 4)) {}

// The frame is the bounding box of the finite points, rounded out to whole units and clipped to
// the scene.
const RugFrame& RugRasterizer::render(const RugScene& scene, const RugMaterials& materials, const RugMesh& mesh,
                                      const std::optional<RugMesh>& shadowMesh, const RugGeometry& geometry) {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    auto extend = [&](const std::vector<Vec3>& points) {
        for (const Vec3& p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    };
    extend(geometry.vertices);
    const bool shadows = shadowMesh && geometry.hasShadow();
    if (shadows) {
        extend(geometry.contact);
        extend(geometry.wide);
    }
    minX = std::max(std::floor(minX), 0.0);
    minY = std::max(std::floor(minY), 0.0);
    maxX = std::min(std::ceil(maxX), std::floor(scene.size.width));
    maxY = std::min(std::ceil(maxY), std::floor(scene.size.height));
    // Without a finite point the minimum stays at infinity and the maximum at minus infinity, so
    // that case ends in the empty frame too, as does geometry wholly outside the scene.
    if (!(maxX > minX && maxY > minY)) {
        frame_.area = {};
        frame_.image.width = frame_.image.height = 0;
        frame_.image.bytes.clear();
        return frame_;
    }
    frame_.area = {minX, minY, maxX - minX, maxY - minY};
    frame_.image.width = static_cast<int>(std::ceil(frame_.area.width * scale_));
    frame_.image.height = static_cast<int>(std::ceil(frame_.area.height * scale_));
    const std::size_t pixels = static_cast<std::size_t>(frame_.image.width) * frame_.image.height;
    const std::size_t samples = pixels * static_cast<std::size_t>(samples_ * samples_);
    frame_.image.bytes.resize(pixels * 4);
    // Samples are only read once their pixel is split, which writes them first.
    color_.resize(samples);
    depth_.resize(samples);
    pixelColor_.resize(pixels);
    pixelDepth_.resize(pixels);
    // Resetting the states is what clears the frame: resize leaves old colours and depths in
    // place, and they are not read while a pixel is marked clear.
    state_.assign(pixels, Coverage::clear);
    // Rounded up so that an odd width keeps its last column, 5 pixels giving 3, and a one-pixel
    // frame still has a shadow pixel.
    shadowWidth_ = (frame_.image.width + 1) / 2;
    shadowHeight_ = (frame_.image.height + 1) / 2;
    shadow_.assign(static_cast<std::size_t>(shadowWidth_) * shadowHeight_, 0.0f);

    shadows_ = shadows;
    if (shadows) {
        // The width in pixels of the shadow buffer, hence the halving; a rest width of 1024 at
        // scale 2 gives 1088. It selects the texture level.
        const double drawn = geometry.rest.width * 1088 / 1024 * scale_ / 2;
        drawShadow(materials.wide, *shadowMesh, geometry.wide, drawn);
        drawShadow(materials.contact, *shadowMesh, geometry.contact, drawn);
    }
    drawCloth(scene, materials, mesh, geometry);
    resolve();
    return frame_;
}

void RugRasterizer::drawShadow(const RugMaterial& material, const RugMesh& mesh, const std::vector<Vec3>& ring,
                               double drawnWidth) {
    // The mesh's indices address both the ring and the texture coordinates, so a ring of another
    // length is not drawn.
    if (!material.transparent || ring.size() != mesh.uv.size()) return;
    const RugTexture& texture = *material.transparent;
    const int level = texture.levelFor(drawnWidth);
    const auto opacity = static_cast<float>(material.transparency);
    // The shadows are soft: drawn at half the resolution and scaled up when resolved.
    const double k = scale_ / 2;
    const auto corner = [&](std::uint32_t i) {
        // Scene y grows upwards and rows grow downwards, so y is measured from the area's top
        // edge.
        return Corner{(ring[i].x - frame_.area.x) * k, (frame_.area.maxY() - ring[i].y) * k};
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const desktop::Point ua = mesh.uv[ia], ub = mesh.uv[ib], uc = mesh.uv[ic];
        // One sample per pixel suffices here. Edge ownership matters, since a pixel drawn by two
        // neighbours would come out darker along their shared edge.
        fill(corner(ia), corner(ib), corner(ic), shadowWidth_, shadowHeight_, 1,
             [&](std::size_t pixel, unsigned, float w0, float w1, float w2) __attribute__((always_inline)) {
                 const auto u = static_cast<float>(ua.x * w0 + ub.x * w1 + uc.x * w2);
                 const auto v = static_cast<float>(ua.y * w0 + ub.y * w1 + uc.y * w2);
                 const float alpha = texture.texel(level, u, v)[3] * opacity;
                 // Alphas combine as layers: 0.5 already there and 0.4 on top give 0.5 + 0.4 * 0.5
                 // = 0.7, so overlapping shadows approach 1 without passing it.
                 shadow_[pixel] += alpha * (1 - shadow_[pixel]);
             });
    }
}

// Light is worked out per vertex and later interpolated across the triangles, so the cost depends
// on the mesh and not on the frame's size.
void RugRasterizer::light(const RugScene& scene, const RugMaterial& material, const std::vector<Vec3>& normals,
                          std::vector<Light>& out) const {
    out.resize(normals.size());
    // The sun's direction points away from the sun, so it is reversed for the dot products. The
    // viewer is taken to look straight down the z axis, which gives one half vector for the whole
    // cloth.
    const Vec3 toLight = scene.sunDirection * -1;
    Vec3 half = toLight + Vec3{0, 0, 1};
    half = half * (1 / half.length());
    const double sun = scene.sun / 1000, ambient = scene.fill / 1000;
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const Vec3 n = material.flipsNormal ? normals[i] * -1 : normals[i];
        Light result;
        if (material.lighting != RugMaterial::Lighting::constant) {
            // With sun 800 and fill 300, a normal facing the light gets 0.3 + 0.8 = 1.1 and one
            // turned away keeps 0.3. The excess over 1 is cut off when the pixel is shaded.
            result.diffuse = static_cast<float>(ambient + sun * std::max(n.dot(toLight), 0.0));
            if (material.lighting == RugMaterial::Lighting::blinn && material.specular > 0)
                result.specular = static_cast<float>(material.specular * sun *
                                                     std::pow(std::max(n.dot(half), 0.0), material.shininess));
        }
        out[i] = result;
    }
}

void RugRasterizer::drawCloth(const RugScene& scene, const RugMaterials& materials, const RugMesh& mesh,
                              const RugGeometry& geometry) {
    const std::vector<Vec3>& vertices = geometry.vertices;
    if (vertices.size() != mesh.uv.size() || geometry.normals.size() != vertices.size()) return;
    light(scene, materials.front, geometry.normals, frontLight_);
    light(scene, materials.back, geometry.normals, backLight_);
    const auto corner = [&](std::uint32_t i) {
        return Corner{(vertices[i].x - frame_.area.x) * scale_, (frame_.area.maxY() - vertices[i].y) * scale_};
    };
    struct Side {
        const RugMaterial& material;
        const std::vector<Light>& light;
        int level;
    };
    const double drawn = geometry.rest.width * scale_;
    auto side = [&](const RugMaterial& material, const std::vector<Light>& lights) {
        return Side{material, lights, material.diffuse ? material.diffuse->levelFor(drawn) : 0};
    };
    // The sides refer to the light vectors filled above, so both light calls have to come first.
    const Side sides[2] = {side(materials.front, frontLight_), side(materials.back, backLight_)};

    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const Vec3 a = vertices[ia], b = vertices[ib], c = vertices[ic];
        // Positive when the corners run counter-clockwise with y upwards, which counts as the
        // front: (0, 0), (1, 0), (0, 1) gives 1. The negated test that follows also drops NaN.
        const double facing = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(facing != 0)) continue;
        for (const Side& s : sides) {
            const RugMaterial& m = s.material;
            if ((facing > 0 && m.cull == RugMaterial::Cull::front) || (facing < 0 && m.cull == RugMaterial::Cull::back))
                continue;
            const Light la = s.light[ia], lb = s.light[ib], lc = s.light[ic];
            const desktop::Point ua = mesh.uv[ia], ub = mesh.uv[ib], uc = mesh.uv[ic];
            const auto uax = static_cast<float>(ua.x), ubx = static_cast<float>(ub.x), ucx = static_cast<float>(uc.x);
            const auto uay = static_cast<float>(ua.y), uby = static_cast<float>(ub.y), ucy = static_cast<float>(uc.y);
            const auto za = static_cast<float>(a.z), zb = static_cast<float>(b.z), zc = static_cast<float>(c.z);
            const RugTexture* diffuse = m.diffuse.get();
            const RugTexture* emission = m.emission.get();
            const auto level = static_cast<float>(m.diffuseLevel);
            const auto glow = static_cast<float>(m.emissionIntensity);
            fill(corner(ia), corner(ib), corner(ic), frame_.image.width, frame_.image.height, samples_,
                 [&](std::size_t pixel, unsigned mask, float w0, float w1, float w2) __attribute__((always_inline)) {
                     const float z = za * w0 + zb * w1 + zc * w2;
                     // Depth is tested before any texture is read, so hidden pixels cost little.
                     const unsigned visible = this->visible(pixel, mask, z);
                     if (!visible) return;
                     const float u = uax * w0 + ubx * w1 + ucx * w2;
                     const float v = uay * w0 + uby * w1 + ucy * w2;
                     const Texel texel = diffuse ? diffuse->texel(s.level, u, v) : Texel{1, 1, 1, 1};
                     const float alpha = texel[3];
                     // A discarded pixel leaves colour and depth untouched, so cloth farther away
                     // can still show through the hole.
                     if (m.discardsClear && alpha < 0.5f) return;
                     const float d = (la.diffuse * w0 + lb.diffuse * w1 + lc.diffuse * w2) * level;
                     const float shine = (la.specular * w0 + lb.specular * w1 + lc.specular * w2) * alpha;
                     Texel glowTexel{};
                     // The emission is read at the level chosen for the diffuse texture, or level
                     // 0 without one; a shared texture is read once.
                     if (emission) glowTexel = emission == diffuse ? texel : emission->texel(s.level, u, v);
                     Texel lit = texel * d + shine + glowTexel * glow;
                     lit = lit < 0 ? 0 : lit;
                     // Colour is premultiplied, so no channel may exceed alpha: 0.4 at alpha 0.5
                     // under light 1.5 gives 0.6 and is cut to 0.5. Lighting scaled the fourth
                     // channel as well, so alpha is put back afterwards.
                     lit = lit > alpha ? alpha : lit;
                     lit[3] = alpha;
                     blend(pixel, visible, lit, z, m.writesDepth);
                 });
        }
    }
}

// Most pixels lie inside one triangle: all their samples stay alike and are kept once, so
// only pixels along the triangles' edges pay for their samples.
__attribute__((always_inline)) inline unsigned RugRasterizer::visible(std::size_t pixel, unsigned mask, float z) const {
    const int perPixel = samples_ * samples_;
    switch (state_[pixel]) {
    case Coverage::clear: return mask;
    // Larger z is nearer, and equal depth loses. When both sides of a triangle are drawn and the
    // front writes depth, the back at the same z is rejected.
    case Coverage::whole: return z > pixelDepth_[pixel] ? mask : 0;
    case Coverage::split: break;
    }
    const float* depth = &depth_[pixel * perPixel];
    unsigned visible = 0;
    for (int k = 0; k < perPixel; ++k)
        if ((mask >> k & 1u) && z > depth[k]) visible |= 1u << k;
    return visible;
}

__attribute__((always_inline)) inline void RugRasterizer::blend(std::size_t pixel, unsigned visible, Texel lit, float z, bool writesDepth) {
    const int perPixel = samples_ * samples_;
    const float keep = 1 - lit[3];
    // Opaque: what lies under it need not be read.
    const auto over = [&](Texel under) { return keep > 0 ? lit + under * keep : lit; };
    Coverage& state = state_[pixel];
    if (state != Coverage::split) {
        const bool clear = state == Coverage::clear;
        // All samples visible, such as mask 15 for 4 samples, keeps the pixel whole. With one
        // sample per pixel this branch is taken for any visible pixel, so none is split.
        if (visible == (1u << perPixel) - 1) {
            pixelColor_[pixel] = clear ? lit : over(pixelColor_[pixel]);
            if (writesDepth) pixelDepth_[pixel] = z;
            else if (clear) pixelDepth_[pixel] = -std::numeric_limits<float>::infinity();
            state = Coverage::whole;
            return;
        }
        // Splitting copies the pixel's state to its samples first, so those outside the triangle
        // keep what they showed. A split pixel stays split for the rest of the frame.
        for (int k = 0; k < perPixel; ++k) {
            color_[pixel * perPixel + k] = clear ? Texel{} : pixelColor_[pixel];
            depth_[pixel * perPixel + k] = clear ? -std::numeric_limits<float>::infinity() : pixelDepth_[pixel];
        }
        state = Coverage::split;
    }
    Texel* out = &color_[pixel * perPixel];
    float* depth = &depth_[pixel * perPixel];
    for (int k = 0; k < perPixel; ++k) {
        if (!(visible >> k & 1u)) continue;
        out[k] = over(out[k]);
        if (writesDepth) depth[k] = z;
    }
}

float RugRasterizer::shadowAt(int x, int y) const {
    // Maps the pixel's centre into the half-size buffer: x = 1 gives 0.25 and x = 2 gives 0.75,
    // while x = 0 gives -0.25 and is clamped to 0.
    const float sx = std::clamp((static_cast<float>(x) + 0.5f) * 0.5f - 0.5f, 0.0f, static_cast<float>(shadowWidth_ - 1));
    const float sy = std::clamp((static_cast<float>(y) + 0.5f) * 0.5f - 0.5f, 0.0f, static_cast<float>(shadowHeight_ - 1));
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    // At the last column or row the neighbour is the pixel itself, which keeps the reads inside
    // the buffer.
    const int x1 = std::min(x0 + 1, shadowWidth_ - 1), y1 = std::min(y0 + 1, shadowHeight_ - 1);
    const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    const auto at = [&](int px, int py) { return shadow_[static_cast<std::size_t>(py) * shadowWidth_ + px]; };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

void RugRasterizer::resolve() {
    const int perPixel = samples_ * samples_;
    const float share = 1.0f / static_cast<float>(perPixel);
    const int width = frame_.image.width, height = frame_.image.height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
            Texel sum{};
            if (state_[pixel] == Coverage::whole) {
                sum = pixelColor_[pixel];
            } else if (state_[pixel] == Coverage::split) {
                const Texel* samples = &color_[pixel * perPixel];
                // Samples nothing has covered are transparent zeros, so averaging premultiplied
                // colours softens the edge: 3 of 4 opaque samples give alpha 0.75.
                for (int k = 0; k < perPixel; ++k) sum += samples[k];
                sum *= share;
            }
            sum = sum < 0 ? 0 : sum;
            sum = sum > 1 ? 1 : sum;
            const float alpha = sum[3];
            // The shadows are black, so they only add coverage where the cloth leaves some.
            if (shadows_ && alpha < 1) sum[3] = std::clamp(alpha + shadowAt(x, y) * (1 - alpha), 0.0f, 1.0f);
            // Adding 0.5 makes the cast round to nearest, 0.5 becoming 128; the limits above keep
            // the result within a byte.
            sum = sum * 255 + 0.5f;
            std::uint8_t* out = &frame_.image.bytes[pixel * 4];
            for (int ch = 0; ch < 4; ++ch) out[ch] = static_cast<std::uint8_t>(sum[ch]);
        }
    }
}

}  // namespace kettlemoor
