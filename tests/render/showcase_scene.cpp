/*
 * Builds a fixed outdoor scene once and then submits it to a renderer on each draw. The
 * constructor fills lists of meshes, materials and draw items, and the items point into the first
 * two, so those must live as long as the scene. One draw adds three posed foxes, renders a main
 * and an overhead camera, and then lays the flare and the screen sprites over the result. The
 * other draws the scenery alone from a second viewpoint. Placement comes from a deterministic
 * hash, so repeated runs lay out the same scene.
 */
#include "showcase_scene.h"

#include "engine/render/part_pose.h"
#include "engine/render/primitives.h"
#include "engine/render/text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace cr::test {

namespace {
// Each byte is divided by 255 with no colour space conversion: 0xFFD23F gives about (1.0, 0.82,
// 0.25).
glm::vec4 hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
// Scale applies first, then rotation, then translation, so sizes are along the mesh's own axes and
// the position is not scaled.
glm::mat4 trs(glm::vec3 p, glm::vec3 eulerDeg = {0, 0, 0}, glm::vec3 s = {1, 1, 1}) {
    return glm::scale(glm::translate(glm::mat4(1), p) * glm::mat4_cast(eulerDegreesToQuat(eulerDeg)), s);
}
// Repeatable scatter without a random source.
float hash(int i) { return std::fmod(std::abs(std::sin(i * 12.9898f) * 43758.5453f), 1.0f); }
}  // namespace

// Each material is allocated separately, so the returned reference and the pointers held by items
// stay valid when the vector grows.
Material& ShowcaseScene::material(const glm::vec4& colour, bool transparent) {
    auto m = std::make_unique<Material>();
    m->colour = colour;
    m->transparent = transparent;
    materials_.push_back(std::move(m));
    return *materials_.back();
}

void ShowcaseScene::add(const Mesh& mesh, Material& m, const glm::mat4& world, bool shadow) {
    // The size is read before the push, so items are numbered from 1 in the order they are added.
    items_.push_back({&mesh, &m, world, shadow, items_.size() + 1});
}

ShowcaseScene::ShowcaseScene(const std::string& modelFile) {
    auto mesh = [&](MeshData d) {
        meshes_.push_back(std::make_unique<Mesh>(d));
        return meshes_.back().get();
    };
    const Mesh* ground = mesh(makePlane(400, 400, 1));
    const Mesh* cube = mesh(makeCube());
    const Mesh* trunk = mesh(makeCylinder(0.5f, 1, 6));
    const Mesh* crown = mesh(makeSphere(0.5f, 7, 5));
    const Mesh* pine = mesh(makeCone(0.5f, 1, 7));
    const Mesh* rock = mesh(makeSphere(0.5f, 6, 4));
    const Mesh* coin = mesh(makeCylinder(0.5f, 0.12f, 12));
    const Mesh* water = mesh(makePlane(1, 1, 1));

    Material& grass = material(hex(0x7FBF4D));
    Material& grassDark = material(hex(0x5E9E3A));
    Material& dirt = material(hex(0xC9A36B));
    Material& bark = material(hex(0x7A5230));
    Material& leaves = material(hex(0x3F8F3A));
    Material& leavesLight = material(hex(0x69B342));
    Material& stone = material(hex(0x9A9A92));
    Material& fence = material(hex(0xB07A45));
    Material& gold = material(hex(0xFFD23F));
    Material& pond = material(hex(0x4FA3D9, 0.7f), true);

    add(*ground, grass, glm::mat4(1), false);
    // The flat layers are placed at rising heights, patches at 0.005, path at 0.01 and pond at
    // 0.04, so that overlapping ones do not fight for the same depth.
    for (int i = 0; i < 14; ++i)  // darker grass patches
        add(*cube, grassDark, trs({-30 + 5.0f * i + hash(i) * 3, 0.005f, 8 + hash(i + 40) * 50}, {0, hash(i + 3) * 90, 0},
                                  {3 + hash(i + 7) * 4, 0.01f, 2 + hash(i + 9) * 3}), false);
    // Slabs are 3.4 long but only 3 apart, so they overlap and leave no gaps in the bend. The yaw
    // follows the cosine, the slope of the sine that sets x, which turns each slab along the
    // curve.
    for (int i = 0; i < 24; ++i)  // the dirt path, curving away
        add(*cube, dirt, trs({std::sin(i * 0.25f) * 4.0f, 0.01f, -2 + i * 3.0f}, {0, std::cos(i * 0.25f) * 14, 0},
                             {3.2f, 0.02f, 3.4f}), false);
    for (int i = 0; i < 40; ++i) {  // trees on both sides
        float side = i % 2 ? 1.0f : -1.0f;
        // The hash lies in [0, 1), so trees stand 7 to 23 units from the centre line, clear of the
        // path. Tree 0 has hash 0 and side -1, which puts it at x -7.
        glm::vec3 p(side * (7 + hash(i) * 16), 0, 2 + i * 2.4f + hash(i + 1) * 2);
        float h = 1.6f + hash(i + 2) * 1.4f;
        add(*trunk, bark, trs(p + glm::vec3(0, h * 0.5f, 0), {}, {0.35f, h, 0.35f}));
        if (i % 3 == 0)
            add(*pine, leaves, trs(p + glm::vec3(0, h + 1.3f, 0), {}, {2.2f, 3.2f, 2.2f}));
        else
            add(*crown, i % 3 == 1 ? leavesLight : leaves, trs(p + glm::vec3(0, h + 0.9f, 0), {0, hash(i) * 60, 0},
                                                               glm::vec3(2.4f + hash(i + 5))));
    }
    // A sphere of radius 0.5 scaled to 0.6 in height reaches 0.3 below its centre, so at y 0.15
    // the rocks are partly sunk in the ground.
    for (int i = 0; i < 12; ++i)
        add(*rock, stone, trs({(hash(i + 20) - 0.5f) * 30, 0.15f, 4 + hash(i + 21) * 40}, {0, hash(i) * 180, 0},
                              {0.8f + hash(i + 22), 0.6f, 0.9f + hash(i + 23)}));
    for (int i = 0; i < 8; ++i) {  // a fence along the left of the path
        float z = 1 + i * 2.0f;
        add(*cube, fence, trs({-3.2f, 0.45f, z}, {}, {0.18f, 0.9f, 0.18f}));
        // Rails are 2 long and centred 1 past their post, so consecutive rails meet at the posts.
        add(*cube, fence, trs({-3.2f, 0.6f, z + 1}, {}, {0.08f, 0.12f, 2.0f}));
        add(*cube, fence, trs({-3.2f, 0.3f, z + 1}, {}, {0.08f, 0.12f, 2.0f}));
    }
    // The x formula is the path's own sine, started two steps in, which keeps the coins near the
    // path. The 90 degree roll stands them on edge.
    for (int i = 0; i < 6; ++i)
        add(*coin, gold, trs({std::sin((i + 2) * 0.25f) * 4.0f, 0.8f, 5 + i * 2.5f}, {0, 30.0f * i, 90}, {0.7f, 1, 0.7f}));
    add(*water, pond, trs({9, 0.04f, 10}, {0, 20, 0}, {7, 1, 5}), false);

    ModelDesc fox = loadModelFile(modelFile);
    fox_ = std::make_unique<GpuModel>(fox, cache_);
    font_ = Font::load(systemFontPath(false));
    bold_ = Font::load(systemFontPath(true));
}

CameraDesc ShowcaseScene::camera() const {
    CameraDesc c;
    c.position = {1.2f, 2.6f, -5.5f};
    c.rotation = eulerDegreesToQuat({12, -6, 0});
    c.fieldOfView = 55;
    return c;
}

void ShowcaseScene::draw(Renderer& r, int width, int height) {
    for (const DrawItem& i : items_) r.submit(i);
    std::vector<glm::mat4> world;
    const glm::vec3 spots[] = {{0.2f, 0, 0.5f}, {-1.6f, 0, 3.2f}, {2.0f, 0, 4.5f}};
    for (int k = 0; k < 3; ++k) {
        // Each fox starts from fresh rest poses, and the diagonal leg pairs then swing 25 degrees
        // in opposite directions. The found part index is used directly, so the model must contain
        // all four named legs.
        std::vector<PartPose> poses = restPoses(fox_->desc());
        // Legs mid-stride so the run pose reads.
        for (const char* leg : {"body/leg_fl", "body/leg_br"})
            poses[static_cast<std::size_t>(fox_->desc().findPart(leg))].rotation = eulerDegreesToQuat({25, 0, 0});
        for (const char* leg : {"body/leg_fr", "body/leg_bl"})
            poses[static_cast<std::size_t>(fox_->desc().findPart(leg))].rotation = eulerDegreesToQuat({-25, 0, 0});
        computePartMatrices(fox_->desc(), trs(spots[k], {0, -20.0f + 25 * k, 0}, glm::vec3(1.3f)), poses, world);
        // The scenery uses numbers 1 to 162, so 1000 to 1002 stay distinct from them.
        fox_->submit(r, world, 1000 + k);
    }
    CameraDesc main = camera();
    CameraDesc mini;
    // Looks straight down from height 60. Its viewport ends at 0.98 of the width, leaving a narrow
    // margin.
    mini.position = {0, 60, 20};
    mini.rotation = eulerDegreesToQuat({90, 0, 0});
    mini.orthographic = true;
    mini.orthographicSize = 22;
    mini.viewport = {0.79f, 0.05f, 0.19f, 0.3f};
    mini.clear = ClearMode::SolidColour;
    mini.clearColour = {0.12f, 0.16f, 0.22f, 1};
    mini.depth = 1;
    mini.shadows = false;
    r.drawCameras({main, mini});

    SpriteBatch& s = r.sprites();
    r.addLensFlare(main, 0.8f);
    // Sprite sizes and margins scale with height alone, so a wider window moves the anchors
    // without stretching anything. At height 1080 the factor is 1.5 and the 44 unit timer becomes
    // 66.
    const float u = height / 720.0f;
    TextStyle outlined;
    outlined.size = 44 * u;
    outlined.align = TextAlign::Centre;
    outlined.effect = TextEffect::Outline;
    outlined.effectSize = 3 * u;
    drawText(s, *bold_, "01:23", {width * 0.5f, 16 * u}, outlined);
    // Coins top left: icon and count.
    SpriteDesc icon;
    icon.position = {28 * u, 22 * u};
    icon.size = glm::vec2(40 * u);
    // Half the size as corner radius turns the square into a disc.
    icon.cornerRadius = 20 * u;
    icon.colour = hex(0xFFD23F);
    s.draw(icon);
    icon.position += glm::vec2(8 * u, 6 * u);
    icon.size = glm::vec2(14 * u);
    icon.colour = hex(0xFFF3B0);
    s.draw(icon);
    TextStyle count = outlined;
    count.size = 36 * u;
    count.align = TextAlign::Left;
    drawText(s, *bold_, "x 42", {78 * u, 22 * u}, count);
    // A rounded translucent panel with a message.
    s.rect({width * 0.5f - 230 * u, height - 130 * u, 460 * u, 84 * u}, hex(0x1E2A38, 0.85f), 22 * u);
    TextStyle body;
    body.size = 26 * u;
    body.align = TextAlign::Centre;
    body.valign = TextVAlign::Middle;
    // This rectangle repeats the panel's, so the two must change together for the message to stay
    // centred.
    drawTextInRect(s, *font_, "Reach the flag before time runs out!",
                   {width * 0.5f - 230 * u, height - 130 * u, 460 * u, 84 * u}, body);
    // Stamina gauge: a radial fill over a dim ring.
    SpriteDesc gauge;
    gauge.position = {width - 330 * u, height - 150 * u};
    gauge.size = glm::vec2(110 * u);
    gauge.cornerRadius = 55 * u;
    gauge.colour = glm::vec4(0.12f, 0.16f, 0.22f, 0.6f);
    s.draw(gauge);
    gauge.colour = hex(0x69B342, 0.95f);
    // The same square is drawn again with 0.7 of the circle filled, matching the "70%" label
    // below.
    gauge.fill = {FillMethod::Radial360, 0.7f, 2, true};
    s.draw(gauge);
    // Moving by 20 and shrinking from 110 to 70 keeps the centre at 55, so a ring 20 wide stays
    // visible.
    gauge.position += glm::vec2(20 * u);
    gauge.size = glm::vec2(70 * u);
    gauge.cornerRadius = 35 * u;
    // Without this reset the inner disc would inherit the partial radial fill.
    gauge.fill = {};
    gauge.colour = hex(0x1E2A38, 0.95f);
    s.draw(gauge);
    TextStyle small = body;
    small.size = 22 * u;
    small.effect = TextEffect::Shadow;
    drawText(s, *bold_, "70%", {width - 275 * u, height - 95 * u}, small);
}

void ShowcaseScene::drawTowardSun(Renderer& r) {
    for (const DrawItem& i : items_) r.submit(i);
    // Position and rotation are replaced, but the 55 degree field of view is kept. Negative pitch
    // looks up, the opposite of the overhead camera's 90.
    CameraDesc c = camera();
    c.position = {2, 2.2f, 30};
    c.rotation = eulerDegreesToQuat({-30, -140, 0});
    r.drawScene(c);
    r.addLensFlare(c, 1.0f);
}

}  // namespace cr::test
