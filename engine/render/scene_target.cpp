/*
 * Builds an offscreen framebuffer for the 3D view and copies its colour to a destination
 * framebuffer on request. The constructor tries a multisampled build first, cleans up if that
 * fails and tries again without samples, so a constructed object has a complete framebuffer. With
 * samples there is a second, single-sample framebuffer, and a nonzero resolveFbo_ is what makes
 * the copy go through it. The object owns its GL names, so construction, copying and destruction
 * need the GL context current.
 */
#include "engine/render/scene_target.h"

#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/render_error.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace cr {

namespace {
bool complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
}  // namespace

SceneTarget::SceneTarget(glm::ivec2 size, int samples) : size_(glm::max(size, glm::ivec2(1))), requested_(samples) {
    // Errors left by earlier passes (logged there in debug builds) must not read as this one's.
    checkGlErrors("before the 3D view's framebuffer");
    // The bound ends the loop even if glGetError keeps reporting errors, as it may on a lost
    // context.
    for (int n = 0; n < 32 && glGetError() != GL_NO_ERROR; ++n) {
    }
    // Starts at 0 so that a failed query leaves multisampling off.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the driver's maximum is 4 gives 4; a negative request becomes 0.
    int want = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (want > 0 && !build(want)) {
        spdlog::warn("{}x multisampling is not available for the 3D view; drawing without it", want);
        // build() leaves its names in the members when it fails, and the next build() would
        // overwrite them, so they are deleted first.
        release();
        want = 0;
    }
    // Reached both when no samples were wanted and after the multisampled attempt failed.
    if (want == 0 && !build(0)) {
        // A constructor that throws never gets its destructor run, so the names must be freed
        // here.
        release();
        throw RenderError("the 3D view's framebuffer (" + std::to_string(size_.x) + "x" + std::to_string(size_.y) +
                          ") is incomplete");
    }
    if (samples > 0 && want < samples && want > 0)
        spdlog::info("multisampling: {} samples asked, {} given", samples, want);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    checkGlErrors("scene target");
}

SceneTarget::~SceneTarget() { release(); }

// Creates the GL objects for exactly `samples` and returns false if GL refuses any step. It relies
// on the error queue being empty at entry, and on failure the caller must call release().
bool SceneTarget::build(int samples) {
    samples_ = samples;
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // A count of 0 gives ordinary single-sample storage, so one call serves both cases. Colour and
    // depth must use the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A refused sample count shows as an error or an incomplete framebuffer, depending on the driver.
    const bool ok = glGetError() == GL_NO_ERROR && complete();
    if (!ok) return false;
    // The resolve target has colour only, since depth is not copied out.
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColour_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.x, size_.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (glGetError() != GL_NO_ERROR || !complete()) return false;
    }
    return true;
}

void SceneTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolveColour_) glDeleteRenderbuffers(1, &resolveColour_);
    // Zeroing makes a second release() harmless and keeps resolve() from taking a deleted
    // resolveFbo_ for a live one.
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
    samples_ = 0;
}

void SceneTarget::resolve(unsigned destination, glm::ivec2 destinationSize) const {
    // The scissor test clips blits too, so a leftover rectangle would cut the picture. It stays
    // off afterwards.
    glDisable(GL_SCISSOR_TEST);
    unsigned source = drawFbo_;
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Same size and format on both sides, as a multisampled source requires; only the second
        // blit may stretch.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // At equal sizes pixels map one to one and need no filtering; 960x540 onto 1920x1080 is
    // smoothed.
    const GLenum filter = destinationSize == size_ ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, destinationSize.x, destinationSize.y, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    checkGlErrors("scene target resolve");
}

}  // namespace cr
