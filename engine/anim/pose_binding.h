#pragma once
// Which transform under an animated object each target of a pose drives. Targets are found by path
// ("" the object itself, "Body/Head" the child Head of its child Body) once, and the result is kept
// until the children change: a bound transform destroyed, re-parented or renamed, or a missing one
// appearing. Checking that costs a few pointer compares per path segment each step, far less than
// looking every path up again.
#include "engine/anim/blend.h"
#include "engine/anim/pose.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cr {

class PoseBinding final : public anim::PoseSource {
public:
    /// Finds the transform of every target of `pose` under `root`.
    void bind(Transform& root, const anim::Pose& pose);
    /// False when `bind` must run again: never bound, bound for another root or pose layout, or the
    /// hierarchy changed under one of the paths.
    bool current(const Transform& root, const anim::Pose& pose) const;

    /// Copies the bound transforms' local pose into the pose: what blends with weights below 1 and
    /// undriven channels fall back to.
    void read(anim::Pose& pose) const override;
    /// Writes the driven channels of the pose to the bound transforms, as one move (each moved
    /// subtree invalidated once). Unchanged values are not written, so a still channel does not
    /// mark its subtree moved.
    void write(const anim::Pose& pose) const;
    /// The same from bare targets in the pose's order.
    void write(std::span<const anim::TargetPose> pose) const;

    /// Rounds 1 on of AnimatedBehaviour::prefetch: the list of transforms, the transforms, their
    /// lists of children (which a move walks).
    void prefetch(int round) const;

    /// The transform target `i` of the pose drives, or nullptr when there is none by that path.
    Transform* target(std::size_t i) const;
    /// Targets of the pose with no transform by their path.
    int missingCount() const { return missing_; }

private:
    struct Node {
        std::string name;            // last path segment ("" for the root)
        int parent = -1;             // node index
        Transform* raw = nullptr;    // nullptr when missing; valid while its handle is
        std::uint32_t handleIndex = 0;
        std::uint32_t handleGeneration = 0;
    };
    int nodeFor(std::string_view path);

    std::vector<Node> nodes_;
    std::vector<int> targetNode_;    // per pose target
    std::vector<Transform*> targets_;  // per pose target, the node's transform (nullptr: missing)
    const Transform* root_ = nullptr;
    std::uint64_t layout_ = 0;
    std::uint64_t epoch_ = 0;  // Transform::hierarchyEpoch() when bound
    bool bound_ = false;
    int missing_ = 0;
};

}  // namespace cr
