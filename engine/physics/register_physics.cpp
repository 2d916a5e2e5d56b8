#include "engine/physics/register_physics.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheeled_vehicle.h"

namespace cr {

void registerPhysicsTypes() {
    registerTriangleMeshAssets();
    auto& r = TypeRegistry::instance();
    Rigidbody::describe(r);
    Collider::describe(r);
    BoxCollider::describe(r);
    SphereCollider::describe(r);
    CapsuleCollider::describe(r);
    MeshCollider::describe(r);
    CharacterController::describe(r);
    Wheel::describe(r);
    WheeledVehicle::describe(r);
}

}  // namespace cr
