#pragma once
// The base of every collider: a shape on a scene object that bodies bump into, rays hit and
// triggers sense. It belongs to the nearest Rigidbody on its object or above it (moving with that
// body at its offset, the object's scale applied to its shape); with none it is static, placed
// where its transform is. Its layer is its object's layer.
//
// It takes part while it is enabled on an active object of a live world. Leaving (switched off,
// deactivated, destroyed, or its body gone) ends the trigger pairs it was in at once: the running
// behaviours on the other side (and on its own side, if they still run) get onTriggerExit before
// the call that removed it returns.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/backend/types.h"

#include <cstdint>

namespace cr {

class TypeRegistry;

class CharacterController;
class PhysicsSystem;
struct PhysicsMirror;
class Rigidbody;

class Collider : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    ~Collider() override;

    /// A trigger reports entries and exits instead of stopping what passes through.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    /// Centre of the shape in the object's own axes (world units, before scale).
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c);
    /// The object's layer (0..31).
    int layer() const;

    /// The body this collider is part of now; null for a static collider or one out of the world.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// In the physics world now.
    bool isSimulated() const { return static_cast<bool>(id_); }
    /// Its id in the physics world (none while out of it).
    phys::ColliderId colliderId() const { return id_; }

    /// The character controller this is, or null.
    virtual CharacterController* asController() { return nullptr; }

protected:
    Collider() = default;
    void onEnable() final;
    void onDisable() final;

    /// The shape for an object of world scale `scale`.
    virtual phys::Shape makeShape(const Vec3& scale) const = 0;
    /// Static even under a body (triangle meshes cannot move).
    virtual bool staticOnly() const { return false; }
    /// The shape's tuning changed: the physics world gets the new shape.
    void shapeChanged();
    PhysicsSystem* findSystem() const;

    Vec3 center_{0};

private:
    friend class PhysicsSystem;
    friend class CharacterController;
    bool trigger_ = false;

    // Kept by the system while the collider is in the physics world.
    PhysicsSystem* system_ = nullptr;
    phys::ColliderId id_;
    phys::ControllerId controllerId_;
    Rigidbody* body_ = nullptr;
    std::size_t slot_ = 0;
    PhysicsMirror* mirror_ = nullptr;
    std::uint64_t seenVersion_ = 0;
    const void* seenParent_ = nullptr;
    Vec3 seenScale_{1};
    int seenLayer_ = 0;
    phys::Pose offset_;
    bool teleportNext_ = false;
    bool warnedStatic_ = false;
};

}  // namespace cr
