/*
 * Owns a depth texture and the depth-only framebuffer around it. A map is filled either by drawing
 * after beginPass(), which leaves the framebuffer bound for the caller, or by copyFrom() from
 * another map; bindTexture() then offers it to shaders for depth comparison. The GL context must
 * be current for all of this, destruction included.
 */
#include "engine/render/shadow_map.h"

#include "engine/render/gl.h"
#include "engine/render/render_error.h"

#include <algorithm>
#include <string>

namespace cr {

ShadowMap::ShadowMap(int size, bool compact) : size_(size), compact_(compact) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexStorage2D(GL_TEXTURE_2D, 1, compact ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size, size);
    // Linear filtering of a compare-mode texture gives 2x2 filtered lookups for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour drawing and reading are both switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when a constructor throws, so both GL objects are released
        // here.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &depth_);
        throw RenderError("shadow map framebuffer incomplete (status " + std::to_string(status) + ")");
    }
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

void ShadowMap::beginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the scissor box and the depth mask; settings left by an earlier pass could
    // keep old depth in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::copyFrom(const ShadowMap& from) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glDisable(GL_SCISSOR_TEST);
    const int n = std::min(size_, from.size_);
    // GL accepts a depth blit just between matching depth formats and with nearest filtering.
    glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::bindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, depth_);
}

}  // namespace cr
