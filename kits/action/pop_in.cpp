/*
 * Appear records the full scale and restarts the Grow routine, which sets the scale from the
 * sizeAt curve frame by frame and ends on the recorded scale.
 */
#include "kits/action/pop_in.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace action {

using namespace cr;

float PopIn::sizeAt(float t, float overshoot) {
    // With an overshoot of 0.2, t = 0.35 gives about 0.85, 0.7 gives 1.2, and 0.85 gives about
    // 1.14.
    t = std::clamp(t, 0.0f, 1.0f);
    // Up to 1 + overshoot at 70 %, then down to exactly 1.
    if (t < 0.7f) return (1 + overshoot) * std::sin(t / 0.7f * 1.5707964f);
    return 1 + overshoot * std::cos((t - 0.7f) / 0.3f * 1.5707964f);
}

void PopIn::Appear() {
    // While growing, the local scale is only a partial size; recording it on a second Appear would
    // make that the final size.
    if (!growing_) full_ = transform().localScale();
    stopRoutine("Grow");
    startRoutine(Grow(), "Grow");
}

Routine PopIn::Grow() {
    growing_ = true;
    transform().setLocalScale(Vec3(0.001f) * full_);
    // A duration of zero skips the loop, and with it the division, and goes straight to full size.
    for (float t = 0; t < duration; t += deltaTime()) {
        transform().setLocalScale(full_ * std::max(0.001f, sizeAt(t / duration, overshoot)));
        co_await nextFrame();
    }
    transform().setLocalScale(full_);
    growing_ = false;
}

void PopIn::describe(TypeRegistry& registry) {
    registry.component<PopIn>("PopIn")
        .field("duration", &PopIn::duration)
        .field("overshoot", &PopIn::overshoot)
        .op("Appear", &PopIn::Appear)
        .routine("Grow", &PopIn::Grow);
}

}  // namespace action
