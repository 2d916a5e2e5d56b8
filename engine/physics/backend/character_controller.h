#pragma once
// A walking capsule moved by hand: each move sweeps the capsule through the world and slides it
// along what it meets. It climbs steps up to its step offset, does not walk up slopes steeper than
// its slope limit, and applies no gravity of its own (the caller adds a fall to the delta).
// Dynamic bodies collide with it but do not push it. It is a collider: rays hit it and it sets off
// triggers like any moving collider.
#include "engine/physics/backend/types.h"

#include <cstdint>

namespace cr::phys {

struct WorldImpl;
struct ColliderRec;

class CharacterController {
public:
    /// Made by PhysicsWorld::createController.
    CharacterController(WorldImpl& world, ColliderRec& collider, const ControllerDesc& desc);
    ~CharacterController();
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    /// Moves by `delta` (world units): up and step lift first, then along the ground with
    /// collide-and-slide, then down (undoing the lift and taking the fall). Returns the
    /// CollisionFlags bits of what the move touched.
    std::uint32_t move(const glm::vec3& delta);

    /// The last move touched something below.
    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    std::uint32_t collisionFlags() const { return flags_; }
    /// What the last move achieved (world units).
    glm::vec3 lastMove() const { return lastMove_; }

    /// The controller's origin (world units).
    glm::vec3 position() const;
    /// Places it by hand, without collision.
    void setPosition(const glm::vec3& position, Placement placement = Placement::Move);

    ColliderId collider() const;
    bool enabled() const;
    /// A disabled controller neither moves nor collides; disabling ends its trigger pairs.
    void setEnabled(bool enabled);

    float radius() const { return radius_; }
    float height() const { return height_; }
    glm::vec3 centre() const { return centre_; }
    /// World units; height includes the caps.
    void setCapsule(float radius, float height, const glm::vec3& centre);
    float stepOffset() const { return stepOffset_; }
    /// World units.
    void setStepOffset(float stepOffset) { stepOffset_ = stepOffset < 0 ? 0 : stepOffset; }
    float slopeLimit() const { return slopeLimit_; }
    /// Degrees from horizontal.
    void setSlopeLimit(float degrees);
    float skinWidth() const { return skinWidth_; }
    /// World units.
    void setSkinWidth(float skin) { skinWidth_ = skin < 1e-4f ? 1e-4f : skin; }

private:
    struct Sweep;
    struct Attempt;
    Sweep sweep(const glm::vec3& centre, const glm::vec3& delta) const;
    Attempt attempt(const glm::vec3& startCentre, const glm::vec3& delta, float lift) const;
    glm::vec3 slide(glm::vec3 centre, const glm::vec3& horizontal, std::uint32_t& flags) const;
    glm::vec3 depenetrate(glm::vec3 centre) const;
    glm::vec3 supportNormal(const Sweep& s) const;
    void place(const glm::vec3& origin);

    WorldImpl& world_;
    ColliderRec& collider_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    glm::vec3 centre_{0.0f};
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float cosSlopeLimit_ = 0.7071f;
    float skinWidth_ = 0.02f;
    float minMove_ = 0.001f;
    std::uint32_t flags_ = CollidedNone;
    glm::vec3 lastMove_{0.0f};
};

}  // namespace cr::phys
