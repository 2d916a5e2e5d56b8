#pragma once
// An animation clip: curves per target path, a length, a wrap mode and events; and sampling it into
// a pose.
#include "engine/anim/curve.h"
#include "engine/anim/pose.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cr::anim {

/// What a clip does past its end.
enum class WrapMode : std::uint8_t {
    /// Plays once; past the end it is finished and holds its last pose.
    Once,
    /// Starts again from the beginning.
    Loop,
    /// Runs back to the beginning, then forward again, and so on.
    PingPong,
    /// Holds the last pose for ever without ever counting as finished.
    Clamp,
};

/// Names as in clip files: "once", "loop", "ping-pong", "clamp".
std::optional<WrapMode> wrapModeFromName(std::string_view name);
std::string_view wrapModeName(WrapMode mode);

/// The optional argument of an event's operation.
using EventArg = std::variant<std::monostate, bool, int, float, std::string>;

/// An operation to call on the animated object when playback passes a moment of the clip.
struct ClipEvent {
    /// Seconds from the clip's start, 0..length.
    float time = 0;
    /// Name of the operation, as the object's message table knows it.
    std::string operation;
    EventArg argument;
};

/// One channel of one target.
struct ClipCurve {
    /// Path under the animated object ("" = the object itself).
    std::string target;
    Channel channel = Channel::Position;
    /// Position in world units, rotation as Euler degrees (applied Z, X, Y), scale as factors.
    Curve curve;
};

/// The longest clip a file may give, in seconds (an hour; the longest clip of the game is a few
/// seconds). Any length from 0 up to it is taken, however short: events of a clip far shorter than
/// a frame fire at most kMaxPassesPerStep times per frame (clip_events.h).
constexpr float kMaxClipLength = 3600.0f;

struct Clip {
    std::string name;
    /// Seconds, 0 to kMaxClipLength.
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipCurve> curves;
    /// Sorted by time (file order among equal times).
    std::vector<ClipEvent> events;

    /// Index of the curve driving `channel` of `target`, or -1.
    int findCurve(std::string_view target, Channel channel) const;
};

/// A playback time mapped into the clip.
struct WrappedTime {
    /// Seconds into the clip, 0..length.
    float local = 0;
    /// A once clip at or past its end.
    bool finished = false;
};

/// Maps a playback time (seconds, growing from 0 without wrapping) into a clip of `length` seconds.
WrappedTime wrapTime(double time, float length, WrapMode mode);

/// Which pose target each curve of a clip writes (-1: none; the pose lacks the path or a mask keeps
/// it out). Built once per clip and pose layout, so sampling does no path lookups.
struct ClipBinding {
    std::vector<int> targets;
    /// `Pose::layout()` the binding was made for.
    std::uint64_t layout = 0;
    /// Curves whose target the pose lacks (masked-out curves do not count).
    int unbound = 0;
};

/// Binds `clip` to `pose`; a non-empty `mask` keeps the curves of targets outside it unbound.
ClipBinding bindClip(const Clip& clip, const Pose& pose, const PathMask* mask = nullptr);

/// Value of curve `curveIndex` at `local` seconds into the clip, as it goes into a pose: rotation
/// curves come out as unit quaternions (in `rotation`), the others in `vector`.
struct ChannelValue {
    glm::vec3 vector{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
};
ChannelValue evaluateCurve(const ClipCurve& curve, float local);

/// Samples `clip` at playback `time` (seconds) into the targets of `pose` it drives, adding their
/// channels to `driven`; targets the pose lacks are skipped.
WrappedTime sample(const Clip& clip, double time, Pose& pose);
/// The same through a binding made for this pose's layout.
WrappedTime sample(const Clip& clip, const ClipBinding& binding, double time, Pose& pose);
/// The same into bare targets in the order of the pose the binding was made for.
WrappedTime sample(const Clip& clip, const ClipBinding& binding, double time, std::span<TargetPose> targets);
/// Samples `clip` at `local` seconds into it, a time already mapped into the clip (by the wrap
/// mode of whatever plays it, which may differ from the clip's own), into bare targets. Mapping it
/// again would be wrong: a looping clip played once and held at its end would jump to its start.
void sampleAt(const Clip& clip, const ClipBinding& binding, float local, std::span<TargetPose> targets);

}  // namespace cr::anim
