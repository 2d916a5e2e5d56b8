#pragma once
// A walking capsule moved by hand: move(delta) sweeps it through the world, slides it along walls,
// climbs steps up to its step offset and refuses slopes steeper than its slope limit, then puts
// its object where it ended. It applies no gravity of its own (the caller adds the fall to the
// delta). The capsule stays upright whatever the object's rotation. It is a collider: rays hit it
// and it sets off triggers; dynamic bodies bump into it but do not push it. It never belongs to a
// Rigidbody, even under one.
#include "engine/physics/collider.h"

#include <cstdint>

namespace cr {

class TypeRegistry;

using phys::CollisionFlags;
using enum phys::CollisionFlags;

class CharacterController final : public Collider {
public:
    static void describe(TypeRegistry& registry);

    CharacterController();

    // --- tuning (fields in scene files) --------------------------------------------------------
    /// World units, before scale (the larger horizontal scale axis applies).
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Full height including the caps (world units, before the vertical scale); raised to
    /// 2 × radius.
    float height() const { return height_; }
    void setHeight(float h);
    // center (world units, before scale) is the Collider's: the capsule's middle relative to the
    // object's position, in world axes since the capsule does not turn.
    /// Highest step climbed without a jump (world units).
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float h);
    /// Steepest walkable slope (degrees from horizontal).
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    /// Gap kept between the capsule and what it touches (world units).
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w);
    /// Moves shorter than this are skipped (world units).
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float d);

    // --- moving --------------------------------------------------------------------------------
    /// Moves by `delta` (world units, world axes) with collision and writes the new position to
    /// the transform. Returns the CollisionFlags bits (CollidedSides, CollidedAbove, CollidedBelow)
    /// of what it touched. Out of the physics world (switched off, inactive) it does nothing and
    /// returns CollidedNone.
    std::uint32_t move(const Vec3& delta);
    /// The last move touched something below.
    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    std::uint32_t collisionFlags() const { return flags_; }
    /// What the last move achieved divided by the frame time it ran in (world units/second);
    /// zero before the first move.
    Vec3 velocity() const { return velocity_; }

    CharacterController* asController() override { return this; }

protected:
    phys::Shape makeShape(const Vec3& scale) const override;

private:
    friend class PhysicsSystem;
    phys::ControllerDesc describe(const Vec3& position, const Vec3& scale) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    float minMoveDistance_ = 0.001f;
    std::uint32_t flags_ = CollidedNone;
    Vec3 velocity_{0};
    bool warnedOut_ = false;
};

}  // namespace cr
