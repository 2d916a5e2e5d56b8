#pragma once
// A rigid body: physics moves its object. The body's origin (and centre of mass) is the object's
// world position; every enabled collider on the object or on a child object below it (down to the
// next body) is part of it, at its offset. Kinematic bodies are moved by hand: they follow their
// transforms and push dynamic bodies, which never push them back.
//
// The body is in the simulation while its object is live and active in the hierarchy; tuning set
// meanwhile is kept and used when it joins again. Motion calls on a body out of the simulation do
// nothing and read back zero.
//
// Components that place the object themselves (a navigation agent that is on) hold the body
// kinematic meanwhile, whatever its own switch says, and physics takes it back when the last hold
// is released. Root motion of an animator on the object moves the object's transform, and the
// next physics step places the body there like any hand move.
#include "engine/anim/root_motion_receiver.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/backend/types.h"

#include <cstdint>
#include <vector>

namespace cr {

class TypeRegistry;

class Collider;
class PhysicsSystem;
struct PhysicsMirror;

using phys::ForceMode;
/// Freeze bits (FreezePositionX ... FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll).
using phys::Freeze;
using enum phys::Freeze;

class Rigidbody final : public Component, public RootMotionReceiver {
public:
    static void describe(TypeRegistry& registry);

    ~Rigidbody() override;

    // --- tuning (fields in scene files) --------------------------------------------------------
    /// Kilograms; values below 1e-6 are raised to it.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    bool useGravity() const { return useGravity_; }
    /// Switching gravity off leaves the body's velocity as it is; it simply stops accelerating.
    void setUseGravity(bool on);
    /// The file's switch. A kinematic body stops at once and is moved by hand only.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    /// 1/second: each step the velocity is multiplied by 1 / (1 + drag × step).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    /// 1/second: the same for the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    /// Freeze bits: position along and rotation about the world axes the body may not use.
    std::uint32_t freeze() const { return freeze_; }
    void setFreeze(std::uint32_t bits);
    template <std::uint32_t Bit> bool frozen() const { return (freeze_ & Bit) != 0; }
    template <std::uint32_t Bit> void setFrozen(bool on) { setFreeze(on ? (freeze_ | Bit) : (freeze_ & ~Bit)); }
    /// Continuous collision against solid colliders, for small fast bodies.
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    // --- motion --------------------------------------------------------------------------------
    /// World units/second.
    Vec3 velocity() const;
    /// World units/second; ignored by kinematic bodies. Wakes the body.
    void setVelocity(const Vec3& v);
    /// Degrees/second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& degreesPerSecond);
    /// Force: newtons over the next step (dv = F / m × step). Acceleration: world units/s² over
    /// the next step, mass ignored. Impulse: newton-seconds at once (dv = I / m). VelocityChange:
    /// world units/second at once, mass ignored. Ignored by kinematic bodies; wakes the body.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Stops the body and lets it rest until something touches or moves it.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    /// Places the body at `position` (world units) at the next physics step as a move: a kinematic
    /// body pushes what is in the way and triggers on the way report. The transform follows after
    /// that step. A later hand move of the transform before the step loses to it.
    void movePosition(const Vec3& position);
    /// The same for the rotation (world).
    void moveRotation(const Quat& rotation);
    /// The next placement of this body from its transform is a teleport (nothing on the way is
    /// swept); for warps and respawns. Re-parenting and jumps over the system's teleport distance
    /// are teleports without asking.
    void markTeleport() { teleportNext_ = true; }

    /// The body's pose in the simulation (world units); the transform's while out of it.
    Vec3 position() const;
    Quat rotation() const;

    /// Kinematic now: by its own switch, or because something holds it so.
    bool isKinematicNow() const { return kinematic_ || holds_ > 0; }
    /// Something holds the body kinematic (a navigation agent that is on, on the object).
    bool isHeldKinematic() const { return holds_ > 0; }
    /// Makes the body kinematic until released, whatever its own switch says; for components that
    /// place the object themselves (a navigation agent does while it is on). Holds count, so two
    /// holders need two releases.
    void holdKinematic();
    void releaseKinematic();

    /// Root motion: moves the transform by `worldDelta` (world units, world axes) and turns it by
    /// `rotationDelta` about its own axes; the body follows at the next step.
    void applyRootMotion(const Vec3& worldDelta, const Quat& rotationDelta) override;

    /// In the physics world now.
    bool isSimulated() const { return static_cast<bool>(id_); }
    /// Its id in the physics world (none while out of it).
    phys::BodyId bodyId() const { return id_; }
    /// Colliders that are part of the body now.
    const std::vector<Collider*>& colliders() const { return attached_; }

protected:
    void onLiveStateChanged() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* findSystem() const;
    void applyKinematic();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t freeze_ = FreezeNone;
    bool continuous_ = false;
    int holds_ = 0;

    // Kept by the system while the body is in the simulation.
    PhysicsSystem* system_ = nullptr;
    phys::BodyId id_;
    std::size_t slot_ = 0;
    PhysicsMirror* mirror_ = nullptr;
    std::vector<Collider*> attached_;
    std::uint64_t seenVersion_ = 0;
    const void* seenParent_ = nullptr;
    bool kinematicInWorld_ = false;
    bool teleportNext_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool movedByCall_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace cr
