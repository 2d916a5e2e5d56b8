/*
 * Simulates particles on the CPU and hands them to the render queue as one item. Each late frame,
 * step() ages and moves the live particles, spawns new ones from the rate and bursts of the
 * current cycle, then refits the world bounds. collect() later turns the particles into instances,
 * applying the colour and size keys by age. play() and stop() only steer the cycle, while emit()
 * spawns at once whether or not it runs. Everything works on one particle list, in world or object
 * axes depending on the space setting.
 */
#include "engine/render/particle_emitter.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/gpu_resources.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

// Hard ceiling on live particles, whatever maxParticles asks for.
constexpr int kMostParticles = 10000;
// Keeps the cycle above zero, so each wrap in step() uses up some of the time.
constexpr float kShortestCycle = 0.01f;

// A range whose max is not above its min gives min, without drawing a random number.
float pick(Random& rng, const ParticleRange& r) {
    return r.max > r.min ? rng.range(r.min, r.max) : r.min;
}

// Uniform over the sphere: equal slices of z have equal surface area, so z can be drawn evenly.
// The max() keeps rounding from giving sqrt a negative number.
Vec3 randomDirection(Random& rng) {
    const float z = rng.range(-1.0f, 1.0f);
    const float a = rng.range(0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}

// Where a particle starts (relative to the object, in its axes) and which way it flies (unit).
void shapePoint(Random& rng, ParticleShape shape, float radius, float coneAngle, Vec3& start, Vec3& dir) {
    switch (shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        dir = randomDirection(rng);
        // Folding the lower half up keeps the spread even.
        if (shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
        // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, and the
        // ball inside that holds an eighth of the volume.
        start = dir * (radius * std::cbrt(rng.value()));
        return;
    }
    case ParticleShape::Cone: {
        const float around = rng.range(0.0f, 6.2831853f);
        // The square root does the same for area: a draw of 0.25 gives half the radius.
        const float r = radius * std::sqrt(rng.value());
        start = {r * std::cos(around), 0, r * std::sin(around)};
        // Uniform over the cap of directions within the cone.
        const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
        // The angle runs from +y to the cone's edge, so 90 covers the upper half and 180 every
        // direction.
        const float c = rng.range(cosMax, 1.0f);
        const float s = std::sqrt(std::max(0.0f, 1 - c * c));
        const float phi = rng.range(0.0f, 6.2831853f);
        dir = {s * std::cos(phi), c, s * std::sin(phi)};
        return;
    }
    case ParticleShape::Circle: {
        const float a = rng.range(0.0f, 6.2831853f);
        // This disc lies in the object's x-y plane, unlike the cone's base, which lies in x-z.
        dir = {std::cos(a), std::sin(a), 0};
        start = dir * (radius * std::sqrt(rng.value()));
        return;
    }
    }
}

}  // namespace

// The keys are spread evenly over the life. With 3 keys, u = 0.75 gives x = 1.5, halfway between
// the second and third. At u = 1 the index is held at 1 with f = 1, which yields the last key
// without reading past it.
Colour ParticleEmitter::colourAt(const std::vector<Colour>& keys, float u) {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    const Colour& a = keys[i];
    const Colour& b = keys[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Interpolates as colourAt does; no keys means a factor of 1, so the size stays as spawned.
float ParticleEmitter::factorAt(const std::vector<float>& keys, float u) {
    if (keys.empty()) return 1;
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * f;
}

// Restarts the cycle from zero, so early bursts fire again. Particles already alive are kept.
void ParticleEmitter::play() {
    playing_ = true;
    played_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

// Ends spawning by the cycle only; live particles go on until their life runs out.
void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::clear() { particles_.clear(); }

// Marks the emitter as played, so destroyWhenDone also works for one driven by emit() alone.
void ParticleEmitter::emit(int count) {
    played_ = true;
    spawn(count);
}

void ParticleEmitter::onStart() {
    if (playOnStart) play();
}

void ParticleEmitter::onLateFrame() { step(unscaledTime ? world().time().unscaledDeltaTime : deltaTime()); }

void ParticleEmitter::spawn(int count) {
    // With a limit of 100 and 90 alive, a request for 30 spawns 10. Room is negative if the limit
    // was lowered below the live count; then nothing spawns and nothing is removed.
    const int room = std::clamp(maxParticles, 0, kMostParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Random& rng = world().random();
    const Vec3 origin = transform().position();
    const Quat turn = transform().rotation();
    for (int i = 0; i < count; ++i) {
        Vec3 start, dir;
        shapePoint(rng, shape, std::max(radius, 0.0f), coneAngle, start, dir);
        Particle p;
        const float v = pick(rng, speed);
        // World particles take the emitter's pose at birth and no longer follow it. Local ones
        // stay in object axes and get the current pose when bounds and instances are made.
        if (space == ParticleSpace::World) {
            p.position = origin + turn * start;
            p.velocity = turn * dir * v;
        } else {
            p.position = start;
            p.velocity = dir * v;
        }
        p.age = 0;
        // The floor keeps age / life in buildInstances() from dividing by zero.
        p.life = std::max(pick(rng, lifetime), 1e-3f);
        p.size = std::max(pick(rng, size), 0.0f);
        p.rotation = pick(rng, rotation);
        p.spin = pick(rng, spin);
        particles_.push_back(p);
    }
}

void ParticleEmitter::step(float dt) {
    dt = std::max(dt, 0.0f);
    // Live particles first, so the ones born this step start at the emitter.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    Vec3 fall(0, -gravity * dt, 0);
    // Local velocities are in object axes, so gravity is turned into them to keep pulling down in
    // the world.
    if (space == ParticleSpace::Local) fall = glm::inverse(transform().rotation()) * fall;
    // Packs survivors to the front in place, keeping their order. The write index never passes the
    // read index, so no unread particle is overwritten.
    std::size_t alive = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (playing_) {
        const float cycle = std::max(duration, kShortestCycle);
        float from = cycleTime_;
        float to = from + dt;
        // A frame is never longer than a third of a second, so this runs a few times at most even
        // for the shortest cycle; the guard is for hand-driven steps.
        for (int wraps = 0; playing_ && wraps < 1000; ++wraps) {
            const float end = std::min(to, cycle);
            int count = 0;
            // The span includes its start but not its end, so a burst on the border between two
            // steps fires once, in the later one.
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < end) count = saturatingAdd(count, std::max(b.count, 0));
            // Fractions carry over: at rate 10 and steps of 0.25, the first step makes 2.5, spawns
            // 2 and keeps 0.5; the next reaches 3 and spawns 3.
            rateCarry_ += std::max(rate, 0.0f) * (end - from);
            // spawn() keeps no more than maxParticles, so a rate too large for an int is as good
            // as one that fills the emitter every step.
            const int steady = saturatingInt(rateCarry_);
            rateCarry_ -= static_cast<float>(steady);
            spawn(count + steady);
            if (to < cycle) {
                cycleTime_ = to;
                break;
            }
            if (!looping) {
                playing_ = false;
                cycleTime_ = cycle;
                break;
            }
            // With a cycle of 1, a step from 0.75 to 1.25 first covers 0.75 to 1, then goes round
            // again for 0 to 0.25.
            to -= cycle;
            from = 0;
            cycleTime_ = to;
        }
    }

    // The world sphere around every particle, for culling and for isVisible.
    if (!particles_.empty()) {
        const Vec3 origin = transform().position();
        const Quat turn = transform().rotation();
        Vec3 lo(1e30f), hi(-1e30f);
        float biggest = 0;
        for (const Particle& p : particles_) {
            const Vec3 w = space == ParticleSpace::World ? p.position : origin + turn * p.position;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            biggest = std::max(biggest, p.size);
        }
        float grow = 1;
        for (float k : sizeOverLife) grow = std::max(grow, std::abs(k));
        bounds_.min = lo;
        bounds_.max = hi;
        bounds_.centre = (lo + hi) * 0.5f;
        // Half the diagonal of the box around the centres, plus half a quad's diagonal: 0.71 is
        // just over sqrt(2) / 2, so a quad fits at any rotation.
        bounds_.radius = glm::length(hi - lo) * 0.5f + biggest * grow * 0.71f;
    }

    // Without played_, an emitter still waiting for its first play would be destroyed at once;
    // removing_ makes the request happen once.
    if (destroyWhenDone && played_ && !playing_ && particles_.empty() && !removing_) {
        removing_ = true;
        world().destroy(object());
    }
}

const std::vector<ParticleInstance>& ParticleEmitter::buildInstances() {
    instances_.resize(particles_.size());
    const Vec3 origin = transform().position();
    const Quat turn = transform().rotation();
    const glm::vec4 tint = startColour.vec();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        // Stays below 1, since step() drops a particle once its age reaches its life.
        const float u = p.age / p.life;
        ParticleInstance& out = instances_[i];
        out.position = space == ParticleSpace::World ? p.position : origin + turn * p.position;
        out.size = p.size * factorAt(sizeOverLife, u);
        out.colour = tint * colourAt(colourOverLife, u).vec();
        out.rotation = p.rotation;
    }
    return instances_;
}

void ParticleEmitter::collect(RenderQueue& queue) {
    if (particles_.empty()) return;
    RenderItem item;
    // Identity, because buildInstances() already gives world positions.
    item.world = Mat4(1.0f);
    item.bounds = &bounds_;
    item.layer = object().layer();
    item.castsShadow = false;
    item.sortOrder = sortOrder;
    // The item points at this component's own bounds_ and draw_, so both must outlive the queue's
    // use of them.
    item.particles = &draw_;
    if (GpuResources* gpu = queue.gpu()) {
        draw_.texture = sprite ? gpu->texture(sprite.asset, false) : nullptr;
        draw_.additive = additive;
        draw_.instances = &buildInstances();
    }
    queue.add(item);
}

void ParticleEmitter::describe(TypeRegistry& reg) {
    reg.enumeration<ParticleShape>("ParticleShape", {{"Sphere", ParticleShape::Sphere},
                                                     {"Hemisphere", ParticleShape::Hemisphere},
                                                     {"Cone", ParticleShape::Cone},
                                                     {"Circle", ParticleShape::Circle}});
    reg.enumeration<ParticleSpace>("ParticleSpace", {{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}});
    reg.record<ParticleRange>("ParticleRange").field("min", &ParticleRange::min).field("max", &ParticleRange::max);
    reg.record<ParticleBurst>("ParticleBurst").field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
    reg.component<ParticleEmitter>("ParticleEmitter")
        .base<RendererComponent>()
        .field("playOnStart", &ParticleEmitter::playOnStart)
        .field("looping", &ParticleEmitter::looping)
        .field("duration", &ParticleEmitter::duration)
        .field("rate", &ParticleEmitter::rate)
        .field("bursts", &ParticleEmitter::bursts)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("destroyWhenDone", &ParticleEmitter::destroyWhenDone)
        .field("unscaledTime", &ParticleEmitter::unscaledTime)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("size", &ParticleEmitter::size)
        .field("rotation", &ParticleEmitter::rotation)
        .field("spin", &ParticleEmitter::spin)
        .field("shape", &ParticleEmitter::shape)
        .field("radius", &ParticleEmitter::radius)
        .field("coneAngle", &ParticleEmitter::coneAngle)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("space", &ParticleEmitter::space)
        .field("sprite", &ParticleEmitter::sprite)
        .field("startColour", &ParticleEmitter::startColour)
        .field("colourOverLife", &ParticleEmitter::colourOverLife)
        .field("sizeOverLife", &ParticleEmitter::sizeOverLife)
        .field("additive", &ParticleEmitter::additive)
        .field("sortOrder", &ParticleEmitter::sortOrder)
        .privateField("playing", &ParticleEmitter::playing_)
        .op("Play", &ParticleEmitter::play)
        .op("Stop", &ParticleEmitter::stop)
        .op("Clear", &ParticleEmitter::clear)
        .op("Emit", &ParticleEmitter::emit);
}

}  // namespace cr
