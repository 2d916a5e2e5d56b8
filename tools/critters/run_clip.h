#pragma once
// "<id>_run": one stride. Each leg swings from furthest back (at its phase) to furthest forward
// and folds its knee on the way forward; the body bobs once (a gallop or bound) or twice (a trot)
// and rocks; the tail lifts and sways; the ears lie back. Loops.
#include "tools/critters/clip_def.h"
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

ClipDef runClip(const CritterDesc& critter, const PartList& parts);

}  // namespace cr::critters
