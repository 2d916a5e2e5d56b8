#pragma once
// The tail: a pivot at its root turned up or down by the description's angle, and a shape that runs back
// (-Z) from it: a bushy brush, a thin curling cat's tail, a horse's tuft, a pompom, a stub or a
// rope with a tassel.
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

namespace cr::critters {

/// Adds "body/tail" and its parts under "body".
void addTail(const CritterDesc& critter, PartList& parts);

}  // namespace cr::critters
