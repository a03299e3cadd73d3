/*
 * Follows a cloth through its drawing path: the coarse grid is refined to a dense one, turned into
 * vertices, normals and shadow positions, and rasterized with meshes and materials into a frame.
 * The first tests check indices, picture coordinates and offsets as numbers, and the later ones
 * read pixels of rendered frames. `Stage` holds the parts a render needs and recomputes the
 * geometry from the cloth on each call, so a test can lay the cloth differently and render again.
 * Desktop coordinates have y up, while image rows run downwards.
 */
#include "Kettlemoor/App/RugCloth/RugRasterizer.hpp"
#include "Kettlemoor/App/RugCloth/RugScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

using kettlemoor::ClothGrid;
using kettlemoor::ClothSheet;
using kettlemoor::RugFaces;
using kettlemoor::RugFrame;
using kettlemoor::RugGeometry;
using kettlemoor::RugMaterial;
using kettlemoor::RugMaterials;
using kettlemoor::RugMesh;
using kettlemoor::RugRasterizer;
using kettlemoor::RugScene;
using kettlemoor::Vec3;

namespace {

// 16 by 11 points make 15 by 10 gaps, so the default cloth covers 255 by 170 points with its lower
// left corner at the origin given.
ClothSheet rugCloth(desktop::Point origin = {100, 80}, double spacing = 17) {
    return ClothSheet(16, 11, spacing, 0.4, origin, {0, 0, 1440, 900});
}

tessel::RGBAImage solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    tessel::RGBAImage image{w, h, tessel::Frame(static_cast<std::size_t>(w) * h * 4), true};
    for (std::size_t i = 0; i < image.bytes.size(); i += 4)
        for (int k = 0; k < 4; ++k) image.bytes[i + k] = rgba[k];
    return image;
}

// The frame covers just `area`, so the point is first made relative to it, and the row is counted
// from its upper edge. For an area {100, 80, 255, 170}, the point {200, 150} is column 100, row
// 250 - 150 = 100.
std::array<int, 4> pixel(const RugFrame& frame, desktop::Point at) {
    // Floor instead of a plain cast: a point half a pixel left of the area must become -1 and be
    // rejected, where a cast would give column 0.
    const int x = static_cast<int>(std::floor(at.x - frame.area.x));
    const int y = static_cast<int>(std::floor(frame.area.maxY() - at.y));
    // Outside the image counts as clear, so tests can ask about places the rug doesn't cover.
    if (x < 0 || y < 0 || x >= frame.image.width || y >= frame.image.height) return {0, 0, 0, 0};
    const std::uint8_t* p = &frame.image.bytes[(static_cast<std::size_t>(y) * frame.image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Everything one frame needs, built the way the rug controller builds it.
struct Stage {
    // The order of these members matters. The scene is built with the materials and both meshes
    // are built from the cloth, so materials and cloth must be declared before them.
    RugMaterials materials;
    RugScene scene = RugScene::scene({800, 600}, materials);
    ClothSheet cloth = rugCloth();
    RugMesh mesh = RugScene::mesh(cloth);
    RugMesh shadowMesh = RugScene::shadowMesh(cloth);
    RugGeometry geometry;
    RugRasterizer rasterizer{1, 2};

    Stage(const RugFaces& faces, bool real, bool cut) { RugScene::dress(materials, faces, real, cut); }
    const RugFrame& render(bool shadow) {
        const desktop::Size rest{15 * cloth.spacing(), 10 * cloth.spacing()};
        // Geometry has to be filled anew before each render because tests move the cloth in
        // between. The meshes can stay: they hold the connections and picture coordinates, and
        // laying the cloth changes just the positions.
        RugScene::geometry(RugScene::dense(cloth), rest, shadow, geometry);
        return rasterizer.render(scene, materials, mesh, shadow ? std::optional(shadowMesh) : std::nullopt, geometry);
    }
};

// Red above and blue below, so a single pixel tells which side of the cloth is showing. The shadow
// pictures stay empty.
RugFaces plainFaces() { return {solid(64, 44, {200, 40, 40, 255}), solid(64, 44, {40, 40, 200, 255}), {}, {}}; }

}  // namespace

TEST(RugScene, TheDenseGridPassesThroughEveryClothPoint) {
    ClothSheet cloth = rugCloth();
    // Pull one corner and let the cloth move for 30 steps of 1/120 s, a quarter of a second, so
    // the refinement is tested on a bent sheet and not on a flat one.
    ASSERT_TRUE(cloth.grab({100, 80}));
    cloth.drag({200, 150});
    for (int i = 0; i < 30; ++i) cloth.substep(1.0 / 120);
    const ClothGrid dense = RugScene::dense(cloth);
    // Each gap is split in three: 3 * 15 + 1 = 46 columns and 3 * 10 + 1 = 31 rows. Cloth point
    // (c, r) therefore lands at dense index 3 * r * 46 + 3 * c, and it must be equal, not merely
    // close.
    ASSERT_EQ(dense.cols, 46);
    ASSERT_EQ(dense.rows, 31);
    ASSERT_EQ(dense.points.size(), 46u * 31);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(dense.points[3 * r * 46 + 3 * c], cloth.points()[r * 16 + c]) << c << "," << r;

    // A flat grid refines to even thirds, and the in-place form reuses a grid of another size.
    ClothGrid reused{std::vector<Vec3>(5), 5, 1};
    RugScene::dense(rugCloth({0, 0}, 12).grid(), reused);
    EXPECT_EQ(reused, RugScene::dense(rugCloth({0, 0}, 12)));
    // With a spacing of 12 a third is 4, so the fourth point along lies at 16 and the fifth row at
    // 20.
    EXPECT_NEAR(reused.points[4].x, 16, 1e-12);
    EXPECT_NEAR(reused.points[5 * 46].y, 20, 1e-12);
}

TEST(RugScene, MeshesCoverTheGridAndMapTheirPictures) {
    const ClothSheet cloth = rugCloth();
    const RugMesh mesh = RugScene::mesh(cloth);
    // 45 by 30 cells with two triangles each make 2700 triangles.
    EXPECT_EQ(mesh.indices.size(), 2700u * 3);
    EXPECT_EQ(mesh.uv.front(), (desktop::Point{0, 1})) << "the picture's bottom left on the first point";
    EXPECT_EQ(mesh.uv.back(), (desktop::Point{1, 0}));
    // The first cell is split along the diagonal from 0 to 47. Both triangles run counterclockwise
    // as seen from above, with y up; this winding decides which side counts as the front.
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 47, 0, 47, 46}));

    const RugMesh shadow = RugScene::shadowMesh(cloth);
    // The shadow mesh puts one extra ring of points around the dense grid: 46 + 2 by 31 + 2. Its
    // outer cells carry the margin of the shadow picture.
    ASSERT_EQ(shadow.cols, 48);
    ASSERT_EQ(shadow.rows, 33);
    EXPECT_EQ(shadow.indices.size(), 47u * 32 * 6);
    const auto uv = [&](int i, int k) { return shadow.uv[i * 48 + k]; };
    EXPECT_DOUBLE_EQ(uv(0, 0).x, 0);
    EXPECT_DOUBLE_EQ(uv(0, 47).x, 1);
    // A face canvas of 1024 by 704 pixels gets a 32 pixel margin on each side in the shadow
    // picture, which makes it 1088 by 768. The rug's own edge is thus at 32/1088 across, and at 1
    // - 32/768 = 736/768 down for the bottom row.
    EXPECT_DOUBLE_EQ(uv(5, 1).x, 32.0 / 1088);
    EXPECT_DOUBLE_EQ(uv(5, 46).x, 1056.0 / 1088);
    EXPECT_DOUBLE_EQ(uv(0, 3).y, 1);
    EXPECT_DOUBLE_EQ(uv(32, 3).y, 0);
    EXPECT_DOUBLE_EQ(uv(1, 3).y, 736.0 / 768);
    EXPECT_DOUBLE_EQ(uv(31, 3).y, 32.0 / 768);
}

TEST(RugScene, GeometryLiftsUndersidesAndDriftsTheShadowsWithHeight) {
    ClothSheet cloth = rugCloth({0, 0}, 10);
    ClothGrid dense = RugScene::dense(cloth);
    RugGeometry flat;
    RugScene::geometry(dense, {150, 100}, false, flat);
    for (std::size_t i = 0; i < dense.points.size(); ++i) {
        ASSERT_NEAR((flat.normals[i] - Vec3{0, 0, 1}).length(), 0, 1e-12) << i;
        ASSERT_EQ(flat.vertices[i].z, 0) << i;
    }
    EXPECT_FALSE(flat.hasShadow());

    // Mirrored in x, the grid faces downwards: drawn 1.5 points higher.
    for (Vec3& p : dense.points) p.x = -p.x;
    RugGeometry turned;
    RugScene::geometry(dense, {150, 100}, false, turned);
    EXPECT_NEAR(turned.normals[100].z, -1, 1e-12);
    EXPECT_DOUBLE_EQ(turned.vertices[100].z, 1.5);

    dense = RugScene::dense(cloth);
    const int w = dense.cols, ring = w + 2;
    // One raised point in an otherwise flat sheet. In the shadow arrays the ring shifts it by one
    // row and one column, so dense (5, 5) is found at (6, 6) with the wider stride.
    dense.points[5 * w + 5].z = 40;
    RugGeometry lifted;
    RugScene::geometry(dense, {150, 100}, true, lifted);
    ASSERT_EQ(lifted.contact.size(), static_cast<std::size_t>(ring * (dense.rows + 2)));
    const Vec3 p = dense.points[5 * w + 5];
    const Vec3 contact = lifted.contact[6 * ring + 6], wide = lifted.wide[6 * ring + 6];
    // The first number of each pair is the shadow's fixed offset, the second the drift caused by
    // the height of 40. The wide shadow drifts much further than the contact shadow. Both go right
    // and down, away from the light.
    EXPECT_NEAR(contact.x - p.x, 0.6 + 1.8, 1e-9);
    EXPECT_NEAR(contact.y - p.y, -1.2 - 2.7, 1e-9);
    // The shadows stay flat at fixed depths whatever the cloth's height, the wide one beneath the
    // contact one and both beneath the rug.
    EXPECT_EQ(contact.z, -4);
    EXPECT_NEAR(wide.x - p.x, 2 + 12, 1e-9);
    EXPECT_NEAR(wide.y - p.y, -4 - 18, 1e-9);
    EXPECT_EQ(wide.z, -5);
    // The ring's corner is pushed out by the canvas margins in both directions.
    EXPECT_NEAR(lifted.contact[0].x, -150.0 / 32 + 0.6, 1e-9);
    // The margin is 32 of 1024 pixels across and 32 of 704 down, so 1/32 of the resting width and
    // 1/22 of the resting height: 150/32 = 4.69 and 100/22 = 4.55 points. The corner is at height
    // 0, so the fixed offset alone is added.
    EXPECT_NEAR(lifted.contact[0].y, -100.0 / 22 - 1.2, 1e-9);
}

TEST(RugScene, HomeOriginCentresTheRugOnItsHomeInsideTheView) {
    struct Case {
        desktop::Point home;
        desktop::Size view;
        desktop::Point origin;
    };
    // The home is a fraction of the view and marks the rug's centre: 0.24 * 1440 - 375/2 = 158.1
    // and 0.3 * 900 - 250/2 = 145. The result is then kept inside the view, so {1, 1} stops at
    // 1440 - 375 = 1065. A NaN coordinate falls back to 0. When the rug is larger than the view
    // the upper limit wins, giving 300 - 375 = -75.
    const Case cases[] = {
        {{0.24, 0.3}, {1440, 900}, {158.1, 145}}, {{1, 1}, {1440, 900}, {1065, 650}},
        {{0, 0}, {1440, 900}, {0, 0}},            {{NAN, 0.3}, {1440, 900}, {0, 145}},
        {{0.5, 0.5}, {300, 200}, {-75, -50}},  // larger than the view
    };
    const ClothSheet cloth = rugCloth({0, 0}, 25);  // extent 375 x 250
    for (const Case& c : cases) {
        const desktop::Point origin = RugScene::homeOrigin(cloth, c.view, c.home);
        EXPECT_NEAR(origin.x, c.origin.x, 1e-9) << c.home.x << "," << c.home.y;
        EXPECT_NEAR(origin.y, c.origin.y, 1e-9) << c.home.x << "," << c.home.y;
    }
}

TEST(RugScene, LightsAndMaterialsFollowTheFinish) {
    RugMaterials materials;
    RugScene scene = RugScene::scene({1440, 900}, materials);
    // A unit vector pointing the way the light travels, down onto the desk. Its z of -0.8459 is
    // what a flat rug's brightness depends on in the raster test below.
    EXPECT_NEAR(scene.sunDirection.x, 0.3429, 1e-4);
    EXPECT_NEAR(scene.sunDirection.y, 0.4086, 1e-4);
    EXPECT_NEAR(scene.sunDirection.z, -0.8459, 1e-4);
    // The same mesh serves both sides: the front material drops triangles facing away and the back
    // material drops those facing the viewer.
    EXPECT_EQ(materials.front.cull, RugMaterial::Cull::back);
    EXPECT_EQ(materials.back.cull, RugMaterial::Cull::front);
    EXPECT_FALSE(materials.contact.writesDepth);
    EXPECT_EQ(materials.contact.transparency, 0.42);
    EXPECT_EQ(materials.wide.transparency, 0.22);

    // A null scene must be accepted and do nothing.
    RugScene::light(nullptr, true);
    RugScene::light(&scene, true);
    EXPECT_EQ(scene.sun, 900);
    EXPECT_EQ(scene.fill, 240);
    RugScene::light(&scene, false);
    EXPECT_EQ(scene.sun, 800);
    EXPECT_EQ(scene.fill, 450);

    struct Case {
        bool real, cut;
    };
    // The materials are reused from case to case, so dressing must also undo what the case before
    // it set. The third case follows a real one: the glow has to return and the shadow pictures
    // have to go.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        RugFaces faces = plainFaces();
        if (c.real) faces.contact = faces.wide = solid(8, 8, {0, 0, 0, 255});
        RugScene::dress(materials, faces, c.real, c.cut);
        EXPECT_EQ(materials.front.discardsClear, c.cut);
        EXPECT_EQ(materials.back.discardsClear, c.cut);
        EXPECT_EQ(materials.back.flipsNormal, c.real);
        EXPECT_EQ(materials.back.emission != nullptr, !c.real) << "the plain underside glows with its picture";
        EXPECT_EQ(materials.back.emissionIntensity, 0.55);
        EXPECT_EQ(materials.front.lighting, c.real ? RugMaterial::Lighting::blinn : RugMaterial::Lighting::lambert);
        EXPECT_EQ(materials.front.specular, c.real ? 0.1 : 0);
        EXPECT_EQ(materials.contact.transparent != nullptr, c.real);
    }
}

TEST(RugRasterizer, DrawsTheFlatRugLitInsideItsAreaAndNothingAround) {
    // The plain finish has sun 800 and fill 450, which enter the expected colour as 0.8 and 0.45:
    // 0.45 + 0.8 * 0.8459 = 1.127, which takes red from 200 to 225 and the other channels from 40
    // to 45.
    Stage stage(plainFaces(), false, false);
    const RugFrame& frame = stage.render(false);
    EXPECT_EQ(frame.area, (desktop::Rect{100, 80, 255, 170}));
    EXPECT_EQ(frame.image.width, 255);
    EXPECT_EQ(frame.image.height, 170);
    // Lambert: 0.45 + 0.8 x 0.846 of the picture's colour.
    EXPECT_EQ(pixel(frame, {200, 150}), (std::array<int, 4>{225, 45, 45, 255}));
    EXPECT_EQ(pixel(frame, {100.5, 80.5})[3], 255);

    // Copied, because render returns a reference that the second render may overwrite.
    const tessel::Frame first = frame.image.bytes;
    EXPECT_EQ(stage.render(false).image.bytes, first) << "the same scene gives the same pixels";
}

TEST(RugRasterizer, AFoldShowsTheUndersideOnTopOfTheLayerBeneath) {
    Stage stage(plainFaces(), false, false);
    // The right half of the cloth folded over onto the left, lying on it.
    std::vector<Vec3> folded = stage.cloth.points();
    for (int r = 0; r < 11; ++r)
        for (int c = 8; c < 16; ++c) {
            // Mirrors the columns about column 7, shifted by 2 points: column 8 lands at x = 204
            // and column 15 at x = 85. The height of 0.5 keeps the folded half over the lower
            // layer. The remaining cloth ends at column 7, x = 219, so x = 300 is bare.
            Vec3& p = folded[r * 16 + c];
            p.x = 100 + (14 - c) * 17.0 + 2;
            p.z = 0.5;
        }
    ASSERT_TRUE(stage.cloth.lay(folded));
    const RugFrame& frame = stage.render(false);
    const auto top = pixel(frame, {180, 160});
    EXPECT_GT(top[2], 150) << "blue underside";
    EXPECT_LT(top[0], 80);
    EXPECT_EQ(pixel(frame, {300, 160})[3], 0) << "where the folded half was, the desk shows";
}

TEST(RugRasterizer, ACutRugDropsItsClearPartsAndTheShadowsFallBeside) {
    RugFaces faces = plainFaces();
    // Clears the left 32 of 64 columns over the full height. On the 255 point wide rug that is x
    // below about 227, so 150 falls in the cut part and 300 in the kept one.
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 32; ++x)
            for (int k = 0; k < 4; ++k) faces.front.bytes[(y * 64 + x) * 4 + k] = 0;
    // The shadow pictures must be larger than the face to have a margin; 64 to 68 across is the
    // same proportion as 1024 to 1088.
    faces.contact = solid(64 + 4, 44 + 3, {0, 0, 0, 255});
    faces.wide = solid(64 + 4, 44 + 3, {0, 0, 0, 255});
    Stage stage(faces, true, true);

    const RugFrame& unshaded = stage.render(false);
    EXPECT_EQ(pixel(unshaded, {150, 150})[3], 0) << "the clear left half is cut out";
    EXPECT_EQ(pixel(unshaded, {300, 150})[3], 255);
    const RugFrame& frame = stage.render(true);
    // The rug ends at x = 355 and y = 80, so this point is 5 to the right and 1 below it, where
    // nothing but a shadow can colour the pixel.
    const auto shadow = pixel(frame, {360, 79});
    EXPECT_GT(shadow[3], 60) << "a black shadow below and to the right of the rug";
    EXPECT_EQ(shadow[0], 0);

    Stage plain(plainFaces(), false, false);
    EXPECT_EQ(pixel(plain.render(false), {360, 79})[3], 0);
}

TEST(RugRasterizer, AnEmptyOrOffViewGeometryDrawsNothing) {
    Stage stage(plainFaces(), false, false);
    RugGeometry none;
    EXPECT_EQ(stage.rasterizer.render(stage.scene, stage.materials, stage.mesh, std::nullopt, none).image.width, 0);
    std::vector<Vec3> away = stage.cloth.points();
    // Moves the cloth far to the right of the 800 point wide view, so the area to draw comes out
    // empty.
    for (Vec3& p : away) p.x += 5000;
    ASSERT_TRUE(stage.cloth.lay(away));
    EXPECT_TRUE(stage.render(false).area.isEmpty());
}
