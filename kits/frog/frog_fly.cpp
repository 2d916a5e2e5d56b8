/*
 * Computes a fly's pose afresh each visible frame from home and phase, and hides it for a while
 * once eaten. Eaten starts the wait, onFrame counts it in hiddenFor, and the frame that ends it
 * also flies on.
 */
#include "kits/frog/frog_fly.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace frogkit {

using namespace cr;

void FrogFly::describe(TypeRegistry& registry) {
    registry.component<FrogFly>("FrogFly")
        .field("radius", &FrogFly::radius)
        .field("bob", &FrogFly::bob)
        .field("loopsPerSecond", &FrogFly::loopsPerSecond)
        .field("respawnSeconds", &FrogFly::respawnSeconds)
        .privateField("hidden", &FrogFly::hidden)
        .privateField("home", &FrogFly::home)
        .privateField("phase", &FrogFly::phase)
        .op("Eaten", &FrogFly::Eaten);
}

void FrogFly::onStart() { home = transform().position(); }

void FrogFly::onFrame() {
    const float dt = deltaTime();
    if (hidden) {
        hiddenFor += dt;
        if (hiddenFor < respawnSeconds) return;
        hidden = false;
        show(true);
    }
    // phase counts loops, not seconds: at 0.35 loops per second a 0.02 s frame adds 0.007. It
    // stands still while hidden, so the fly resumes its loop where it was caught.
    phase += dt * loopsPerSecond;
    const float w = glm::two_pi<float>() * phase;
    // A figure of eight, a quick bob, and the fly facing where it goes.
    const Vec3 offset(radius * std::sin(w), bob * std::sin(5 * w), radius * 0.5f * std::sin(2 * w));
    // Derivative of offset without its common factor; y is 0 to keep the fly level. Where cos(w)
    // is 0, cos(2w) is -1, so a non-zero radius always gives a direction.
    const Vec3 velocity(radius * std::cos(w), 0, radius * std::cos(2 * w));
    transform().setPositionAndRotation(home + offset, lookRotation(velocity));
}

void FrogFly::Eaten() {
    if (hidden) return;
    hidden = true;
    hiddenFor = 0;
    show(false);
}

void FrogFly::show(bool on) {
    // This object itself stays active, so FrogTongue has to test hidden as well.
    for (Transform* child : transform().children()) child->object().setActive(on);
}

}  // namespace frogkit
