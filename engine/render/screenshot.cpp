/*
 * Reads RGBA pixels from the default framebuffer, whatever is bound at the time, and puts the
 * binding back afterwards.
 */
#include "engine/render/screenshot.h"

#include "engine/render/gl.h"
#include "engine/render/gl_check.h"

namespace cr {

Image readFramebuffer(int width, int height) {
    // An empty area gives an empty image without touching GL.
    if (width <= 0 || height <= 0) return {};
    Image img(width, height);
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    checkGlErrors("framebuffer read-back");
    // GL returns the bottom row first.
    flipRows(img);
    return img;
}

bool saveScreenshot(const std::string& path, int width, int height) {
    return savePng(path, readFramebuffer(width, height));
}

}  // namespace cr
