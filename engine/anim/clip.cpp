/*
 * Maps playback times into a clip and writes its curve values into a pose. Binding first resolves
 * each curve's target path to a pose index; sampling then wraps the time, evaluates each bound
 * curve and marks the channels it wrote in `driven`. The `sample` overloads funnel into
 * `sampleAt`, which takes a time that is already wrapped. `ClipBinding::targets` runs parallel to
 * `Clip::curves`, so a binding is only good for the curve order it was built from.
 */
#include "engine/anim/clip.h"

#include "engine/anim/euler.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

std::optional<WrapMode> wrapModeFromName(std::string_view name) {
    if (name == "once") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "ping-pong") return WrapMode::PingPong;
    if (name == "clamp") return WrapMode::Clamp;
    return std::nullopt;
}

std::string_view wrapModeName(WrapMode mode) {
    switch (mode) {
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "ping-pong";
    case WrapMode::Clamp: return "clamp";
    }
    return "once";
}

int Clip::findCurve(std::string_view target, Channel channel) const {
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].channel == channel && curves[i].target == target) return static_cast<int>(i);
    }
    return -1;
}

WrappedTime wrapTime(double time, float length, WrapMode mode) {
    double len = length;
    // A clip without length has nothing to wrap, and `fmod` by zero would give NaN. A once clip
    // counts as finished from time 0 on.
    if (len <= 0.0) return {0.0f, mode == WrapMode::Once && time >= 0.0};
    switch (mode) {
    case WrapMode::Once:
        return {static_cast<float>(std::clamp(time, 0.0, len)), time >= len};
    case WrapMode::Clamp:
        return {static_cast<float>(std::clamp(time, 0.0, len)), false};
    case WrapMode::Loop: {
        double u = std::fmod(time, len);
        // `fmod` keeps the sign of `time`: with length 2, time -0.5 gives -0.5, moved here to 1.5.
        // Time 2 itself gives 0, the start.
        if (u < 0.0) u += len;
        return {static_cast<float>(std::min(u, len)), false};
    }
    case WrapMode::PingPong: {
        double period = 2.0 * len;
        double u = std::fmod(time, period);
        if (u < 0.0) u += period;
        // The second half of the period runs backwards: with length 2, time 3 gives u = 3 and
        // local 4 - 3 = 1.
        double local = u <= len ? u : period - u;
        return {static_cast<float>(std::clamp(local, 0.0, len)), false};
    }
    }
    return {0.0f, false};
}

ClipBinding bindClip(const Clip& clip, const Pose& pose, const PathMask* mask) {
    ClipBinding b;
    b.layout = pose.layout();
    b.targets.reserve(clip.curves.size());
    for (const auto& c : clip.curves) {
        if (mask && !mask->allows(c.target)) {
            // The -1 keeps the entries in step with the curves; a masked-out curve is not counted
            // in `unbound`.
            b.targets.push_back(-1);
            continue;
        }
        int index = pose.find(c.target);
        if (index < 0) ++b.unbound;
        b.targets.push_back(index);
    }
    return b;
}

ChannelValue evaluateCurve(const ClipCurve& curve, float local) {
    ChannelValue v;
    v.vector = curve.curve.evaluate(local);
    if (curve.channel == Channel::Rotation) v.rotation = eulerDegreesToQuat(v.vector);
    return v;
}

WrappedTime sample(const Clip& clip, double time, Pose& pose) {
    return sample(clip, bindClip(clip, pose), time, pose);
}

WrappedTime sample(const Clip& clip, const ClipBinding& binding, double time, Pose& pose) {
    return sample(clip, binding, time, pose.targets());
}

WrappedTime sample(const Clip& clip, const ClipBinding& binding, double time, std::span<TargetPose> pose) {
    WrappedTime wt = wrapTime(time, clip.length, clip.wrap);
    sampleAt(clip, binding, wt.local, pose);
    return wt;
}

void sampleAt(const Clip& clip, const ClipBinding& binding, float local, std::span<TargetPose> pose) {
    std::size_t n = std::min(binding.targets.size(), clip.curves.size());
    for (std::size_t i = 0; i < n; ++i) {
        int t = binding.targets[i];
        // Skips unbound curves, and indices past the end of a span shorter than the bound pose.
        if (t < 0 || static_cast<std::size_t>(t) >= pose.size()) continue;
        const ClipCurve& c = clip.curves[i];
        TargetPose& tp = pose[static_cast<std::size_t>(t)];
        ChannelValue v = evaluateCurve(c, local);
        switch (c.channel) {
        case Channel::Position: tp.position = v.vector; break;
        case Channel::Rotation: tp.rotation = v.rotation; break;
        case Channel::Scale: tp.scale = v.vector; break;
        }
        tp.driven |= channelBit(c.channel);
    }
}

}  // namespace cr::anim
