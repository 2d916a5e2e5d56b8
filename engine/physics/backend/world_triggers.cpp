// Trigger pairs after each step: overlaps at the end of the step, plus sweeps of fast movers from
// their pose at the last step, diffed against the last step's pairs.
#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/query_callbacks.h"
#include "engine/physics/backend/trigger_diff.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>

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

void WorldImpl::updateTriggers() {
    // The bounds are those of the poses at the end of the step (refreshAfterStep, and the triggers
    // of bodies followed them).
    if (triggerCount == 0 && touching.empty()) return;

    std::vector<TriggerPair> now;
    colliders.forEach([&](ColliderRec& t) {
        if (!t.plugged || !t.trigger) return;
        TouchCollector cb(t.object.get(), layers.collisionMask(t.layer), true,
                          [&](ColliderRec& other) {
                              if (triggerContact(t, other)) now.push_back(makePair(t, other));
                          });
        // Two static colliders never report (triggerContact), so a static trigger skips them.
        cb.movingOnly = !t.moving();
        world->contactTest(t.object.get(), cb);
    });
    normalisePairs(now);

    std::vector<TriggerPair> swept;
    if (triggerCount > 0) {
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
