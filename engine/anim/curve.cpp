#include "engine/anim/curve.h"

#include <algorithm>

namespace cr::anim {

namespace {

// Shape-preserving slope at an inner key (weighted harmonic mean of the neighbouring chords): zero
// where the curve turns, so a smooth curve never swings past its keys.
float innerSlope(float h0, float h1, float d0, float d1) {
    if (d0 * d1 <= 0.0f) return 0.0f;
    float w0 = 2.0f * h1 + h0;
    float w1 = h1 + 2.0f * h0;
    return (w0 + w1) / (w0 / d0 + w1 / d1);
}

}  // namespace

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    // End keys have flat tangents: a smooth clip eases in and out of its first and last pose.
    tangents_.assign(keys_.size(), glm::vec3(0.0f));
    for (std::size_t k = 1; k + 1 < keys_.size(); ++k) {
        float h0 = keys_[k].time - keys_[k - 1].time;
        float h1 = keys_[k + 1].time - keys_[k].time;
        if (h0 <= 0.0f || h1 <= 0.0f) continue;
        for (int c = 0; c < 3; ++c) {
            float d0 = (keys_[k].value[c] - keys_[k - 1].value[c]) / h0;
            float d1 = (keys_[k + 1].value[c] - keys_[k].value[c]) / h1;
            tangents_[k][c] = innerSlope(h0, h1, d0, d1);
        }
    }
}

glm::vec3 Curve::evaluate(float time) const {
    if (keys_.empty()) return glm::vec3(0.0f);
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the segment starts at the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    std::size_t i1 = static_cast<std::size_t>(next - keys_.begin());
    std::size_t i0 = i1 - 1;
    const Key& a = keys_[i0];
    const Key& b = keys_[i1];
    float h = b.time - a.time;
    float s = (time - a.time) / h;
    if (a.interp == Interp::Linear) return a.value + (b.value - a.value) * s;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * h * tangents_[i0] + h01 * b.value + h11 * h * tangents_[i1];
}

}  // namespace cr::anim
