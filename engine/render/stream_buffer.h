#pragma once
// Filling a buffer that is written anew every frame (instances, sprites, particles, lines, the
// GUI's vertices).
//
// The buffer is handed fresh storage before the data goes in. Writing into storage that a frame
// still being drawn reads makes the driver wait for that frame: a software rasteriser then
// finishes the whole scene drawn so far before the write, and the game's thread and its drawing
// threads take turns instead of working side by side.
#include "engine/render/gl.h"

#include <cstddef>

namespace cr {

/// Uploads `bytes` bytes from `data` into the buffer bound to `target` (GL_ARRAY_BUFFER,
/// GL_ELEMENT_ARRAY_BUFFER), in fresh storage.
void streamBufferData(GLenum target, std::size_t bytes, const void* data);

}  // namespace cr
