#pragma once
// The effects demo's pictures, drawn pixel by pixel: a jumping critter (ground and air), a power-up
// star (idle and powered), a critter that tumbles at game over (at rest and tumbling), a laser
// shot and its blaster, a spinning coin, an explosion, and the screen's ground strip and sky
// backdrop. Pure functions of nothing: the same pictures on every build.
#include "tools/sprites/sheet.h"

#include <vector>

namespace cr::sprites {

SheetArt heroSheet();
SheetArt powerUpSheet();
SheetArt gameOverSheet();
SheetArt laserSheet();
SheetArt blasterSheet();
SheetArt coinSheet();
SheetArt explosionSheet();
SheetArt groundSheet();
SheetArt backdropSheet();

/// Every sheet above, in that order.
std::vector<SheetArt> demoSheets();

}  // namespace cr::sprites
