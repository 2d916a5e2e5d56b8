#pragma once
// A roster animal's compound model from its description: body, neck, head, legs and tail.
#include "tools/critters/critter_desc.h"
#include "tools/critters/part_list.h"

#include <string>

namespace cr::critters {

/// Every part of the animal in its rest pose (parents first).
PartList buildCritterParts(const CritterDesc& critter);

/// The model file text for `critter` (docs/model-files.md).
std::string critterModelText(const CritterDesc& critter, const PartList& parts);

}  // namespace cr::critters
