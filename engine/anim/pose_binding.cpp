/*
 * Resolves the paths of a pose into a small tree of nodes, one per distinct path prefix under the
 * root, and copies local poses between that pose and the transforms it found. Binding fills the
 * tree and, from it, a flat list with one transform per pose target; reading, writing and
 * prefetching use that list alone, by target index. The list holds raw pointers, so after a
 * hierarchy change it may be used only once current() has returned true or bind() has run again.
 */
#include "engine/anim/pose_binding.h"

#include "engine/core/prefetch.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace cr {

namespace {

// Child names are short; comparing them in line beats a library call per node per step.
bool sameName(const std::string& a, const std::string& b) {
    std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* pa = a.data();
    const char* pb = b.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) return false;
    }
    return true;
}

}  // namespace

// Recurses on the part before the last slash, so a parent is stored ahead of its children, and
// "Body/Head" and "Body/Arm" share one node for "Body". It returns an index because the push_back
// at the end may move the nodes in memory.
int PoseBinding::nodeFor(std::string_view path) {
    if (path.empty()) return 0;
    std::size_t slash = path.rfind('/');
    int parent = slash == std::string_view::npos ? 0 : nodeFor(path.substr(0, slash));
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        if (nodes_[i].parent == parent && nodes_[i].name == name) return int(i);
    }
    Node n;
    n.name = std::string(name);
    n.parent = parent;
    // Under a missing parent the node is still stored, with no transform, so longer paths through
    // it have a parent index and come out missing too. Among children of the same name the first
    // one wins.
    if (Transform* p = nodes_[std::size_t(parent)].raw) {
        for (Transform* c : p->children()) {
            if (c->object().name() == name) {
                n.raw = c;
                n.handleIndex = c->handleIndex();
                n.handleGeneration = c->handleGeneration();
                break;
            }
        }
    }
    nodes_.push_back(std::move(n));
    return int(nodes_.size() - 1);
}

void PoseBinding::bind(Transform& root, const anim::Pose& pose) {
    nodes_.clear();
    targetNode_.clear();
    Node r;
    r.raw = &root;
    // The root must be node 0 before the first lookup: nodeFor returns 0 for an empty path and
    // starts its own search at 1.
    nodes_.push_back(std::move(r));
    missing_ = 0;
    for (std::size_t i = 0; i < pose.size(); ++i) {
        int n = nodeFor(pose.path(i));
        targetNode_.push_back(n);
        // Counts targets, not nodes: with no "Body", the targets "Body/Head" and "Body/Arm" give
        // 2, although three nodes are missing.
        if (!nodes_[std::size_t(n)].raw) ++missing_;
    }
    targets_.clear();
    for (int n : targetNode_) targets_.push_back(nodes_[std::size_t(n)].raw);
    root_ = &root;
    layout_ = pose.layout();
    epoch_ = Transform::hierarchyEpoch();
    bound_ = true;
}

bool PoseBinding::current(const Transform& root, const anim::Pose& pose) const {
    if (!bound_ || root_ != &root || layout_ != pose.layout()) return false;
    // Nothing anywhere was created, destroyed, renamed or re-parented since the binding was made.
    if (epoch_ == Transform::hierarchyEpoch()) return true;
    // The epoch covers every hierarchy, so a change elsewhere also leads here. epoch_ keeps its
    // value from bind(), so the walk then repeats on each call until the next bind.
    const HandleTable& handles = HandleTable::instance();
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // Parents precede their children in nodes_, so this pointer has already passed its own
        // handle check in an earlier round, or is the root, which the caller passes as a live
        // object.
        const Transform* parent = nodes_[std::size_t(n.parent)].raw;
        if (!parent) continue;  // its parent's own check decides
        if (n.raw) {
            // The handle first: a destroyed transform's memory may already be gone.
            if (handles.lookup(n.handleIndex, n.handleGeneration) != n.raw) return false;
            if (n.raw->parent() != parent || !sameName(n.raw->object().name(), n.name)) return false;
        } else {
            // A missing node stays valid only while its parent has no child of that name; one that
            // appears must be bound.
            for (const Transform* c : parent->children()) {
                if (sameName(c->object().name(), n.name)) return false;
            }
        }
    }
    return true;
}

void PoseBinding::read(anim::Pose& pose) const {
    // Stops at the shorter of the two lists, so a pose of another size than the bound one is not
    // read or written past its end.
    for (std::size_t i = 0; i < targets_.size() && i < pose.size(); ++i) {
        const Transform* t = targets_[i];
        if (!t) continue;
        anim::TargetPose& p = pose[i];
        p.position = t->localPosition();
        p.rotation = t->localRotation();
        p.scale = t->localScale();
    }
}

void PoseBinding::write(const anim::Pose& pose) const { write(pose.targets()); }

void PoseBinding::write(std::span<const anim::TargetPose> pose) const {
    using anim::Channel;
    // One list for every binding: it stays in the cache from one animated object to the next.
    static thread_local std::vector<Transform::PoseWrite> writes;
    writes.clear();
    for (std::size_t i = 0; i < targets_.size() && i < pose.size(); ++i) {
        const anim::TargetPose& p = pose[i];
        if (!p.driven) continue;
        Transform* t = targets_[i];
        if (!t) continue;
        // Each entry carries all three channels, so it starts from the transform's own values and
        // takes over the driven ones. With only Rotation driven, position and scale go back as
        // they were.
        Vec3 pos = t->localPosition(), scale = t->localScale();
        Quat rot = t->localRotation();
        bool changed = false;
        if ((p.driven & anim::channelBit(Channel::Position)) && pos != p.position) { pos = p.position; changed = true; }
        if ((p.driven & anim::channelBit(Channel::Rotation)) && rot != p.rotation) { rot = p.rotation; changed = true; }
        if ((p.driven & anim::channelBit(Channel::Scale)) && scale != p.scale) { scale = p.scale; changed = true; }
        if (changed) writes.push_back({t, pos, rot, scale});
    }
    Transform::setLocalPoses(writes);
}

// The rounds build on each other: the second reads the list fetched by the first, and the third
// reads the transforms fetched by the second to find their child lists. Other round numbers do
// nothing.
void PoseBinding::prefetch(int round) const {
    if (round == 1) {
        prefetchBytes(targets_.data(), targets_.size() * sizeof(Transform*));
    } else if (round == 2) {
        // A pose write touches a transform's first two lines.
        for (const Transform* t : targets_) {
            if (!t) continue;
            cr::prefetch(t);
            cr::prefetch(reinterpret_cast<const char*>(t) + kCacheLineBytes);
        }
    } else if (round == 3) {
        for (const Transform* t : targets_) {
            if (t && !t->children().empty()) cr::prefetch(t->children().data());
        }
    }
}

Transform* PoseBinding::target(std::size_t i) const {
    return i < targets_.size() ? targets_[i] : nullptr;
}

}  // namespace cr
