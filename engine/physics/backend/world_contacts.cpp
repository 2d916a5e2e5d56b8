// Contact pairs after each step, read from Bullet's contact manifolds and diffed against the last
// step's pairs. A manifold keeps its points until the surfaces part by Bullet's breaking threshold,
// which gives the pair its hysteresis: it enters when the surfaces meet and stays while they rest,
// roll or slide on each other.
#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/physics_world.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>

namespace cr::phys {

namespace {

bool pairBefore(const ContactPair& p, const ContactPair& q) {
    return p.a < q.a || (p.a == q.a && p.b < q.b);
}

bool samePair(const ContactPair& p, const ContactPair& q) { return p.a == q.a && p.b == q.b; }

ContactEvent makeEvent(const WorldImpl& w, ContactEvent::Kind kind, const ContactPair& p) {
    const ColliderRec* a = w.collider(p.a);
    const ColliderRec* b = w.collider(p.b);
    return ContactEvent{kind, p.a, p.b, a ? a->userData : 0, b ? b->userData : 0, p.point, p.normal};
}

}  // namespace

void WorldImpl::endContactsOf(const ColliderRec& c) {
    if (contacts.empty()) return;
    auto involves = [&](const ContactPair& p) { return p.a == c.id || p.b == c.id; };
    for (const auto& p : contacts) {
        if (involves(p)) pendingContactExits.push_back(makeEvent(*this, ContactEvent::Kind::Exit, p));
    }
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(), involves), contacts.end());
}

void WorldImpl::updateContacts() {
    std::vector<ContactPair> now;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        int deepest = 0;
        for (int k = 1; k < points; ++k) {
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        }
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        // A compound body's manifolds are per child; the point's index names the child.
        ColliderRec* a = colliderOfObject(m->getBody0(), cp.m_index0);
        ColliderRec* b = colliderOfObject(m->getBody1(), cp.m_index1);
        if (!a || !b || a == b || a->trigger || b->trigger) continue;
        ContactPair p;
        p.point = toGlm((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
        p.normal = toGlm(cp.m_normalWorldOnB);  // out of body 1 toward body 0
        p.distance = cp.getDistance();
        if (a->id < b->id) {
            p.a = a->id;
            p.b = b->id;
        } else {
            p.a = b->id;
            p.b = a->id;
            p.normal = -p.normal;
        }
        now.push_back(p);
    }
    if (now.empty() && contacts.empty()) return;
    std::sort(now.begin(), now.end(), pairBefore);
    // Two manifolds of one collider pair (rare: a shape against a mesh's parts) are one touch,
    // reported at the deeper point.
    std::vector<ContactPair> merged;
    merged.reserve(now.size());
    for (const auto& p : now) {
        if (!merged.empty() && samePair(merged.back(), p)) {
            if (p.distance < merged.back().distance) merged.back() = p;
        } else {
            merged.push_back(p);
        }
    }

    std::vector<ContactPair> touching;
    touching.reserve(merged.size());
    std::vector<ContactEvent> entries;
    auto old = contacts.begin();
    for (const auto& p : merged) {
        while (old != contacts.end() && pairBefore(*old, p)) {
            contactEvents.push_back(makeEvent(*this, ContactEvent::Kind::Exit, *old));
            ++old;
        }
        const bool was = old != contacts.end() && samePair(*old, p);
        if (was) ++old;
        if (was || p.distance <= kContactTouchDistance) {
            touching.push_back(p);
            if (!was) entries.push_back(makeEvent(*this, ContactEvent::Kind::Entry, p));
        }
    }
    for (; old != contacts.end(); ++old) contactEvents.push_back(makeEvent(*this, ContactEvent::Kind::Exit, *old));
    contactEvents.insert(contactEvents.end(), entries.begin(), entries.end());
    contacts = std::move(touching);
}

}  // namespace cr::phys
