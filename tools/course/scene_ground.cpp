#include "tools/course/components.h"
#include "tools/course/race_scene.h"

namespace cr::course {

namespace {

// Colours of the land (ART.md's palette).
const char* const kGrassLight = "#7FBF4D";
const char* const kGrassDark = "#5E9E3A";
const char* const kDirt = "#C9A36B";
const char* const kDirtFaded = "#C9A36B00";
const char* const kMud = "#8C6239";
const char* const kWater = "#4FA3D9B8";
const char* const kHills = "#6AA845";

constexpr int kGroundLayer = 10;

Json drawn(const std::string& name, const std::string& mesh, const char* colour, bool transparent = false) {
    Json o = object(name);
    o["layer"] = kGroundLayer;
    addComponent(o, comp::meshRenderer(mesh, colour, transparent, false));
    return o;
}

}  // namespace

Json groundObjects(const CourseModel& m, const MeshAssets& meshes) {
    Json ground = object("Ground");
    ground["id"] = "ground";
    ground["layer"] = kGroundLayer;
    addComponent(ground, comp::meshCollider(meshes.ground));
    addComponent(ground, comp::navSurface(meshes.walk));
    // Drawn in tiles, light grass and dark by the tiles' tones (see CourseMeshes); the collider is
    // the whole grid.
    for (std::size_t i = 0; i < meshes.groundTiles.size(); ++i) {
        Json tile = drawn(numbered("Grass", i, 2), meshes.groundTiles[i], kGrassLight);
        tile["components"][0]["toneColour"] = kGrassDark;
        addChild(ground, tile);
    }
    addChild(ground, drawn("Path", meshes.dirt, kDirt));
    // The dirt's edge fades out into the grass across its band; under every other see-through
    // thing (the water at the ford, dust and sparks), as the ground is.
    Json edge = object("PathEdge");
    edge["layer"] = kGroundLayer;
    for (std::size_t i = 0; i < meshes.edgeTiles.size(); ++i) {
        Json band = drawn(numbered("Edge", i, 2), meshes.edgeTiles[i], kDirt, true);
        band["components"][0]["toneColour"] = kDirtFaded;
        band["components"][0]["sortOrder"] = -1;
        addChild(edge, band);
    }
    addChild(ground, edge);
    addChild(ground, drawn("Mud", meshes.mud, kMud));
    addChild(ground, drawn("Water", meshes.water, kWater, true));
    addChild(ground, drawn("DistantHills", meshes.hills, kHills));

    // Walls at the ground's edge, so nothing walks off the world.
    Json bounds = object("Bounds");
    const Vec2 lo = m.groundMin, hi = m.groundMax, mid = (lo + hi) * 0.5f, size = hi - lo;
    const float wallHeight = 60, thick = 2;
    struct Wall { const char* name; Vec2 at; Vec2 extent; };
    const Wall walls[] = {{"West", {lo.x, mid.y}, {thick, size.y}}, {"East", {hi.x, mid.y}, {thick, size.y}},
                          {"South", {mid.x, lo.y}, {size.x, thick}}, {"North", {mid.x, hi.y}, {size.x, thick}}};
    for (const Wall& w : walls) {
        Json o = object(w.name, {w.at.x, 0, w.at.y});
        addComponent(o, comp::boxCollider({w.extent.x, wallHeight, w.extent.y}, {0, 0, 0}, false));
        addChild(bounds, o);
    }
    Json out = Json::array();
    out.push_back(ground);
    out.push_back(bounds);
    return out;
}

}  // namespace cr::course
