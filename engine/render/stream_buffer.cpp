#include "engine/render/stream_buffer.h"

namespace cr {

void streamBufferData(GLenum target, std::size_t bytes, const void* data) {
    const auto size = static_cast<GLsizeiptr>(bytes);
    // New storage first (drivers hand a buffer the old frame no longer holds), then the data:
    // the same call with the data given at once lets a driver write into the old storage, after
    // waiting for every frame that reads it.
    glBufferData(target, size, nullptr, GL_STREAM_DRAW);
    if (size > 0 && data) glBufferSubData(target, 0, size, data);
}

}  // namespace cr
