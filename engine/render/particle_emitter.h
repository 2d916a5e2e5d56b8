#pragma once
// Particle effects on a scene object: puffs of dust, sparkles, sparks, smoke. The emitter gives off
// particles at a steady rate and in bursts through cycles of `duration` seconds; each particle
// flies from the emitter's shape with its own speed, falls with gravity, slows with drag, spins,
// and changes size and colour over its life. Every particle is a camera-facing picture, and each
// emitter's particles draw together as one batch among the transparent things of the scene.
//
//   { "type": "ParticleEmitter", "looping": false, "rate": 0,
//     "bursts": [{ "time": 0, "count": 24 }], "lifetime": { "min": 0.4, "max": 0.7 },
//     "speed": { "min": 1, "max": 3 }, "shape": "Sphere", "gravity": 4,
//     "sizeOverLife": [1, 0.2], "colourOverLife": ["#FFF3B0", "#FFD23F00"], "destroyWhenDone": true }
//
// Particles step in the late frame step (step 9), after animation, so an emitter on a moving part
// starts its particles where the part is this frame. Times are scaled game time unless
// `unscaledTime` is set; a paused game holds its particles still.
#include "engine/assets/assets.h"
#include "engine/math/math.h"
#include "engine/render/particle_batch.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_asset.h"

#include <vector>

namespace cr {

class TypeRegistry;

/// A value picked uniformly between `min` and `max` for each particle.
struct ParticleRange {
    float min = 1;
    float max = 1;
};

/// `count` particles at once, `time` seconds into each cycle (0 <= time < duration).
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

/// Where particles start and which way they fly.
enum class ParticleShape {
    /// Anywhere within `radius` of the object, flying straight out in every direction.
    Sphere,
    /// As Sphere, on the side of the object's up axis only.
    Hemisphere,
    /// Within `radius` across the object's up axis, flying up it, spread by up to `coneAngle`.
    Cone,
    /// In the object's XY plane within `radius`, flying out in it (2D scenes).
    Circle,
};

/// Particles move in the world (a trail left behind) or ride with the object.
enum class ParticleSpace { World, Local };

class ParticleEmitter : public RendererComponent {
public:
    // --- when it emits ---------------------------------------------------------------------
    /// Starts playing in the first-run step.
    bool playOnStart = true;
    /// Cycles again after `duration`; otherwise emission ends after one cycle.
    bool looping = true;
    /// Seconds of one cycle (at least 0.01).
    float duration = 1;
    /// Particles per second while playing.
    float rate = 10;
    std::vector<ParticleBurst> bursts;
    /// At most this many alive at once (0..10000); further ones are not emitted.
    int maxParticles = 200;
    /// Removes the object once emission has ended and the last particle has died (a one-shot).
    bool destroyWhenDone = false;
    /// Steps in real time, so it keeps moving while the game is paused.
    bool unscaledTime = false;

    // --- each particle ---------------------------------------------------------------------
    /// Seconds a particle lives.
    ParticleRange lifetime{1, 1};
    /// World units per second at emission.
    ParticleRange speed{1, 1};
    /// World units across at emission.
    ParticleRange size{0.2f, 0.2f};
    /// Degrees at emission, and degrees per second of spin.
    ParticleRange rotation{0, 0};
    ParticleRange spin{0, 0};
    ParticleShape shape = ParticleShape::Cone;
    /// World units (scaled by nothing): how far from the object particles start.
    float radius = 0;
    /// Degrees, 0..180: the Cone's spread around the object's up axis.
    float coneAngle = 25;
    /// World units per second squared, pulling along world -Y (negative lifts, like smoke).
    float gravity = 0;
    /// 1/seconds: a particle loses this share of its speed per second (0 keeps it).
    float drag = 0;
    ParticleSpace space = ParticleSpace::World;

    // --- how it looks ----------------------------------------------------------------------
    /// The picture of every particle; none draws a soft round dot.
    AssetRef<Sprite> sprite;
    /// RGBA, multiplied with the colour over life.
    Colour startColour;
    /// Colours spread evenly over a particle's life (first at birth, last at death), blended
    /// between; empty keeps white.
    std::vector<Colour> colourOverLife;
    /// Factors of the start size spread evenly over the life; empty keeps 1.
    std::vector<float> sizeOverLife;
    /// Adds light (sparks) instead of covering what is behind (dust).
    bool additive = false;
    /// Transparent things draw in increasing sort order, then back to front.
    int sortOrder = 0;

    // --- operations ------------------------------------------------------------------------
    /// Starts a new cycle from its beginning (bursts at time 0 fire in the next step); live
    /// particles carry on.
    void play();
    /// Ends emission; live particles fly out their lives (and a one-shot then removes itself).
    void stop();
    /// Removes every live particle at once.
    void clear();
    /// Gives off `count` particles now, whether playing or not (up to maxParticles).
    void emit(int count);

    /// Emitting now (played and not stopped, and a non-looping cycle not yet over).
    bool isPlaying() const { return playing_; }
    /// Emitting, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    /// Advances emission and every particle by `dt` seconds (the late frame step calls it).
    void step(float dt);
    /// This frame's particles as drawn (world positions, sizes and colours); the render system
    /// calls it when the frame is drawn.
    const std::vector<ParticleInstance>& buildInstances();

    /// The colour at `u` (0 birth .. 1 death) of keys spread evenly over the life.
    static Colour colourAt(const std::vector<Colour>& keys, float u);
    /// The size factor at `u` of keys spread evenly over the life.
    static float factorAt(const std::vector<float>& keys, float u);

    static void describe(TypeRegistry& registry);

    void onStart() override;
    void onLateFrame() override;

protected:
    void collect(RenderQueue& queue) override;

private:
    struct Particle {
        Vec3 position;   // world, or the object's local space
        Vec3 velocity;   // units/s, same space
        float age;
        float life;
        float size;
        float rotation;
        float spin;
    };
    void spawn(int count);

    std::vector<Particle> particles_;
    std::vector<ParticleInstance> instances_;
    ParticleDraw draw_;
    Bounds bounds_;
    bool playing_ = false;
    bool played_ = false;
    bool removing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
};

}  // namespace cr
