#include "engine/physics/backend/collision_rules.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <mutex>

namespace cr::phys {

ColliderRec* colliderOfShape(const btCollisionShape* shape) {
    if (!shape || shape->getUserIndex() != kTagCollider) return nullptr;
    return static_cast<ColliderRec*>(shape->getUserPointer());
}

BodyRec* bodyOfObject(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != kTagBody) return nullptr;
    return static_cast<BodyRec*>(object->getUserPointer());
}

ColliderRec* colliderOfObject(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kTagCollider) {
        return static_cast<ColliderRec*>(object->getUserPointer());
    }
    BodyRec* b = bodyOfObject(object);
    if (!b || b->solids.empty()) return nullptr;
    if (b->singleLeaf) return b->solids[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[childIndex];
}

bool layersCollide(const ColliderRec& a, const ColliderRec& b) {
    return a.world->layers.collides(a.layer, b.layer);
}

bool isIgnored(const WorldImpl& w, ColliderId a, ColliderId b) {
    if (w.ignores.empty()) return false;
    const auto key = a.value < b.value ? std::pair(a.value, b.value) : std::pair(b.value, a.value);
    return w.ignores.count(key) != 0;
}

namespace {

bool sameOwner(const ColliderRec& a, const ColliderRec& b) {
    if (&a == &b) return true;
    return a.body && a.body == b.body;
}

}  // namespace

bool solidContact(const ColliderRec& a, const ColliderRec& b) {
    return a.enabled && b.enabled && !a.trigger && !b.trigger && !sameOwner(a, b) &&
           layersCollide(a, b) && !isIgnored(*a.world, a.id, b.id);
}

bool triggerContact(const ColliderRec& a, const ColliderRec& b) {
    return a.enabled && b.enabled && (a.trigger || b.trigger) && (a.moving() || b.moving()) &&
           !sameOwner(a, b) && layersCollide(a, b) && !isIgnored(*a.world, a.id, b.id);
}

TriggerPair makePair(const ColliderRec& a, const ColliderRec& b) {
    if (a.trigger != b.trigger) return a.trigger ? TriggerPair{a.id, b.id} : TriggerPair{b.id, a.id};
    return a.id.value < b.id.value ? TriggerPair{a.id, b.id} : TriggerPair{b.id, a.id};
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!groups) return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    BodyRec* b0 = bodyOfObject(o0);
    BodyRec* b1 = bodyOfObject(o1);
    const bool ours0 = b0 || (o0 && o0->getUserIndex() == kTagCollider);
    const bool ours1 = b1 || (o1 && o1->getUserIndex() == kTagCollider);
    if (!ours0 || !ours1) return true;
    // Contacts only matter where something can respond: one side must be a dynamic body.
    const bool dynamic0 = b0 && !b0->kinematic;
    const bool dynamic1 = b1 && !b1->kinematic;
    if (!dynamic0 && !dynamic1) return false;
    if (b0 && b0 == b1) return false;
    // Triggers own their objects and are found by queries, never by contact pairs.
    const ColliderRec* c0 = b0 ? nullptr : colliderOfObject(o0, -1);
    const ColliderRec* c1 = b1 ? nullptr : colliderOfObject(o1, -1);
    if ((c0 && c0->trigger) || (c1 && c1->trigger)) return false;
    if (c0 && c0->body && c0->body == b1) return false;
    if (c1 && c1->body && c1->body == b0) return false;
    // With one collider on each side the exact rule applies here; compound bodies are settled
    // per child by the child filter below.
    if (!c0 && b0 && b0->singleLeaf) c0 = b0->solids[0];
    if (!c1 && b1 && b1->singleLeaf) c1 = b1->solids[0];
    const bool single0 = c0 != nullptr;
    const bool single1 = c1 != nullptr;
    if (single0 && single1) return solidContact(*c0, *c1);
    return true;
}

namespace {

// Children of compound bodies: the two leaf shapes tell the colliders. Shapes that are not ours
// (query shapes) and pairs with a trigger (only ever seen by our own queries, which filter for
// themselves) pass.
bool childPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderRec* a = colliderOfShape(s0);
    const ColliderRec* b = colliderOfShape(s1);
    if (!a || !b) return true;
    if (a->trigger || b->trigger) return true;
    return solidContact(*a, *b);
}

}  // namespace

void installChildPairFilter() {
    static std::once_flag once;
    std::call_once(once, [] {
        gCompoundChildShapePairCallback = &childPairFilter;
        gCompoundCompoundChildShapePairCallback = &childPairFilter;
    });
}

}  // namespace cr::phys
