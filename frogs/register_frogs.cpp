/*
 * Registers the frog components in one call, starting with the kit they build on.
 */
#include "frogs/register_frogs.h"

#include "engine/core/reflect.h"
#include "frogs/frog_camera_script.h"
#include "frogs/frog_character.h"
#include "frogs/frog_character2.h"
#include "frogs/frog_user_controller.h"
#include "frogs/frog_user_controller2.h"
#include "frogs/frog_user_controller3.h"
#include "kits/frog/register_frog_kit.h"

namespace frogs {

void registerFrogTypes() {
    // Has to come first: FrogCharacter2 names the kit's PhysicalFrogBody as its base when it is
    // described.
    frogkit::registerFrogKitTypes();
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    FrogCharacter::describe(registry);
    FrogCharacter2::describe(registry);
    FrogUserController::describe(registry);
    FrogUserController2::describe(registry);
    FrogUserController3::describe(registry);
    FrogCameraScript::describe(registry);
}

}  // namespace frogs
