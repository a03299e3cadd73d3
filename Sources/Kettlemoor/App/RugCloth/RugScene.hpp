#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/RugCloth/ClothGrid.hpp"
#include "Kettlemoor/App/RugCloth/ClothSheet.hpp"
#include "Kettlemoor/App/RugCloth/RugFaces.hpp"
#include "Kettlemoor/App/RugCloth/RugTexture.hpp"

namespace kettlemoor {

// How one of the rug's four materials colours what it covers.
struct RugMaterial {
    enum class Lighting { constant, lambert, blinn };
    enum class Cull { none, back, front };  // which faces are not drawn

    Lighting lighting = Lighting::lambert;
    Cull cull = Cull::back;
    double diffuseLevel = 1;  // grey level the diffuse picture is multiplied with (0: black)
    std::shared_ptr<const RugTexture> diffuse;      // none: white
    std::shared_ptr<const RugTexture> emission;     // none: black
    double emissionIntensity = 1;
    double specular = 0;  // level of the white highlight
    double shininess = 1;
    // The shadows: black, opacity = alpha of transparent x transparency; none draws nothing.
    std::shared_ptr<const RugTexture> transparent;
    double transparency = 1;
    bool writesDepth = true;
    bool discardsClear = false;  // fragments below half alpha are cut out (the character shape)
    bool flipsNormal = false;    // the underside lit as a surface of its own

    friend bool operator==(const RugMaterial&, const RugMaterial&) = default;
};

struct RugMaterials {
    RugMaterial front;
    RugMaterial back;
    RugMaterial contact;
    RugMaterial wide;
    friend bool operator==(const RugMaterials&, const RugMaterials&) = default;
};

// Texture coordinates and triangles of a mesh, which depend only on the cloth's size. The cloth
// mesh's one triangle list is drawn twice: with the front material and with the back material.
struct RugMesh {
    std::vector<desktop::Point> uv;  // (u, v) per vertex, v from the picture's top
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise from above when flat
    int cols = 0;
    int rows = 0;
    friend bool operator==(const RugMesh&, const RugMesh&) = default;
};

// What one frame draws: the cloth's vertices and normals, and the two shadow rings (empty
// without shadows).
struct RugGeometry {
    desktop::Size rest;  // the flat rug's extent
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec3> contact;
    std::vector<Vec3> wide;
    bool hasShadow() const { return !contact.empty(); }
};

// The rug's scene: the rug plane seen straight from above through an orthographic camera that
// shows exactly (0, 0, width, height), a directional sun and an ambient fill.
struct RugScene {
    desktop::Size size;
    Vec3 sunDirection;  // the direction the sun's light travels, a unit vector
    double sun = 800;   // intensities, 1000 = full strength
    double fill = 450;

    // A scene for a view of that size; configures the four materials.
    static RugScene scene(desktop::Size size, RugMaterials& materials);
    // The light intensities of the plain (800, 450) or real (900, 240) finish; no scene, nothing.
    static void light(RugScene* scene, bool real);

    // Where the cloth's first point lies when the rug lies flat at home (home a fraction of
    // the view, (0.24, 0.3) by default).
    static desktop::Point homeOrigin(const ClothSheet& cloth, desktop::Size size, desktop::Point home);

    // The cloth refined by Catmull-Rom splines to 3C - 2 by 3R - 2 points through every cloth point.
    static ClothGrid dense(const ClothSheet& cloth);
    static void dense(const ClothGrid& cloth, ClothGrid& out);  // reuses out's storage
    static RugMesh mesh(const ClothSheet& cloth);
    // The dense grid plus one ring of margin vertices, mapped onto the shadow canvas.
    static RugMesh shadowMesh(const ClothSheet& cloth);

    // Normals, lifted vertices and, with shadow, the two shadow rings of a dense grid; rest is
    // the flat rug's extent. Reuses out's storage.
    static void geometry(const ClothGrid& dense, desktop::Size rest, bool shadow, RugGeometry& out);

    // Puts the faces on the materials; cut when the rug is cut to a character shape.
    static void dress(RugMaterials& materials, const RugFaces& faces, bool real, bool cut);
};

}  // namespace kettlemoor
