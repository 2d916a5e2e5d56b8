/*
 * Searches the tagged objects for the closest catchable fly ahead of the mouth, tells it that it
 * is eaten and counts it. A miss changes nothing.
 */
#include "kits/frog/frog_tongue.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "kits/frog/frog_fly.h"

namespace frogkit {

using namespace cr;

void FrogTongue::describe(TypeRegistry& registry) {
    registry.component<FrogTongue>("FrogTongue")
        .field("mouth", &FrogTongue::mouth)
        .field("reach", &FrogTongue::reach)
        .field("flyTag", &FrogTongue::flyTag)
        .field("eaten", &FrogTongue::eaten)
        .op("TongueOut", &FrogTongue::TongueOut);
}

void FrogTongue::TongueOut() {
    const Vec3 from = transform().transformPoint(mouth);
    const Vec3 ahead = transform().forward();
    FrogFly* nearest = nullptr;
    // Starts at the full reach and shrinks with each closer fly: with reach 1.2, flies at 0.9 and
    // then 0.5 bring it to 0.9 and 0.5. A fly exactly at reach still counts.
    float best = reach;
    for (SceneObject* o : world().findAllWithTag(flyTag)) {
        auto* fly = o->getComponent<FrogFly>();
        // An eaten fly's object stays active while it waits to return, so hidden is tested too;
        // otherwise it could be counted twice.
        if (!fly || !fly->isActiveAndEnabled() || fly->hidden) continue;
        const Vec3 to = o->transform().position() - from;
        const float d = glm::length(to);
        // The dot product accepts the whole half-space ahead of the mouth, not a narrow cone.
        if (d <= best && glm::dot(to, ahead) > 0) {
            best = d;
            nearest = fly;
        }
    }
    if (!nearest) return;
    nearest->Eaten();
    ++eaten;
}

}  // namespace frogkit
