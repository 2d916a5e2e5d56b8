/*
 * Drives one effect from its own age: the start step books the object's removal and sets the first
 * size, then each frame resizes, turns and lifts it.
 */
#include "race/sparkle.h"

#include "engine/assets/field_codecs.h"
#include <algorithm>

namespace race {

using namespace cr;

float Sparkle::sizeAt(float t, float lifetime, float grow) {
    if (lifetime <= 0) return 0;
    const float u = std::clamp(t / lifetime, 0.0f, 1.0f);
    // Out to full size in the first third, then down to nothing.
    if (u < 1.0f / 3) {
        // With grow 2.2 and u = 1/6, a is 0.5 and the size is 0.4 + 1.8 * 0.75 = 1.75.
        const float a = u * 3;
        return 0.4f + (grow - 0.4f) * (1 - (1 - a) * (1 - a));
    }
    const float b = (u - 1.0f / 3) * 1.5f;
    return grow * (1 - b * b);
}

void Sparkle::onStart() {
    world().destroy(object(), lifetime);
    transform().setLocalScale(Vec3(sizeAt(0, lifetime, grow)));
}

void Sparkle::onFrame() {
    const float dt = deltaTime();
    age_ += dt;
    // The floor keeps the scale above zero when the curve ends at 0.
    transform().setLocalScale(Vec3(std::max(sizeAt(age_, lifetime, grow), 0.001f)));
    transform().rotate(kUp, spin * dt, Space::World);
    transform().translate({0, 0.8f * dt, 0}, Space::World);
}

void Sparkle::describe(cr::TypeRegistry& registry) {
    registry.component<Sparkle>("Sparkle")
        .field("lifetime", &Sparkle::lifetime)
        .field("grow", &Sparkle::grow)
        .field("spin", &Sparkle::spin);
}

}  // namespace race
