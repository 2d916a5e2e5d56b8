#pragma once
// How low the legs reach in a pose, worked out from the parts' shapes, so a clip can lift the body
// just enough that no paw or hoof sinks into the ground however the body rocks and the legs swing.
#include "tools/critters/part_list.h"
#include "tools/critters/rig_pose.h"

namespace cr::critters {

/// Lowest point (world units above the ground) of any leg part in `pose`.
float lowestLegPoint(const PartList& parts, const RigPose& pose);

/// Raises the body of `pose` by however far its lowest leg point is below the ground.
void keepFeetOnOrAboveGround(const PartList& parts, RigPose& pose);

}  // namespace cr::critters
