/*
 * Keeps a list of the bodies in the water and sends them "Swim" on entry and then at intervals.
 * swimmers and untilStroke are parallel lists: an index means the same swimmer in both, so
 * additions and removals must be made to both together.
 */
#include "kits/frog/swim_water.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace frogkit {

using namespace cr;

namespace {

// The object a collider moves with: its body's object, or its own.
SceneObject& swimmerOf(Collider& c) {
    // Resolving to the body's object makes several colliders of one frog count as one swimmer.
    auto* body = c.object().getComponentInParent<Rigidbody>();
    return body ? body->object() : c.object();
}

}  // namespace

void SwimWater::describe(TypeRegistry& registry) {
    registry.component<SwimWater>("SwimWater")
        .field("strokeSeconds", &SwimWater::strokeSeconds)
        .privateField("swimmers", &SwimWater::swimmers)
        .privateField("untilStroke", &SwimWater::untilStroke);
}

void SwimWater::onTriggerEntry(Collider& other) {
    SceneObject& swimmer = swimmerOf(other);
    // A swimmer already listed keeps its running countdown and gets no extra "Swim" when another
    // of its colliders enters.
    for (const auto& s : swimmers)
        if (s.get() == &swimmer) return;
    swimmers.emplace_back(&swimmer);
    // The entry message below is the first stroke, so the countdown starts at a full interval.
    untilStroke.push_back(strokeSeconds);
    swimmer.sendMessage("Swim");
}

void SwimWater::onTriggerExit(Collider& other) {
    SceneObject& swimmer = swimmerOf(other);
    for (std::size_t i = 0; i < swimmers.size(); ++i) {
        if (swimmers[i].get() != &swimmer) continue;
        swimmers.erase(swimmers.begin() + static_cast<std::ptrdiff_t>(i));
        untilStroke.erase(untilStroke.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void SwimWater::onFrame() {
    const float dt = deltaTime();
    // i advances only when nothing was erased, because erasing moves the next swimmer into the
    // same index.
    for (std::size_t i = 0; i < swimmers.size();) {
        if (!swimmers[i]) {  // destroyed while swimming
            swimmers.erase(swimmers.begin() + static_cast<std::ptrdiff_t>(i));
            untilStroke.erase(untilStroke.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        untilStroke[i] -= dt;
        if (untilStroke[i] <= 0) {
            // Adding instead of assigning carries the overshoot over and keeps the rhythm: with
            // 1.2 s strokes, a countdown at -0.01 becomes 1.19.
            untilStroke[i] += strokeSeconds;
            swimmers[i]->sendMessage("Swim");
        }
        ++i;
    }
}

}  // namespace frogkit
