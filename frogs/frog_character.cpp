/*
 * Connects a frog's limbs and input to its animator. onStart() finds the animator that Jump() and
 * Move() then use without checking, so the object needs one and neither may be called earlier with
 * effect on the animator. onFrame() refreshes isGrounded, and Jump() relies on that latest result
 * rather than casting rays itself.
 */
#include "frogs/frog_character.h"

#include "engine/anim/animator_component.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace frogs {

using namespace cr;

void FrogCharacter::describe(TypeRegistry& registry) {
    registry.component<FrogCharacter>("FrogCharacter")
        .privateField("frogAnimator", &FrogCharacter::frogAnimator)
        .field("leftFoot", &FrogCharacter::leftFoot)
        .field("rightFoot", &FrogCharacter::rightFoot)
        .field("leftHand", &FrogCharacter::leftHand)
        .field("rightHand", &FrogCharacter::rightHand)
        .field("groundCheckDistance", &FrogCharacter::groundCheckDistance)
        .field("isGrounded", &FrogCharacter::isGrounded)
        .op("Jump", &FrogCharacter::Jump);
}

void FrogCharacter::onStart() { frogAnimator = Ref<Animator>(object().getComponent<Animator>()); }

void FrogCharacter::onFrame() {
    // Cleared first, so a frog with no limb over ground ends the frame as airborne.
    isGrounded = false;
    for (const Ref<SceneObject>* limb : {&leftFoot, &rightFoot, &leftHand, &rightHand}) {
        // Each ray starts at the limb point itself, so with the default length ground 0.1 units
        // below counts and ground 0.2 below does not.
        if (Physics::raycast(world(), (*limb)->transform().position(), -kUp, groundCheckDistance)) {
            isGrounded = true;
            return;
        }
    }
}

void FrogCharacter::Jump() {
    if (isGrounded) frogAnimator->setTrigger("Jump");
}

void FrogCharacter::Move(float v, float h) {
    frogAnimator->setFloat("Forward", v);
    frogAnimator->setFloat("Turn", h);
}

}  // namespace frogs
