#pragma once
// The head pivot and everything on it: skull, snout and nose, eyes, ears, cheeks, antlers, trunk
// and tusks.
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

/// Adds "body/head" and its parts; "body" must already be in the list.
void addHead(const CritterDesc& critter, PartList& parts);

}  // namespace cr::critters
