#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstddef>
#include <span>
#include <vector>

namespace cr {

enum class Space { Self, World };

class Transform;

/// Hears, without a call, that a scene object's world pose changed (set by hand, carried along by a
/// parent, re-parented) or its layer did: the transform queues the watch on the watcher's list,
/// once until the watcher drains it. A system that mirrors objects elsewhere (physics) keeps one
/// per object it mirrors; a transform that nobody watches pays one null test per change.
struct TransformWatch {
    /// Where the transform queues the watch; its watcher drains it.
    std::vector<TransformWatch*>* queue = nullptr;
    /// The transform watched; null once it is gone.
    Transform* transform = nullptr;
    /// On the queue and not drained yet.
    bool queued = false;
    /// The transform or one above it changed parent since the watcher last cleared this.
    bool reparented = false;

    void notice() {
        if (queued || !queue) return;
        queued = true;
        queue->push_back(this);
    }
};

/// Position, rotation and scale of an object in its parent, and the parent-child tree. Every scene
/// object has exactly one, as its first component. World values are cached and recomputed lazily.
/// Transforms are allocated from slabs in creation order (engine/core/slab_pool.h), so the
/// transforms of objects made together lie together in memory.
class Transform final : public Component {
public:
    ~Transform() override;

    /// One transform's new local pose in a setLocalPoses batch.
    struct PoseWrite {
        Transform* target = nullptr;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRot_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }
    /// All three local values with one invalidation of the subtree (animation writes whole poses).
    void setLocalPose(const Vec3& position, const Quat& rotation, const Vec3& scale);
    /// Several transforms' local poses as one move: every transform moved, directly or under a
    /// moved parent, is invalidated and has its version bumped once, whatever the order of the
    /// writes and however many of them lie in one subtree (animation writes whole hierarchies).
    /// The same as calling setLocalPose for each in turn, in fewer steps.
    static void setLocalPoses(std::span<const PoseWrite> writes);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, assuming no skew (scales multiply down the tree).
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    /// Moves by `delta` (world units) along own axes (Space::Self) or world axes.
    void translate(const Vec3& delta, Space space = Space::Self);
    /// Rotates by Euler degrees about own axes (Space::Self) or world axes.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    /// Turns so forward points at `target` (world position).
    void lookAt(const Vec3& target, const Vec3& up = kUp);

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    Transform* parent() const { return parent_; }
    /// Re-parents; by default the world pose stays as it was. nullptr makes it a root.
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    /// Direct child by name, or a path of names ("Body/Head"); nullptr when there is none.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    Transform& root();
    bool isChildOf(const Transform& other) const;

    /// Changes (grows) on every change of this transform's world pose (also when a parent moves).
    /// Systems that mirror poses (physics) compare it to see hand-made moves. Values are drawn from
    /// one process-wide count, so they say nothing about how many moves there were.
    uint64_t poseVersion() const { return version_ & ~kStale; }

    /// Bumped, process-wide, whenever any object is created, destroyed, renamed or re-parented.
    /// Caches of lookups by child name (animation bindings) compare it instead of walking the tree.
    static uint64_t hierarchyEpoch() { return epoch_; }
    static void bumpHierarchyEpoch() { ++epoch_; }

    /// The watch told of this object's changes (one at most), or null.
    TransformWatch* watch() const { return watch_; }
    /// Watches this transform with `w` (null: nobody); a watch set before is let go.
    void setWatch(TransformWatch* w);

private:
    friend class World;
    void markDirty() { markMovedSince(moves_); }
    // Invalidates this subtree and tells the watches in it, skipping what was already invalidated
    // after move `since` (each invalidation takes the next move number as its version, so a
    // version above `since` says the whole subtree under it is invalidated already).
    void markMovedSince(uint64_t since);
    void markReparented();
    void recompute() const;

    // In version_: the cached world matrix is out of date. Kept in the version's top bit so that a
    // transform fills three cache lines, and what a pose write touches (local values, version,
    // watch, children) the first two; the world matrix, read only when asked for, comes last.
    static constexpr uint64_t kStale = uint64_t(1) << 63;
    bool stale() const { return (version_ & kStale) != 0; }

    Vec3 localPos_{0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable uint64_t version_ = 1 | kStale;
    TransformWatch* watch_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    static inline uint64_t epoch_ = 1;
    static inline uint64_t moves_ = 1;
};

}  // namespace cr
