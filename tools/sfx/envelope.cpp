#include "tools/sfx/envelope.h"

#include <algorithm>

namespace cr::sfx {

namespace {

float heldLevel(const Adsr& env, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t < env.attackSec) return t / env.attackSec;
    t -= env.attackSec;
    if (t < env.decaySec) return 1.0f - (1.0f - env.sustain) * (t / env.decaySec);
    return env.sustain;
}

}  // namespace

float adsrLevel(const Adsr& env, float gateSec, float tSec) {
    if (tSec < gateSec) return heldLevel(env, tSec);
    float from = heldLevel(env, gateSec);
    if (env.releaseSec <= 0.0f) return 0.0f;
    float k = 1.0f - (tSec - gateSec) / env.releaseSec;
    // Squared fall: a linear fade sounds like it stops abruptly at the end.
    return k <= 0.0f ? 0.0f : from * k * k;
}

float adsrLength(const Adsr& env, float gateSec) { return std::max(0.0f, gateSec) + env.releaseSec; }

}  // namespace cr::sfx
