#pragma once
// The track's editor drawing on the debug lines: segments and spheres, drawn only while the debug
// view is on.
#include "engine/math/math.h"

namespace cr {
class World;
}

namespace vehicles {

void drawLine(cr::World& world, const cr::Vec3& from, const cr::Vec3& to, const cr::Colour& colour);
/// Three rings and a few meridians: what reads as a ball in line drawing.
void drawSolidSphere(cr::World& world, const cr::Vec3& centre, float radius, const cr::Colour& colour);

}  // namespace vehicles
