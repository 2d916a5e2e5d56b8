#include "app/register_types.h"

#include "engine/anim/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"

namespace cr {

void registerAllTypes() {
    registerCoreTypes();
    registerAudioTypes();
    registerPhysicsTypes();
    registerNavigationTypes();
    registerAnimationTypes();
    registerRenderTypes();
}

}  // namespace cr
