#pragma once
// "<id>_idle": standing and breathing. The body rises and settles twice, the head looks left and
// right once and nods, the tail wags slowly, each ear flicks once, a trunk sways. Loops.
#include "tools/critters/clip_def.h"
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

ClipDef idleClip(const CritterDesc& critter, const PartList& parts);

}  // namespace cr::critters
