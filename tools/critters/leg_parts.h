#pragma once
// The four legs: a hip pivot under the body, the upper leg, a knee pivot, the lower leg and the
// paw or hoof, with the sole of every foot on y = 0 in the rest pose.
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

/// Adds the legs of parts::kLegs under "body".
void addLegs(const CritterDesc& critter, PartList& parts);

}  // namespace cr::critters
