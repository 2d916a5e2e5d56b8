/*
 * Drains the GL error queue after a pass and logs each pass and code pair once per process. With
 * NDEBUG defined the function returns 0 without calling GL.
 */
#include "engine/render/gl_check.h"

#include "engine/render/gl.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <utility>

namespace cr {

std::string glErrorName(unsigned int error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
    }
}

int checkGlErrors(const char* pass) {
#ifdef NDEBUG
    (void)pass;
    return 0;
#else
    static std::mutex mutex;
    static std::set<std::pair<std::string, unsigned int>> reported;
    int count = 0;
    // A lost context keeps returning errors; the bound keeps this loop finite.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && count < 32; e = glGetError()) {
        ++count;
        // The static set is shared by all callers, hence the lock. It stores the pass as a string,
        // so equal names match by text, and a repeated error still counts in the result without
        // being logged.
        std::lock_guard lock(mutex);
        if (reported.insert({pass, e}).second)
            spdlog::error("GL error 0x{:04X} ({}) after {}", e, glErrorName(e), pass);
    }
    return count;
#endif
}

}  // namespace cr
