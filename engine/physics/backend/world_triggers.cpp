// Trigger pairs after each step: overlaps at the end of the step, plus sweeps of fast movers from
// their pose at the last step, diffed against the last step's pairs.
#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/query_callbacks.h"
#include "engine/physics/backend/trigger_diff.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>
#include <cmath>

namespace cr::phys {

namespace {

TriggerEvent makeEvent(const WorldImpl& w, TriggerEvent::Kind kind, const TriggerPair& p) {
    const ColliderRec* a = w.collider(p.a);
    const ColliderRec* b = w.collider(p.b);
    return TriggerEvent{kind, p.a, p.b, a ? a->userData : 0, b ? b->userData : 0};
}

// A mover slower than this share of its own inscribed radius per step cannot jump over anything
// its two end poses would not touch, so its sweep is skipped.
constexpr float kSweepShare = 0.5f;

// Sweeps collider `c` from `from` to `to` (poses of its frame) and adds the trigger pairs it
// passes through.
void sweepCollider(WorldImpl& w, ColliderRec& c, const btTransform& from, const btTransform& to,
                   const btCollisionObject* self, std::vector<TriggerPair>& out) {
    if (!c.plugged || isMesh(c.shape)) return;
    const btVector3 d = to.getOrigin() - from.getOrigin();
    const float r = inscribedRadius(c.shape);
    const float len = d.length();
    if (len <= kSweepShare * r) return;
    auto* convex = static_cast<btConvexShape*>(c.built.shape.get());
    // Within 0.001 world units of the end, the overlap test of the end pose decides.
    const float maxFraction = 1.0f - 1e-3f / len;
    PassCollector cb(self, !c.trigger, maxFraction, [&](ColliderRec& other) {
        if (triggerContact(c, other)) out.push_back(makePair(c, other));
    });
    w.world->convexSweepTest(convex, from * c.centreLocal(), to * c.centreLocal(), cb);
}

}  // namespace

void WorldImpl::endPairsOf(const ColliderRec& c) {
    auto involves = [&](const TriggerPair& p) { return p.a == c.id || p.b == c.id; };
    for (const auto& p : touching) {
        if (involves(p)) pendingExits.push_back(makeEvent(*this, TriggerEvent::Kind::Exit, p));
    }
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    endContactsOf(c);
}

void WorldImpl::gatherMovers() {
    movers.clear();
    unsortedMovers.clear();
    widestMover = 0.0f;
    auto add = [&](btCollisionObject* o) {
        if (!o || !o->getBroadphaseHandle()) return;
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        const btDbvtVolume& v = proxy->leaf->volume;
        const btScalar lo = v.Mins().x();
        const btScalar width = v.Maxs().x() - lo;
        // A bound that is not a number cannot be sorted; such a mover is met by every trigger,
        // as the broadphase tree would have it.
        if (!std::isfinite(lo) || !std::isfinite(width)) {
            unsortedMovers.push_back({lo, o, proxy});
            return;
        }
        movers.push_back({lo, o, proxy});
        widestMover = std::max(widestMover, width);
    };
    bodies.forEach([&](BodyRec& b) { add(b.rb.get()); });
    for (const BodyRec* b : bodiesWithTriggers) {
        for (const ColliderRec* c : b->colliders) {
            if (c->trigger) add(c->object.get());
        }
    }
    controllers.forEach([&](ControllerRec& r) { add(r.collider->object.get()); });
    std::sort(movers.begin(), movers.end(),
              [](const MoverLeaf& a, const MoverLeaf& b) { return a.minX < b.minX; });
}

void WorldImpl::updateTriggers() {
    // The bounds are those of the poses at the end of the step (refreshAfterStep, and the triggers
    // of bodies followed them).
    if (triggers.empty() && touching.empty()) return;

    // Two static colliders never report (triggerContact), so a static trigger is tested against
    // what moves only: the movers' broadphase leaves, sorted along x, are searched for those whose
    // bounds meet the trigger's. Those are the very candidates Bullet's tree query would hand it
    // (found in another order, which the sort below undoes), but a race has dozens of standing
    // triggers (coins, checkpoints) among some 1,700 standing colliders and a handful of karts,
    // and walking the tree once per trigger cost far more than finding the few karts near it.
    // With very many movers the tree query is the cheaper again.
    gatherMovers();
    const bool direct = movers.size() + unsortedMovers.size() <= kDirectTriggerMovers;

    std::vector<TriggerPair> now;
    for (ColliderRec* trigger : triggers) {
        ColliderRec& t = *trigger;
        btCollisionObject* self = t.object.get();
        TouchCollector cb(self, layers.collisionMask(t.layer), true, [&](ColliderRec& other) {
            if (triggerContact(t, other)) now.push_back(makePair(t, other));
        });
        cb.movingOnly = !t.moving();
        if (!cb.movingOnly || !direct) {
            world->contactTest(self, cb);
            continue;
        }
        // As btCollisionWorld::contactTest: the trigger's bounds fresh from its shape and pose.
        btVector3 lo, hi;
        self->getCollisionShape()->getAabb(self->getWorldTransform(), lo, hi);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        auto test = [&](const MoverLeaf& m) {
            if (!Intersect(m.proxy->leaf->volume, bounds) || !cb.needsCollision(m.proxy)) return;
            world->contactPairTest(self, m.object, cb);
        };
        // A leaf that meets the trigger starts at most the widest mover's width before it (and a
        // little more, so rounding never drops a leaf that touches; the exact test follows).
        const btScalar from = lo.x() - widestMover - btScalar(1e-3) - btFabs(lo.x()) * btScalar(1e-6);
        auto it = std::lower_bound(movers.begin(), movers.end(), from,
                                   [](const MoverLeaf& m, btScalar x) { return m.minX < x; });
        for (; it != movers.end() && it->minX <= hi.x(); ++it) test(*it);
        for (const MoverLeaf& m : unsortedMovers) test(m);
    }
    normalisePairs(now);

    std::vector<TriggerPair> swept;
    if (!triggers.empty()) {
        bodies.forEach([&](BodyRec& b) {
            const btTransform& to = b.rb->getWorldTransform();
            if ((to.getOrigin() - b.sweepFrom.getOrigin()).length2() == 0.0f) return;
            for (auto* c : b.colliders) {
                const btTransform local = toBt(c->pose);
                const btCollisionObject* self = c->object ? c->object.get() : b.rb.get();
                sweepCollider(*this, *c, b.sweepFrom * local, to * local, self, swept);
            }
        });
        controllers.forEach([&](ControllerRec& r) {
            ColliderRec& c = *r.collider;
            sweepCollider(*this, c, r.sweepFrom, toBt(c.pose), c.object.get(), swept);
        });
        normalisePairs(swept);
    }

    const TriggerDiff d = diffTriggerPairs(touching, now, swept);
    using K = TriggerEvent::Kind;
    for (const auto& p : d.exits) events.push_back(makeEvent(*this, K::Exit, p));
    for (const auto& p : d.entries) events.push_back(makeEvent(*this, K::Entry, p));
    for (const auto& p : d.crossings) {
        events.push_back(makeEvent(*this, K::Entry, p));
        events.push_back(makeEvent(*this, K::Exit, p));
    }
    touching = std::move(now);
}

}  // namespace cr::phys
