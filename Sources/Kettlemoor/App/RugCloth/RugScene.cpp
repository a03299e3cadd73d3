/*
 * Turns the cloth's coarse grid into what the rasterizer draws: a finer grid, its normals and
 * lifted vertices, two shadow sheets below it, and the light and materials. Texture coordinates
 * and triangles depend on the cloth's size alone, while a moved cloth goes through dense and then
 * geometry again. Grids and meshes number their vertices row by row alike, so a vertex and its
 * texture coordinate share an index. scene comes before dress, which sets pictures and finish but
 * not culling or shadow opacity.
 */
#include "Kettlemoor/App/RugCloth/RugScene.hpp"

#include <algorithm>
#include <cmath>

namespace kettlemoor {

namespace {

// The sun's node turned by the Euler angles (0.45, -0.35, 0): roll, then yaw, then pitch,
// applied to the light's own direction (0, 0, -1).
Vec3 sunTravel() {
    const double pitch = 0.45, yaw = -0.35;
    const Vec3 yawed{-std::sin(yaw), 0, -std::cos(yaw)};
    return {yawed.x, -yawed.z * std::sin(pitch), yawed.z * std::cos(pitch)};
}

// Uniform Catmull-Rom through n points read with a stride, three points per segment (t = 0,
// 1/3, 2/3) and the last point: 3n - 2 points written with a stride. Every input point is read
// before the output rows that could hold it are written, so the output may overlay the input
// where output index 3k is input index k.
void spline(const Vec3* in, int inStride, int n, Vec3* out, int outStride) {
    if (n == 1) {
        out[0] = in[0];
        return;
    }
    constexpr double ts[3] = {0.0, 1.0 / 3.0, 2.0 / 3.0};
    for (int k = 0; k + 1 < n; ++k) {
        // Past either end of the line the end point itself is used as the missing neighbour.
        const Vec3 p0 = in[std::max(k - 1, 0) * inStride], p1 = in[k * inStride];
        const Vec3 p2 = in[(k + 1) * inStride], p3 = in[std::min(k + 2, n - 1) * inStride];
        for (int s = 0; s < 3; ++s) {
            const double t = ts[s], t2 = t * t, t3 = t2 * t;
            // At t = 0 this is p1 itself, so with overlaid output row 3k keeps its value and still
            // serves as p0 of the next segment. At t = 1/3 the weights of p0 to p3 are -2/27,
            // 21/27, 9/27 and -1/27.
            out[(3 * k + s) * outStride] =
                (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5;
        }
    }
    out[(3 * (n - 1)) * outStride] = in[(n - 1) * inStride];
}

std::vector<std::uint32_t> quads(int cols, int rows) {
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(cols - 1) * (rows - 1) * 6);
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            const auto k = static_cast<std::uint32_t>(i * cols + j), w = static_cast<std::uint32_t>(cols);
            // With 4 columns the first cell gives 0, 1, 5 and 0, 5, 4, counter-clockwise when
            // columns run along x and rows along y. The culling of front and back rests on this
            // order.
            indices.insert(indices.end(), {k, k + 1, k + w + 1, k, k + w + 1, k + w});
        }
    }
    return indices;
}

// The unit vector of the horizontal difference to - from, none (zero) when it is too short.
desktop::Vector direction(Vec3 from, Vec3 to) {
    const desktop::Vector d{to.x - from.x, to.y - from.y};
    const double length = d.length();
    return length > 0.000000001 ? d / length : desktop::Vector{};
}

}  // namespace

RugScene RugScene::scene(desktop::Size size, RugMaterials& materials) {
    RugScene result{size, sunTravel()};
    light(&result, false);
    materials.front.lighting = RugMaterial::Lighting::lambert;
    // The same triangles are drawn with both materials, so the two cull opposite faces and the
    // underside shows the back material alone.
    materials.front.cull = RugMaterial::Cull::back;
    materials.back.lighting = RugMaterial::Lighting::lambert;
    materials.back.cull = RugMaterial::Cull::front;
    for (RugMaterial* shadow : {&materials.contact, &materials.wide}) {
        shadow->lighting = RugMaterial::Lighting::constant;
        shadow->diffuseLevel = 0;
        shadow->writesDepth = false;
        shadow->cull = RugMaterial::Cull::none;
    }
    materials.contact.transparency = 0.42;
    materials.wide.transparency = 0.22;
    return result;
}

void RugScene::light(RugScene* scene, bool real) {
    if (!scene) return;
    scene->sun = real ? 900 : 800;
    scene->fill = real ? 240 : 450;
}

desktop::Point RugScene::homeOrigin(const ClothSheet& cloth, desktop::Size size, desktop::Point home) {
    const double extentX = cloth.spacing() * (cloth.cols() - 1), extentY = cloth.spacing() * (cloth.rows() - 1);
    auto place = [](double fraction, double length, double extent) {
        // Centres the rug on the fraction: 0.24 of 1000 with an extent of 400 starts at 240 - 200
        // = 40.
        double origin = fraction * length - extent * 0.5;
        if (!(origin >= 0)) origin = 0;
        // Comes after the clamp to 0, so the far edge wins: an extent of 1200 in a view of 1000
        // starts at -200.
        return std::min(origin, length - extent);
    };
    return {place(home.x, size.width, extentX), place(home.y, size.height, extentY)};
}

ClothGrid RugScene::dense(const ClothSheet& cloth) {
    ClothGrid out;
    dense(cloth.grid(), out);
    return out;
}

void RugScene::dense(const ClothGrid& cloth, ClothGrid& out) {
    const int w = 3 * cloth.cols - 2, h = 3 * cloth.rows - 2;
    out.cols = w;
    out.rows = h;
    out.points.resize(static_cast<std::size_t>(w) * h);
    for (int r = 0; r < cloth.rows; ++r)
        spline(cloth.points.data() + r * cloth.cols, 1, cloth.cols, out.points.data() + 3 * r * w, 1);
    // The loop above filled every third row of out. This pass needs those rows finished, and fills
    // the two between them in the same storage.
    for (int j = 0; j < w; ++j) spline(out.points.data() + j, 3 * w, cloth.rows, out.points.data() + j, w);
}

RugMesh RugScene::mesh(const ClothSheet& cloth) {
    RugMesh result;
    result.cols = 3 * cloth.cols() - 2;
    result.rows = 3 * cloth.rows() - 2;
    result.uv.reserve(static_cast<std::size_t>(result.cols) * result.rows);
    for (int i = 0; i < result.rows; ++i)
        for (int j = 0; j < result.cols; ++j)
            result.uv.push_back({static_cast<double>(j) / (result.cols - 1), 1 - static_cast<double>(i) / (result.rows - 1)});
    result.indices = quads(result.cols, result.rows);
    return result;
}

RugMesh RugScene::shadowMesh(const ClothSheet& cloth) {
    RugMesh result;
    result.cols = 3 * cloth.cols();
    result.rows = 3 * cloth.rows();
    auto u = [&](int k) {
        if (k == 0) return 0.0;
        if (k == result.cols - 1) return 1.0;
        // The cloth covers 1024 of 1088 texels, so the first inner vertex has u = 32 / 1088 and
        // the last 1056 / 1088. The 32 has to match the margin RugTuft::faces puts round its
        // canvases.
        return (static_cast<double>(k - 1) / (3 * cloth.cols() - 3) * 1024 + 32) / 1088;
    };
    auto v = [&](int i) {
        if (i == 0) return 1.0;
        if (i == result.rows - 1) return 0.0;
        return ((1 - static_cast<double>(i - 1) / (3 * cloth.rows() - 3)) * 704 + 32) / 768;
    };
    result.uv.reserve(static_cast<std::size_t>(result.cols) * result.rows);
    for (int i = 0; i < result.rows; ++i)
        for (int k = 0; k < result.cols; ++k) result.uv.push_back({u(k), v(i)});
    result.indices = quads(result.cols, result.rows);
    return result;
}

void RugScene::geometry(const ClothGrid& dense, desktop::Size rest, bool shadow, RugGeometry& out) {
    const int w = dense.cols, h = dense.rows;
    const auto at = [&](int i, int j) { return dense.points[static_cast<std::size_t>(i) * w + j]; };
    out.rest = rest;
    out.vertices.resize(dense.points.size());
    out.normals.resize(dense.points.size());
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const Vec3 du = at(i, std::min(j + 1, w - 1)) - at(i, std::max(j - 1, 0));
            const Vec3 dv = at(std::min(i + 1, h - 1), j) - at(std::max(i - 1, 0), j);
            const Vec3 cross = du.cross(dv);
            const double length = cross.length();
            const Vec3 normal = length > 0.000000001 ? cross * (1 / length) : Vec3{0, 0, 1};
            const Vec3 p = at(i, j);
            const std::size_t index = static_cast<std::size_t>(i) * w + j;
            out.normals[index] = normal;
            // Cloth lying underside up is raised so that a fold wins the depth test over the cloth
            // beneath it. normal.z = -0.2 lifts by 0.9, and -1/3 or less by the full 1.5.
            out.vertices[index] = {p.x, p.y, std::max(p.z, 0.0) + 1.5 * std::clamp(-3 * normal.z, 0.0, 1.0)};
        }
    }
    if (!shadow) {
        out.contact.clear();
        out.wide.clear();
        return;
    }
    const int ringCols = w + 2, ringRows = h + 2;
    out.contact.resize(static_cast<std::size_t>(ringCols) * ringRows);
    out.wide.resize(out.contact.size());
    // The canvas's 32 spare texels on the rug's scale: 32 of 1024 is 1/32 of the width, 32 of 704
    // is 1/22 of the height.
    const double marginX = rest.width / 32, marginY = rest.height / 22;
    for (int i = 0; i < ringRows; ++i) {
        const int row = std::clamp(i - 1, 0, h - 1);
        for (int g = 0; g < ringCols; ++g) {
            const int col = std::clamp(g - 1, 0, w - 1);
            const Vec3 p = at(row, col);
            desktop::Point xy{p.x, p.y};
            // A ring vertex starts on the nearest edge point and is pushed outwards along the
            // cloth's own direction there; corners get both pushes. The modulo keeps a single
            // column in range, with a zero direction.
            if (g == 0) xy += direction(at(row, 1 % w), at(row, 0)) * marginX;
            if (g == ringCols - 1) xy += direction(at(row, std::max(w - 2, 0)), at(row, w - 1)) * marginX;
            if (i == 0) xy += direction(at(1 % h, col), at(0, col)) * marginY;
            if (i == ringRows - 1) xy += direction(at(std::max(h - 2, 0), col), at(h - 1, col)) * marginY;
            const double z = std::max(p.z, 0.0);
            const std::size_t index = static_cast<std::size_t>(i) * ringCols + g;
            // Higher cloth throws its shadow further out: at z = 20 contact moves by (1.5, -2.55)
            // and wide by (8, -13). The fixed depths keep both below the cloth, whose z is at
            // least 0, and wide below contact.
            out.contact[index] = {xy.x + 0.6 + 0.045 * z, xy.y - 1.2 - 0.0675 * z, -4};
            out.wide[index] = {xy.x + 2 + 0.3 * z, xy.y - 4 - 0.45 * z, -5};
        }
    }
}

void RugScene::dress(RugMaterials& materials, const RugFaces& faces, bool real, bool cut) {
    // Textures are made anew on each call and materials compare them by pointer, so dressing with
    // equal faces still gives materials unequal to the earlier ones.
    auto front = std::make_shared<const RugTexture>(faces.front);
    auto back = std::make_shared<const RugTexture>(faces.back);
    materials.front.diffuse = front;
    materials.back.diffuse = back;
    // The plain finish lets the underside glow with its own picture; the real one drops that and
    // flips the normal instead. The scene's intensities are not touched here, so light has to be
    // called with the same real.
    materials.back.emission = real ? nullptr : back;
    materials.back.emissionIntensity = 0.55;
    materials.front.discardsClear = cut;
    materials.back.discardsClear = cut;
    materials.front.flipsNormal = false;
    materials.back.flipsNormal = real;
    materials.contact.transparent = faces.contact ? std::make_shared<const RugTexture>(*faces.contact) : nullptr;
    materials.wide.transparent = faces.wide ? std::make_shared<const RugTexture>(*faces.wide) : nullptr;
    materials.front.lighting = real ? RugMaterial::Lighting::blinn : RugMaterial::Lighting::lambert;
    materials.front.specular = real ? 0.1 : 0;
    materials.front.shininess = 0.12;
}

}  // namespace kettlemoor

