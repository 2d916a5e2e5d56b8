// Particle emitters: how many particles a cycle gives off (rate, bursts, cycles, the cap, stop and
// play), how they move (gravity, drag, world and local space), a one-shot removing its object,
// visibility, and one emitter drawing as one batch among the transparent sprites.
#include "render_world.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace cr::test {
namespace {

// Runs emitters without a GPU. The camera stands at z -10 and looks along +Z, which decides what
// counts as in view in the visibility test.
class ParticleEmitterTest : public ::testing::Test {
public:
    void SetUp() override {
        SceneObject& c = w.world.createObject("Main Camera");
        c.transform().setPosition({0, 0, -10});
        camera = &c.addComponent<Camera>();
    }
    // Makes an emitter that gives off nothing by itself: the rate is 0, and lives of 100 seconds
    // with a high cap keep deaths and the limit out of the counts. A test then switches on just
    // what it is about, before the first frame runs.
    ParticleEmitter& emitter(const Vec3& at = {0, 0, 0}) {
        SceneObject& o = w.world.createObject("Emitter");
        o.transform().setPosition(at);
        auto& e = o.addComponent<ParticleEmitter>();
        e.rate = 0;
        e.lifetime = {100, 100};
        e.maxParticles = 10000;
        return e;
    }
    void run(float seconds) {
        // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product
        // such as 0.45 * 60 that lands a hair under 27 is not cut to 26.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) w.frame();
    }
    HeadlessRenderWorld w;
    Camera* camera = nullptr;
};

TEST_F(ParticleEmitterTest, ParticlesGivenOffByRateBurstsAndCycles) {
    struct Case {
        const char* name;
        std::function<void(ParticleEmitter&)> setUp;
        float seconds;
        int particles;
        bool stillPlaying;
    };
    // The expected counts follow from the cycle times. With one-second cycles, 2.5 s sees starts
    // at 0, 1 and 2, so 3 * 7 = 21. Two bursts a cycle over 1.75 s fall at 0, 0.5, 1 and 1.5: 5 +
    // 3 + 5 + 3 = 16. One cycle without looping gives 10 from the rate and 4 from the burst. At 60
    // a second with lives of half a second, births and deaths balance at 30.
    const Case cases[] = {
        {"30 a second for a second", [](ParticleEmitter& e) { e.rate = 30; }, 1, 30, true},
        {"a burst at the start of each one-second cycle", [](ParticleEmitter& e) { e.bursts = {{0, 7}}; }, 2.5f, 21, true},
        {"two bursts a cycle",
         [](ParticleEmitter& e) { e.bursts = {{0, 5}, {0.5f, 3}}; }, 1.75f, 16, true},
        {"one cycle only, then emission ends",
         [](ParticleEmitter& e) { e.looping = false; e.rate = 10; e.bursts = {{0.25f, 4}}; }, 3, 14, false},
        {"short cycles many times a frame", [](ParticleEmitter& e) { e.duration = 0.01f; e.bursts = {{0, 1}}; }, 1, 100, true},
        {"never more than maxParticles", [](ParticleEmitter& e) { e.rate = 100; e.maxParticles = 25; }, 1, 25, true},
        {"a negative maximum holds none", [](ParticleEmitter& e) { e.rate = 100; e.maxParticles = -3; }, 1, 0, true},
        {"stopped at once", [](ParticleEmitter& e) { e.rate = 100; e.playOnStart = false; }, 1, 0, false},
        {"particles die at the end of their lives",
         [](ParticleEmitter& e) { e.rate = 60; e.lifetime = {0.5f, 0.5f}; }, 2, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEmitter& e = emitter();
        c.setUp(e);
        run(c.seconds);
        // The slack of one allows for a particle due right at the last frame. It is too small to
        // hide a missed burst of several particles.
        EXPECT_NEAR(e.particleCount(), c.particles, 1);
        EXPECT_EQ(e.isPlaying(), c.stillPlaying);
        // Removes the emitter before the next case adds its own. The reference e must not be used
        // after this.
        w.world.destroyNow(e.object());
    }
}

TEST_F(ParticleEmitterTest, StopLetsParticlesLiveOnAndPlayStartsAFreshCycle) {
    ParticleEmitter& e = emitter();
    e.bursts = {{0, 5}, {0.5f, 5}};
    run(0.25f);
    EXPECT_EQ(e.particleCount(), 5);
    // The burst at 0.5 s is still ahead here, and the next run passes that moment, so a stop that
    // failed to halt emission would show as 10.
    e.stop();
    run(1);
    EXPECT_EQ(e.particleCount(), 5) << "no more bursts, and the live ones carry on";
    e.play();
    run(0.25f);
    EXPECT_EQ(e.particleCount(), 10) << "the burst at 0 of the new cycle";
    e.emit(3);
    EXPECT_EQ(e.particleCount(), 13);
    e.clear();
    // Clearing removes the particles but does not stop the emitter, which goes on playing for the
    // checks below.
    EXPECT_EQ(e.particleCount(), 0);

    // A paused game holds still; unscaled time does not.
    w.world.time().timeScale = 0;
    // Without bursts the rate is the sole source, so a count of 0 means that scaled time stood
    // still, and about 60 that real time ran.
    e.bursts.clear();
    e.rate = 60;
    run(1);
    EXPECT_EQ(e.particleCount(), 0);
    e.unscaledTime = true;
    run(1);
    EXPECT_NEAR(e.particleCount(), 60, 1);
}

TEST_F(ParticleEmitterTest, AOneShotRemovesItsObjectWhenItsLastParticleDies) {
    ParticleEmitter& e = emitter();
    e.looping = false;
    e.duration = 0.2f;
    e.bursts = {{0, 12}};
    e.lifetime = {0.3f, 0.5f};
    e.destroyWhenDone = true;
    // The handle turns false once its object is destroyed. After that, e refers to a dead
    // component, so the last check goes through the handle alone.
    Ref<SceneObject> obj(&e.object());
    w.frame();  // first-run step: plays
    w.frame();
    EXPECT_EQ(e.particleCount(), 12);
    run(0.45f);
    ASSERT_TRUE(obj) << "particles still alive";
    // The two runs add up to 0.6 s, past both the 0.2 s cycle and the longest life of 0.5 s, so
    // nothing is left to wait for.
    run(0.15f);
    EXPECT_FALSE(obj) << "gone once the cycle is over and the last particle died";

    // Without the flag an emptied one-shot stays.
    ParticleEmitter& kept = emitter();
    kept.looping = false;
    kept.duration = 0.1f;
    kept.bursts = {{0, 2}};
    kept.lifetime = {0.1f, 0.1f};
    Ref<SceneObject> keptObj(&kept.object());
    run(1);
    EXPECT_TRUE(keptObj);
    // The cycle has ended and its particles are dead, yet the object is still there: being
    // finished and being removed are separate things.
    EXPECT_FALSE(kept.isAlive());

    // Nor does an emitter that never played remove itself.
    ParticleEmitter& idle = emitter();
    idle.playOnStart = false;
    // An emitter that has not started also has no particles and is not playing. It must not be
    // mistaken for one that has finished.
    idle.destroyWhenDone = true;
    Ref<SceneObject> idleObj(&idle.object());
    run(0.5f);
    EXPECT_TRUE(idleObj);
}

TEST_F(ParticleEmitterTest, GravityDragAndSpace) {
    // Straight up at 5 units/s with a gravity of 10: the top of the arc at 1.25 after 0.5 s.
    ParticleEmitter& e = emitter();
    e.shape = ParticleShape::Cone;
    // A cone of angle 0 sends the particle straight along +Y, so its height is 5t - 5t²: 1.25 at
    // half a second and 0 after one.
    e.coneAngle = 0;
    e.speed = {5, 5};
    e.gravity = 10;
    // The single particle comes from emit() alone. The frame before it lets the component take its
    // first step.
    e.playOnStart = false;
    w.frame();
    e.emit(1);
    run(0.5f);
    ASSERT_EQ(e.particleCount(), 1);
    EXPECT_NEAR(e.buildInstances()[0].position.y, 1.25f, 0.1f);
    run(0.5f);
    // At this moment the particle falls at 5 units/s, about 0.083 a frame, so the tolerance of 0.1
    // covers roughly one frame of error.
    EXPECT_NEAR(e.buildInstances()[0].position.y, 0.0f, 0.1f) << "back down after a second";

    // Drag 2/s: e^-2 of the speed left after a second, so it travels (1 - e^-2) / 2 of its start speed.
    ParticleEmitter& slow = emitter({5, 0, 0});
    slow.coneAngle = 0;
    slow.speed = {4, 4};
    slow.drag = 2;
    slow.playOnStart = false;
    w.frame();
    slow.emit(1);
    run(1);
    // With numbers: 4 * (1 - 0.135) / 2 is about 1.73, where the same particle without drag would
    // have gone 4 units.
    EXPECT_NEAR(slow.buildInstances()[0].position.y, 4 * (1 - std::exp(-2.0f)) / 2, 0.05f);

    // World-space particles stay where they were born; local ones ride with the object.
    ParticleEmitter& worldSpace = emitter({0, 0, 0});
    ParticleEmitter& localSpace = emitter({0, 0, 0});
    for (ParticleEmitter* p : {&worldSpace, &localSpace}) {
        // Without speed, a change of position can come only from the object's own movement.
        p->speed = {0, 0};
        p->playOnStart = false;
    }
    localSpace.space = ParticleSpace::Local;
    w.frame();
    worldSpace.emit(1);
    localSpace.emit(1);
    worldSpace.transform().setPosition({3, 0, 0});
    localSpace.transform().setPosition({3, 0, 0});
    localSpace.transform().setRotation(eulerToQuat({0, 0, 90}));
    w.frame();
    EXPECT_NEAR(worldSpace.buildInstances()[0].position.x, 0, 1e-4f);
    // The quarter turn does not shift the particle, because it sits at the object's origin. Its x
    // is simply the object's 3.
    EXPECT_NEAR(localSpace.buildInstances()[0].position.x, 3, 1e-4f);
}

TEST_F(ParticleEmitterTest, ShapesSendParticlesWhereTheySay) {
    struct Case {
        ParticleShape shape;
        std::function<bool(const Vec3& offset)> inside;
    };
    // Each test takes the offset from the emitter, which stands at the origin, so a particle's
    // position can be passed in directly. The cone's factor of 0.99 gives rounding a little room
    // at the rim.
    const Case cases[] = {
        {ParticleShape::Sphere, [](const Vec3& d) { return glm::length(d) <= 2.01f; }},
        {ParticleShape::Hemisphere, [](const Vec3& d) { return glm::length(d) <= 2.01f && d.y >= -1e-4f; }},
        {ParticleShape::Cone, [](const Vec3& d) { return d.y > 0.99f * glm::length(d) * std::cos(glm::radians(30.0f)); }},
        {ParticleShape::Circle, [](const Vec3& d) { return std::abs(d.z) < 1e-4f && glm::length(d) <= 2.01f; }},
    };
    for (const Case& c : cases) {
        ParticleEmitter& e = emitter();
        e.shape = c.shape;
        // A cone with a base radius would start particles off the axis, and their angle seen from
        // the origin could then exceed 30 degrees.
        e.radius = c.shape == ParticleShape::Cone ? 0.0f : 1.0f;
        e.coneAngle = 30;
        e.speed = {1, 1};
        e.playOnStart = false;
        w.frame();
        e.emit(200);
        // The particles must have moved before they are measured: the cone's test is a strict
        // comparison and fails for an offset of zero length.
        w.frame();
        int inside = 0;
        for (const ParticleInstance& p : e.buildInstances()) inside += c.inside(p.position);
        EXPECT_EQ(inside, 200) << static_cast<int>(c.shape);
        w.world.destroyNow(e.object());
    }
}

TEST_F(ParticleEmitterTest, ColoursAndSizesOverLife) {
    const std::vector<Colour> fade = {{1, 1, 1, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 0}};
    struct Case {
        float u;
        Colour colour;
        float size;
    };
    // The keys are spread evenly over life, so three of them sit at 0, 0.5 and 1. At 0.25 the
    // value is halfway between the first two: green (1 + 0.5) / 2 = 0.75 and size (1 + 2) / 2 =
    // 1.5. Values outside 0 to 1 take the nearest end.
    const Case cases[] = {
        {0, {1, 1, 1, 1}, 1},
        {0.25f, {1, 0.75f, 0.5f, 1}, 1.5f},
        {0.5f, {1, 0.5f, 0, 1}, 2},
        {1, {1, 0, 0, 0}, 0},
        {1.5f, {1, 0, 0, 0}, 0},
        {-1, {1, 1, 1, 1}, 1},
    };
    const std::vector<float> grow = {1, 2, 0};
    for (const Case& c : cases) {
        const Colour got = ParticleEmitter::colourAt(fade, c.u);
        EXPECT_NEAR(got.g, c.colour.g, 1e-5f) << c.u;
        EXPECT_NEAR(got.b, c.colour.b, 1e-5f) << c.u;
        EXPECT_NEAR(got.a, c.colour.a, 1e-5f) << c.u;
        EXPECT_NEAR(ParticleEmitter::factorAt(grow, c.u), c.size, 1e-5f) << c.u;
    }
    // An empty list means no change over life: the default colour and a factor of 1. A single
    // entry holds throughout.
    EXPECT_EQ(ParticleEmitter::colourAt({}, 0.3f), Colour{});
    EXPECT_EQ(ParticleEmitter::factorAt({}, 0.3f), 1);
    EXPECT_EQ(ParticleEmitter::factorAt({0.5f}, 0.9f), 0.5f);
}

TEST_F(ParticleEmitterTest, VisibleWhileItsParticlesAreInView) {
    ParticleEmitter& ahead = emitter({0, 0, 5});
    ParticleEmitter& behind = emitter({0, 0, -20});
    ParticleEmitter& empty = emitter({0, 0, 5});
    for (ParticleEmitter* e : {&ahead, &behind}) e->bursts = {{0, 5}};
    // Stands at the same place as the visible one, so the lack of particles is the only reason for
    // it to be unseen.
    empty.playOnStart = false;
    w.frame();
    EXPECT_TRUE(ahead.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(empty.isVisible()) << "nothing to see without a particle";
}

TEST_F(ParticleEmitterTest, TunedInASceneFile) {
    // The process id in the name keeps test processes that run side by side from writing over each
    // other's file.
    const auto file = std::filesystem::path(::testing::TempDir()) / ("emitter-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"scene": "S", "objects": [{"name": "Puff", "components": [{"type": "ParticleEmitter",
        "looping": false, "rate": 0, "bursts": [{"time": 0, "count": 24}], "lifetime": {"min": 0.4, "max": 0.7},
        "speed": {"min": 1, "max": 3}, "shape": "Sphere", "space": "Local", "gravity": 4,
        "sizeOverLife": [1, 0.2], "colourOverLife": ["#FFF3B0", "#FFD23F00"], "destroyWhenDone": true}]}]})";
    // An empty string means success; otherwise the result is the error text, which gtest then
    // prints. The temporary stream above closed at the end of its statement, so the whole file is
    // on disk by now.
    ASSERT_EQ(w.world.scenes().loadNowFile(file.string()), "");
    auto* e = w.world.find("Puff")->getComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->looping);
    ASSERT_EQ(e->bursts.size(), 1u);
    EXPECT_EQ(e->bursts[0].count, 24);
    EXPECT_FLOAT_EQ(e->lifetime.max, 0.7f);
    EXPECT_EQ(e->shape, ParticleShape::Sphere);
    EXPECT_EQ(e->space, ParticleSpace::Local);
    ASSERT_EQ(e->colourOverLife.size(), 2u);
    EXPECT_FLOAT_EQ(e->colourOverLife[1].a, 0);

    std::ofstream(file) << R"({"scene": "S", "objects": [{"name": "Puff", "components": [{"type": "ParticleEmitter",
        "shape": "Donut"}]}]})";
    const std::string err = w.world.scenes().loadNowFile(file.string());
    EXPECT_NE(err.find(":2:18:"), std::string::npos) << err;
    std::filesystem::remove(file);
}

bool redDominant(const glm::ivec4& p) { return p.x > 120 && p.x > p.y + 60 && p.x > p.z + 60; }
bool greenDominant(const glm::ivec4& p) { return p.y > 120 && p.y > p.x + 60 && p.y > p.z + 60; }

class ParticleDrawTest : public ComponentRenderTest {};

// The emitter sits at z 0 and the camera at z -5, so the card at z -1 is the nearer of the two. At
// 64 pixels to the unit it is one unit wide and covers the middle of the view.
TEST_F(ParticleDrawTest, AnEmitterDrawsAsOneBatchAmongTheSprites) {
    SceneObject& c = world->createObject("Main Camera");
    c.transform().setPosition({0, 0, -5});
    c.addComponent<Camera>();
    SceneObject& o = world->createObject("Sparks");
    auto& e = o.addComponent<ParticleEmitter>();
    e.rate = 0;
    e.bursts = {{0, 50}};
    e.lifetime = {10, 10};
    e.speed = {0, 0};
    e.radius = 0.3f;
    e.shape = ParticleShape::Sphere;
    e.size = {0.6f, 0.6f};
    e.startColour = {0.95f, 0.1f, 0.1f, 1};
    frame();
    frame();
    Image img = frame();
    EXPECT_EQ(e.particleCount(), 50);
    EXPECT_EQ(renderer->stats().particleDrawCalls, 1);
    EXPECT_EQ(renderer->stats().particles, 50);
    EXPECT_TRUE(redDominant(pixel(img, img.width / 2, img.height / 2)));
    EXPECT_FALSE(redDominant(pixel(img, 10, 10)));

    // A green sprite in front covers them, unless the particles sort above it.
    SceneObject& s = world->createObject("Card");
    s.transform().setPosition({0, 0, -1});
    auto& card = s.addComponent<SpriteRenderer>();
    card.sprite.asset = std::make_shared<Sprite>();
    card.sprite->image = Image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = card.sprite->image.at(x, y);
            p[0] = 20, p[1] = 230, p[2] = 20, p[3] = 255;
        }
    card.pixelsPerUnit = 64;
    img = frame();
    EXPECT_TRUE(greenDominant(pixel(img, img.width / 2, img.height / 2)));
    // A higher sort order beats distance: the particles now draw after the card although they are
    // farther away.
    e.sortOrder = 1;
    img = frame();
    EXPECT_TRUE(redDominant(pixel(img, img.width / 2, img.height / 2)));
}

}  // namespace
}  // namespace cr::test
