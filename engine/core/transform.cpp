/*
 * Stores each pose as local values and derives world values through the parents. Setters change
 * the local values, then invalidate the subtree, which gives it new versions and queues its
 * watches; the matrix is rebuilt only when localToWorld() is next asked for it. World setters
 * convert their input through the parent and end in the same invalidation. One move counter serves
 * the whole process, so comparing a version with an earlier count tells whether the transform was
 * invalidated since then.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"
#include "engine/core/slab_pool.h"
#include "engine/core/world.h"

#include <algorithm>
#include <new>

namespace cr {

// The layout in transform.h keeps a transform to three cache lines of its slab.
static_assert(sizeof(Transform) <= 3 * SlabPool::kCacheLine);

namespace {

// Never destroyed: transforms may outlive every other static (a world held by one).
SlabPool& transformSlabs() {
    static SlabPool* pool = new SlabPool(sizeof(Transform));
    return *pool;
}

}  // namespace

void* Transform::operator new(std::size_t size) {
    SlabPool& pool = transformSlabs();
    if (size > pool.blockSize()) throw std::bad_alloc();
    return pool.allocate();
}

void Transform::operator delete(void* p, std::size_t) { transformSlabs().free(p); }

// A watch may outlive its transform. If it is queued it stays on the queue, and its watcher finds
// a null transform there.
Transform::~Transform() {
    if (watch_) watch_->transform = nullptr;
}

void Transform::setWatch(TransformWatch* w) {
    if (watch_ == w) return;
    if (watch_) watch_->transform = nullptr;
    watch_ = w;
    if (w) w->transform = this;
}

void Transform::markMovedSince(uint64_t since) {
    // A pose change moves every descendant too, so their cached world values and versions go stale.
    if (poseVersion() > since) return;
    version_ = ++moves_ | kStale;
    if (watch_) watch_->notice();
    for (Transform* c : children_) c->markMovedSince(since);
}

void Transform::setLocalPoses(std::span<const PoseWrite> writes) {
    // Taken once, before the first write. With moves_ at 10, a child written first gets version 11
    // and its parent, written next, gets 12; the walk down from the parent then stops at the
    // child, since 11 is above 10. Reading moves_ afresh for each write would walk that subtree
    // again.
    const uint64_t since = moves_;
    for (const PoseWrite& w : writes) {
        Transform& t = *w.target;
        t.localPos_ = w.position;
        t.localRot_ = glm::normalize(w.rotation);
        t.localScale_ = w.scale;
        t.markMovedSince(since);
    }
}

void Transform::markReparented() {
    if (watch_) {
        // Set even when the watch is already queued, since notice() then returns at once.
        watch_->reparented = true;
        watch_->notice();
    }
    for (Transform* c : children_) c->markReparented();
}

void Transform::recompute() const {
    Mat4 local = trs(localPos_, localRot_, localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    // Only the stale bit goes. The number stays, so reading a matrix does not look like a move to
    // a system comparing poseVersion().
    version_ &= ~kStale;
}

const Mat4& Transform::localToWorld() const {
    if (stale() || (parent_ && parent_->stale())) recompute();
    return world_;
}


void Transform::setLocalPosition(const Vec3& p) { localPos_ = p; markDirty(); }
void Transform::setLocalRotation(const Quat& q) { localRot_ = glm::normalize(q); markDirty(); }
void Transform::setLocalScale(const Vec3& s) { localScale_ = s; markDirty(); }

void Transform::setLocalPose(const Vec3& p, const Quat& r, const Vec3& s) {
    localPos_ = p;
    localRot_ = glm::normalize(r);
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    Quat q = localRot_;
    // Combines the rotations themselves instead of taking one out of the world matrix, where scale
    // is mixed in.
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
    return glm::normalize(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPos_ = Vec3(parent_->worldToLocal() * glm::vec4(p, 1));
        localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPos_ = p;
        localRot_ = glm::normalize(q);
    }
    markDirty();
}

void Transform::translate(const Vec3& delta, Space space) {
    if (space == Space::Self) setPosition(position() + rotation() * delta);
    else setPosition(position() + delta);
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = eulerToQuat(eulerDegrees);
    if (space == Space::Self) setLocalRotation(localRot_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self) setLocalRotation(localRot_ * q);
    else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * glm::vec4(local, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& w) const { return Vec3(worldToLocal() * glm::vec4(w, 1)); }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    if (parent && parent->isChildOf(*this)) return;
    // Read while the old parent is still linked, because these getters go through parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    bumpHierarchyEpoch();
    if (keepWorldPose) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's
        // scale is 0 there is nothing to divide by, so the world value is stored as the local one.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        version_ |= kStale;
        setPositionAndRotation(wp, wr);
    } else {
        markDirty();
    }
    markReparented();
    // Activation follows the new parent.
    object().refreshActive(parent_ ? parent_->object().activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    // An empty path gives this transform, so "Body/" gives the same result as "Body". Among
    // children of one name the first is taken, and the others are not tried if the rest of the
    // path fails below it.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) if (c->object().name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Also true for the transform itself, because the walk starts at this.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_) if (p == &other) return true;
    return false;
}

}  // namespace cr
