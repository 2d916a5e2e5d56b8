#pragma once
// The player's animal as the race's content behaviours find it at run time: the race controller's
// Animals[ind] (which animal that is, is only known once the controller has read the stored
// choice).
#include "engine/core/scene_object.h"

namespace race {

class PlayerAnimatorC;

/// None when there is no live race controller or its roster has no such animal.
cr::SceneObject* playerAnimal();
/// The player control on that animal, or null.
PlayerAnimatorC* playerControl();

}  // namespace race
