#pragma once
// Writes a canvas as a PNG file. The tool has its own writer so it needs no part of the renderer
// (in a cross build it is built alone, for the build machine).
#include "tools/sprites/canvas.h"

#include <string>

namespace cr::sprites {

/// False (and logs why) when the file cannot be written.
bool writePng(const std::string& path, const Canvas& canvas);

}  // namespace cr::sprites
