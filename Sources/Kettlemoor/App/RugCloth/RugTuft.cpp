/*
 * Makes the rug's pictures from a plain image: a tufted front, a lined back and two blurred shadow
 * canvases. faces drives the work: it may simplify the colours, cuts the outline, sorts pixels
 * into cream border, yarn rim and picture, then shades the inside from noise, tuft height and
 * distance to the cut. The randomness is hashed from coordinates and fixed seeds, so equal input
 * gives equal pictures.
 */
#include "Kettlemoor/App/RugCloth/RugTuft.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

using Color = std::array<float, 3>;

constexpr Color cream{0.97f, 0.94f, 0.87f};
constexpr Color yarn{0.22f, 0.14f, 0.11f};
constexpr Color lining{0.93f, 0.91f, 0.86f};
constexpr std::uint32_t seedMultiplier = 0xcb1ab31fu;

std::array<float, 3> unit(std::array<float, 3> v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

const std::array<float, 3>& light() {
    static const std::array<float, 3> value = unit({-0.45f, 0.55f, 0.70f});
    return value;
}

float dot(std::array<float, 3> a, std::array<float, 3> b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float rawShade(std::array<float, 3> n) {
    static const std::array<float, 3> half = unit({light()[0], light()[1], light()[2] + 1});
    float toLight = dot(n, light()), toHalf = dot(n, half);
    if (std::isnan(toLight)) toLight = 0;
    if (std::isnan(toHalf)) toHalf = 0;
    return 0.45f + 0.55f * std::max(toLight, 0.0f) + 0.06f * std::pow(std::max(toHalf, 0.0f), 12.0f);
}

// Rounds down below zero too, -0.5 to -1; a plain cast would give 0 and double the cell at the
// origin.
std::int32_t floorToInt(float value) { return static_cast<std::int32_t>(std::floor(value)); }

// Channel values are cut towards zero into bytes, as they are stored.
std::uint8_t toByte(float channel) { return static_cast<std::uint8_t>(std::clamp(channel * 255, 0.0f, 255.0f)); }

// One pass of the tent along rows (step 1) or columns (step width): a box over [0, r] of the
// edge-extended line, then a box over [-r, 0] of those sums, giving weights r + 1 - |i|.
template <class In>
void tentLine(const In* in, std::size_t step, int length, int r, std::uint32_t* out, std::vector<std::uint32_t>& sums) {
    const auto at = [&](int i) -> std::uint32_t { return in[static_cast<std::size_t>(std::clamp(i, 0, length - 1)) * step]; };
    // sums[j] is the box sum starting at line index j - r, for j in [0, length + r).
    sums.resize(static_cast<std::size_t>(length + r));
    std::uint32_t box = 0;
    for (int i = -r; i <= 0; ++i) box += at(i);
    for (int j = 0; j < length + r; ++j) {
        sums[static_cast<std::size_t>(j)] = box;
        // Slides the box by one: index j + 1 enters and j - r leaves. The unsigned difference may
        // wrap, and the addition wraps it back.
        box += at(j - r + r + 1) - at(j - r);
    }
    std::uint32_t total = 0;
    for (int j = 0; j <= r; ++j) total += sums[static_cast<std::size_t>(j)];
    for (int x = 0; x < length; ++x) {
        out[static_cast<std::size_t>(x) * step] = total;
        if (x + 1 < length) total += sums[static_cast<std::size_t>(x + r + 1)] - sums[static_cast<std::size_t>(x)];
    }
}

}  // namespace

float RugTuft::finisher(std::uint32_t h) {
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // The low 24 bits xor a 17-bit value stay within 24 bits, so the result lies in [0, 1], both
    // ends included.
    return static_cast<float>((h & 0xffffffu) ^ (h >> 15)) / 16777215.0f;
}

std::uint32_t RugTuft::lattice(std::int32_t cx, std::int32_t cy) {
    return static_cast<std::uint32_t>(cx) * 0x8da6b343u ^ static_cast<std::uint32_t>(cy) * 0xd8163841u;
}

float RugTuft::value(float x, float y, std::uint32_t seed) {
    const std::int32_t ix = floorToInt(x), iy = floorToInt(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const std::uint32_t salt = seed * seedMultiplier;
    const auto corner = [&](std::uint32_t a, std::uint32_t b) {
        const auto cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(ix) + a);
        const auto cy = static_cast<std::int32_t>(static_cast<std::uint32_t>(iy) + b);
        return finisher(lattice(cx, cy) ^ salt);
    };
    const float c00 = corner(0, 0), c10 = corner(1, 0), c01 = corner(0, 1), c11 = corner(1, 1);
    // Smoothstep weights have zero slope at the lattice points, which hides the cell edges; a
    // quarter of the way across weighs 0.15625. As a blend of four corners the result stays in [0,
    // 1].
    const float sx = (3 - 2 * fx) * fx * fx, sy = (3 - 2 * fy) * fy * fy;
    return c00 + (c10 - c00) * sx + (c01 - c00) * sy + (c00 - c10 - c01 + c11) * sx * sy;
}

// Divided by the shade of level ground, so a flat normal gives 1 and leaves the brightness alone,
// while one turned from the light falls to about 0.52.
float RugTuft::shade(std::array<float, 3> normal) { return rawShade(normal) / rawShade({0, 0, 1}); }

RugTuft::Tuft RugTuft::tuftAt(float x, float y, float size, std::uint32_t seed) {
    const std::int32_t c0 = floorToInt(x / size), r0 = floorToInt(y / size);
    const float reach = 0.78f * size;
    float sum = 0, best = 0, id = 0;
    // Nine cells are enough: centres keep 0.15 of a cell from their cell's edges, so one two cells
    // away is at least 1.15 cells off, beyond the reach of 0.78.
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t cx = c0 + dx, cy = r0 + dy;
            const std::uint32_t h = lattice(cx, cy);
            const float jx = finisher(h ^ seed * seedMultiplier), jy = finisher(h ^ (seed + 1) * seedMultiplier);
            const float centreX = (static_cast<float>(cx) + 0.15f + 0.7f * jx) * size;
            const float centreY = (static_cast<float>(cy) + 0.15f + 0.7f * jy) * size;
            const float d2 = (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY);
            // Falls from 1 at the centre to 0 at the reach; halfway it is 0.75, which adds 0.5625
            // to the height. The strongest cell gives the id, and where no tuft reaches both stay
            // 0.
            const float w = std::max(0.0f, 1 - d2 / (reach * reach));
            sum += w * w;
            if (w > best) {
                best = w;
                id = finisher(h ^ (seed + 2) * seedMultiplier);
            }
        }
    }
    return {std::min(sum, 1.0f), id};
}

// Approximate distance from a set cell to the nearest unset one; unset cells hold 0. outside is
// the distance assumed beyond the border: 0 makes the border an edge, w + h keeps it from
// counting.
std::vector<float> RugTuft::distance(const std::vector<bool>& grid, int w, int h, float outside) {
    std::vector<float> d(static_cast<std::size_t>(w) * h);
    const auto far = static_cast<float>(w + h);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = grid[i] ? far : 0;
    const auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? outside : d[static_cast<std::size_t>(y) * w + x]; };
    constexpr float diagonal = 1.4142f;
    // This sweep carries distances from the left and above, the next one from the right and below.
    // Steps cost 1 or 1.4142, so an offset of (1, 2) measures 2.4142 where the straight line is
    // 2.236.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[static_cast<std::size_t>(y) * w + x];
            if (v > 0)
                v = std::min({v, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + diagonal, at(x + 1, y - 1) + diagonal});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[static_cast<std::size_t>(y) * w + x];
            if (v > 0)
                v = std::min({v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + diagonal, at(x - 1, y + 1) + diagonal});
        }
    return d;
}

std::vector<std::uint8_t> RugTuft::tent(const std::vector<std::uint8_t>& rgba, int w, int h, int size) {
    // Sizes 3, 5 and 13 give radii 1, 2 and 6; an even size acts like the next odd one, and 1
    // returns the input. The 32-bit sums hold for radii up to 63, as 64^4 x 255 is just below
    // 2^32.
    const int r = std::max(size, 1) / 2;
    if (r == 0 || w <= 0 || h <= 0) return rgba;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    std::vector<std::uint32_t> across(pixels * 4), down(pixels * 4), sums;
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < 4; ++k)
            tentLine(rgba.data() + static_cast<std::size_t>(y) * w * 4 + k, 4, w, r, across.data() + static_cast<std::size_t>(y) * w * 4 + k, sums);
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k)
            tentLine(across.data() + static_cast<std::size_t>(x) * 4 + k, static_cast<std::size_t>(w) * 4, h, r,
                     down.data() + static_cast<std::size_t>(x) * 4 + k, sums);
    // Weights sum to (r + 1)^4; halves round up.
    const std::uint64_t total = static_cast<std::uint64_t>(r + 1) * (r + 1) * (r + 1) * (r + 1);
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>((down[i] + total / 2) / total);
    return out;
}

std::vector<std::uint8_t> RugTuft::rounded(const std::vector<std::uint8_t>& rgba, int w, int h, int radius) {
    const int r = radius < 2 ? 1 : radius / 2;
    const std::vector<std::uint8_t> blur = tent(rgba, w, h, 2 * r + 1);
    std::vector<std::uint8_t> out(rgba.size());
    const int offsets[5][2] = {{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t here = (static_cast<std::size_t>(y) * w + x) * 4;
            std::size_t chosen = here;
            long best = -1;
            // Takes, of the pixel and four others r away, the one closest to the blurred colour.
            // This smooths specks and jagged outlines while keeping to colours already in the
            // picture. On a tie the earlier offset wins, the pixel itself first.
            for (const auto& o : offsets) {
                const int sx = std::clamp(x + o[0], 0, w - 1), sy = std::clamp(y + o[1], 0, h - 1);
                const std::size_t at = (static_cast<std::size_t>(sy) * w + sx) * 4;
                long distance = 0;
                for (int k = 0; k < 4; ++k) {
                    const long d = static_cast<long>(rgba[at + k]) - blur[here + k];
                    distance += d * d;
                }
                if (best < 0 || distance < best) {
                    best = distance;
                    chosen = at;
                }
            }
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(chosen), 4, out.begin() + static_cast<std::ptrdiff_t>(here));
        }
    }
    return out;
}

RugTuft::Cut RugTuft::cut(const RugMask* mask, int w, int h) {
    Cut result;
    result.inside.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Lies within 0.375 of 0. With a mask it shifts the 0.5 threshold by less than 0.1;
            // without one it is worth up to 2.25 pixels, so pixels 5 or more from the border are
            // inside.
            const float wobble = (value(fx / 1.3f, fy / 1.3f, 0x5eed204fu) - 0.5f) * 0.5f +
                                 (value(fx / 6, fy / 6, 0x5eed2051u) - 0.5f) * 0.25f;
            bool inside;
            if (mask) {
                const float coverage = mask->value((x + 0.5) / w, 1 - (y + 0.5) / h, false);
                inside = wobble * 0.25f + coverage >= 0.5f;
            } else {
                inside = wobble * 6 + static_cast<float>(std::min({x, y, w - 1 - x, h - 1 - y})) >= 2;
            }
            result.inside[static_cast<std::size_t>(y) * w + x] = inside;
        }
    }
    result.depth = distance(result.inside, w, h, 0);
    return result;
}

std::optional<RugTuft::Faces> RugTuft::faces(const tessel::RGBAImage& picture, const RugMask* mask, bool rim, int soft) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || picture.bytes.size() != static_cast<std::size_t>(w) * h * 4) return std::nullopt;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    std::vector<std::uint8_t> px = picture.bytes;
    if (soft >= 2) px = tent(rounded(px, w, h, soft), w, h, 3);

    const Cut shape = cut(mask, w, h);
    std::vector<bool> fill(pixels), notFill(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        // With a rim the picture starts 31 pixels in, which leaves about 14 of cream and 17 of
        // yarn. Pixels below half alpha are left out too.
        fill[i] = shape.inside[i] && px[i * 4 + 3] >= 128 && shape.depth[i] >= (rim ? 31.0f : 0.0f);
        notFill[i] = !fill[i];
    }
    // Distance outwards from the picture area. The border must not count as picture here, hence w
    // + h for outside.
    const std::vector<float> ring = rim ? distance(notFill, w, h, static_cast<float>(w + h)) : std::vector<float>(pixels, 0);

    std::vector<std::uint8_t> base(pixels * 4);
    std::vector<std::uint8_t> zone(pixels, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float wobble = (value(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 0.25f, 0x5eed2031u) - 0.5f) * 2.4f;
            Color c = cream;
            if (fill[i]) {
                // The picture's channels are premultiplied, so cream is added in the share the
                // alpha leaves: alpha 204 adds a fifth of it.
                const float keep = 1 - px[i * 4 + 3] / 255.0f;
                for (int k = 0; k < 3; ++k) c[k] = px[i * 4 + k] / 255.0f + keep * cream[k];
                zone[i] = 2;
            } else if (rim && shape.inside[i] && wobble + ring[i] < 17) {
                c = yarn;
                zone[i] = 1;
            }
            for (int k = 0; k < 3; ++k) base[i * 4 + k] = toByte(std::min(c[k], 1.0f));
            base[i * 4 + 3] = 255;
        }
    }
    // Blurred while fully opaque and cream outside the outline, so the softened colours take in no
    // black at the cut.
    const std::vector<std::uint8_t> blurred = tent(base, w, h, 5);

    std::vector<std::uint8_t> front(pixels * 4, 0), back(pixels * 4, 0);
    const auto depthAt = [&](int x, int y) {
        return shape.depth[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    const auto isRim = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && zone[static_cast<std::size_t>(y) * w + x] == 1;
    };
    constexpr std::uint32_t jitter[3] = {0x2ed35ba9u, 0xc508c1e7u, 0xf1738e63u};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!shape.inside[i]) continue;
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            const int z = zone[i];
            const float depth = shape.depth[i];
            const Tuft tuft = z == 0 ? tuftAt(fx, fy, 5.25f, 0x5eed2058u) : tuftAt(fx, fy, 7.0f, 0x5eed2026u);
            const float t = std::clamp(tuft.height, 0.0f, 1.0f);
            // The last term samples noise on slanted axes, 14 pixels long and 2 wide, which gives
            // streaks. Together the terms keep L between about 0.87 and 1.14.
            float L = 0.93f + 0.09f * t + 0.06f * std::pow(t, 8.0f) + (tuft.id - 0.5f) * 0.05f +
                      (finisher(lattice(x, y) ^ 0x3fc85c73u) - 0.5f) * 0.02f +
                      (value((0.8f * fx + 0.6f * fy) * 0.5f, (-0.6f * fx + 0.8f * fy) / 14, 0x5eed2029u) - 0.5f) * 0.05f;
            if (z == 0 && depth < 22.4f) {
                // Bevels the cream border: g is 0.8 at the cut, 0.2 at depth 11.2 and 0 at 22.4,
                // and scales the slope taken from the depth map.
                float g = 1 - std::min(depth / 22.4f, 1.0f);
                g = 0.8f * g * g;
                const float dR = depthAt(x + 2, y), dL = depthAt(x - 2, y), dD = depthAt(x, y + 2), dU = depthAt(x, y - 2);
                // Depth grows inwards, so the normal leans outwards. y has the opposite sign to x
                // because rows count downwards and the light's y upwards.
                const std::array<float, 3> normal = unit({-(dR - dL) * g, (dD - dU) * g, 1});
                const float e = std::clamp(depth * 0.25f, 0.0f, 1.0f);
                L = L * ((3 - 2 * e) * e * e * 0.12f + 0.88f) * shade(normal);
            }
            if (rim && z == 2) {
                for (int l = 1; l <= 3; ++l) {
                    if (isRim(x + l, y) || isRim(x - l, y) || isRim(x, y + l) || isRim(x, y - l)) {
                        if (l <= 2) L *= 0.94f;
                        break;
                    }
                }
            }
            const std::uint32_t block = lattice(x / 7, y / 7);
            const float lines = (y % 6 == 0 || x % 6 == 0) ? 0.93f : 1.0f;
            const float grain = 1 + (finisher(lattice(x, y) ^ 0xb413c11du) - 0.5f) * 0.04f;
            for (int k = 0; k < 3; ++k) {
                const float c = blurred[i * 4 + k] / 255.0f;
                const float f = std::clamp(c * L + (finisher(block ^ jitter[k]) - 0.5f) * 0.012f, 0.0f, 1.0f);
                // Close to the cut the cream border wraps round to the back; elsewhere the lining
                // takes 0.82 and the front shows through with 0.18.
                const float b = z == 0 && depth < 14 ? f : lines * (lining[k] * 0.82f + f * 0.18f);
                front[i * 4 + k] = toByte(f);
                back[i * 4 + k] = toByte(std::clamp(b * grain, 0.0f, 1.0f));
            }
            front[i * 4 + 3] = 255;
            back[i * 4 + 3] = 255;
        }
    }

    // The 32 spare pixels on each side exceed the wider blur's radius of 20, so the shadow fades
    // out before the canvas ends. RugScene::shadowMesh counts on the same 32.
    const int cw = w + 64, ch = h + 64;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(cw) * ch * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape.inside[static_cast<std::size_t>(y) * w + x]) canvas[(static_cast<std::size_t>(y + 32) * cw + x + 32) * 4 + 3] = 255;

    Faces faces;
    // Blurred once more, which softens the alpha at the cut; the zeros outside blend correctly
    // because the colours are premultiplied. The back keeps its hard edge.
    faces.front = {w, h, tent(front, w, h, 3), true};
    faces.back = {w, h, std::move(back), true};
    faces.contact = {cw, ch, tent(canvas, cw, ch, 13), true};
    faces.wide = {cw, ch, tent(canvas, cw, ch, 41), true};
    return faces;
}

}  // namespace kettlemoor
