/*
 * Mixes sampled clips into a pose by layer and weight. Inputs are sorted from the highest layer
 * down; each layer is summed per target and channel, and takes its part of the weight that the
 * layers above left over. Whatever remains at the end goes to the values already in the pose.
 * Weights are tracked per channel, so a clip that animates only rotation leaves position and scale
 * to lower layers. The working arrays are members reused between calls.
 */
#include "engine/anim/blend.h"

#include "engine/anim/euler.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

namespace {

// Order is x, y, z, w, while the glm::quat constructor takes w first; the conversion back in blend
// has to reorder.
glm::vec4 asVec(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Adds `q` with weight `w` to the running sum `acc`, flipped into the sum's hemisphere.
void addRotation(glm::vec4& acc, const glm::vec4& q, float w) {
    // The first rotation meets a zero sum, whose dot product is 0, so it is added unflipped and
    // sets the hemisphere for the rest.
    acc += glm::dot(acc, q) < 0.0f ? -w * q : w * q;
}

}  // namespace

// Sums one input's curves, already multiplied by its weight, into the slots, and records per
// channel how much weight arrived. blend needs that to tell an unanimated channel from one
// animated to zero.
void PoseBlender::accumulate(const BlendInput& in, std::vector<Slot>& slots) {
    const float w = in.weight;
    const auto& curves = in.clip->curves;
    const std::size_t n = slots.size();
    const std::size_t m = std::min(curves.size(), in.binding->targets.size());
    for (std::size_t c = 0; c < m; ++c) {
        int t = in.binding->targets[c];
        // A negative target means the curve has no place in this pose; the upper bound guards
        // against a binding made for a larger one.
        if (t < 0 || std::size_t(t) >= n) continue;
        Slot& s = slots[std::size_t(t)];
        const glm::vec3 v = curves[c].curve.evaluate(in.localTime);
        switch (curves[c].channel) {
        case Channel::Position: s.position += w * v; s.weight[0] += w; break;
        case Channel::Rotation: addRotation(s.rotation, asVec(eulerDegreesToQuat(v)), w); s.weight[1] += w; break;
        case Channel::Scale: s.scale += w * v; s.weight[2] += w; break;
        }
    }
}

void PoseBlender::blend(std::span<const BlendInput> inputs, Pose& pose, const PoseSource* current) {
    order_.clear();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].weight > 0.0f && inputs[i].clip && inputs[i].binding) order_.push_back(i);
    }
    // With nothing to play the pose is left exactly as it was, and current is not read.
    if (order_.empty()) return;
    // One clip at full weight, the usual case between fades: nothing to mix, sample it straight in.
    if (order_.size() == 1 && inputs[order_[0]].weight >= 1.0f) {
        const BlendInput& in = inputs[order_[0]];
        sampleAt(*in.clip, *in.binding, in.localTime, pose.targets());
        return;
    }
    // Must come before the final mix, which reads the pose's own values for the leftover weight.
    if (current) current->read(pose);
    // Highest layer first; few inputs, so an insertion sort (stable, no allocation).
    for (std::size_t i = 1; i < order_.size(); ++i) {
        // The strict comparison keeps inputs of the same layer in their given order and next to
        // each other, as the grouping loop below needs.
        for (std::size_t j = i; j > 0 && inputs[order_[j - 1]].layer < inputs[order_[j]].layer; --j) {
            std::swap(order_[j - 1], order_[j]);
        }
    }

    const std::size_t n = pose.size();
    const Slot zero{glm::vec3(0.0f), glm::vec4(0.0f), glm::vec3(0.0f), {0, 0, 0}};
    total_.assign(n, zero);
    // Three floats per target, one per channel, each starting with the full weight of 1.
    remaining_.assign(n * 3, 1.0f);
    driven_.assign(n, 0);

    // The top layer goes straight into the totals (all weight is still left there), the layers
    // under it through a scratch layer folded in with what weight remains.
    std::size_t g = 0;
    bool top = true;
    while (g < order_.size()) {
        int layer = inputs[order_[g]].layer;
        std::vector<Slot>& into = top ? total_ : layer_;
        if (!top) layer_.assign(n, zero);
        for (; g < order_.size() && inputs[order_[g]].layer == layer; ++g) accumulate(inputs[order_[g]], into);
        for (std::size_t t = 0; t < n; ++t) {
            // For the top layer both references name the same slot, which is why its totals are
            // scaled in place and not added.
            Slot& s = into[t];
            Slot& acc = total_[t];
            for (int ch = 0; ch < 3; ++ch) {
                float lw = s.weight[ch];
                if (lw <= 0.0f) continue;
                float& rem = remaining_[t * 3 + std::size_t(ch)];
                // The sums already hold the layer's weight, so normally only the remainder is
                // applied. With an upper layer at 0.25 over a base at 1, the base gets 0.75 and
                // nothing remains. Weights adding up to 2 are halved first, so a layer never takes
                // more than what is left.
                float share = rem * (lw > 1.0f ? 1.0f / lw : 1.0f);
                if (top) {
                    if (share != 1.0f) {
                        if (ch == 0) acc.position *= share;
                        if (ch == 1) acc.rotation *= share;
                        if (ch == 2) acc.scale *= share;
                    }
                } else {
                    if (ch == 0) acc.position += share * s.position;
                    if (ch == 1) addRotation(acc.rotation, s.rotation, share);
                    if (ch == 2) acc.scale += share * s.scale;
                }
                driven_[t] |= std::uint8_t(1u << ch);
                rem *= 1.0f - std::min(lw, 1.0f);
            }
        }
        top = false;
    }

    for (std::size_t t = 0; t < n; ++t) {
        if (!driven_[t]) continue;
        const Slot& acc = total_[t];
        TargetPose& tp = pose[t];
        const float* rem = &remaining_[t * 3];
        if (driven_[t] & channelBit(Channel::Position)) {
            // A lone clip at weight 0.3 gives 0.3 of its value plus 0.7 of the pose's. When
            // nothing remains the old value is not read at all.
            tp.position = rem[0] > 0.0f ? acc.position + rem[0] * tp.position : acc.position;
        }
        if (driven_[t] & channelBit(Channel::Rotation)) {
            glm::vec4 r = acc.rotation;
            if (rem[1] > 0.0f) addRotation(r, asVec(tp.rotation), rem[1]);
            float len2 = glm::dot(r, r);
            // Opposing rotations can cancel to almost nothing, which cannot be normalised; the
            // pose then keeps its rotation, though the channel is still marked driven.
            if (len2 > 1e-12f) {
                r *= 1.0f / std::sqrt(len2);
                tp.rotation = glm::quat(r.w, r.x, r.y, r.z);
            }
        }
        if (driven_[t] & channelBit(Channel::Scale)) {
            tp.scale = rem[2] > 0.0f ? acc.scale + rem[2] * tp.scale : acc.scale;
        }
        tp.driven |= driven_[t];
    }
}

}  // namespace cr::anim
