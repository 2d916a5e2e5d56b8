#pragma once
// The body pivot and what hangs on it directly: torso, belly, chest, hump, stripes, neck, mane.
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

/// Adds "body" (the root pivot at the torso centre) and its torso parts.
void addBody(const CritterDesc& critter, PartList& parts);
/// Adds the neck and mane under "body" when the critter has a neck.
void addNeck(const CritterDesc& critter, PartList& parts);

}  // namespace cr::critters
