/*
 * Gives the layer mask codec its lookups between layer names and numbers, then enters the physics
 * components in the one shared type registry.
 */
#include "engine/physics/register_physics.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/assets/field_codecs.h"
#include "engine/assets/layer_mask.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheeled_vehicle.h"

namespace cr {

// The two lookups capture nothing and ask physicsLayers() at each call, so names follow the table
// as it is then.
void registerPhysicsTypes() {
    registerTriangleMeshAssets();
    // Layer masks in scene files are written by the names of this table.
    setLayerNames({[](std::string_view name) { return physicsLayers().layerOf(name); },
                   [](int layer) { return physicsLayers().name(layer); }});
    auto& r = TypeRegistry::instance();
    Rigidbody::describe(r);
    // Described ahead of the shapes because they build on it: SphereCollider names Collider as its
    // base.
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
