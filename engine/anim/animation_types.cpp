/*
 * Registers the asset loaders, then has both animation components describe themselves to the
 * shared type registry.
 */
#include "engine/anim/animation_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator_component.h"
#include "engine/core/reflect.h"

namespace cr {

void registerAnimationTypes() {
    registerAnimationAssets();
    auto& types = TypeRegistry::instance();
    Animation::describe(types);
    Animator::describe(types);
}

}  // namespace cr
