#include "engine/anim/animation_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator_component.h"
#include "engine/assets/field_codecs.h"

namespace cr {

void registerAnimationTypes() {
    registerAnimationAssets();
    auto& types = TypeRegistry::instance();
    types.component<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        // For UI events and messages: the fade is the default one.
        .op("play", static_cast<void (Animation::*)(const std::string&)>(&Animation::play))
        .op("crossFade", &Animation::crossFadeMessage)
        .op("stop", &Animation::stopMessage);
    types.component<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .op("setTrigger", &Animator::setTrigger)
        .op("resetTrigger", &Animator::resetTrigger)
        .op("play", &Animator::playMessage);
}

}  // namespace cr
