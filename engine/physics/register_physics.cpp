#include "engine/physics/register_physics.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/assets/field_codecs.h"
#include "engine/assets/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheeled_vehicle.h"

namespace cr {

void registerPhysicsTypes() {
    registerTriangleMeshAssets();
    // Layer masks in scene files are written by the names of this table.
    setLayerNames({[](std::string_view name) { return physicsLayers().layerOf(name); },
                   [](int layer) { return physicsLayers().name(layer); }});
    auto& r = TypeRegistry::instance();
    r.component<Rigidbody>("Rigidbody")
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("freezePositionX", &Rigidbody::frozen<FreezePositionX>, &Rigidbody::setFrozen<FreezePositionX>)
        .property("freezePositionY", &Rigidbody::frozen<FreezePositionY>, &Rigidbody::setFrozen<FreezePositionY>)
        .property("freezePositionZ", &Rigidbody::frozen<FreezePositionZ>, &Rigidbody::setFrozen<FreezePositionZ>)
        .property("freezeRotationX", &Rigidbody::frozen<FreezeRotationX>, &Rigidbody::setFrozen<FreezeRotationX>)
        .property("freezeRotationY", &Rigidbody::frozen<FreezeRotationY>, &Rigidbody::setFrozen<FreezeRotationY>)
        .property("freezeRotationZ", &Rigidbody::frozen<FreezeRotationZ>, &Rigidbody::setFrozen<FreezeRotationZ>)
        .property("continuous", &Rigidbody::continuous, &Rigidbody::setContinuous)
        .op("sleep", &Rigidbody::sleep)
        .op("wakeUp", &Rigidbody::wakeUp);

    r.component<Collider>("Collider")
        .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("center", &Collider::center, &Collider::setCenter);
    r.component<BoxCollider>("BoxCollider").base<Collider>().property("size", &BoxCollider::size, &BoxCollider::setSize);
    r.component<SphereCollider>("SphereCollider")
        .base<Collider>()
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    r.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    r.component<MeshCollider>("MeshCollider")
        .base<Collider>()
        .property("mesh", &MeshCollider::meshAsset, &MeshCollider::setMeshAsset);
    r.component<CharacterController>("CharacterController")
        .base<Collider>()
        .property("radius", &CharacterController::radius, &CharacterController::setRadius)
        .property("height", &CharacterController::height, &CharacterController::setHeight)
        .property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset)
        .property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::setSlopeLimit)
        .property("skinWidth", &CharacterController::skinWidth, &CharacterController::setSkinWidth)
        .property("minMoveDistance", &CharacterController::minMoveDistance, &CharacterController::setMinMoveDistance);
    Wheel::describe(r);
    WheeledVehicle::describe(r);
}

}  // namespace cr
