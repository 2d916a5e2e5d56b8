#pragma once
// "<id>_jump": crouch, push off nose up, tuck the legs in the air, level out, reach for the ground
// nose down and land back in the rest pose. Plays once. The tuck comes early: a rival plays this
// clip at a third of its speed for the clip's own length, so it only ever shows the first part.
#include "tools/critters/clip_def.h"
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

ClipDef jumpClip(const CritterDesc& critter, const PartList& parts);

}  // namespace cr::critters
