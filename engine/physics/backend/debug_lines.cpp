// Collider outlines for a debug renderer. Bullet draws each shape; we pick the colour.
#include "engine/physics/backend/debug_lines.h"

#include "engine/physics/backend/physics_world.h"
#include "engine/physics/backend/world_impl.h"

namespace cr::phys {

namespace {

// Appends to the caller's vector, which must outlive it. Lines take the colour set last through
// setColour(); the one Bullet passes is dropped.
class LineCollector : public btIDebugDraw {
public:
    explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
    void setColour(const glm::vec4& c) { colour_ = c; }
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        out_.push_back(DebugLine{toGlm(from), toGlm(to), colour_});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    std::vector<DebugLine>& out_;
    glm::vec4 colour_{1.0f};
    int mode_ = DBG_DrawWireframe;
};

glm::vec4 colourOf(const ColliderRec& c) {
    // Tested before the kind, so a trigger shows as one whatever it belongs to.
    if (c.trigger) return kDebugTrigger;
    switch (c.kind) {
    case ColliderKind::Static: return kDebugStatic;
    case ColliderKind::Controller: return kDebugController;
    case ColliderKind::Attached: break;
    }
    // Only attached colliders get past the switch, so the body is expected to be set here.
    if (c.body->kinematic) return kDebugKinematic;
    return c.body->rb->getActivationState() == ISLAND_SLEEPING ? kDebugSleeping : kDebugDynamic;
}

}  // namespace

std::vector<DebugLine> PhysicsWorld::debugLines() const {
    auto& w = *impl_;
    std::vector<DebugLine> lines;
    LineCollector drawer(lines);
    // The collector lives on this stack frame, so the earlier drawer must be back in place before
    // returning, or the world would keep a dangling pointer.
    btIDebugDraw* previous = w.world->getDebugDrawer();
    w.world->setDebugDrawer(&drawer);
    w.colliders.forEach([&](const ColliderRec& c) {
        if (!c.plugged) return;
        drawer.setColour(colourOf(c));
        // The shape is drawn around its own centre, hence centreLocal() on top of the collider's
        // pose.
        w.world->debugDrawObject(w.colliderWorld(c) * c.centreLocal(), c.built.shape.get(),
                                 btVector3(1, 1, 1));
    });
    w.world->setDebugDrawer(previous);
    return lines;
}

}  // namespace cr::phys
